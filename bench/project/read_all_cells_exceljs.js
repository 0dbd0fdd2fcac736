// Baseline reader: every cell of every worksheet of the given .xlsx files through exceljs'
// streaming reader (WorkbookReader). Prints the cells it saw.
const ExcelJS = require("exceljs");

async function main() {
  let cells = 0;
  for (const path of process.argv.slice(2)) {
    const reader = new ExcelJS.stream.xlsx.WorkbookReader(path, { sharedStrings: "cache", worksheets: "emit" });
    for await (const sheet of reader) {
      for await (const row of sheet) {
        row.eachCell(() => { cells += 1; });
      }
    }
  }
  console.log(`cells=${cells}`);
}
main().catch((e) => { console.error(e.message); process.exit(1); });

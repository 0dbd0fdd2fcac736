// Baseline reader: every cell of every worksheet of the given .xlsx files through SheetJS.
// Prints the cells it saw.
const XLSX = require("xlsx");

let cells = 0;
for (const path of process.argv.slice(2)) {
  const book = XLSX.readFile(path);
  for (const name of book.SheetNames) {
    const sheet = book.Sheets[name];
    for (const address in sheet) {
      if (address[0] !== "!" && sheet[address].v !== undefined) cells += 1;
    }
  }
}
console.log(`cells=${cells}`);

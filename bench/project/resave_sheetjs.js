// Saves each given .xlsx again through SheetJS, in place, as a workbook generated in a studio
// would be: its texts in the cells (t="str"), its styles as SheetJS keeps them.
const XLSX = require("xlsx");

for (const path of process.argv.slice(2)) {
  const book = XLSX.readFile(path, { cellStyles: true });
  XLSX.writeFile(book, path, { bookType: "xlsx", compression: true });
}

"""Baseline reader: every cell of every worksheet of the given .xlsx files through openpyxl
in read-only mode (cached values, as the export takes them). Prints the cells it saw."""
import sys

import openpyxl

cells = 0
for path in sys.argv[1:]:
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    for sheet in book.worksheets:
        for row in sheet.iter_rows(values_only=True):
            for value in row:
                if value is not None:
                    cells += 1
    book.close()
print(f"cells={cells}")

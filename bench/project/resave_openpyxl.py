"""Saves each given .xlsx again through openpyxl's write-only mode, in place: the cells' values
row by row (texts as inline strings), without the styles, merges and widths that mode drops."""
import sys

import openpyxl

for path in sys.argv[1:]:
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    out = openpyxl.Workbook(write_only=True)
    for sheet in book.worksheets:
        target = out.create_sheet(sheet.title)
        for row in sheet.iter_rows(values_only=True):
            target.append(list(row))
    book.close()
    out.save(path)

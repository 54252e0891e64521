#!/usr/bin/python3
# openpyxl_read_only.py <workbook> <sheets>
# Loads the workbook in openpyxl's read-only mode and reads every value of its first <sheets>
# sheets, as the workbook import reads them.
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=True)
for sheet in book.worksheets[: int(sys.argv[2])]:
    for row in sheet.iter_rows(values_only=True):
        pass
book.close()

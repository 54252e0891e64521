#!/usr/bin/python3
# openpyxl_write_only.py <workbook> <rows> <columns>
# Writes two data sheets of <rows> rows of <columns> cells in openpyxl's write-only mode, each row
# with a file link on its name, as the Excel export's nested and raw sheets hold them.
import sys
import openpyxl
from openpyxl.cell import WriteOnlyCell

path, rows, columns = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
wb = openpyxl.Workbook(write_only=True)
for title in ("Quiddex Nested View", "Quiddex Raw Data"):
    ws = wb.create_sheet(title)
    ws.append(["Attribute %d" % n for n in range(columns)])
    for row in range(rows):
        name = WriteOnlyCell(ws, value="file%d.txt" % (row % 20))
        name.hyperlink = "file:///tmp/Tree/top%d/sub%d/file%d.txt" % (row // 2000, row // 20 % 100, row % 20)
        cells = [name, "TXT", "/tmp/Tree/top%d/sub%d" % (row // 2000, row // 20 % 100), row * 37 % 700,
                 "2026/12/15", "10:11:12"]
        cells += ["0"] * (columns - len(cells))
        ws.append(cells)
wb.save(path)

#!/usr/bin/python3
# openpyxl_write_only.py <workbook> <rows> <columns>
# Writes two data sheets of <rows> rows of <columns> cells in openpyxl's write-only mode, as the
# Excel export's nested and raw sheets hold them, each row's name a link to its file. The link is
# a HYPERLINK formula in the name's cell: openpyxl's hyperlink objects make its writer quadratic in
# the number of links (18 minutes for 105,000 rows), which would measure openpyxl, not the shape.
import sys
import openpyxl

path, rows, columns = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
wb = openpyxl.Workbook(write_only=True)
for title in ("Quiddex Nested View", "Quiddex Raw Data"):
    ws = wb.create_sheet(title)
    ws.append(["Attribute %d" % n for n in range(columns)])
    for row in range(rows):
        folder = "/tmp/Tree/top%d/sub%d" % (row // 2000, row // 20 % 100)
        name = "file%d.txt" % (row % 20)
        cells = ['=HYPERLINK("file://%s/%s","%s")' % (folder, name, name), "TXT", folder, row * 37 % 700,
                 "2026/12/15", "10:11:12"]
        cells += ["0"] * (columns - len(cells))
        ws.append(cells)
wb.save(path)

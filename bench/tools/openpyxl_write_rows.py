#!/usr/bin/python3
# openpyxl_write_rows.py <csv> <workbook> <sheets>
# Writes the rows of the CSV file (its header line first) into <sheets> sheets in openpyxl's
# write-only mode, as the Excel export's data sheets hold them: numbers as numbers, and the name
# cell, which the database export holds as name#path#, as a link to its file. The link is a
# HYPERLINK formula: openpyxl's hyperlink objects make its writer quadratic in the number of links
# (18 minutes for 105,000 rows), which would measure openpyxl, not the rows.
import csv
import sys

import openpyxl

source, path, sheets = sys.argv[1], sys.argv[2], int(sys.argv[3])


def cell(text):
    if "#" in text and text.endswith("#"):
        name, _, target = text[:-1].partition("#")
        return '=HYPERLINK("file://%s","%s")' % (target.replace('"', '""'), name.replace('"', '""'))
    try:
        return int(text)
    except ValueError:
        return text


with open(source, newline="", encoding="utf-8") as lines:
    rows = [[cell(text) for text in row] for row in csv.reader(lines)]
book = openpyxl.Workbook(write_only=True)
for number in range(sheets):
    sheet = book.create_sheet("Data %d" % number)
    for row in rows:
        sheet.append(row)
book.save(path)

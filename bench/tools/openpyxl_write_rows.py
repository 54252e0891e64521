#!/usr/bin/python3
# openpyxl_write_rows.py <csv> <workbook> <sheets> [<times>]
# Writes the rows of the CSV file (its header line first, then the rows <times> times, once by
# default: an appended export's sheets hold two) into <sheets> sheets in openpyxl's write-only
# mode, as the Excel export's data sheets hold them: numbers as numbers, and the name
# cell, which the database export holds as name#path#, as a link to its file. The link is a
# HYPERLINK formula: openpyxl's hyperlink objects make its writer quadratic in the number of links
# (18 minutes for 105,000 rows), which would measure openpyxl, not the rows.
import csv
import sys

import openpyxl

source, path, sheets = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = int(sys.argv[4]) if len(sys.argv) > 4 else 1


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
    sheet.append(rows[0])
    for _ in range(times):
        for row in rows[1:]:
            sheet.append(row)
book.save(path)

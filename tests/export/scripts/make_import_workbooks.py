#!/usr/bin/python3
"""Workbooks for the Excel import, written by openpyxl and zipfile rather than by our exporter:
a good one laid out as the export lays it out, and the damaged and hostile ones the import must
refuse with a clear box. Usage: make_import_workbooks.py <output folder>"""

import os
import struct
import sys
import zipfile
import zlib

import openpyxl

FIELDS = [("File Name", 9), ("Size", 3), ("Reviewed On", 7)]


def rows(location_of_file="/data/2005"):
    """The root, a sub-folder, the numeric file name 2005 below the root and a file in the folder."""
    return [
        ["data", None, None, "FLD", "/data", "0", "0", 4],
        ["sub", None, None, "FLD", "/data/sub", "0.1", "0", 4],
        ["a.doc", 12, "2005/01/31", "doc", "/data/sub/a.doc", "0.1.0", "1", 5],
        [2005, 7, None, "txt", location_of_file, "0.0", "0", 4],
    ]


def workbook(path, data=None, fields=FIELDS, dd1=None, dd2=1, dd4=1, sheets=3, edit=None):
    data = rows() if data is None else data
    book = openpyxl.Workbook()
    first = book.active
    first.title = "Quiddex Summary"
    for i, (name, code) in enumerate(fields):
        first.cell(row=17 + i, column=1, value=name)
        first.cell(row=17 + i, column=2, value=code)
    if sheets >= 2:
        second = book.create_sheet("Quiddex Nested View")
        for r, values in enumerate(data):
            for c, value in enumerate(values):
                if value is not None:
                    cell = second.cell(row=2 + r, column=1 + c, value=value)
                    if isinstance(value, str) and len(value) == 10 and value[4] == "/":
                        y, m, d = (int(p) for p in value.split("/"))
                        import datetime
                        cell.value = datetime.datetime(y, m, d)
                        cell.number_format = "yyyy/mm/dd"
        second["DD1"] = len(data) + 2 if dd1 is None else dd1
        second["DD2"] = dd2
        second["DD4"] = dd4
    if sheets >= 3:
        book.create_sheet("Quiddex Raw Data")
    if edit:
        edit(book)
    book.save(path)


def replace_part(path, part, transform):
    """Rewrites one part of a saved workbook."""
    with zipfile.ZipFile(path) as source:
        items = [(info, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in items:
            target.writestr(info.filename, transform(data) if info.filename == part else data)


def zip_bomb(path, gigabytes=10):
    """A workbook whose sheet part inflates to `gigabytes` GiB of zeros, sizes declared honestly
    (zip64), built from one repeated fully flushed deflate block so that writing it takes no time."""
    with zipfile.ZipFile(path, "w") as book:
        book.writestr("[Content_Types].xml", "<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'/>")
    chunk = 1 << 20
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = compressor.compress(b"\0" * chunk) + compressor.flush(zlib.Z_FULL_FLUSH)
    count = gigabytes * 1024
    tail = compressor.flush(zlib.Z_FINISH)
    size = chunk * count
    compressed = len(block) * count + len(tail)
    name = b"xl/worksheets/sheet1.xml"
    with open(path, "rb") as f:
        head = f.read()
    # Drop the small archive's central directory and append the bomb entry and a new directory.
    end = head.rfind(b"PK\x05\x06")
    entries, directory_size, directory_offset = struct.unpack("<HII", head[end + 10:end + 20])
    directory = head[directory_offset:directory_offset + directory_size]
    body = bytearray(head[:directory_offset])
    offset = len(body)
    extra = struct.pack("<HHQQ", 1, 16, size, compressed)
    body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 8, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, len(name), len(extra))
    body += name + extra
    with open(path, "wb") as f:
        f.write(body)
        for _ in range(count):
            f.write(block)
        f.write(tail)
        start = offset + len(name) + len(extra) + 30 + compressed
        central_extra = struct.pack("<HHQQQ", 1, 24, size, compressed, offset)
        entry = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 8, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF,
                            len(name), len(central_extra), 0, 0, 0, 0, 0xFFFFFFFF) + name + central_extra
        f.write(directory)
        f.write(entry)
        new_size = len(directory) + len(entry)
        zip64_end = start + new_size
        f.write(struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, entries + 1, entries + 1, new_size, start))
        f.write(struct.pack("<IIQI", 0x07064B50, 0, zip64_end, 1))
        f.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)
    workbook(p("good.xlsx"))
    workbook(p("appended.xlsx"), dd4=2)
    workbook(p("no-rows.xlsx"), dd1=1)
    workbook(p("two-sheets.xlsx"), sheets=2)
    bad_kind = rows()
    bad_kind[2][7] = 2
    workbook(p("kind-2.xlsx"), data=bad_kind)
    bad_kind[2][7] = 10
    workbook(p("kind-10.xlsx"), data=bad_kind)
    text_size = rows()
    text_size[2][1] = "twelve"
    workbook(p("size-text.xlsx"), data=text_size)
    huge = rows()
    huge[2][1] = 1e30
    workbook(p("size-huge.xlsx"), data=huge)
    bad_date = rows()
    bad_date[2][2] = "31.01.2005"
    workbook(p("date-text.xlsx"), data=bad_date)
    workbook(p("location-relative.xlsx"), data=rows("data/2005"))
    workbook(p("location-dotdot.xlsx"), data=rows("/data/../etc/passwd"))
    workbook(p("location-control.xlsx"), data=rows("/data/20_x0007_05"))
    formula = rows()
    formula[0][0] = "=B1&C1"
    workbook(p("formula.xlsx"), data=formula)
    workbook(p("dtd.xlsx"))
    replace_part(p("dtd.xlsx"), "xl/worksheets/sheet2.xml",
                 lambda data: b"<!DOCTYPE worksheet [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>" + data)
    with open(p("not-a-zip.xlsx"), "w") as f:
        f.write("File Name\tSize\n")
    zip_bomb(p("bomb.xlsx"))


if __name__ == "__main__":
    main()

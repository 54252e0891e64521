"""Judges one export of a tree with hostile names by a reader of its own format.

Usage: hostile_names_judge.py KIND FILE PATHS_HEX
KIND is xlsx, docx, db, xml or page; PATHS_HEX holds the hex of every file's path, one a line.
Prints one line per problem found, then "checked N" with the number of paths whose name and link
were found. A link must be the path's bytes, percent-encoded; a shown name may clean bytes that
are not UTF-8 (U+FFFD), a link never.
"""

import os
import sqlite3
import sys
import urllib.parse


def shown(raw):
    return raw.decode("utf-8", "replace")


def link_bytes(link):
    if link.startswith("file://"):
        link = link[len("file://"):]
    return urllib.parse.unquote_to_bytes(link)


def judge_links(paths, pairs):
    """pairs: (shown name, link) of every row; each path needs its own row."""
    problems, found = [], 0
    by_link = {}
    for name, link in pairs:
        if link:
            by_link.setdefault(link_bytes(link), []).append(name)
    for path in paths:
        names = by_link.get(path)
        if not names:
            problems.append("no link to %r" % path)
            continue
        if shown(os.path.basename(path)) not in names:
            problems.append("link to %r shows %r" % (path, names))
            continue
        found += 1
    return problems, found


def xlsx(path, paths):
    import openpyxl

    sheet = openpyxl.load_workbook(path).worksheets[1]
    pairs = [(r[0].value, r[0].hyperlink.target if r[0].hyperlink else None) for r in sheet.iter_rows(min_row=2)]
    return judge_links(paths, pairs)


def docx(path, paths):
    import docx as python_docx

    document = python_docx.Document(path)
    text = "\n".join(p.text for p in document.paragraphs)
    for table in document.tables:
        for row in table.rows:
            text += "\n" + "\n".join(cell.text for cell in row.cells)
    # The document's label lines show a TAB as a blank; it holds no links.
    def label(raw):
        return shown(raw).replace("\t", " ")

    problems = ["no name %r" % label(os.path.basename(p)) for p in paths if label(os.path.basename(p)) not in text]
    problems += ["no location %r" % label(p) for p in paths if label(p) not in text]
    return problems, len(paths) - len(problems)


def db(path, paths):
    connection = sqlite3.connect("file:%s?mode=ro" % urllib.parse.quote(path), uri=True)
    connection.text_factory = bytes
    rows = connection.execute("SELECT FILE_NAME FROM Quiddex").fetchall()
    # A linked name is "name#address#" with the address as the location's bytes.
    by_address = {}
    for (cell,) in rows:
        if cell.endswith(b"#") and cell.count(b"#") >= 2:
            name, address = cell[:-1].rsplit(b"#", 1)
            by_address[address] = name
    problems = []
    for p in paths:
        if p not in by_address:
            problems.append("no row linked to %r" % p)
        elif by_address[p] != os.path.basename(p):
            problems.append("row of %r names %r" % (p, by_address[p]))
    return problems, len(paths) - len(problems)


def xml(path, paths):
    from lxml import etree

    root = etree.parse(path).getroot()
    pairs = [(e.get("Name"), e.get("F_L_ORG")) for e in root.iter("File", "Folder")]
    return judge_links(paths, pairs)


def page(path, paths):
    from lxml import html

    # A link opens the address in its row's hidden location cell, as the page's script does.
    root = html.parse(path).getroot()
    pairs = []
    for a in root.iter("a"):
        row = next(a.iterancestors("tr"), None)
        if row is None:
            continue
        # Hidden by an inline style or by the page's rule for the class "qdxHidden".
        hidden = [td for td in row.xpath(".//td[@id='fld1']")
                  if ("none" in (td.get("style") or "").lower() or "qdxHidden" in (td.get("class") or "").split())
                  and len(td) == 0]
        if hidden:
            pairs.append((a.text_content().strip(), hidden[0].text_content().strip()))
    return judge_links(paths, pairs)


def main():
    kind, path, hex_file = sys.argv[1:4]
    with open(hex_file) as f:
        paths = [bytes.fromhex(line.strip()) for line in f if line.strip()]
    problems, found = {"xlsx": xlsx, "docx": docx, "db": db, "xml": xml, "page": page}[kind](path, paths)
    for problem in problems:
        print(problem)
    print("checked %d" % found)


main()

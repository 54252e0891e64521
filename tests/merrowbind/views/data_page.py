#!/usr/bin/python3
# Prints what a plain data export page holds, read from its DOM with lxml:
#   head: the charset, the scripts, the inert document copy (decoded and compared with DOCUMENT)
#   the onload call and the buttons
#   per section: its ins, the level buttons' shLvl arguments, the button header's widths, the
#   visible column headers
#   per row: id, level, FT, the visible cells' texts ("|"), links, editable fields (with the edit
#   function a double click reaches), line breaks;
#   a row whose visible cells differ in number from its section's visible headers says so.
#   data_page.py PAGE DOCUMENT
import base64
import re
import sys

import lxml.html

page = lxml.html.parse(sys.argv[1]).getroot()
document = open(sys.argv[2], "rb").read()


def hidden(element):
    # Hidden by an inline style (header cells) or by the page's rule for the class (row cells).
    style = (element.get("style") or "").lower().replace(" ", "")
    return "display:none" in style or "qdxHidden" in (element.get("class") or "").split()


def text(element):
    return re.sub(r"\s+", " ", element.text_content().replace("\xa0", " ")).strip()


meta = page.find(".//meta")
scripts = [s for s in page.iter("script") if s.get("src")]
copies = [s for s in page.iter("script") if s.get("type") == "text/plain"]
print("head", meta.get("content"), "scripts", ",".join(s.get("src") for s in scripts),
      "copy", "same" if len(copies) == 1 and base64.b64decode(copies[0].text) == document else "differs")
others = [s for s in page.iter("script") if not s.get("src") and s.get("type") != "text/plain"]
print("inline scripts", len(others), "images", sorted({i.get("src").split("/")[-1] for i in page.iter("img")}))
print("onload", page.find("body").get("onload"))
print("buttons", ",".join(b.get("value") for b in page.iter("input") if b.get("name") != "butLvl"))

for section in page.xpath("//table[@ins]"):
    buttons = section.xpath(".//input[@name='butLvl']")
    args = [re.search(r"shLvl\('(\d+)',(\d+)\)", b.get("onclick")).groups() for b in buttons]
    th = section.xpath(".//th")
    level_th = th[0]
    headers = [text(h) for h in th[1:] if not hidden(h)]
    print("section", section.get("ins"), section.get("bgcolor"),
          "levels", " ".join(a + "," + s for a, s in args), "widths", level_th.get("width"),
          level_th.find(".//table").get("width"), "headers", "|".join(headers))
    for label in section.xpath(".//td[@id='InF' or @id='InF1']"):
        print("  header", label.get("id"), text(label))
    for row in section.xpath(".//tr[@level='1'][not(@ft)][td[not(table)]]"):
        print("  info", text(row))
    for row in section.xpath(".//tr[@ft or @FT]"):
        cells = [c for c in row.findall("td") if not hidden(c)]
        links = [a.get("href") for a in row.iter("a")]
        # The page's double-click listener edits a row's own cell in place, a record's line flat.
        edits = [("fnShowEdit" if c.getparent() is row else "fnShowEditFlat") + ":" + c.get("in")
                 for c in row.iter("td") if c.get("ed") is not None]
        breaks = len(list(row.iter("br")))
        if headers and len(cells) != len(headers) + 1:
            print("  MISMATCH", len(cells), "cells for", len(headers) + 1, "headers")
        print("  row", row.get("id"), row.get("level"), row.get("ft"), "|".join(text(c) for c in cells[1:]),
              "links", ",".join(links) or "-", "edit", ",".join(edits) or "-", "br", breaks)

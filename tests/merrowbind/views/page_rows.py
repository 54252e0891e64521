#!/usr/bin/python3
# Prints what a folder view page shows, read from its DOM with lxml: the header labels, then one
# line per tree row (row id, level, the cell text), then the buttons.
import sys

import lxml.html

page = lxml.html.parse(sys.argv[1]).getroot()
for label in page.iter("b"):
    print("label", label.text_content().strip())
for row in page.iter("tr"):
    if row.get("id") in ("HFld", "OFld", "Fl"):
        cells = row.findall("td")
        text = cells[0].text_content().strip() if cells else ""
        print("row", row.get("id"), row.get("level"), text)
for button in page.iter("input"):
    print("button", button.get("value"))

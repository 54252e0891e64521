#!/usr/bin/python3
# Prints the structure of a rendered data export view, read from its DOM with lxml: the page's
# buttons, then per section (its "ins" number) the summary labels, the level buttons (their
# shLvl calls and the header widths), the visible field titles, the rows per kind with their
# links and edit cells, and whether every row has as many visible cells as the header row.
import re
import sys

import lxml.html


def hidden(element):
    # Hidden by an inline style (header cells) or by the page's rule for the class (row cells).
    style = (element.get("style") or "").lower().replace(" ", "")
    return "display:none" in style or "qdxHidden" in (element.get("class") or "").split()


def text(element):
    return re.sub(r"\s+", " ", element.text_content().replace("\xa0", " ")).strip()


def own_rows(table):
    rows = []
    for child in table:
        if child.tag == "tr":
            rows.append(child)
        elif child.tag == "tbody":
            rows.extend(r for r in child if r.tag == "tr")
    return rows


def section_lines(section):
    lines = ["section %s" % section.get("ins")]
    lines += ["  label " + text(b) for b in section.iter("b") if b.getparent().tag == "td"
              and b.getparent().getparent().getparent().getparent() is section]
    buttons = section.xpath(".//input[@name='butLvl']")
    lines.append("  levels " + " ".join(b.get("onclick") for b in buttons))
    header = buttons[0].xpath("ancestor::th[1]")[0] if buttons else None
    if header is not None:
        lines.append("  widths %s %s" % (header.get("width"), header.xpath(".//table")[0].get("width")))
        titles = [th for th in header.getparent() if th.tag == "th"]
        lines.append("  titles " + " | ".join(text(th) for th in titles[1:] if not hidden(th)))
        visible_titles = sum(1 for th in titles if not hidden(th))
    kinds = {}
    mismatched = []
    for row in section.xpath(".//tr[@ft]"):
        kind = row.get("id")
        entry = kinds.setdefault(kind, [0, 0, 0, 0])
        entry[0] += 1
        entry[1] += 1 if row.xpath(".//a") else 0
        entry[2] += len(row.xpath(".//td[@ed]"))
        entry[3] += len(row.xpath(".//br"))
        cells = [td for td in row if td.tag == "td" and not hidden(td)]
        if header is not None and titles[1:] and len(cells) != visible_titles:
            mismatched.append(kind)
    for kind in ("HFld", "OFld", "Fl"):
        if kind in kinds:
            rows, links, edits, breaks = kinds[kind]
            lines.append("  rows %s %d links %d edits %d breaks %d" % (kind, rows, links, edits, breaks))
    if mismatched:
        lines.append("  cells differ from the titles in " + " ".join(mismatched))
    return lines


page = lxml.html.parse(sys.argv[1]).getroot()
sections = page.xpath("//table[@ins]")
outside = [b for b in page.xpath("//input[@type='button']") if not b.xpath("ancestor::table[@ins]")]
print("page buttons " + " ".join(b.get("value") for b in outside))
for section in sections:
    print("\n".join(section_lines(section)))
    prints = section.xpath(".//input[@name='Print']")
    print("  print %d" % len(prints))

#!/usr/bin/python3
"""Prints what python-docx reads in a .docx: the section's page, then every paragraph of the
header, the footer and the body with its runs and their fonts, one line each."""
import sys

import docx


def length(value):
    return "None" if value is None else "%g" % value.pt


def run_line(run):
    font = run.font
    color = font.color.rgb if font.color is not None and font.color.type is not None else None
    return "  run %r name=%s size=%s bold=%s italic=%s underline=%s color=%s" % (
        run.text, font.name, None if font.size is None else "%g" % font.size.pt, font.bold, font.italic,
        font.underline, color)


def story(label, paragraphs):
    for paragraph in paragraphs:
        print("%s %r" % (label, paragraph.text))
        for run in paragraph.runs:
            print(run_line(run))


document = docx.Document(sys.argv[1])
section = document.sections[0]
print("page %s x %s margins %s %s %s %s orientation %s" % (
    length(section.page_width), length(section.page_height), length(section.top_margin),
    length(section.right_margin), length(section.bottom_margin), length(section.left_margin),
    int(section.orientation)))
story("header", section.header.paragraphs)
story("footer", section.footer.paragraphs)
story("body", document.paragraphs)

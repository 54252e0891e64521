#!/usr/bin/python3
# python_docx_write.py <text file> <document> [<times>]
# Writes each line of the text file as a paragraph of one run in Arial 10 points, red, as the Word
# export's data part holds its label lines (a TAB becomes a tab), and saves the document. The
# paragraph is styled once through python-docx and copied for each line, whose text python-docx
# sets: styling each run through its font object takes minutes for a million lines. The lines are
# written <times> times (once by default: an appended export's document holds two exports).
import copy
import sys

import docx
from docx.shared import Pt, RGBColor
from docx.text.paragraph import Paragraph

source, path = sys.argv[1], sys.argv[2]
times = int(sys.argv[3]) if len(sys.argv) > 3 else 1
document = docx.Document()
model = document.add_paragraph().add_run("")
model.font.name = "Arial"
model.font.size = Pt(10)
model.font.color.rgb = RGBColor(0xFF, 0, 0)
model_p = model._r.getparent()
body = model_p.getparent()
body.remove(model_p)
section = body[-1]
with open(source, encoding="utf-8", errors="replace") as lines:
    texts = [line.rstrip("\r\n") for line in lines]
for _ in range(times):
    for text in texts:
        element = copy.deepcopy(model_p)
        section.addprevious(element)
        Paragraph(element, document._body).runs[0].text = text
document.save(path)

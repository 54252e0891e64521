#!/usr/bin/python3
"""Writes compound files shaped the way other programs write them, where readers once stumbled:
8-bit code pages whose converters hold back a last character, a summary set with a dictionary,
a document-summary stream whose first section holds nothing (also with a size of nought, or with
no bytes at the stream's end), a user-defined name that a fixed attribute of another type has, a
date-only custom value, sets without a code page, a file with only one of the two summary sets,
and a summary set whose value table is damaged. Built from the public formats with the helpers of
tests/fixtures/storage/tools/make_synthetic.py.

/usr/bin/python3 world_files.py <folder>"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'fixtures', 'storage', 'tools'))
from make_synthetic import (DOCSUMMARY, SUMMARY, USERDEFINED, VT_BOOL, VT_FILETIME, VT_I2, VT_I4,  # noqa: E402
                            VT_LPSTR, compound_file, pad4, property_stream, raw_section, section, value,
                            word_document)

MIDNIGHT_2026_03_14 = (1773446400 + 11644473600) * 10**7  # 2026-03-14T00:00:00Z


def document(summary=None, docsummary=None, main='WordDocument'):
    streams = [(main, word_document('world'))]
    if summary is not None:
        streams.append(('\x05SummaryInformation', summary))
    if docsummary is not None:
        streams.append(('\x05DocumentSummaryInformation', docsummary))
    return compound_file(streams)


def titled(text, cp, codepage):
    return document(property_stream([(SUMMARY, section([(2, VT_LPSTR, text)], cp, codepage))]))


def padded_dictionary(names, cp):
    """A dictionary of an 8-bit set whose entries are each padded to four bytes, as some writers do."""
    d = struct.pack('<I', len(names))
    for pid, name in names.items():
        raw = name.encode(cp) + b'\0'
        d += struct.pack('<II', pid, len(raw)) + pad4(raw)
    return d


def summary_with_dictionary():
    cp = 'cp1252'
    stored = [(0, padded_dictionary({2: 'Title', 8: 'LastAuthor'}, cp)),
              (1, value(VT_I2, 1252, cp)),
              (8, value(VT_LPSTR, 'Jürgen Kühn', cp)),
              (11, value(VT_FILETIME, 133000000000000000, cp)),
              (12, value(VT_FILETIME, 132000000000000000, cp)),
              (13, value(VT_FILETIME, 133100000000000000, cp)),
              (19, value(VT_I4, 2, cp))]
    return document(property_stream([(SUMMARY, raw_section(stored))]))


def user_defined(props, names, cp='cp1252', codepage=1252):
    return section(props, cp, codepage, names)


def empty_first_section(size=8):
    """A first section that holds no property, with the size a section header alone has, or with
    a size of nought as some writers leave it."""
    user = user_defined([(2, VT_LPSTR, 'Gutless'), (3, VT_I4, 7)], {2: 'Kind', 3: 'Records'})
    empty = struct.pack('<II', size, 0)
    return document(docsummary=property_stream([(DOCSUMMARY, empty), (USERDEFINED, user)]))


def empty_first_section_at_end():
    """The empty first section has no bytes at all: its offset is the stream's end, after the
    user-defined section."""
    user = pad4(user_defined([(2, VT_LPSTR, 'Gutless'), (3, VT_I4, 7)], {2: 'Kind', 3: 'Records'}))
    head = struct.pack('<HHI', 0xFFFE, 0, 0x00020006) + b'\0' * 16 + struct.pack('<I', 2)
    body_at = len(head) + 2 * 20
    table = DOCSUMMARY + struct.pack('<I', body_at + len(user)) + USERDEFINED + struct.pack('<I', body_at)
    return document(docsummary=head + table + user)


def colliding_names():
    user = user_defined([(2, VT_I4, 4711), (3, VT_LPSTR, '3 Minuten'), (4, VT_BOOL, -1)],
                        {2: 'Document number', 3: 'Duration', 4: 'Title'})
    docsummary = section([(15, VT_LPSTR, 'Acme')], 'cp1252', 1252)
    return document(docsummary=property_stream([(DOCSUMMARY, docsummary), (USERDEFINED, user)]))


def date_only():
    user = user_defined([(2, VT_FILETIME, MIDNIGHT_2026_03_14)], {2: 'Due'}, 'utf-8', 65001)
    docsummary = section([], 'utf-8', 65001)
    return document(docsummary=property_stream([(DOCSUMMARY, docsummary), (USERDEFINED, user)]))


def without_code_page(main='WordDocument'):
    cp = 'cp1252'
    summary = raw_section([(2, value(VT_LPSTR, 'Plain title', cp)), (4, value(VT_LPSTR, 'Ann', cp)),
                           (14, value(VT_I4, 3, cp))])
    docsummary = raw_section([(15, value(VT_LPSTR, 'Plain Ltd', cp))])
    return document(property_stream([(SUMMARY, summary)]), property_stream([(DOCSUMMARY, docsummary)]), main)


def damaged_summary():
    """The value table's offsets point into one another: the title's string runs over the author."""
    cp = 'cp1252'
    title = value(VT_LPSTR, 'A long title that runs on', cp)
    author = value(VT_LPSTR, 'Bob', cp)
    stored = [(1, value(VT_I2, 1252, cp)), (2, title), (4, author), (14, value(VT_I4, 5, cp))]
    table_size = 8 + 8 * len(stored)
    offsets, body = [], b''
    for pid, data in stored:
        offsets.append(table_size + len(body))
        body += data
    offsets[2] = offsets[1] + 12  # the author starts inside the title's text
    table = b''.join(struct.pack('<II', pid, off) for (pid, _), off in zip(stored, offsets))
    sect = struct.pack('<II', table_size + len(body), len(stored)) + table + body
    return document(property_stream([(SUMMARY, sect)]))


FILES = {
    'hebrew-1255.doc': lambda: titled('כותרת שלום', 'cp1255', 1255),
    'japanese-932.doc': lambda: titled('報告書テスト', 'cp932', 932),
    'summary-dictionary.xls': summary_with_dictionary,
    'empty-first-section.xls': empty_first_section,
    'empty-first-section-size0.xls': lambda: empty_first_section(0),
    'empty-first-section-at-end.xls': empty_first_section_at_end,
    'colliding-names.doc': colliding_names,
    'date-only.doc': date_only,
    'no-code-page.doc': without_code_page,
    'no-code-page.xls': lambda: without_code_page('Workbook'),
    'no-code-page.ppt': lambda: without_code_page('PowerPoint Document'),
    'summary-only.doc': lambda: titled('Only a summary', 'cp1252', 1252),
    'docsummary-only.doc': lambda: document(
        docsummary=property_stream([(DOCSUMMARY, section([(15, VT_LPSTR, 'Завод')], 'cp1251', 1251))])),
    'damaged-summary.doc': damaged_summary,
}

if __name__ == '__main__':
    folder = sys.argv[1]
    for name, build in FILES.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(build())

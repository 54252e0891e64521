#!/usr/bin/python3
"""What olefile reads of a compound file: every stream with its MD5, and the properties of the
summary and document-summary sets, one per line: kind TAB key TAB value."""
import hashlib
import sys

import olefile

CODECS = {65001: 'utf-8', 1200: 'utf-16-le'}


def text(value, codepage):
    if isinstance(value, bytes):
        if codepage == 1200:
            # olefile drops every zero byte of an 8-bit string, which leaves the Latin-1 text
            # of a Unicode set's strings; the tests write such sets only in that range.
            return value.decode('latin-1')
        codec = CODECS.get(codepage, f'cp{codepage}')
        return value.decode(codec)
    if isinstance(value, bool):
        return '1' if value else '0'
    return str(value)


def main(path):
    ole = olefile.OleFileIO(path)
    for entry in ole.listdir(streams=True, storages=False):
        name = '/'.join(entry)
        digest = hashlib.md5(ole.openstream(name).read()).hexdigest()
        print('stream', name.encode('unicode_escape').decode('ascii'), digest, sep='\t')
    for kind, stream in (('summary', '\x05SummaryInformation'),
                         ('docsummary', '\x05DocumentSummaryInformation')):
        if not ole.exists(stream):
            continue
        props = ole.getproperties(stream)
        codepage = props.get(1, 1252) & 0xFFFF
        for pid, value in sorted(props.items()):
            if value is None or (pid == 17 and kind == 'summary'):
                continue  # undecoded types, and the thumbnail's picture bytes
            print(kind, pid, text(value, codepage), sep='\t')


if __name__ == '__main__':
    main(sys.argv[1])

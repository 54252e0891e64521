#!/usr/bin/python3
"""Writes mp3 files whose ID3v2 tags are shaped as other taggers write them: an ID3v2.2 tag, an
ID3v2.3 tag with a date split over TYER/TDAT (with and without a relative-volume frame), an ID3v2.4 tag with an
extended header, a relative-volume frame and a numeric genre, a tag followed by garbage before the
first audio frame, and a tag with an invalid frame among valid ones. The audio frames are those of
tests/fixtures/media/tone.mp3 (its own tag cut off); the tags are built from the public ID3v2
format.

/usr/bin/python3 world_mp3.py <folder>"""
import os
import struct
import sys

HERE = os.path.dirname(__file__)


def audio():
    data = open(os.path.join(HERE, '..', '..', 'fixtures', 'media', 'tone.mp3'), 'rb').read()
    size = ((data[6] & 127) << 21) | ((data[7] & 127) << 14) | ((data[8] & 127) << 7) | (data[9] & 127)
    return data[10 + size:]


def synchsafe(n):
    return bytes([(n >> 21) & 127, (n >> 14) & 127, (n >> 7) & 127, n & 127])


def tag(version, frames, flags=0, extended=b''):
    body = extended + b''.join(frames)
    return b'ID3' + bytes([version, 0, flags]) + synchsafe(len(body)) + body


def frame22(fid, data):
    return fid.encode() + struct.pack('>I', len(data))[1:] + data


def frame23(fid, data, flags=0):
    return fid.encode() + struct.pack('>IH', len(data), flags) + data


def frame24(fid, data, flags=0):
    return fid.encode() + synchsafe(len(data)) + struct.pack('>H', flags) + data


def text(value):
    return b'\x00' + value.encode('latin-1')


def v22():
    return tag(2, [frame22('TT2', text('Old Title')), frame22('TP1', text('Old Band')),
                   frame22('TYE', text('1999')), frame22('TDA', text('1403')),
                   frame22('TCO', text('(13)'))]) + audio()


def v23():
    rvad = b'\x03\x10' + struct.pack('>HHHH', 0x0100, 0x0100, 0, 0)
    return tag(3, [frame23('TIT2', text('Three')), frame23('TYER', text('2001')),
                   frame23('TDAT', text('1403')), frame23('RVAD', rvad),
                   frame23('TCON', text('(13)'))]) + audio()


def v23_date():
    return tag(3, [frame23('TIT2', text('Three')), frame23('TYER', text('2001')), frame23('TDAT', text('1403')),
                   frame23('TCON', text('(13)'))]) + audio()


def v24():
    rva2 = b'track\x00' + b'\x01' + struct.pack('>h', 512) + b'\x00'
    extended = synchsafe(6) + b'\x01\x00'  # size, one flag byte, no flags set
    return tag(4, [frame24('TIT2', b'\x03' + 'Vier Ä'.encode('utf-8')), frame24('RVA2', rva2),
                   frame24('TCON', b'\x03' + b'17'), frame24('TDRC', b'\x03' + b'2004-05-06')],
               flags=0x40, extended=extended) + audio()


def garbage():
    return tag(3, [frame23('TIT2', text('After garbage'))]) + bytes(range(256)) * 12 + audio()


def invalid_frame():
    # A compressed frame whose data does not inflate, between two valid ones.
    broken = frame23('TALB', struct.pack('>I', 100) + b'not zlib data', flags=0x0080)
    return tag(3, [frame23('TIT2', text('Damaged tag')), broken, frame23('TPE1', text('Still Here'))]) + audio()


FILES = {'v22.mp3': v22, 'v23-rvad.mp3': v23, 'v23-date.mp3': v23_date, 'v24-extended.mp3': v24, 'garbage-before-audio.mp3': garbage,
         'invalid-frame.mp3': invalid_frame}

if __name__ == '__main__':
    for name, build in FILES.items():
        with open(os.path.join(sys.argv[1], name), 'wb') as out:
            out.write(build())

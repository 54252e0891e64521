#!/usr/bin/python3
"""Writes mp3 files whose ID3v2 tags are shaped as other taggers write them: an ID3v2.2 tag, an
ID3v2.3 tag with a date split over TYER/TDAT (with and without a relative-volume frame), an ID3v2.4 tag with an
extended header, a relative-volume frame and a numeric genre, a tag followed by garbage before the
first audio frame, and a tag with an invalid frame among valid ones; and damaged files that players
still read: garbage before the tag or before untagged audio, an invalid frame header before the
audio, an extended header with a CRC right before the tag's last frame (no padding), a tag without
audio whose compressed picture gives a wrong length; a title in an APE tag only; an ID3v1 tag alone
and beside an ID3v2.4 tag, an ID3v2.4 tag with empty frames among its frames and one whose artist
frame holds two values. The audio frames are those of
tests/fixtures/media/tone.mp3 (its own tag cut off, also written alone as plain.mp3); the tags are
built from the public ID3v2 format.

/usr/bin/python3 world_mp3.py <folder>"""
import os
import struct
import sys
import zlib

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


# Bytes no reader takes for a tag or a frame: no 0xFF, no "ID3".
GARBAGE = bytes(range(1, 255)) * 8


def garbage_before_tag():
    return GARBAGE + tag(3, [frame23('TIT2', text('Behind garbage'))]) + audio()


def garbage_no_tag():
    return GARBAGE + audio()


def invalid_first_frame():
    # A frame sync whose bit rate index is the invalid 15, and the rest of a frame cut short.
    return b'\xff\xfb\xf0\x00' + bytes(100) + audio()


def v24_extended_crc():
    # The extended header with its CRC flag (12 bytes), and a last frame shorter than that plus a
    # frame header, right at the tag's end.
    extended = synchsafe(12) + b'\x01\x20' + b'\x05' + bytes([1, 2, 3, 4, 5])
    return tag(4, [frame24('TIT2', b'\x03Druids'), frame24('TCON', b'\x03Folk'), frame24('TPE1', b'\x03Exc')],
               flags=0x40, extended=extended) + audio()


def ape_tag(items):
    """An APEv2 tag with its header and footer, as taggers append it after the audio."""
    body = b''.join(struct.pack('<II', len(v.encode()), 0) + k.encode('ascii') + b'\0' + v.encode()
                    for k, v in items)

    def header_or_footer(flags):
        return b'APETAGEX' + struct.pack('<IIII', 2000, len(body) + 32, len(items), flags) + bytes(8)
    return header_or_footer(0xA0000000) + body + header_or_footer(0x80000000)


def ape_title():
    # The ID3v2 tag names the artist only; the title is in the APE tag.
    return tag(3, [frame23('TPE1', text('Ape Band'))]) + audio() + ape_tag([('Title', 'Ape Title'), ('Artist', 'Ape Band')])


def compressed_no_audio():
    # A compressed picture whose length indicator is wrong, in a tag with nothing after it.
    picture = b'\x00image/png\x00\x03\x00' + b'\x89PNG\r\n\x1a\n' + bytes(200)
    packed = struct.pack('>I', len(picture) + 77) + zlib.compress(picture)
    return tag(3, [frame23('TIT2', text('Only a tag')), frame23('APIC', packed, flags=0x0080)])


def id3v1(title, artist, album, year, comment, track, genre):
    """An ID3v1.1 tag: fixed Latin-1 fields padded with zeros, the track in the comment's last byte."""
    def field(text, size):
        return text.encode('latin-1').ljust(size, b'\x00')
    return (b'TAG' + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
            + field(comment, 28) + bytes([0, track, genre]))


def id3v1_only():
    return audio() + id3v1('Only One', 'Old Artist', 'Old Album', '1998', 'A comment', 7, 17)


def v24_empty_frame():
    # An empty TENC and TCOP among the frames, as one tagger writes them.
    return tag(4, [frame24('TIT2', b'\x03Before'), frame24('TENC', b''), frame24('TPE1', b'\x03After Empty'),
                   frame24('TCOP', b''), frame24('TALB', b'\x03Still Read')]) + bytes(64) + audio()


def v24_two_values():
    return tag(4, [frame24('TIT2', b'\x03Two'), frame24('TPE1', b'\x03piman\x00jzig')]) + bytes(64) + audio()


def both_tags():
    # The ID3v2 tag holds title and artist; the ID3v1 tag an older title and the album besides.
    return (tag(4, [frame24('TIT2', b'\x03Title v2'), frame24('TPE1', b'\x03Band')]) + bytes(64) + audio()
            + id3v1('Title v1', 'Band', 'Album v1', '2001', 'Said in v1', 3, 13))


FILES = {'v22.mp3': v22, 'v23-rvad.mp3': v23, 'v23-date.mp3': v23_date, 'v24-extended.mp3': v24, 'garbage-before-audio.mp3': garbage,
         'invalid-frame.mp3': invalid_frame,
         'garbage-before-tag.mp3': garbage_before_tag, 'garbage-no-tag.mp3': garbage_no_tag,
         'invalid-first-frame.mp3': invalid_first_frame, 'v24-extended-crc.mp3': v24_extended_crc,
         'compressed-no-audio.mp3': compressed_no_audio, 'ape-title.mp3': ape_title, 'plain.mp3': audio,
         'id3v1-only.mp3': id3v1_only, 'v24-empty-frame.mp3': v24_empty_frame, 'v24-two-values.mp3': v24_two_values,
         'both-tags.mp3': both_tags}

if __name__ == '__main__':
    for name, build in FILES.items():
        with open(os.path.join(sys.argv[1], name), 'wb') as out:
            out.write(build())

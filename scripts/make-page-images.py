#!/usr/bin/python3
# Writes the five small tree images of the page files (resources/home/Export/*.gif) and the folder
# icon of the static page (resources/app/Folder.ico). Each is drawn here from a few rectangles,
# so nothing is taken from elsewhere; run it again after changing a drawing.
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

WHITE, BLACK, YELLOW, DARK, GREY = 0, 1, 2, 3, 4
PALETTE = [(255, 255, 255), (0, 0, 0), (240, 200, 60), (180, 140, 30), (128, 128, 128), (0, 0, 0), (0, 0, 0), (0, 0, 0)]


def canvas():
    return [[WHITE] * 16 for _ in range(16)]


def fill(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def box_sign(plus):
    img = canvas()
    fill(img, 3, 3, 12, 12, GREY)
    fill(img, 4, 4, 11, 11, WHITE)
    fill(img, 5, 7, 10, 8, BLACK)
    if plus:
        fill(img, 7, 5, 8, 10, BLACK)
    return img


def folder(open_):
    img = canvas()
    fill(img, 1, 3, 6, 4, DARK)
    fill(img, 1, 5, 14, 13, DARK)
    fill(img, 2, 6, 13, 12, YELLOW)
    if open_:
        fill(img, 3, 8, 15, 13, YELLOW)
        fill(img, 3, 8, 15, 8, DARK)
    return img


def leaf():
    img = canvas()
    fill(img, 4, 2, 11, 13, GREY)
    fill(img, 5, 3, 10, 12, WHITE)
    fill(img, 6, 5, 9, 5, GREY)
    fill(img, 6, 7, 9, 7, GREY)
    return img


def lzw(pixels):
    # Uncompressed LZW: a clear code before every code keeps the code size at 4 bits.
    clear, end, bits = 8, 9, 4
    out, acc, n = bytearray(), 0, 0
    for code in [c for p in pixels for c in (clear, p)] + [end]:
        acc |= code << n
        n += bits
        while n >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            n -= 8
    if n:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(img):
    data = lzw([p for row in img for p in row])
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    palette = b"".join(bytes(c) for c in PALETTE)
    return (b"GIF89a" + struct.pack("<HHBBB", 16, 16, 0xF2, 0, 0) + palette
            + b"," + struct.pack("<HHHHB", 0, 0, 16, 16, 0) + bytes([3]) + blocks + b"\x00;")


def ico(img):
    # One 16 x 16 PNG image in an icon directory.
    raw = b"".join(b"\x00" + b"".join(bytes(PALETTE[p]) + b"\xff" for p in row) for row in img)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(png), 22) + png


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


export = os.path.join(ROOT, "home", "Export")
write(os.path.join(export, "col.gif"), gif(box_sign(False)))
write(os.path.join(export, "exp.gif"), gif(box_sign(True)))
write(os.path.join(export, "OF.gif"), gif(folder(True)))
write(os.path.join(export, "CF.gif"), gif(folder(False)))
write(os.path.join(export, "leaf.gif"), gif(leaf()))
write(os.path.join(ROOT, "app", "Folder.ico"), ico(folder(False)))

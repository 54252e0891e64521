"""Prints the plain text of a stored setup or settings file, read from the byte layout alone.

The stored file holds the text backwards, each byte as two: its low four bits, then its high four
bits in place; the text ends with one NUL, which is not printed.
"""
import sys

with open(sys.argv[1], "rb") as stored:
    data = stored.read()
n = len(data) // 2
text = bytearray(n)
for k in range(n):
    text[n - 1 - k] = (data[2 * k + 1] & 0xF0) | (data[2 * k] & 0x0F)
if not text.endswith(b"\0"):
    sys.exit("no terminator")
sys.stdout.buffer.write(bytes(text[:-1]))

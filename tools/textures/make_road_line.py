#!/usr/bin/env python3
"""Writes the road's centre line texture: one dash of a dashed line, white with gold edges, on a
transparent gap. The road repeats it once every LineLength samples along its length (v), across the
line's width (u). Run by hand when the look changes; the PNG is committed:

    python3 tools/textures/make_road_line.py assets/templates/Textures/RoadLine.png
"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 16, 64
DASH = 40  # rows of the dash; the rest is the gap

WHITE = (255, 252, 246)
GOLD = (255, 205, 110)


def pixel(x, y):
    if y >= DASH:
        return (255, 255, 255, 0)
    # Gold at the two long edges, white inside; the dash's ends fade over two rows so the repeat
    # reads soft under bilinear filtering.
    edge = min(x, WIDTH - 1 - x)
    r, g, b = GOLD if edge < 3 else WHITE
    end = min(y, DASH - 1 - y)
    alpha = 255 if end >= 2 else 120 + 60 * end
    return (r, g, b, alpha)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_road_line.py OUT.png")
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(sys.argv[1], "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Lays PNG screenshots out in a grid, one picture, with the standard library alone.

usage: montage.py OUT.png COLUMNS [--scale N] IN.png...

Reads 8-bit RGB or RGBA PNGs (what the game's screenshots are), shrinks each by taking every
N-th pixel (default 2), and writes them row by row, COLUMNS to a row, on a dark grey ground.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(cur))
        prev = cur
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out, columns, rest = argv[0], int(argv[1]), argv[2:]
    scale = 2
    if rest and rest[0] == "--scale":
        scale, rest = int(rest[1]), rest[2:]
    tiles = []
    for path in rest:
        w, h, ch, rows = read_png(path)
        small = []
        for y in range(0, h, scale):
            r = rows[y]
            small.append(b"".join(r[x * ch:x * ch + 3] for x in range(0, w, scale)))
        tiles.append(((w + scale - 1) // scale, len(small), small))
    if not tiles:
        return 0
    tw = max(t[0] for t in tiles)
    th = max(t[1] for t in tiles)
    gap = 4
    lines = (len(tiles) + columns - 1) // columns
    width = columns * tw + (columns + 1) * gap
    height = lines * th + (lines + 1) * gap
    canvas = [bytearray(b"\x30" * (width * 3)) for _ in range(height)]
    for i, (w, h, small) in enumerate(tiles):
        x0 = gap + (i % columns) * (tw + gap)
        y0 = gap + (i // columns) * (th + gap)
        for y in range(h):
            canvas[y0 + y][x0 * 3:(x0 + w) * 3] = small[y]
    write_png(out, width, height, [bytes(r) for r in canvas])
    print(f"montage: {len(tiles)} pictures -> {out} ({width}x{height})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

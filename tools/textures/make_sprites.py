#!/usr/bin/env python3
"""Draws the level's interface sprites, run by the build into the package:

    python3 tools/textures/make_sprites.py OUT_DIR     # writes OUT_DIR/Title0.png ... Heart.png

Title0..Title5 are the heroine's title badges: a ribbon whose colour rises with the title (grey,
sky, rose, violet, gold, pearl-pink) with 0..5 stars, no words, so it reads in every language.
Heart.png is the pink heart of the heart-change tip. Shapes are drawn with 3x3 supersampling
for soft edges; the output depends on nothing but this file.
"""
import math
import os
import struct
import sys
import zlib

SS = 3  # supersampling per axis

# Ribbon fill (top, bottom) and edge per title.
TITLE_COLOURS = [
    ((0.78, 0.78, 0.80), (0.58, 0.58, 0.62), (0.36, 0.36, 0.42)),
    ((0.55, 0.82, 1.00), (0.33, 0.62, 0.93), (0.16, 0.34, 0.62)),
    ((1.00, 0.55, 0.64), (0.90, 0.30, 0.42), (0.55, 0.12, 0.24)),
    ((0.80, 0.56, 1.00), (0.58, 0.32, 0.90), (0.32, 0.14, 0.55)),
    ((1.00, 0.86, 0.36), (0.96, 0.64, 0.12), (0.58, 0.34, 0.04)),
    ((1.00, 0.86, 0.94), (1.00, 0.56, 0.78), (0.62, 0.16, 0.42)),
]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 at a point in pixel units (y down); averaged over
    the subsamples with premultiplied colour."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = shade(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a <= 0:
                row.append((255, 255, 255, 0))
            else:
                row.append(tuple(min(255, round(c / acc[3] * 255)) for c in acc[:3]) + (round(a * 255),))
        rows.append(row)
    return png(width, height, rows)


def in_star(x, y, cx, cy, r):
    # A five-pointed star: inside when the point lies within the polygon of ten vertices.
    pts = []
    for i in range(10):
        rad = r if i % 2 == 0 else r * 0.45
        ang = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def in_heart(x, y, cx, cy, s):
    # The classic implicit heart, (u^2 + v^2 - 1)^3 - u^2 v^3 <= 0, v up.
    u = (x - cx) / s
    v = -(y - cy) / s + 0.15
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def title(index):
    w, h = 300, 72
    top, bottom, edge = TITLE_COLOURS[index]
    notch = 22  # the swallow-tail cut at each end

    def shade(x, y):
        # Ribbon body: a band with a V notch cut into each end.
        t = y / h
        depth = notch * (1 - abs(t - 0.5) * 2)
        if x < depth or x > w - depth or y < 4 or y > h - 4:
            return (0, 0, 0, 0)
        border = min(x - depth, w - depth - x, y - 4, h - 4 - y)
        if border < 4:
            return edge + (1.0,)
        # A soft gloss on the upper half.
        gloss = 0.18 if t < 0.42 else 0.0
        c = tuple(min(1.0, top[k] + (bottom[k] - top[k]) * t + gloss) for k in range(3))
        stars = index
        if stars:
            gap = 38
            x0 = w / 2 - gap * (stars - 1) / 2
            for i in range(stars):
                if in_star(x, y, x0 + gap * i, h / 2 + 1, 15):
                    return (1.0, 1.0, 0.97, 1.0)
                if in_star(x, y, x0 + gap * i, h / 2 + 3, 16):
                    return edge + (1.0,)
        return c + (1.0,)

    return render(w, h, shade)


def heart():
    w = h = 96

    def shade(x, y):
        if in_heart(x, y, 48, 50, 34):
            light = 0.22 if in_heart(x + 8, y + 9, 48, 50, 22) else 0.0
            return (min(1.0, 1.0), min(1.0, 0.36 + light), min(1.0, 0.56 + light), 1.0)
        if in_heart(x, y, 48, 50, 40):
            return (1.0, 1.0, 1.0, 1.0)  # the white outline
        return (0, 0, 0, 0)

    return render(w, h, shade)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sprites.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = [("Title%d.png" % i, title(i)) for i in range(6)] + [("Heart.png", heart())]
    for name, data in files:
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

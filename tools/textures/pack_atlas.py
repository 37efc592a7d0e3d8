#!/usr/bin/env python3
"""Rasterises a folder of SVG sprites with rsvg-convert and packs them into one atlas page:

    python3 tools/textures/pack_atlas.py SVG_DIR OUT_BASE [--rsvg rsvg-convert]

writes OUT_BASE.png (the page) and OUT_BASE.atlas (JSON). A sprite is named after its file
("coin.svg" -> "coin") and drawn at the size of its <svg width height>. Optional attributes on the
<svg> element, in the namespace "urn:charmwalk:sprite" (prefix cw):

    cw:border="l b r t"   nine-slice border in pixels (left, bottom, right, top), kept unstretched
    cw:pivot="x y"        pivot as a fraction of the sprite (0 0 bottom-left; default 0.5 0.5)

The .atlas file:
    {"image": "Common.png", "size": [w, h],
     "sprites": [{"name": "coin", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [0, 0, 0, 0]}]}
rect is in pixels from the page's top-left corner. Sprites are sorted by name; the page is the
smallest power of two (up to 1024) the shelf packer fits them in, so the output depends only on
the SVG files. Standard library only.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "characters"))
from montage import read_png as decode_png  # noqa: E402  (the tools' one PNG reader)

NS = "urn:charmwalk:sprite"
PAD = 2  # pixels between sprites, filled by repeating each sprite's edge (no bleeding when filtered)
MAX_SIZE = 1024


class Image:
    def __init__(self, width, height, data=None):
        self.width = width
        self.height = height
        self.data = data if data is not None else bytearray(width * height * 4)


def read_png(path):
    """An 8-bit RGBA or RGB PNG (what rsvg-convert writes), non-interlaced, as RGBA."""
    width, height, channels, rows = decode_png(path)
    data = bytearray(b"".join(rows))
    if channels == 3:
        rgba = bytearray(width * height * 4)
        rgba[0::4], rgba[1::4], rgba[2::4] = data[0::3], data[1::3], data[2::3]
        rgba[3::4] = b"\xff" * (width * height)
        data = rgba
    return Image(width, height, data)


def write_png(path, image):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = image.width * 4
    raw = b"".join(b"\x00" + bytes(image.data[y * stride:(y + 1) * stride]) for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def bleed(image):
    """Gives fully transparent pixels next to drawn ones the neighbour's colour (alpha stays 0), so
    bilinear filtering at an outline does not pull in black."""
    w, h, d = image.width, image.height, image.data
    src = bytes(d)
    for y in range(h):
        row = y * w
        for x in range(w):
            o = (row + x) * 4
            if src[o + 3]:
                continue
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < w and 0 <= ny < h:
                    n = (ny * w + nx) * 4
                    if src[n + 3]:
                        d[o:o + 3] = src[n:n + 3]
                        break


def numbers(root, key, count, default, path):
    text = root.get("{%s}%s" % (NS, key))
    if text is None:
        return default
    try:
        values = [float(v) for v in text.replace(",", " ").split()]
    except ValueError:
        values = []
    if len(values) != count:
        sys.exit("%s: cw:%s needs %d numbers, got \"%s\"" % (path, key, count, text))
    return [int(v) if v == int(v) else v for v in values]


def rasterise(rsvg, svg, tmp):
    root = ET.parse(svg).getroot()
    name = os.path.splitext(os.path.basename(svg))[0]
    png = os.path.join(tmp, name + ".png")
    subprocess.run([rsvg, "--format=png", "-o", png, svg], check=True)
    image = read_png(png)
    bleed(image)
    return {
        "name": name,
        "image": image,
        "pivot": numbers(root, "pivot", 2, [0.5, 0.5], svg),
        "border": numbers(root, "border", 4, [0, 0, 0, 0], svg),
    }


def shelf_pack(sprites, size):
    """Places sprites (tallest first) on shelves of a size x size page; None when they do not fit."""
    order = sorted(sprites, key=lambda s: (-s["image"].height, -s["image"].width, s["name"]))
    x = y = shelf = 0
    places = {}
    for s in order:
        w = s["image"].width + 2 * PAD
        h = s["image"].height + 2 * PAD
        if w > size:
            return None
        if x + w > size:
            x, y, shelf = 0, y + shelf, 0
        if y + h > size:
            return None
        places[s["name"]] = (x + PAD, y + PAD)
        x += w
        shelf = max(shelf, h)
    return places


def blit(page, image, px, py):
    """Copies image at (px, py), then repeats its edge rows and columns into the padding."""
    pw = page.width
    for y in range(-PAD, image.height + PAD):
        sy = min(max(y, 0), image.height - 1)
        src = image.data[sy * image.width * 4:(sy + 1) * image.width * 4]
        o = ((py + y) * pw + px) * 4
        page.data[o:o + len(src)] = src
        left, right = src[0:4], src[-4:]
        for k in range(1, PAD + 1):
            page.data[o - 4 * k:o - 4 * k + 4] = left
            e = o + len(src) + 4 * (k - 1)
            page.data[e:e + 4] = right


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("svg_dir")
    parser.add_argument("out_base")
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()

    svgs = sorted(os.path.join(args.svg_dir, f) for f in os.listdir(args.svg_dir) if f.endswith(".svg"))
    if not svgs:
        sys.exit("%s: no SVG files" % args.svg_dir)
    with tempfile.TemporaryDirectory() as tmp:
        # rsvg-convert runs are independent processes: a few at a time keeps the build step short.
        with ThreadPoolExecutor(max_workers=4) as pool:
            sprites = list(pool.map(lambda svg: rasterise(args.rsvg, svg, tmp), svgs))

    size, places = 64, None
    while size <= MAX_SIZE:
        places = shelf_pack(sprites, size)
        if places:
            break
        size *= 2
    if not places:
        sys.exit("%s: the sprites do not fit a %dx%d page" % (args.svg_dir, MAX_SIZE, MAX_SIZE))
    # A square page is not needed: trim unused rows to the next power of two.
    used = max(places[s["name"]][1] + s["image"].height + PAD for s in sprites)
    height = size
    while height // 2 >= used:
        height //= 2
    page = Image(size, height)
    for s in sprites:
        blit(page, s["image"], *places[s["name"]])

    os.makedirs(os.path.dirname(os.path.abspath(args.out_base)), exist_ok=True)
    image_name = os.path.basename(args.out_base) + ".png"
    write_png(args.out_base + ".png", page)
    doc = {
        "image": image_name,
        "size": [page.width, page.height],
        "sprites": [
            {"name": s["name"], "rect": [*places[s["name"]], s["image"].width, s["image"].height],
             "pivot": s["pivot"], "border": s["border"]}
            for s in sorted(sprites, key=lambda s: s["name"])
        ],
    }
    # One sprite a line: readable, and a changed sprite shows as one changed line.
    lines = [json.dumps(s, separators=(", ", ": ")) for s in doc["sprites"]]
    with open(args.out_base + ".atlas", "w") as f:
        f.write('{"image": %s, "size": %s,\n "sprites": [\n  %s\n ]}\n'
                % (json.dumps(doc["image"]), json.dumps(doc["size"]), ",\n  ".join(lines)))


if __name__ == "__main__":
    main()

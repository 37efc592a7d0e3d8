#!/usr/bin/env python3
"""What charmwalk.html weighs, by part: the page raw (in bytes, against the 2 MB of the strictest
playable-ad limit) and gzip-9 (as a server would send it), and for each embedded part (wasm,
JavaScript, package) its size in the page, unpacked, and of the package its biggest folders.
Also checks that each part unpacks (the format of scripts/web/assemble-page.py).

usage: measure-page.py build/web/charmwalk.html
"""
import collections
import gzip
import json
import lzma
import re
import struct
import sys

page = open(sys.argv[1], "rb").read()
text = page.decode("utf-8")


def kb(n):
    return f"{n / 1024:7.0f} KB"


UNSAFE = (0, 13, 60)


def from_text(text, count):
    chunks = []
    for ch in text:
        c = ord(ch)
        if c < 128:
            chunks.append(c)
        elif c >> 7 >= 4:
            chunks.append(UNSAFE[(c >> 7) - 4])
        else:
            chunks.extend((UNSAFE[(c >> 7) - 1], c & 127))
    out = bytearray()
    acc = nacc = 0
    for c in chunks:
        acc = (acc << 7) | c
        nacc += 7
        if nacc >= 8:
            nacc -= 8
            out.append((acc >> nacc) & 0xFF)
            acc &= (1 << nacc) - 1
    if len(out) != count:
        sys.exit(f"measure-page: a part holds {len(out)} bytes, not {count}")
    return bytes(out)


LIMIT = 2 * 1024 * 1024
print(f"page                 raw {kb(len(page))} ({len(page)} bytes, {'within' if len(page) <= LIMIT else 'OVER'} "
      f"the {LIMIT} of 2 MB)   gzip {kb(len(gzip.compress(page, 9)))}")
parts = {}
embedded = 0
for name in ("wasm", "code", "package"):
    m = re.search(r'<script id="charmwalk-%s"[^>]*data-packed="(\d+)" data-size="(\d+)">([^<]*)</script>' % name, text)
    inside = len(m.group(3).encode("utf-8"))
    embedded += inside
    data = lzma.decompress(from_text(m.group(3), int(m.group(1))), format=lzma.FORMAT_ALONE)
    if len(data) != int(m.group(2)):
        sys.exit(f"measure-page: {name} unpacks to {len(data)} bytes, not {m.group(2)}")
    parts[name] = data
    print(f"  {name:8} in the page {kb(inside)}   unpacked {kb(len(data))}")
print(f"  shell and loader     {kb(len(page) - embedded)}")

blob = parts["package"]
(n,) = struct.unpack_from("<I", blob)
index = json.loads(blob[4:4 + n])
folders = collections.Counter()
for path, size in index:
    top = "/".join(path.split("/")[:2]) if path.startswith("Resources/") else path.split("/")[0]
    folders[top] += size
print("  package by folder (unpacked):")
for folder, size in folders.most_common():
    print(f"    {folder:32} {kb(size)}")

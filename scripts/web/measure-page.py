#!/usr/bin/env python3
"""What charmwalk.html weighs, by part: the page raw and gzip-9 (as a server would send it), and
for each embedded part (wasm, JavaScript, package) its size in the page, inflated, and of the
package its biggest folders.

usage: measure-page.py build/web/charmwalk.html
"""
import base64
import collections
import gzip
import json
import re
import struct
import sys

page = open(sys.argv[1], "rb").read()
text = page.decode("utf-8")


def kb(n):
    return f"{n / 1024:7.0f} KB"


print(f"page                 raw {kb(len(page))}   gzip {kb(len(gzip.compress(page, 9)))}")
parts = {}
embedded = 0
for name in ("wasm", "code", "package"):
    m = re.search(r'<script id="charmwalk-%s"[^>]*>([^<]*)</script>' % name, text)
    b64 = m.group(1).strip()
    embedded += len(b64)
    data = gzip.decompress(base64.b64decode(b64))
    parts[name] = data
    print(f"  {name:8} in the page {kb(len(b64))}   inflated {kb(len(data))}")
print(f"  shell and loader     {kb(len(page) - embedded)}")

blob = parts["package"]
(n,) = struct.unpack_from("<I", blob)
index = json.loads(blob[4:4 + n])
folders = collections.Counter()
for path, size in index:
    top = "/".join(path.split("/")[:2]) if path.startswith("Resources/") else path.split("/")[0]
    folders[top] += size
print("  package by folder (inflated):")
for folder, size in folders.most_common():
    print(f"    {folder:32} {kb(size)}")

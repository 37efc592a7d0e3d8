#!/usr/bin/env python3
"""Makes the one-file page: the shell with the code (wasm and its JavaScript) and the package,
each gzip-compressed and Base64-encoded inside it. The page inflates them with the browser's own
DecompressionStream before the game starts (src/app/web/shell.html, pre.js), so the file is
about a third of what emscripten's SINGLE_FILE with file_packager --embed makes of the same parts.

usage: assemble-page.py SHELL JS WASM PACKAGE_DIR OUT [--exclude GLOB]...

The package blob: a little-endian u32 index length, the index as UTF-8 JSON
[[path, size], ...] (paths relative to the package folder), then the files' bytes in that order.
"""
import base64
import fnmatch
import gzip
import json
import os
import struct
import sys


def pack(folder, excludes):
    entries, chunks = [], []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        for name in sorted(filenames):
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, folder).replace(os.sep, "/")
            if name.startswith(".") or any(fnmatch.fnmatch(rel, g) for g in excludes):
                continue
            data = open(full, "rb").read()
            entries.append([rel, len(data)])
            chunks.append(data)
    index = json.dumps(entries, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return struct.pack("<I", len(index)) + index + b"".join(chunks), len(entries)


def packed(data):
    # mtime 0: the same inputs give the same page.
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode("ascii")


def main():
    args = sys.argv[1:]
    excludes = []
    while "--exclude" in args:
        i = args.index("--exclude")
        excludes.append(args[i + 1])
        del args[i:i + 2]
    shell, js, wasm, package_dir, out = args
    page = open(shell, encoding="utf-8").read()
    blob, count = pack(package_dir, excludes)
    code = open(js, "rb").read()
    parts = {
        "{{{ WASM }}}": packed(open(wasm, "rb").read()),
        "{{{ CODE }}}": packed(code),
        "{{{ PACKAGE }}}": packed(blob),
    }
    for marker, value in parts.items():
        if page.count(marker) != 1:
            sys.exit(f"assemble-page: {shell} must hold {marker} once")
        page = page.replace(marker, value)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(tmp, out)
    print(f"assemble-page: {out}: {os.path.getsize(out)} bytes; package of {count} files, {len(blob)} bytes")


main()

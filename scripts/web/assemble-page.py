#!/usr/bin/env python3
"""Makes the one-file page: the shell with the code (wasm and its JavaScript) and the package,
each LZMA-compressed and written as seven-bit text inside it; the page's unpack.js reads them
back before the game starts (src/app/web/shell.html, pre.js).

usage: assemble-page.py SHELL UNPACK_JS JS WASM PACKAGE_DIR OUT [--exclude GLOB]... [--as-ogg GLOB]...

--as-ogg: the WAV files it matches go into the page as OGG Vorbis (oggenc, quality 3), under the
same name with .ogg: the game finds a sound by its name with either ending. The sounds' PCM is
most of what the page would weigh more than 2 MB; as OGG they are a tenth of it.

The text: the bytes as a stream of 7-bit chunks, most significant bit first, the last chunk
padded with zero bits. A chunk is one ASCII character, but for the values an HTML script element
cannot hold as they are (NUL, CR, '<'): such a chunk and the one after it share one two-byte
character, (place + 1) << 7 | next chunk, or (place + 4) << 7 when it is the last chunk.

The package blob: a little-endian u32 index length, the index as UTF-8 JSON
[[path, size], ...] (paths relative to the package folder), then the files' bytes in that order.
"""
import fnmatch
import json
import lzma
import os
import struct
import subprocess
import sys
import tempfile


def as_ogg(path):
    with tempfile.TemporaryDirectory() as tmp:
        ogg = os.path.join(tmp, "sound.ogg")
        # A fixed stream serial: the same inputs give the same page.
        subprocess.run(["oggenc", "--quiet", "--quality", "3", "--serial", "1",
                        "-o", ogg, path], check=True)
        return open(ogg, "rb").read()


def pack(folder, excludes, oggs=()):
    entries, chunks = [], []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        for name in sorted(filenames):
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, folder).replace(os.sep, "/")
            if name.startswith(".") or any(fnmatch.fnmatch(rel, g) for g in excludes):
                continue
            if rel.endswith(".wav") and any(fnmatch.fnmatch(rel, g) for g in oggs):
                data = as_ogg(full)
                rel = rel[:-len(".wav")] + ".ogg"
                if os.path.exists(os.path.join(folder, rel)):
                    sys.exit(f"assemble-page: {rel} is in the package already")
            else:
                data = open(full, "rb").read()
            entries.append([rel, len(data)])
            chunks.append(data)
    index = json.dumps(entries, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return struct.pack("<I", len(index)) + index + b"".join(chunks), len(entries)


UNSAFE = (0, 13, 60)


def as_text(data):
    count = (len(data) * 8 + 6) // 7
    padded = data + bytes(-len(data) % 7)
    chunks = []
    for at in range(0, len(padded), 7):
        group = int.from_bytes(padded[at:at + 7], "big")
        chunks.extend((group >> shift) & 127 for shift in range(49, -1, -7))
    del chunks[count:]
    out = []
    i = 0
    while i < count:
        c = chunks[i]
        if c in UNSAFE:
            place = UNSAFE.index(c)
            if i + 1 < count:
                out.append(chr((place + 1) << 7 | chunks[i + 1]))
                i += 2
            else:
                out.append(chr((place + 4) << 7))
                i += 1
        else:
            out.append(chr(c))
            i += 1
    return "".join(out)


def packed(data):
    squeezed = lzma.compress(data, format=lzma.FORMAT_ALONE, preset=9 | lzma.PRESET_EXTREME)
    return as_text(squeezed), len(squeezed), len(data)


def main():
    args = sys.argv[1:]
    excludes, oggs = [], []
    for flag, into in (("--exclude", excludes), ("--as-ogg", oggs)):
        while flag in args:
            i = args.index(flag)
            into.append(args[i + 1])
            del args[i:i + 2]
    shell, unpack_js, js, wasm, package_dir, out = args
    page = open(shell, encoding="utf-8").read()
    blob, count = pack(package_dir, excludes, oggs)
    parts = {
        "WASM": packed(open(wasm, "rb").read()),
        "CODE": packed(open(js, "rb").read()),
        "PACKAGE": packed(blob),
    }
    fills = {"{{{ UNPACK }}}": open(unpack_js, encoding="utf-8").read()}
    for name, (text, squeezed, size) in parts.items():
        fills["{{{ %s }}}" % name] = text
        fills["{{{ %s_PACKED }}}" % name] = str(squeezed)
        fills["{{{ %s_SIZE }}}" % name] = str(size)
    for marker, value in fills.items():
        if page.count(marker) != 1:
            sys.exit(f"assemble-page: {shell} must hold {marker} once")
        page = page.replace(marker, value)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(tmp, out)
    print(f"assemble-page: {out}: {os.path.getsize(out)} bytes; package of {count} files, {len(blob)} bytes")


main()

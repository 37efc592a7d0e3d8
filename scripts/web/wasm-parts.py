#!/usr/bin/env python3
"""The code of a wasm linked with --profiling-funcs, by part (which library or layer each
function comes from, by its name), plus the data and the other sections.

usage: wasm-parts.py charmwalk.wasm
"""
import collections
import re
import subprocess
import sys

data = open(sys.argv[1], "rb").read()


def leb(buf, at):
    result = shift = 0
    while True:
        b = buf[at]
        at += 1
        result |= (b & 0x7F) << shift
        shift += 7
        if not b & 0x80:
            return result, at


sections = []
at = 8
while at < len(data):
    sid = data[at]
    size, body = leb(data, at + 1)
    sections.append((sid, body, size))
    at = body + size

imports = 0
names = {}
bodies = []
other = collections.Counter()
for sid, body, size in sections:
    if sid == 2:  # imports: count the functions
        count, p = leb(data, body)
        for _ in range(count):
            for _ in range(2):
                n, p = leb(data, p)
                p += n
            kind = data[p]
            p += 1
            if kind == 0:
                _, p = leb(data, p)
                imports += 1
            elif kind == 1:
                p += 1
                flags, p = leb(data, p)
                _, p = leb(data, p)
                if flags & 1:
                    _, p = leb(data, p)
            elif kind == 2:
                flags, p = leb(data, p)
                _, p = leb(data, p)
                if flags & 1:
                    _, p = leb(data, p)
            elif kind == 3:
                p += 2
    elif sid == 10:
        count, p = leb(data, body)
        for _ in range(count):
            n, q = leb(data, p)
            bodies.append(q + n - p)
            p = q + n
    elif sid == 0:
        n, p = leb(data, body)
        name = data[p:p + n].decode()
        p += n
        if name == "name":
            end = body + size
            while p < end:
                sub = data[p]
                length, p = leb(data, p + 1)
                if sub == 1:
                    count, q = leb(data, p)
                    for _ in range(count):
                        idx, q = leb(data, q)
                        ln, q = leb(data, q)
                        names[idx] = data[q:q + ln].decode("utf-8", "replace")
                        q += ln
                p += length
            other["names (measuring only)"] += size
        else:
            other["custom " + name] += size
    elif sid == 11:
        other["data"] += size
    else:
        other[f"section {sid}"] += size

raw = [names.get(imports + i, "") for i in range(len(bodies))]
demangled = subprocess.run(["c++filt"], input="\n".join(raw), capture_output=True, text=True).stdout.split("\n")

RULES = [
    ("Bullet", r"^(bt|_?bt[A-Z]|.*\bbt[A-Z]\w*::|gjkepa2_impl|ProcessTriangles)"),
    ("SQLite", r"^_?sqlite3|^(vdbe|btree|pager|sqlite|balance|resolveExpr|exprAnalyze|selectExpander|whereLoop|walker)"),
    ("FreeType + SDL_ttf", r"^(FT_|ft_|tt_|TT_|af_|cff_|ps_|t1_|T1_|cid_|pfr_|psh_|sfnt_|gray_|TTF_|cf2_|pcf_|"
                           r"bdf_|BDF_|_bdf|sdf_|Load_Glyph|load_truetype|Render_|Ins_|inflate|woff|PCF_|FNT_|pfr|T42|t42)"),
    ("SDL2 + SDL_mixer", r"^(SDL_|Mix_|Emscripten_|EMSCRIPTEN_|_?SDL|Blit|WAV_|music_|egl|GLES2_|SW_)"),
    ("stb (images, vorbis)", r"^(stbi|stb_|vorbis|stbiw|stbv)"),
    ("GMP", r"^(__gmp|__mpz|__mpn|__mpq|__mpf|mpz|mpn|gmp)"),
    ("nettle", r"^(nettle_|_nettle|md5|aes)"),
    ("JSON (nlohmann)", r"nlohmann::"),
    ("engine (src/platform)", r"^(engine::|.*\bengine::)"),
    ("game (src/core, ui, ads, ...)", r"^(cw::|.*\bcw::)"),
    ("libc++ / libc++abi", r"^(std::|__cxa|__cxxabiv1|void std::|.*std::__2::|\(anonymous namespace\)::itanium_demangle)"),
]
parts = collections.Counter()
for name, size in zip(demangled, bodies):
    for part, rule in RULES:
        if re.search(rule, name):
            parts[part] += size
            break
    else:
        parts["C library (musl, dlmalloc) and the rest"] += size
total = len(data) - other["names (measuring only)"]
print(f"wasm without the name section: {total / 1024:.0f} KB; code {sum(bodies) / 1024:.0f} KB in {len(bodies)} functions")
for part, size in parts.most_common():
    print(f"  {part:44} {size / 1024:7.0f} KB")
for part, size in other.most_common():
    if part != "names (measuring only)":
        print(f"  {part:44} {size / 1024:7.0f} KB")

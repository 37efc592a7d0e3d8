#!/usr/bin/env python3
"""Writes a JSON data file into the package without the whitespace between its tokens.

    minify_json.py SOURCE DESTINATION
    minify_json.py --in-place FILE...

Only whitespace outside strings goes: every key, string and number keeps its exact text, so the
game reads the same values (the same float from the same digits, keys in the same order, repeated
keys as they were). A file that is not valid JSON is copied unchanged, so the game's reader
reports it exactly as it would the source.
"""
import json
import os
import sys


def minify(text):
    out = []
    in_string = False
    escaped = False
    for ch in text:
        if in_string:
            out.append(ch)
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch in " \t\r\n":
            continue
        else:
            if ch == '"':
                in_string = True
            out.append(ch)
    return "".join(out)


def pairs(text):
    # Pairs rather than dicts, so that order and repeated keys take part in the comparison.
    return json.loads(text, object_pairs_hook=lambda p: p)


def compact(text):
    try:
        before = pairs(text)
    except ValueError:
        return None
    small = minify(text)
    if pairs(small) != before:
        raise SystemExit("minify_json: the compact form reads differently; refusing to write it")
    return small + "\n"


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def convert(source, destination):
    with open(source, "rb") as f:
        raw = f.read()
    try:
        small = compact(raw.decode("utf-8"))
    except UnicodeDecodeError:
        small = None
    os.makedirs(os.path.dirname(os.path.abspath(destination)), exist_ok=True)
    write(destination, raw if small is None else small.encode("utf-8"))


def main(argv):
    if len(argv) >= 2 and argv[0] == "--in-place":
        for path in argv[1:]:
            convert(path, path)
        return 0
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    convert(argv[0], argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Prints deb-src entries (deb822) for the machine's own Debian apt sources of one release.

usage: deb-src-entries.py CODENAME FILE...
Reads one-line (.list) and deb822 (.sources) files; keeps the entries whose suites are the release
or its -updates/-security pockets, so only the mirrors already trusted here are asked.
"""
import sys


def suite_of_release(suite, codename):
    return suite == codename or suite.startswith(codename + "-")


def deb822_stanzas(text):
    stanza = {}
    key = None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if stanza:
                yield stanza
            stanza, key = {}, None
        elif line.startswith("#"):
            continue
        elif line[0] in " \t" and key:
            stanza[key] += "\n" + line
        elif ":" in line:
            key, value = line.split(":", 1)
            key = key.strip()
            stanza[key] = value.strip()


def one_line_entries(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].split()
        if len(line) < 4 or line[0] != "deb":
            continue
        opts = {}
        rest = line[1:]
        if rest[0].startswith("["):
            while rest:
                word = rest.pop(0).strip("[]")
                if "=" in word:
                    k, v = word.split("=", 1)
                    opts[k] = v
                if rest and not rest[0].startswith("[") and "]" not in word and not word.endswith("]"):
                    continue
                break
        if len(rest) < 3:
            continue
        stanza = {"Types": "deb", "URIs": rest[0], "Suites": rest[1], "Components": " ".join(rest[2:])}
        if "signed-by" in opts:
            stanza["Signed-By"] = opts["signed-by"]
        yield stanza


def main():
    codename, files = sys.argv[1], sys.argv[2:]
    out = []
    for path in files:
        if not (path.endswith(".sources") or path.endswith(".list")):
            continue
        try:
            text = open(path, encoding="utf-8").read()
        except OSError:
            continue
        stanzas = deb822_stanzas(text) if path.endswith(".sources") else one_line_entries(text)
        for s in stanzas:
            if "deb" not in s.get("Types", "").split() or s.get("Enabled", "yes").lower() == "no":
                continue
            suites = [x for x in s.get("Suites", "").split() if suite_of_release(x, codename)]
            if not suites or not s.get("URIs"):
                continue
            entry = ["Types: deb-src", "URIs: " + s["URIs"], "Suites: " + " ".join(suites),
                     "Components: " + s.get("Components", "main")]
            if s.get("Signed-By"):
                entry.append("Signed-By: " + s["Signed-By"])
            out.append("\n".join(entry))
    print("\n\n".join(out))


main()

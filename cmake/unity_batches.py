#!/usr/bin/env python3
"""Puts the sources of one target into batches for a batched (unity) compile.

A batch is one translation unit, so what each source keeps to itself becomes shared with its
neighbours: two sources that both define a file-local `List()` or `kLog` no longer compile side by
side, and a macro or a `using namespace` at file scope reaches every source after it. This reads
each source's file-local declarations (anonymous namespaces and `static` at namespace scope) and
fills batches of at most SIZE sources in the order given, each source in the first batch that has
room and none of its names; a source that defines a macro or opens a namespace for the rest of the
file, or that cannot be read, compiles alone. One line a source: its batch number, or "alone",
a tab, and the path.

    unity_batches.py SIZE SOURCE...
"""
import re
import sys

KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "alignof", "decltype", "static_assert",
    "operator", "noexcept", "requires", "catch", "throw", "new", "delete", "co_return", "co_await",
    "co_yield", "const", "constexpr", "static", "inline", "template", "typename", "struct", "class",
    "enum", "union", "namespace", "using", "typedef", "auto", "void", "int", "float", "double",
    "bool", "char", "long", "short", "unsigned", "signed", "override", "final", "explicit", "default",
}


def strip(text):
    """Comments, string and character literals blanked out, so braces and names in them are not read."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            # A digit separator (1'000) is not a character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and j - i > 3:
                out.append(c)
                i += 1
                continue
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


USED = "\0"  # name USED qualified-name: a using-declaration
MACRO = re.compile(r"[A-Z][A-Z0-9_]*$")
TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|[{}()\[\];=<>,:]|\S")


def local_names(code):
    """Names declared at the top level of anonymous namespaces, and `static` ones at namespace scope."""
    names = set()
    tokens = TOKEN.findall(code)
    # Stack of scopes: 'anon', 'ns' (named namespace), 'other' (class, function, initializer).
    scopes = []
    paren = 0
    prev_ident = None
    statement_static = False
    pending = None  # what the next '{' opens
    after_kind = None  # 'struct'/'class'/... waiting for its name
    skip_to, angle = None, 0
    for i, t in enumerate(tokens):
        in_anon = bool(scopes) and scopes[-1] == "anon"
        at_ns = not scopes or scopes[-1] in ("ns", "anon")
        if skip_to:
            # A namespace alias (may be repeated), or a template's parameter list.
            if t == "<":
                angle += 1
            elif t == ">":
                angle -= 1
            if (skip_to == ";" and t == ";") or (skip_to == ">" and angle == 0):
                skip_to = None
            continue
        if t == "namespace":
            nxt = tokens[i + 1] if i + 1 < len(tokens) else ""
            nxt2 = tokens[i + 2] if i + 2 < len(tokens) else ""
            if nxt2 == "=":
                skip_to = ";"
                continue
            pending = "anon" if nxt == "{" else "ns"
            continue
        if t == "template" and i + 1 < len(tokens) and tokens[i + 1] == "<":
            skip_to, angle = ">", 0
            continue
        if t == "{":
            # A variable braced straight after its name: std::vector<int> kList{...}.
            if (in_anon or statement_static) and not pending and paren == 0 and i >= 2 \
                    and re.match(r"[A-Za-z_]\w*$", tokens[i - 1]) and tokens[i - 1] not in KEYWORDS \
                    and tokens[i - 2] not in (":", ",", "::", "public", "protected", "private", "virtual",
                                              "struct", "class", "enum", "union"):
                names.add(tokens[i - 1])
            scopes.append(pending or "other")
            pending = None
            prev_ident = None
            statement_static = False
            after_kind = None
            continue
        if t == "}":
            if scopes:
                scopes.pop()
            prev_ident = None
            statement_static = False
            continue
        if not at_ns:
            continue
        if t == "(":
            # TEST(...) and the like are macros that make names of their own.
            if paren == 0 and prev_ident and (in_anon or statement_static) and not MACRO.match(prev_ident):
                names.add(prev_ident)
            paren += 1
        elif t == ")":
            paren = max(0, paren - 1)
        elif paren:
            continue
        elif t == ";":
            statement_static = False
            prev_ident = None
            after_kind = None
            pending = None
        elif t == "static":
            statement_static = True
        elif t in ("struct", "class", "enum", "union"):
            after_kind = t
        elif t in ("=", "["):
            if prev_ident and (in_anon or statement_static):
                names.add(prev_ident)
        elif re.match(r"[A-Za-z_]\w*$", t) and t not in KEYWORDS:
            if after_kind and in_anon:
                names.add(t)
                after_kind = None
            prev_ident = t
        if t == "using":
            nxt = tokens[i + 1] if i + 1 < len(tokens) else ""
            if re.match(r"[A-Za-z_]\w*$", nxt) and i + 2 < len(tokens) and tokens[i + 2] == "=":
                if in_anon:  # an alias: using Name = ...
                    names.add(nxt)
            elif nxt != "namespace":
                # A using-declaration brings a name in wherever it stands; the same one may repeat.
                j = i + 1
                while j < len(tokens) and tokens[j] != ";":
                    j += 1
                used = "".join(tokens[i + 1:j])
                last = re.findall(r"[A-Za-z_]\w*", used)
                if last:
                    names.add(last[-1] + USED + used)
    return names


def leaks(code):
    """A macro or a namespace opened at file scope reaches every later source of the batch."""
    for line in code.splitlines():
        s = line.strip()
        if s.startswith("#define") or s.startswith("#undef"):
            return True
        if re.match(r"using\s+namespace\s+(?!std::\w*literals\b)", s) and not line.startswith((" ", "\t")):
            return True
    return False


def meets(names, batch):
    """Whether a source's names clash with a batch's (a dict of name to the set of what it is)."""
    for n in names:
        base, _, used = n.partition(USED)
        there = batch.get(base)
        if not there:
            continue
        # Only the same using-declaration may stand twice.
        if not used or "" in there or there != {used}:
            return True
    return False


def main(args):
    size = int(args[0])
    batches = []  # [names, count]
    for path in args[1:]:
        if not path.endswith((".cpp", ".cc", ".cxx")):
            continue
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                code = strip(f.read())
        except OSError as e:
            print(f"unity_batches.py: {path}: {e}", file=sys.stderr)
            print(f"alone\t{path}")
            continue
        if leaks(code):
            print(f"alone\t{path}")
            continue
        names = local_names(code)
        for number, batch in enumerate(batches):
            if batch[1] < size and not meets(names, batch[0]):
                break
        else:
            batches.append([{}, 0])
            number, batch = len(batches) - 1, batches[-1]
        for n in names:
            base, _, used = n.partition(USED)
            batch[0].setdefault(base, set()).add(used)
        batch[1] += 1
        print(f"{number}\t{path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

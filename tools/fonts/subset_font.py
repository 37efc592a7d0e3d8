#!/usr/bin/env python3
"""Cuts the game's font down to the characters it can show.

The full CJK font is about 20 MB; the game only ever draws the characters of its tables, its
scene and template texts, ASCII and a few signs, so the packaged font keeps just those glyphs.

usage: subset_font.py SOURCE.ttc FONT_NUMBER OUTPUT.otf RULES.json TEXT_FILE...

RULES.json is the rules of play as the game defines them (charmwalk-rules --json): the signs its
gates show come from there.
"""
import json
import sys

from fontTools import subset

# Always present: printable ASCII (digits, "+", "-" for tips and counters) and the signs the
# game builds in code: the multiplier sign, and the level word of the in-level panel. The gates'
# signs come from the rules.
BUILT_IN = "".join(chr(c) for c in range(0x20, 0x7F)) + "×%…·—“”‘’、。，！？：；（）「」" + "关卡"


def gate_signs(path):
    with open(path, encoding="utf-8") as f:
        rules = json.load(f)
    return "".join(op["sign"] for op in rules["gate_operations"])


def main(argv):
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    source, number, output, rules, texts = argv[0], int(argv[1]), argv[2], argv[3], argv[4:]
    chars = set(BUILT_IN) | set(gate_signs(rules))
    for path in texts:
        try:
            with open(path, encoding="utf-8") as f:
                chars.update(ch for ch in f.read() if ch >= " ")
        except FileNotFoundError:
            # Moved or removed since the build was configured; the next configure drops it.
            sys.stderr.write(f"subset_font: {path} is gone, skipped\n")
    options = subset.Options()
    options.font_number = number
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # the game scales its text freely; hints only add size
    options.desubroutinize = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    subset.save_font(font, output, options)
    print(f"subset_font: {len(chars)} characters -> {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

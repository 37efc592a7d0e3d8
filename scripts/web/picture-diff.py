#!/usr/bin/env python3
"""How far two screenshots of the same size differ: the mean difference per colour channel (0-255),
the share of pixels off by more than 32 in any channel, and the box around those; with --out, a
picture of where (black: the same, white: off by 32 or more).

usage: picture-diff.py A.png B.png [--out DIFF.png]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "characters"))
from montage import read_png, write_png  # noqa: E402


def main(argv):
    out = None
    if "--out" in argv:
        i = argv.index("--out")
        out = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    (wa, ha, ca, ra), (wb, hb, cb, rb) = read_png(argv[0]), read_png(argv[1])
    if (wa, ha) != (wb, hb):
        print(f"picture-diff: {wa}x{ha} against {wb}x{hb}", file=sys.stderr)
        return 1
    total, off, box, picture = 0, 0, [wa, ha, -1, -1], []
    for y in range(ha):
        line = bytearray(wa * 3)
        for x in range(wa):
            d = max(abs(ra[y][x * ca + k] - rb[y][x * cb + k]) for k in range(3))
            total += sum(abs(ra[y][x * ca + k] - rb[y][x * cb + k]) for k in range(3))
            if d > 32:
                off += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
            line[x * 3:x * 3 + 3] = bytes([min(255, d * 8)] * 3)
        picture.append(bytes(line))
    print(f"mean difference {total / (wa * ha * 3):.2f} per channel; {off / (wa * ha) * 100:.2f}% of pixels off by "
          f"more than 32" + (f", within x {box[0]}-{box[2]}, y {box[1]}-{box[3]}" if off else ""))
    if out:
        write_png(out, wa, ha, picture)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

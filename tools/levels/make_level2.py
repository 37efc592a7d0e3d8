#!/usr/bin/env python3
"""Lays out the second level with make_level1.py's builder: a short one, half the first's length,
so that moving on is seen to move on. Gates, four men and a broken road (no couple, no queen,
no raised road), then the finish and its multiplier row. Edit this file, not the output, and
commit both:

    python3 tools/levels/make_level2.py            # rewrites assets/scenes/Level2.json
    python3 tools/levels/make_level2.py --check    # non-zero when the file is out of date
    python3 tools/levels/make_level2.py --plan     # prints the layout and the best run

A scene not written yet takes its light, render settings and environment from Level1.json.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_level1 as l1  # noqa: E402

LEVEL2 = l1.Layout(
    "Level2", start_z=-24.0, end_z=207.0, finish_z=160.0, gap_start=104.0,
    bumps=[(26, 80, 1.5), (116, 150, 1.0)],
    gates=[
        ("GateA", 22.0, ("乘", 3), ("加", 3)),
        ("GateB", 64.0, ("减", 2), ("加", 7)),
        ("GateC", 140.0, ("加", 6), ("减", 4)),
    ],
    men=[("Man1", "Track/ManSpot", 42.0, -1), ("Man2", "Track/ManSpot2", 84.0, 1), ("Man3", "Track/ManSpot3", 124.0, -1),
         ("Man4", "Track/ManSpot", 154.0, -1)],
    gap_npcs=1,
    props=[("Track/Props/Balloon", "Balloon", 52.0, 1), ("Track/Props/Pinwheel", "Pinwheel", 128.0, 1)])

if __name__ == "__main__":
    sys.exit(l1.main(LEVEL2, template_scene=l1.LEVEL1.scene))

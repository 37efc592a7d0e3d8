#!/usr/bin/env python3
"""Lays out the first level: the roads (a broken stretch and a raised one are separate roads),
the follow camera with its finish view, the heroine, every track piece and the props. Replaces
the objects it owns in the scene file and keeps the others (the light, the render settings, the
environment) as they are; edit this file, not the output, and commit both:

    python3 tools/levels/make_level1.py            # rewrites assets/scenes/Level1.json
    python3 tools/levels/make_level1.py --check    # non-zero when the file is out of date
    python3 tools/levels/make_level1.py --plan     # prints the layout and the best run

The best run (the better gate every time, every character won) and its figures are worked out at
the bottom of this file from the same numbers the level is built from.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_templates as t  # noqa: E402

ROOT = t.ROOT
SCENE = os.path.join(ROOT, "assets", "scenes", "Level1.json")
OWNED = ["Main Camera", "Player", "Track", "Props", "Road", "Road2", "Road3"]

ROAD_HEIGHT = 1.5
START_Z = -24.0        # the first road's start cap stays behind the camera
GAP_START = 151.0      # the first road ends here ...
GAP_END = GAP_START + t.GAP_LENGTH  # ... and the second begins here
STEP_Z = 240.0         # the raised road begins here
END_Z = 352.0          # and ends a little beyond the finish row's podium
FINISH_Z = 305.0

# ---------------------------------------------------------------------------------------------
# The road's shape: the top's height and the centre's x along z. The centre winds at most 0.7
# either way, so the lane (|x| <= 3.5, and her half width) stays inside the edges (|x| >= 4.3).


def bump(z, a, b, h):
    if z <= a or z >= b:
        return 0.0
    return h * math.sin(math.pi * (z - a) / (b - a)) ** 2


def top(z, raised=None):
    # raised: on the raised road (by default, from the step on); the road before the step ends
    # at the step at its own height.
    if raised is None:
        raised = z >= STEP_Z
    if raised:
        return t.STEP_HEIGHT + bump(z, 248, 292, 1.2)
    return bump(z, 28, 88, 1.7) + bump(z, 92, 138, -0.9) + bump(z, 160, 222, 1.4)


def centre_x(z):
    # Straight on the start, at the gap, the step and the finish row (so the row sits on x 0).
    fade = 1.0
    for a, b in ((-100, 20), (GAP_START - 8, GAP_END + 8), (STEP_Z - 14, STEP_Z + 6), (FINISH_Z - 10, 1000)):
        if a <= z <= b:
            return 0.0
    edges = [20, GAP_START - 8, GAP_END + 8, STEP_Z - 14, STEP_Z + 6, FINISH_Z - 10]
    d = min(abs(z - e) for e in edges)
    fade = min(1.0, d / 12.0)
    fade = fade * fade * (3 - 2 * fade)
    return fade * (0.45 * math.sin(z / 21.0) + 0.25 * math.sin(z / 9.0 + 1.0))


def road(name, z0, z1, height=ROAD_HEIGHT, raised=False):
    n = max(2, int(round((z1 - z0) / 6.0)))
    nodes = []
    for i in range(n + 1):
        z = z0 + (z1 - z0) * i / n
        nodes.append([round(centre_x(z), 3), round(top(z, raised) - height, 3), round(z, 3)])
    return {
        "name": name, "layer": "Road",
        "components": [{"type": "Road", "fields": {
            "NodeCount": int((z1 - z0) * 1.6), "Width": 2 * t.ROAD_HALF, "Height": height, "LineWidth": 0.3, "LineLength": 5,
            "PathNodes": nodes,
            "TopMaterial": {"asset": "Top"}, "ForntMaterial": {"asset": "Front"},
            "LeftMaterial": {"asset": "Right"}, "LineMaterial": {"asset": "Line"}}}],
    }


def at(z, dx=0.0, dy=0.0):
    return [round(centre_x(z) + dx, 3), round(top(z) + dy, 3), round(z, 3)]


# ---------------------------------------------------------------------------------------------
# The track, in the order she meets it

SIGN = {"加": "+", "减": "-", "乘": "x", "除": "÷"}
GAINS = ("加", "乘")

# z, (left operation, value), (right operation, value)
GATES = [
    ("GateA", 22.0, ("加", 6), ("减", 1)),
    ("GateB", 70.0, ("除", 2), ("乘", 2)),
    ("GateC", 172.0, ("减", 8), ("加", 5)),
    ("GateD", 280.0, ("乘", 3), ("减", 3)),
]
MEN = [("Man1", "Track/ManSpot", 45.0, 1), ("Man2", "Track/ManSpot2", 95.0, -1), ("Man3", "Track/ManSpot3", 258.0, -1)]
COUPLE_Z, COUPLE_SIDE = 120.0, 1
QUEEN_Z = 203.0
GAP_NPCS = 1
STEP_NPCS = 3


def gate(name, z, side, op, value):
    overrides = [{"type": "ColliderEntity", "fields": {"CurItem": op, "Value": value}}]
    if op not in GAINS:
        overrides += [{"child": "Panel", "type": "MeshRenderer", "fields": {"material": {"asset": "Track/Materials/GateLoss"}}},
                      {"child": "Frame", "type": "MeshRenderer", "fields": {"material": {"asset": "Track/Materials/FrameLoss"}}}]
    return {"template": "Track/Gate", "name": name, "position": at(z, side * t.GATE_X), "overrides": overrides}


def track():
    items = []
    for name, z, left, right in GATES:
        items.append(gate(name + "_L", z, -1, *left))
        items.append(gate(name + "_R", z, 1, *right))
        # A post between the pair: the two gates leave a gap a little wider than she is.
        items.append({"name": name + "_Divider", "position": at(z, 0, 1.7), "scale": [0.22, 3.4, 0.22],
                      "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                                     {"type": "MeshRenderer", "fields": {"material": {"asset": "Track/Materials/Post"}}}]})
    for name, template, z, side in MEN:
        items.append({"template": template, "name": name, "position": at(z, side * t.SPOT_X)})
    items.append({"template": "Track/CoupleSpot", "name": "Couple", "position": at(COUPLE_Z, COUPLE_SIDE * 3.0)})
    items.append({"template": "Track/QueenSpot", "name": "Queen", "position": at(QUEEN_Z)})
    items.append({"template": "Track/BrokenRoad", "name": "BrokenRoad", "position": at(GAP_START - t.GAP_LEAD),
                  "overrides": [{"child": "Trigger", "type": "ColliderEntity", "fields": {"NpcCount": GAP_NPCS, "Value": GAP_NPCS}}]})
    items.append({"template": "Track/HighRoad", "name": "HighRoad", "position": at(STEP_Z - t.STEP_LEAD),
                  "overrides": [{"child": "Trigger", "type": "ColliderEntity", "fields": {"NpcCount": STEP_NPCS, "Value": STEP_NPCS}}]})
    items.append({"template": "Track/Finish", "name": "Finish", "position": at(FINISH_Z)})
    items.append({"template": "Track/MultiplierRow", "name": "MultiplierRow", "position": at(FINISH_Z + t.FINISH_FOOT)})
    return {"name": "Track", "children": items}


def props():
    edge = t.ROAD_HALF - 0.35
    return {"name": "Props", "children": [
        {"template": "Track/Props/Pinwheel", "name": "Pinwheel", "position": at(58.0, edge)},
        {"template": "Track/Props/Balloon", "name": "Balloon", "position": at(132.0, -edge)},
        {"template": "Track/Props/SwingSign", "name": "SwingSign", "position": at(188.0, edge)},
        {"template": "Track/Props/Pinwheel", "name": "Pinwheel2", "position": at(268.0, -edge)},
    ]}


# ---------------------------------------------------------------------------------------------
# Cameras: the follow camera behind and above her; the finish view, a child of it (the player
# takes it over at the start, keeping its pose from her), a little lower, behind her and to the
# right: she turns round to face it, the higher blocks of the row behind her.


def rot(euler):
    x, y, z = (math.radians(a) for a in euler)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def transpose(a):
    return [[a[j][i] for j in range(3)] for i in range(3)]


def euler(r):
    x = math.degrees(math.asin(max(-1.0, min(1.0, -r[1][2]))))
    y = math.degrees(math.atan2(r[0][2], r[2][2]))
    z = math.degrees(math.atan2(r[1][0], r[1][1]))
    return [round(x, 3), round(y, 3), round(z, 3)]


CAMERA_POS = [0, 7, -10]
CAMERA_ROT = [25, 0, 0]
END_VIEW_POS = [5.0, 3.4, -10.0]  # from her feet
END_VIEW_LOOK = [0, 1.8, 0]


def cameras():
    d = [END_VIEW_LOOK[i] - END_VIEW_POS[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    parent = rot(CAMERA_ROT)
    local_rot = euler(mul(transpose(parent), rot([pitch, yaw, 0])))
    offset = [END_VIEW_POS[i] - CAMERA_POS[i] for i in range(3)]
    pt = transpose(parent)
    local_pos = [round(sum(pt[i][k] * offset[k] for k in range(3)), 3) for i in range(3)]
    sky = {"skyTopColor": [0.45, 0.72, 0.98, 1], "skyHorizonColor": [1.0, 0.83, 0.76, 1]}
    main = {"fieldOfView": 58, "nearClipPlane": 0.3, "farClipPlane": 600, "clearFlags": 0, "isMain": True}
    main.update(sky)
    end = {"fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 600, "clearFlags": 0, "isMain": False}
    end.update(sky)
    return {"name": "Main Camera", "position": CAMERA_POS, "rotation": CAMERA_ROT,
            "components": [{"type": "Camera", "fields": main}, {"type": "PlayerCamera", "fields": {"smoothSpeed": 0.1}},
                           {"type": "AudioListener"}],
            "children": [{"name": "EndCamera", "position": local_pos, "rotation": local_rot,
                          "components": [{"type": "Camera", "enabled": False, "fields": end}]}]}


def scene_objects(existing):
    built = {
        "Main Camera": cameras(),
        "Player": {"template": "Prefab/Player", "name": "Player", "position": [0, 0, 0]},
        "Track": track(),
        "Props": props(),
        "Road": road("Road", START_Z, GAP_START),
        "Road2": road("Road2", GAP_END, STEP_Z),
        "Road3": road("Road3", STEP_Z, END_Z, height=t.STEP_HEIGHT + ROAD_HEIGHT, raised=True),
    }
    kept = [o for o in existing if o.get("name") not in OWNED]
    # Cameras and the player first, then the kept lighting, the track, the roads, the rest.
    order = [built["Main Camera"]] + [o for o in kept if o.get("name") in ("Directional Light", "Render Settings")]
    order += [built["Player"], built["Track"], built["Props"], built["Road"], built["Road2"], built["Road3"]]
    order += [o for o in kept if o.get("name") not in ("Directional Light", "Render Settings")]
    return order


# ---------------------------------------------------------------------------------------------
# The best run and a careless one, from the numbers above


# Her throws still in the air when the queen's last heart lands cost her this many more (as seen
# in play: 12 hearts for a queen of 10).
DUEL_OVERRUN = 2


def apply(op, value, h):
    return {"加": h + value, "减": h - value, "乘": h * value, "除": int(h / value)}[op]


def plan():
    events = []
    for name, z, left, right in GATES:
        events.append((z, "gate", name, left, right))
    for name, _, z, _ in MEN:
        events.append((z - t.SPOT_LEAD, "man", name))
    events.append((COUPLE_Z - t.SPOT_LEAD, "couple", "Couple"))
    events.append((QUEEN_Z - t.QUEEN_LEAD, "queen", "Queen"))
    events.append((GAP_START - t.GAP_LEAD, "gap", "BrokenRoad"))
    events.append((STEP_Z - t.STEP_LEAD, "step", "HighRoad"))
    events.append((FINISH_Z, "finish", "Finish"))
    events.sort()
    h, f = t.INIT_HEARTS, 0
    lines = ["start: %d hearts" % h]
    for e in events:
        z, kind = e[0], e[1]
        if kind == "gate":
            left, right = e[3], e[4]
            a, b = apply(*left, h), apply(*right, h)
            pick = left if a >= b else right
            h = max(a, b)
            lines.append("z %5.1f %s: %s%d | %s%d -> %s%d, %d hearts" % (z, e[2], SIGN[left[0]], left[1], SIGN[right[0]], right[1],
                                                                         SIGN[pick[0]], pick[1], h))
        elif kind in ("man", "couple"):
            h -= 1
            f += 1
            lines.append("z %5.1f %s: a kiss, %d hearts, %d followers" % (z, e[2], h, f))
        elif kind == "queen":
            h -= t.QUEEN_HEARTS + DUEL_OVERRUN
            f += len(t.ENTOURAGE)
            lines.append("z %5.1f queen: a duel against her %d hearts, costing %d more throws in the air, %d hearts, %d followers"
                         % (z, t.QUEEN_HEARTS, DUEL_OVERRUN, h, f))
        elif kind == "gap":
            f -= GAP_NPCS
            lines.append("z %5.1f broken road: %d follower(s) as planks, %d left" % (z, GAP_NPCS, f))
        elif kind == "step":
            f -= STEP_NPCS
            lines.append("z %5.1f high road: %d followers as steps, %d left" % (z, STEP_NPCS, f))
        else:
            steps = len(t.ROW_MULTIPLES)
            if f >= steps:
                mul_ = max(t.ROW_MULTIPLES)
            else:
                mul_ = t.ROW_MULTIPLES[f - 1] if f > 0 else 1
            lines.append("z %5.1f finish: a stair of %d of %d steps, multiplier x%d, %d hearts -> %d coins"
                         % (z, min(f, steps), steps, mul_, h, h * mul_))
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    if "--plan" in args:
        print(plan())
        return 0
    with open(SCENE, encoding="utf-8") as fh:
        scene = json.load(fh)
    scene["objects"] = scene_objects(scene["objects"])
    text = json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
    from generated import write_or_check
    return write_or_check([(SCENE, text)], "--check" in args)


if __name__ == "__main__":
    sys.exit(main())

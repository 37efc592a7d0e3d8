#!/usr/bin/env python3
"""Lays out the first level: the roads (a broken stretch and a raised one are separate roads),
the follow camera with its finish view, the heroine, every track piece and the props. Replaces
the objects it owns in the scene file and keeps the others (the light, the render settings, the
environment) as they are; edit this file, not the output, and commit both:

    python3 tools/levels/make_level1.py            # rewrites assets/scenes/Level1.json
    python3 tools/levels/make_level1.py --check    # non-zero when the file is out of date
    python3 tools/levels/make_level1.py --plan     # prints the layout and the best run

The best run (the better gate every time, every character won) and its figures are worked out at
the bottom of this file from the same numbers the level is built from. The other levels are
tracks (assets/tracks/*.track, docs/levels.md) built by charmwalk-levels.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_templates as t  # noqa: E402

ROOT = t.ROOT


class Layout:
    """One level's numbers: where the roads break and rise, the road's hills and bends, and what
    stands on the track."""

    def __init__(self, name, start_z, end_z, finish_z, gates, men, bumps, gap_start=None, step_z=None,
                 raised_bumps=(), couple=None, queen_z=None, gap_npcs=1, step_npcs=3, props=()):
        self.name = name
        self.scene = os.path.join(ROOT, "assets", "scenes", name + ".json")
        self.start_z = start_z        # the first road's start cap stays behind the camera
        self.end_z = end_z            # the last road ends a little beyond the finish row's podium
        self.finish_z = finish_z
        self.gap_start = gap_start    # a road ends here and the next begins GAP_LENGTH on
        self.gap_end = None if gap_start is None else gap_start + t.GAP_LENGTH
        self.step_z = step_z          # the raised road begins here
        self.bumps = bumps            # (from z, to z, height) of the road's hills before the step
        self.raised_bumps = raised_bumps
        self.gates = gates            # name, z, (left operation, value), (right operation, value)
        self.men = men                # name, template, z, side
        self.couple = couple          # (z, side) or None
        self.queen_z = queen_z
        self.gap_npcs = gap_npcs
        self.step_npcs = step_npcs
        self.props = props            # template, name, z, side

    # The road's shape: the top's height and the centre's x along z. The centre winds at most 0.7
    # either way, so the lane (|x| <= 3.5, and her half width) stays inside the edges (|x| >= 4.3).

    def top(self, z, raised=None):
        # raised: on the raised road (by default, from the step on); the road before the step ends
        # at the step at its own height.
        if raised is None:
            raised = self.step_z is not None and z >= self.step_z
        if raised:
            return t.STEP_HEIGHT + sum(bump(z, a, b, h) for a, b, h in self.raised_bumps)
        return sum(bump(z, a, b, h) for a, b, h in self.bumps)

    def straights(self):
        # Straight on the start, at the gap, the step and the finish row (so the row sits on x 0).
        out = [(-100, 20)]
        if self.gap_start is not None:
            out.append((self.gap_start - 8, self.gap_end + 8))
        if self.step_z is not None:
            out.append((self.step_z - 14, self.step_z + 6))
        out.append((self.finish_z - 10, 1000))
        return out

    def centre_x(self, z):
        spans = self.straights()
        for a, b in spans:
            if a <= z <= b:
                return 0.0
        edges = [e for a, b in spans for e in (a, b) if e not in (-100, 1000)]
        d = min(abs(z - e) for e in edges)
        fade = min(1.0, d / 12.0)
        fade = fade * fade * (3 - 2 * fade)
        return fade * (0.45 * math.sin(z / 21.0) + 0.25 * math.sin(z / 9.0 + 1.0))

    def at(self, z, dx=0.0, dy=0.0):
        return [round(self.centre_x(z) + dx, 3), round(self.top(z) + dy, 3), round(z, 3)]


ROAD_HEIGHT = 1.5

LEVEL1 = Layout(
    "Level1", start_z=-24.0, end_z=352.0, finish_z=305.0, gap_start=151.0, step_z=240.0,
    bumps=[(28, 88, 1.7), (92, 138, -0.9), (160, 222, 1.4)], raised_bumps=[(248, 292, 1.2)],
    gates=[
        ("GateA", 22.0, ("加", 6), ("减", 1)),
        ("GateB", 70.0, ("除", 2), ("乘", 2)),
        ("GateC", 172.0, ("减", 8), ("加", 5)),
        ("GateD", 280.0, ("乘", 3), ("减", 3)),
    ],
    men=[("Man1", "Track/ManSpot", 45.0, 1), ("Man2", "Track/ManSpot2", 95.0, -1), ("Man3", "Track/ManSpot3", 258.0, -1)],
    couple=(120.0, 1), queen_z=203.0, gap_npcs=1, step_npcs=3,
    props=[("Track/Props/Pinwheel", "Pinwheel", 58.0, 1), ("Track/Props/Balloon", "Balloon", 132.0, -1),
           ("Track/Props/SwingSign", "SwingSign", 188.0, 1), ("Track/Props/Pinwheel", "Pinwheel2", 268.0, -1)])


def bump(z, a, b, h):
    if z <= a or z >= b:
        return 0.0
    return h * math.sin(math.pi * (z - a) / (b - a)) ** 2


def road(lv, name, z0, z1, height=ROAD_HEIGHT, raised=False):
    n = max(2, int(round((z1 - z0) / 6.0)))
    nodes = []
    for i in range(n + 1):
        z = z0 + (z1 - z0) * i / n
        nodes.append([round(lv.centre_x(z), 3), round(lv.top(z, raised) - height, 3), round(z, 3)])
    return {
        "name": name, "layer": "Road",
        "components": [{"type": "Road", "fields": {
            "NodeCount": int((z1 - z0) * 1.6), "Width": 2 * t.ROAD_HALF, "Height": height, "LineWidth": 0.3, "LineLength": 5,
            "PathNodes": nodes,
            "TopMaterial": {"asset": "Top"}, "ForntMaterial": {"asset": "Front"},
            "LeftMaterial": {"asset": "Right"}, "LineMaterial": {"asset": "Line"}}}],
    }


def roads(lv):
    """The roads in order: a gap ends one and begins the next; the step begins a raised one."""
    out = []
    z0 = lv.start_z
    cuts = []
    if lv.gap_start is not None:
        cuts.append((lv.gap_start, lv.gap_end, False))
    if lv.step_z is not None:
        cuts.append((lv.step_z, lv.step_z, True))
    cuts.sort()
    raised = False
    for end, next_start, rises in cuts:
        name = "Road" if not out else "Road%d" % (len(out) + 1)
        out.append(road(lv, name, z0, end, **raised_road(raised)))
        z0, raised = next_start, raised or rises
    name = "Road" if not out else "Road%d" % (len(out) + 1)
    out.append(road(lv, name, z0, lv.end_z, **raised_road(raised)))
    return out


def raised_road(raised):
    return {"height": t.STEP_HEIGHT + ROAD_HEIGHT, "raised": True} if raised else {}


# ---------------------------------------------------------------------------------------------
# The track, in the order she meets it

SIGN = {"加": "+", "减": "-", "乘": "x", "除": "÷"}
GAINS = ("加", "乘")


def gate(lv, name, z, side, op, value):
    overrides = [{"type": "ColliderEntity", "fields": {"CurItem": op, "Value": value}}]
    if op not in GAINS:
        overrides += [{"child": "Panel", "type": "MeshRenderer", "fields": {"material": {"asset": "Track/Materials/GateLoss"}}},
                      {"child": "Frame", "type": "MeshRenderer", "fields": {"material": {"asset": "Track/Materials/FrameLoss"}}}]
    return {"template": "Track/Gate", "name": name, "position": lv.at(z, side * t.GATE_X), "overrides": overrides}


def track(lv):
    items = []
    for name, z, left, right in lv.gates:
        items.append(gate(lv, name + "_L", z, -1, *left))
        items.append(gate(lv, name + "_R", z, 1, *right))
        # A post between the pair: the two gates leave a gap a little wider than she is.
        items.append({"name": name + "_Divider", "position": lv.at(z, 0, 1.7), "scale": [0.22, 3.4, 0.22],
                      "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                                     {"type": "MeshRenderer", "fields": {"material": {"asset": "Track/Materials/Post"}}}]})
    for name, template, z, side in lv.men:
        items.append({"template": template, "name": name, "position": lv.at(z, side * t.SPOT_X)})
    if lv.couple:
        items.append({"template": "Track/CoupleSpot", "name": "Couple", "position": lv.at(lv.couple[0], lv.couple[1] * 3.0)})
    if lv.queen_z is not None:
        items.append({"template": "Track/QueenSpot", "name": "Queen", "position": lv.at(lv.queen_z)})
    if lv.gap_start is not None:
        items.append({"template": "Track/BrokenRoad", "name": "BrokenRoad", "position": lv.at(lv.gap_start - t.GAP_LEAD),
                      "overrides": [{"child": "Trigger", "type": "ColliderEntity",
                                     "fields": {"NpcCount": lv.gap_npcs, "Value": lv.gap_npcs}}]})
    if lv.step_z is not None:
        items.append({"template": "Track/HighRoad", "name": "HighRoad", "position": lv.at(lv.step_z - t.STEP_LEAD),
                      "overrides": [{"child": "Trigger", "type": "ColliderEntity",
                                     "fields": {"NpcCount": lv.step_npcs, "Value": lv.step_npcs}}]})
    items.append({"template": "Track/Finish", "name": "Finish", "position": lv.at(lv.finish_z)})
    items.append({"template": "Track/MultiplierRow", "name": "MultiplierRow", "position": lv.at(lv.finish_z + t.FINISH_FOOT)})
    return {"name": "Track", "children": items}


def props(lv):
    edge = t.ROAD_HALF - 0.35
    return {"name": "Props", "children": [
        {"template": template, "name": name, "position": lv.at(z, side * edge)} for template, name, z, side in lv.props]}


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


def scene_objects(lv, existing):
    built = {
        "Main Camera": cameras(),
        "Player": {"template": "Prefab/Player", "name": "Player", "position": [0, 0, 0]},
        "Track": track(lv),
        "Props": props(lv),
    }
    road_list = roads(lv)
    owned = set(built) | {r["name"] for r in road_list} | {"Road", "Road2", "Road3"}
    kept = [o for o in existing if o.get("name") not in owned]
    # Cameras and the player first, then the kept lighting, the track, the roads, the rest.
    order = [built["Main Camera"]] + [o for o in kept if o.get("name") in ("Directional Light", "Render Settings")]
    order += [built["Player"], built["Track"], built["Props"]] + road_list
    order += [o for o in kept if o.get("name") not in ("Directional Light", "Render Settings")]
    return order


# ---------------------------------------------------------------------------------------------
# The best run and a careless one, from the numbers above


# Her throws still in the air when the queen's last heart lands cost her this many more (as seen
# in play: 12 hearts for a queen of 10).
DUEL_OVERRUN = 2


def apply(op, value, h):
    return {"加": h + value, "减": h - value, "乘": h * value, "除": int(h / value)}[op]


def plan(lv):
    events = []
    for name, z, left, right in lv.gates:
        events.append((z, "gate", name, left, right))
    for name, _, z, _ in lv.men:
        events.append((z - t.SPOT_LEAD, "man", name))
    if lv.couple:
        events.append((lv.couple[0] - t.SPOT_LEAD, "couple", "Couple"))
    if lv.queen_z is not None:
        events.append((lv.queen_z - t.QUEEN_LEAD, "queen", "Queen"))
    if lv.gap_start is not None:
        events.append((lv.gap_start - t.GAP_LEAD, "gap", "BrokenRoad"))
    if lv.step_z is not None:
        events.append((lv.step_z - t.STEP_LEAD, "step", "HighRoad"))
    events.append((lv.finish_z, "finish", "Finish"))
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
            f -= lv.gap_npcs
            lines.append("z %5.1f broken road: %d follower(s) as planks, %d left" % (z, lv.gap_npcs, f))
        elif kind == "step":
            f -= lv.step_npcs
            lines.append("z %5.1f high road: %d followers as steps, %d left" % (z, lv.step_npcs, f))
        else:
            steps = len(t.ROW_MULTIPLES)
            if f >= steps:
                mul_ = max(t.ROW_MULTIPLES)
            else:
                mul_ = t.ROW_MULTIPLES[f - 1] if f > 0 else 1
            lines.append("z %5.1f finish: a stair of %d of %d steps, multiplier x%d, %d hearts -> %d coins"
                         % (z, min(f, steps), steps, mul_, h, h * mul_))
    return "\n".join(lines)


def main(lv=LEVEL1, template_scene=None):
    """Writes (or with --check compares) lv's scene; a scene not written yet starts from the
    objects it does not own (the light, the render settings, the environment) of template_scene."""
    args = sys.argv[1:]
    if "--plan" in args:
        print(plan(lv))
        return 0
    source = lv.scene if os.path.exists(lv.scene) or not template_scene else template_scene
    with open(source, encoding="utf-8") as fh:
        scene = json.load(fh)
    scene["name"] = lv.name
    scene["objects"] = scene_objects(lv, scene["objects"])
    text = json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
    from generated import write_or_check
    return write_or_check([(lv.scene, text)], "--check" in args)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the level's templates: the complete heroine, her effects, the heart-change tip and one
template per track piece, with the few materials and the heart mesh they use. Edit this file,
not the output, and commit both:

    python3 tools/levels/make_templates.py          # writes assets/templates/...
    python3 tools/levels/make_templates.py --check  # non-zero when a file is out of date

The rules of play (a column step's height, the finish stair's steps, a gate's default operation)
are the game's own, read from the build's rules.json (charmwalk-rules --json): build first, and
give another build's file with --rules FILE or CHARMWALK_RULES=FILE.

The pieces' sizes are the ones charmwalk-levels lays the tracks with (tools/levels/Track.h), so a
gap, a step or the finish row laid by a level matches its template.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TEMPLATES = os.path.join(ROOT, "assets", "templates")
sys.path.insert(0, os.path.join(ROOT, "tools", "characters"))

from generated import write_or_check  # noqa: E402


def load_rules():
    path = os.environ.get("CHARMWALK_RULES") or os.path.join(ROOT, "build", "release", "rules.json")
    args = sys.argv[1:]
    if "--rules" in args and args.index("--rules") + 1 < len(args):
        path = args[args.index("--rules") + 1]
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        sys.exit("make_templates: the rules of play are read from %s (%s); build first "
                 "(cmake --build --preset release --target charmwalk_rules_json) or give --rules FILE" % (path, e))


RULES = load_rules()

# ---------------------------------------------------------------------------------------------
# Sizes the level relies on

ROAD_HALF = 5.0        # half the road's width (the level's roads are 10 wide)
LANE = 3.5             # the heroine's lane: world x from -LANE to LANE
GATE_WIDTH = 4.2       # a gate covers one half of the road, leaving 1.6 between the pair
GATE_X = 0.8 + GATE_WIDTH / 2  # a gate's centre off the road's middle
SPOT_WIDTH = 4.2       # a man's or the couple's trigger, centred on him: placed at x +-3.4 it
SPOT_X = 3.4           # covers his half of the road from |x| 1.3 outward
SPOT_LEAD = 6.0        # the trigger lies this far before the character, so the kiss lands near him
QUEEN_LEAD = 8.0       # the queen stands this far beyond her trigger
GAP_LEAD = 3.0         # a broken road's trigger this far before the gap
GAP_LENGTH = 5.0       # the gap between the two roads
GAP_END = 0.5          # the end trigger just beyond the gap, a little below the road's top
STEP_LEAD = 11.0       # a high road's trigger this far before the raised road begins
STEP_HEIGHT = RULES["column_step"]  # how much higher the raised road lies (one column step)
STEP_END = 1.0         # the end trigger just onto the raised road
FINISH_FOOT = 13.0     # the stair's foot beyond the finish line: beyond where she stops with no
                       # follower (she meets the line 0.8 before it and walks 12 on)
FLOOR_DEPTH = 7.0      # the dance floor she stops on then, flush with the road, up to the foot
ROW_MULTIPLES = [1, 2, 3, 5, 7, 10, 15, 20]
ROW_STEP = RULES["stair_step"]  # a stair step per block, the first ROW_FIRST beyond the foot
ROW_FIRST = RULES["stair_first_step"]
ROW_DEPTH = 3.0
ROW_WIDTH = 9.0


def row_height(i):
    return round(1.0 + 0.9 * i, 2)


# ---------------------------------------------------------------------------------------------
# Small builders


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    for key in ("active", "layer", "position", "rotation", "scale"):
        if key in kw:
            o[key] = kw[key]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(path):
    return {"ref": path}


def asset(path):
    return {"asset": path}


def mesh(primitive, material=None, tint=None):
    r = {}
    if material:
        r["material"] = asset(material)
    if tint:
        r["tint"] = tint
    return [comp("MeshFilter", primitive=primitive), comp("MeshRenderer", **r)]


def trigger(size, center):
    return comp("BoxCollider", isTrigger=True, center=center, size=size)


def particles(**fields):
    base = {"loop": False, "playOnAwake": True}
    base.update(fields)
    return comp("ParticleSystem", **base)


def rect(size, pos=(0, 0), anchor=None):
    f = {"sizeDelta": list(size), "anchoredPosition": list(pos)}
    if anchor:
        f["anchorMin"], f["anchorMax"] = anchor
    return comp("RectTransform", **f)


def template_file(o):
    return {"object": o}


# ---------------------------------------------------------------------------------------------
# Materials and the heart mesh

MATERIALS = {
    "Track/Materials/GateGain": {"shader": "UnlitColor", "color": [0.30, 0.88, 0.78, 0.42], "transparent": True, "doubleSided": True},
    "Track/Materials/GateLoss": {"shader": "UnlitColor", "color": [1.0, 0.42, 0.40, 0.42], "transparent": True, "doubleSided": True},
    "Track/Materials/FrameGain": {"shader": "UnlitColor", "color": [0.55, 1.0, 0.90, 1]},
    "Track/Materials/FrameLoss": {"shader": "UnlitColor", "color": [1.0, 0.62, 0.55, 1]},
    "Track/Materials/Post": {"shader": "Lit", "color": [1.0, 0.97, 0.94, 1]},
    "Track/Materials/Pillar": {"shader": "Lit", "color": [1, 1, 1, 1]},
    "Track/Materials/Banner": {"shader": "Lit", "color": [1, 1, 1, 1]},
    "Track/Materials/Prop": {"shader": "Lit", "color": [1, 1, 1, 1]},
    "Effects/Materials/Heart": {"shader": "Lit", "color": [1.0, 0.30, 0.52, 1]},
}


def heart_mesh():
    """A puffy heart in the x-y plane, 1 unit wide, 0.3 deep; front toward -z."""
    n = 48
    outline = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        outline.append((x / 34.0, (y + 2.5) / 34.0))
    d = 0.15
    verts, norms, tris = [], [], []

    def tri(a, b, c, outward):
        ab = [b[k] - a[k] for k in range(3)]
        ac = [c[k] - a[k] for k in range(3)]
        cr = [ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]]
        if sum(cr[k] * outward[k] for k in range(3)) < 0:
            b, c = c, b
        for p in (a, b, c):
            verts.append([round(v, 4) for v in p])
            norms.append([round(v, 4) for v in outward])
            tris.append(len(verts) - 1)

    centre = (0.0, 0.05)
    for i in range(n):
        p, q = outline[i], outline[(i + 1) % n]
        tri((centre[0], centre[1], -d), (p[0], p[1], -d * 0.6), (q[0], q[1], -d * 0.6), (0, 0, -1))
        tri((centre[0], centre[1], d), (p[0], p[1], d * 0.6), (q[0], q[1], d * 0.6), (0, 0, 1))
        ex, ey = q[0] - p[0], q[1] - p[1]
        ln = math.hypot(ex, ey) or 1
        out = (ey / ln, -ex / ln, 0)
        mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
        if out[0] * (mx - centre[0]) + out[1] * (my - centre[1]) < 0:
            out = (-out[0], -out[1], 0)
        a, b = (p[0], p[1], -d * 0.6), (q[0], q[1], -d * 0.6)
        c, e = (q[0], q[1], d * 0.6), (p[0], p[1], d * 0.6)
        tri(a, b, c, out)
        tri(a, c, e, out)
    return {"vertices": verts, "triangles": tris, "normals": norms}


# ---------------------------------------------------------------------------------------------
# Effects

PINK = [1.0, 0.42, 0.62, 1]
RED = [1.0, 0.22, 0.38, 1]
GOLD = [1.0, 0.84, 0.40, 1]


def heart_go():
    # A duel's flying heart: a small 3D heart and a trail of heart sprites left behind in the world.
    return obj("HeartGo", components=[comp("MeshFilter", mesh=asset("Effects/Meshes/Heart")),
                                      comp("MeshRenderer", material=asset("Effects/Materials/Heart")),
                                      comp("SoundCue", AudioId="4")],  # heart_throw
               scale=[0.7, 0.7, 0.7],
               children=[obj("Trail", components=[particles(
                   loop=True, duration=1, startLifetime=0.3, startSpeed=0.4, startSize=0.35, startSizeRange=0.3,
                   startColor=PINK, rateOverTime=45, coneAngle=60, endSize=0.2, endAlpha=0, sprite=1, additive=True,
                   maxParticles=40)])])


def heart_effect_go():
    # A kiss: a stream of hearts and sparks from her hand along +z; the player sets both systems'
    # speeds so that they reach the one kissed.
    return obj("HeartEffectGo", components=[comp("SoundCue", AudioId="3")], children=[  # kiss
        obj("Hearts", components=[particles(
            duration=0.35, startLifetime=0.6, startSpeed=10, startSize=0.55, startSizeRange=0.35, startColor=RED,
            rateOverTime=30, burstCount=3, coneAngle=6, endSize=0.8, endAlpha=0.3, sprite=1, maxParticles=30,
            startRotationRange=20)]),
        obj("Sparks", components=[particles(
            duration=0.35, startLifetime=0.6, startSpeed=10, startSize=0.25, startSizeRange=0.5, startColor=[1, 0.75, 0.85, 1],
            rateOverTime=50, coneAngle=10, endSize=0.3, endAlpha=0, sprite=2, additive=True, maxParticles=40)])])


def heart_move_effect_go():
    # Where a heart lands: a short burst of hearts and a flash of sparks, gone within a second.
    return obj("HeartMoveEffectGo", components=[comp("SoundCue", AudioId="10")], children=[  # heart_land
        obj("Burst", components=[particles(
            duration=0.3, startLifetime=0.45, startSpeed=3.5, startSize=0.45, startSizeRange=0.4, startColor=PINK,
            rateOverTime=0, burstCount=10, coneAngle=80, gravityModifier=0.2, endSize=0.3, endAlpha=0, sprite=1,
            maxParticles=12)]),
        obj("Flash", components=[particles(
            duration=0.2, startLifetime=0.25, startSpeed=1, startSize=1.4, startColor=[1, 0.85, 0.9, 0.8],
            rateOverTime=0, burstCount=1, coneAngle=0, endSize=1.8, endAlpha=0, sprite=2, additive=True,
            maxParticles=2)])])


def follow_eft_go():
    # Carried by a follower, raised 7.2 up and 1 forward by the character; its parts sit back
    # down on him: a few hearts over his head and a dust puff at his heels while he walks.
    return obj("FollowEftGo", children=[
        obj("Hearts", position=[0, -3.7, -1], components=[particles(
            loop=True, duration=1, startLifetime=0.9, startSpeed=0.8, startSize=0.3, startSizeRange=0.3,
            startColor=[1, 0.45, 0.65, 0.9], rateOverTime=3, coneAngle=20, endSize=0.6, endAlpha=0, sprite=1,
            maxParticles=6)], rotation=[-90, 0, 0]),
        obj("Dust", position=[0, -7.1, -1.6], components=[particles(
            loop=True, duration=1, startLifetime=0.5, startSpeed=0.6, startSize=0.5, startSizeRange=0.4,
            startColor=[1, 0.95, 0.92, 0.5], rateOverTime=8, coneAngle=60, endSize=1.6, endAlpha=0, sprite=0,
            maxParticles=8)], rotation=[-90, 0, 0])])


def levelup_eft_go():
    # A title up: a golden ring of sparks rising round her feet and a few hearts going up.
    return obj("LevelupEftGo", rotation=[-90, 0, 0], components=[particles(
        playOnAwake=False, duration=0.4, startLifetime=0.8, startSpeed=2.5, startSize=0.35, startSizeRange=0.4,
        startColor=GOLD, rateOverTime=60, burstCount=24, coneAngle=4, shapeRadius=1.1, gravityModifier=-0.1,
        endSize=0.2, endAlpha=0, sprite=2, additive=True, maxParticles=80)],
        children=[obj("Hearts", components=[particles(
            playOnAwake=False, duration=0.3, startLifetime=0.9, startSpeed=3, startSize=0.4, startSizeRange=0.3,
            startColor=PINK, rateOverTime=20, burstCount=6, coneAngle=25, shapeRadius=0.6, endSize=0.6, endAlpha=0,
            sprite=1, maxParticles=20)])])


# ---------------------------------------------------------------------------------------------
# The heroine

TITLE_RANGES = {"Ordinary": [0, 2], "Striking": [3, 5], "Attractive": [6, 9], "Heartbeat": [10, 13], "Popular": [14, 17]}
HEARTTHROB = 18
INIT_HEARTS = 2
MAX_HEARTS = 20
MOVE_SPEED = 7


def player():
    fields = dict(TITLE_RANGES)
    fields.update({
        "Heartthrob": HEARTTHROB, "MaxHeartVal": MAX_HEARTS, "InitHeartVal": INIT_HEARTS,
        "HeartGo": asset("Effects/HeartGo"), "HeartEffectGo": asset("Effects/HeartEffectGo"),
        "HeartMoveEffectGo": asset("Effects/HeartMoveEffectGo"), "FollowEftGo": asset("Effects/FollowEftGo"),
        "LevelupEftGo": ref("Player/LevelupEft"),
        "Cloths": [{"TitleSp": asset("UI/Sprites/Title%d" % i), "ClothGo": ref("Player/Model/Cloth%d" % i)} for i in range(6)],
        "HeartTime": 0.12, "SpaceX": 2.6, "SpaceY": 2.4,
    })
    return {
        "template": "Characters/Player", "name": "Player",
        "components": [
            comp("Rigidbody", mass=1, constraints=["FreezeRotation"]),
            comp("CapsuleCollider", center=[0, 1.5, 0], radius=0.5, height=3),
            comp("PlayerMovePart", ClickStart=True, MoveSpeed=MOVE_SPEED, MinX=-LANE, MaxX=LANE),
            comp("PlayerController", **fields),
        ],
        "children": [{"template": "Effects/LevelupEftGo", "name": "LevelupEft", "position": [0, 0.1, 0]}],
    }


def canvas_ui():
    # The heart-change tip: a heart badge with the change beside it, on a screen canvas over the
    # level; the player moves it to her head's screen point.
    return obj("Canvas_UI", layer="UI", components=[
        comp("Canvas", renderMode=0, sortingOrder=5, referenceResolution=[750, 1334], matchWidthOrHeight=0.5),
        rect((750, 1334), anchor=([0, 0], [1, 1])),
        comp("PlayerShowUI", TipGo=ref("Canvas_UI/Tip"), TipText=ref("Canvas_UI/Tip/Text"), TipImg=ref("Canvas_UI/Tip/Img")),
    ], children=[
        obj("Tip", layer="UI", components=[rect((200, 90), anchor=([0, 0], [0, 0]))], children=[
            obj("Img", layer="UI", components=[rect((72, 72), (-52, 0)),
                                              comp("Image", sprite=asset("UI/Sprites/Heart"), raycastTarget=False, preserveAspect=True)]),
            obj("Text", layer="UI", components=[rect((150, 80), (34, 0)),
                                               comp("UIText", text="+1", fontSize=54, alignment=3, horizontalOverflow=1,
                                                    color=[1, 1, 1, 1], outlineWidth=3, outlineColor=[0.55, 0.1, 0.3, 1])]),
        ]),
    ])


# ---------------------------------------------------------------------------------------------
# Track pieces


def gate():
    # A translucent panel across one half of the road with a glowing frame; the trigger is the
    # panel. Gains by default; a loss gate's instance sets the Loss materials on Panel and Frame.
    w, h = GATE_WIDTH, 3.2
    frame = "Track/Materials/FrameGain"
    op = RULES["gate_operations"][0]  # a new gate adds 1, as a new ColliderEntity does
    return obj("Gate", components=[trigger([w, 3, 0.5], [0, 1.5, 0]), comp("ColliderEntity", CurEntity="爱心值", CurItem=op["name"], Value=1)],
               children=[
                   obj("Panel", position=[0, h / 2, 0], scale=[w, h, 0.08], components=mesh("Cube", "Track/Materials/GateGain")),
                   obj("Frame", position=[0, h + 0.1, 0], scale=[w + 0.3, 0.2, 0.22], components=mesh("Cube", frame)),
                   obj("PostL", position=[-w / 2 - 0.07, h / 2, 0], scale=[0.16, h + 0.2, 0.22], components=mesh("Cube", "Track/Materials/Post")),
                   obj("PostR", position=[w / 2 + 0.07, h / 2, 0], scale=[0.16, h + 0.2, 0.22], components=mesh("Cube", "Track/Materials/Post")),
                   obj("Label", position=[0, 1.75, -0.12], components=[
                       comp("TextMesh", text=op["sign"] + "1", fontSize=96, characterSize=0.19, anchor=4, alignment=1, color=[1, 1, 1, 1])]),
               ])


def npc(template, name, woman, hearts=None, position=(0, 0, 0), rotation=(0, 180, 0), companions=None):
    fields = {"IsWoman": woman}
    if hearts is not None:
        fields["NpcHearts"] = hearts
    if companions:
        fields["NpcTrs"] = [ref(c) for c in companions]
    return {"template": template, "name": name, "position": list(position), "rotation": list(rotation),
            "components": [comp("NpcController", **fields)]}


def man_spot(name, character):
    # Placed where the man stands (near one edge); the trigger, centred on him, lies SPOT_LEAD
    # before him, so she meets him only by steering to his side.
    return obj(name, children=[
        obj("Trigger", position=[0, 0, -SPOT_LEAD],
            components=[trigger([SPOT_WIDTH, 3, 0.6], [0, 1.5, 0]), comp("ColliderEntity", CurEntity="男性NPC", NpcTr=ref(name + "/Man"))]),
        npc(character, "Man", False),
    ])


def couple_spot():
    # The couple stand where their kissing or hugging pose puts them: the pose places the woman
    # at (-1.05, 1, 0.04) and the man at (-0.1, 1, 0.25) in their parent, so the parent sits 1
    # below the road and 0.575 across to centre them.
    return obj("CoupleSpot", children=[
        obj("Trigger", position=[0, 0, -SPOT_LEAD],
            components=[trigger([SPOT_WIDTH, 3, 0.6], [0, 1.5, 0]),
                        comp("ColliderEntity", CurEntity="情侣型NPC", NpcTr=ref("CoupleSpot/Couple/CoupleWoman"))]),
        obj("Couple", position=[0.575, -1, 0], children=[
            npc("Characters/CoupleWoman", "CoupleWoman", True, hearts=0, position=(-1.05, 1, 0.0399), rotation=(0, 79.1, 0),
                companions=["CoupleSpot/Couple/CoupleMan"]),
            npc("Characters/CoupleMan", "CoupleMan", False, position=(-0.1, 1, 0.25), rotation=(0, 257.8, 0)),
        ]),
    ])


ENTOURAGE = [(-1.7, 2.2), (1.7, 2.2), (-3.0, 0.6), (3.0, 0.6)]
QUEEN_HEARTS = 10


def queen_spot():
    # The queen blocks the whole road, QUEEN_LEAD beyond her trigger, her entourage behind her.
    members = ["QueenSpot/Entourage%d" % (i + 1) for i in range(len(ENTOURAGE))]
    return obj("QueenSpot", children=[
        obj("Trigger", position=[0, 0, -QUEEN_LEAD],
            components=[trigger([2 * ROAD_HALF, 3, 0.6], [0, 1.5, 0]),
                        comp("ColliderEntity", CurEntity="女王型女性NPC", NpcTr=ref("QueenSpot/Queen"))]),
        npc("Characters/Queen", "Queen", True, hearts=QUEEN_HEARTS, companions=members),
    ] + [npc("Characters/Entourage", "Entourage%d" % (i + 1), False, position=(x, 0, z)) for i, (x, z) in enumerate(ENTOURAGE)])


def broken_road():
    # Placed GAP_LEAD before the gap's near edge; the end trigger lies just beyond the far edge.
    end_z = GAP_LEAD + GAP_LENGTH + GAP_END
    return obj("BrokenRoad", children=[
        obj("Trigger", components=[trigger([2 * ROAD_HALF, 3, 0.6], [0, 1.5, 0]),
                                   comp("ColliderEntity", CurEntity="断裂路面", Value=1, NpcCount=1,
                                        StartTr=ref("BrokenRoad/Trigger"), EndTr=ref("BrokenRoad/End"))]),
        obj("End", position=[0, -0.5, end_z], components=[trigger([2 * ROAD_HALF, 4, 1.0], [0, 2, 0])]),
    ])


def high_road():
    # Placed STEP_LEAD before the raised road; the end trigger lies just onto it.
    return obj("HighRoad", children=[
        obj("Trigger", components=[trigger([2 * ROAD_HALF, 3, 0.6], [0, 1.5, 0]),
                                   comp("ColliderEntity", CurEntity="高阶路面", Value=3, NpcCount=3,
                                        StartTr=ref("HighRoad/Trigger"), EndTr=ref("HighRoad/End"))]),
        obj("End", position=[0, STEP_HEIGHT, STEP_LEAD + STEP_END], components=[trigger([2 * ROAD_HALF, 3, 1.0], [0, 1.5, 0])]),
    ])


def finish():
    # The finish line: a trigger across the road under a chequered banner; the stair climbs from
    # its foot to the top of the multiplier row's last block.
    top_z = FINISH_FOOT + ROW_FIRST + ROW_STEP * (len(ROW_MULTIPLES) - 1)
    banner = []
    squares = 12
    for i in range(squares):
        for j in range(2):
            white = (i + j) % 2 == 0
            banner.append(obj("Square", position=[-ROAD_HALF + (i + 0.5) * (2 * ROAD_HALF / squares), 4.15 + 0.4 * j, 0],
                              scale=[2 * ROAD_HALF / squares, 0.4, 0.12],
                              components=mesh("Cube", "Track/Materials/Banner", [1, 1, 1, 1] if white else [0.2, 0.18, 0.25, 1])))
    return obj("Finish", children=[
        obj("Line", components=[trigger([2 * ROAD_HALF, 3, 0.6], [0, 1.5, 0]),
                                comp("ColliderEntity", CurEntity="终点线", EndStartTr=ref("Finish/StairFoot"), EndEndTr=ref("Finish/StairTop"))]),
        obj("StairFoot", position=[0, 0, FINISH_FOOT]),
        obj("StairTop", position=[0, row_height(len(ROW_MULTIPLES) - 1), top_z]),
        obj("Arch", children=[
            obj("PostL", position=[-ROAD_HALF - 0.2, 2.4, 0], scale=[0.35, 4.8, 0.35], components=mesh("Cube", "Track/Materials/Post")),
            obj("PostR", position=[ROAD_HALF + 0.2, 2.4, 0], scale=[0.35, 4.8, 0.35], components=mesh("Cube", "Track/Materials/Post")),
            obj("Banner", children=banner),
        ]),
    ])


RAINBOW = [[1.0, 0.45, 0.45, 1], [1.0, 0.64, 0.36, 1], [1.0, 0.86, 0.38, 1], [0.60, 0.90, 0.45, 1],
           [0.38, 0.85, 0.80, 1], [0.42, 0.66, 1.0, 1], [0.64, 0.52, 1.0, 1], [0.95, 0.50, 0.92, 1]]


def dance_floor():
    return obj("DanceFloor", position=[0, 0, -FLOOR_DEPTH / 2], scale=[ROW_WIDTH, 0.04, FLOOR_DEPTH],
               components=mesh("Cube", "Track/Materials/Pillar", [1.0, 0.93, 0.75, 1]))


def multiplier_row():
    # Placed at the stair's foot: block i stands under stair step i (ROW_FIRST + ROW_STEP i on),
    # its pillar as high as the step; a podium beyond the last block takes a complete stair. The
    # dance floor before the first block, flush with the road, is where she dances with no
    # follower: no block lies under her there, so it pays x1.
    blocks = [dance_floor()]
    for i, m in enumerate(ROW_MULTIPLES):
        h = row_height(i)
        label_y = h - 0.45  # on the strip of the front face that the lower block leaves in view
        blocks.append(obj("Block%d" % i, position=[0, 0, ROW_FIRST + ROW_STEP * i], components=[comp("StageEndMultiple", Multiple=m)],
                          children=[
                              obj("Cube", position=[0, h / 2, 0], scale=[ROW_WIDTH, h, ROW_DEPTH - 0.06],
                                  components=mesh("Cube", "Track/Materials/Pillar", RAINBOW[i % len(RAINBOW)]) +
                                  [trigger([1, 1, 1], [0, 0, 0])]),
                              obj("Label", position=[0, label_y, -ROW_DEPTH / 2 - 0.04], components=[
                                  comp("TextMesh", text=" ×%d" % m, fontSize=96, characterSize=0.1,
                                       anchor=4, alignment=1, color=[1, 1, 1, 1])]),
                          ]))
    last = ROW_FIRST + ROW_STEP * (len(ROW_MULTIPLES) - 1)
    top = row_height(len(ROW_MULTIPLES) - 1)
    blocks.append(obj("Podium", position=[0, top / 2, last + ROW_DEPTH / 2 + 3.5], scale=[ROW_WIDTH, top, 7],
                      components=mesh("Cube", "Track/Materials/Pillar", [1.0, 0.93, 0.75, 1])))
    return obj("MultiplierRow", children=blocks)


def pinwheel():
    # A giant pinwheel on a post beside the road, spinning about its axle (z).
    blades = []
    colours = [[1.0, 0.55, 0.65, 1], [1.0, 0.85, 0.45, 1], [0.5, 0.85, 0.95, 1], [0.7, 0.6, 1.0, 1]]
    for i in range(4):
        blades.append(obj("Blade%d" % i, rotation=[0, 0, 90 * i + 20], children=[
            obj("Vane", position=[1.3, 0, 0], scale=[2.6, 0.9, 0.08], components=mesh("Cube", "Track/Materials/Prop", colours[i]))]))
    return obj("Pinwheel", children=[
        obj("Post", position=[0, 3, 0], scale=[0.3, 6, 0.3], components=mesh("Cube", "Track/Materials/Post")),
        obj("Rotor", position=[0, 6.2, -0.3], components=[comp("DynamicObject", curAniType="Move", enableRotation=True,
                                                            rotateSpeed=120, rotationAxis="z", moveDirection=1)],
            children=blades + [obj("Hub", scale=[0.5, 0.5, 0.5], components=mesh("Sphere", "Track/Materials/Prop", [1, 1, 1, 1]))]),
    ])


def balloon():
    # A heart balloon bobbing up and down beside the road, its string hanging below.
    return obj("Balloon", children=[
        obj("Float", position=[0, 4, 0], components=[comp("DynamicObject", curAniType="Move", enableMovement=True, moveSpeed=0.8,
                                                         waitTime=0.4, movementAxis="y", min_X_bounds=0, max_X_bounds=0,
                                                         min_Y_bounds=3.5, max_Y_bounds=5.0, movementSpace="LocalPosition")],
            children=[
                obj("Heart", scale=[2.2, 2.2, 2.2], components=[comp("MeshFilter", mesh=asset("Effects/Meshes/Heart")),
                                                                 comp("MeshRenderer", material=asset("Effects/Materials/Heart"))]),
                obj("String", position=[0, -1.9, 0], scale=[0.04, 2.4, 0.04], components=mesh("Cube", "Track/Materials/Post")),
            ]),
    ])


def swing_sign():
    # A heart sign swinging on its post (the swinging kind of prop).
    return obj("SwingSign", children=[
        obj("Post", position=[0, 2.5, 0], scale=[0.25, 5, 0.25], components=mesh("Cube", "Track/Materials/Post")),
        obj("Arm", position=[0, 5, 0], components=[comp("DynamicObject", curAniType="Rotate", rotateAxis="z",
                                                       minRotateAngle=-18, maxRotateAngle=18, rotateTime=1.4)],
            children=[obj("Heart", position=[0, -1.2, -0.2], scale=[1.6, 1.6, 1.6],
                          components=[comp("MeshFilter", mesh=asset("Effects/Meshes/Heart")),
                                      comp("MeshRenderer", material=asset("Effects/Materials/Heart"))])]),
    ])


def files():
    out = []

    def add(path, data):
        text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
        out.append((os.path.join(TEMPLATES, path), text))

    for name, m in MATERIALS.items():
        add(name + ".mat", m)
    add("Effects/Meshes/Heart.mesh", heart_mesh())
    add("Effects/HeartGo.json", template_file(heart_go()))
    add("Effects/HeartEffectGo.json", template_file(heart_effect_go()))
    add("Effects/HeartMoveEffectGo.json", template_file(heart_move_effect_go()))
    add("Effects/FollowEftGo.json", template_file(follow_eft_go()))
    add("Effects/LevelupEftGo.json", template_file(levelup_eft_go()))
    add("Prefab/Player.json", template_file(player()))
    add("UI/Prefab/Canvas_UI.json", template_file(canvas_ui()))
    add("Track/Gate.json", template_file(gate()))
    add("Track/ManSpot.json", template_file(man_spot("ManSpot", "Characters/Man")))
    add("Track/ManSpot2.json", template_file(man_spot("ManSpot2", "Characters/Man2")))
    add("Track/ManSpot3.json", template_file(man_spot("ManSpot3", "Characters/Man3")))
    add("Track/CoupleSpot.json", template_file(couple_spot()))
    add("Track/QueenSpot.json", template_file(queen_spot()))
    add("Track/BrokenRoad.json", template_file(broken_road()))
    add("Track/HighRoad.json", template_file(high_road()))
    add("Track/Finish.json", template_file(finish()))
    add("Track/MultiplierRow.json", template_file(multiplier_row()))
    add("Track/Props/Pinwheel.json", template_file(pinwheel()))
    add("Track/Props/Balloon.json", template_file(balloon()))
    add("Track/Props/SwingSign.json", template_file(swing_sign()))
    return out


def main():
    check = "--check" in sys.argv[1:]
    return write_or_check(files(), check)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the characters: meshes, materials and templates under assets/templates/Characters/.

    python3 tools/characters/make_characters.py [--out assets/templates/Characters] [--check]

Every character is rigid parts on the shared biped (skeleton.py): each part is a child object of a
bone with a MeshFilter (a shared mesh) and a MeshRenderer (a shared material and its own tint), so a
crowd of characters draws in a few instanced calls. The heroine's outfits are objects "Cloth0" ..
"Cloth5" under "Model" whose parts follow their bones through a ParentConstraint, so switching an
outfit is switching one object. --check regenerates into memory and fails if the files differ.
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geometry as g  # noqa: E402
import skeleton  # noqa: E402
from generated import write_or_check  # noqa: E402

ROOT = "Characters"
# The label type the game reads counters through; the game's own label derives from it.
LABEL_TYPE = "UIText"

# ---------------------------------------------------------------------------------------------
# Meshes (shared by every character; sizes are unit or absolute as noted)

FEMALE_CHEST = [(0.56, 0.0), (0.54, 0.07), (0.50, 0.17), (0.44, 0.245), (0.36, 0.235), (0.28, 0.215),
                (0.14, 0.17), (-0.02, 0.15), (-0.20, 0.17), (-0.22, 0.0)]
MALE_CHEST = [(0.56, 0.0), (0.54, 0.08), (0.50, 0.22), (0.43, 0.29), (0.26, 0.265), (0.05, 0.23),
              (-0.20, 0.215), (-0.22, 0.0)]
FEMALE_HIPS = [(0.26, 0.0), (0.24, 0.155), (0.10, 0.205), (-0.06, 0.225), (-0.18, 0.19), (-0.22, 0.0)]
MALE_HIPS = [(0.26, 0.0), (0.24, 0.2), (0.05, 0.215), (-0.1, 0.205), (-0.2, 0.17), (-0.23, 0.0)]


def build_meshes():
    m = {}
    m["Ball"] = g.ball(10, 7)
    m["Bead"] = g.ball(8, 5)  # small round details: lips, cheeks, locks of hair
    m["Dome"] = g.dome(10, 3)
    m["Limb"] = g.limb(8)
    m["Gem"] = g.gem()
    m["Ring"] = g.torus(1.0, 0.1, 14, 4)
    m["ChestF"] = g.lathe(FEMALE_CHEST, 10, sz=0.72)
    m["ChestM"] = g.lathe(MALE_CHEST, 10, sz=0.68)
    m["HipsF"] = g.lathe(FEMALE_HIPS, 10, sz=0.74)
    m["HipsM"] = g.lathe(MALE_HIPS, 10, sz=0.7)
    # A soft hoodie over the chest, following her figure and hanging just below the waist: loose
    # enough to be plain, fitted enough that she still reads as a young woman from behind.
    m["Hoodie"] = g.lathe([(0.56, 0.0), (0.54, 0.085), (0.50, 0.19), (0.44, 0.262), (0.36, 0.255), (0.26, 0.24),
                           (0.04, 0.195), (-0.22, 0.215), (-0.3, 0.21), (-0.32, 0.0)], 10, sz=0.76)
    # Dress tops end under the arms: bare shoulders.
    m["Bodice"] = g.lathe([(0.40, 0.0), (0.39, 0.2)] + [(y, r + 0.018) for y, r in FEMALE_CHEST[5:9]] +
                          [(-0.22, 0.0)], 10, sz=0.75)
    # Skirts hang from the pelvis (y = 0 at hip height 1.40, the floor at -1.40).
    m["SkirtA"] = g.lathe([(0.14, 0.0), (0.13, 0.17), (0.0, 0.235), (-0.3, 0.33), (-0.62, 0.42), (-0.64, 0.0)],
                          12, sz=0.85)
    m["GownSlim"] = g.lathe([(0.14, 0.0), (0.13, 0.17), (0.0, 0.235), (-0.35, 0.25), (-0.8, 0.24), (-1.15, 0.3),
                             (-1.34, 0.45), (-1.36, 0.0)], 12, sz=0.85)
    m["GownBell"] = g.lathe([(0.14, 0.0), (0.13, 0.17), (0.0, 0.24), (-0.16, 0.42), (-0.45, 0.6), (-0.9, 0.7),
                             (-1.3, 0.76), (-1.33, 0.0)], 14, sz=0.9)
    m["GownA"] = g.lathe([(0.14, 0.0), (0.13, 0.17), (0.0, 0.235), (-0.5, 0.42), (-1.0, 0.57), (-1.34, 0.64),
                          (-1.36, 0.0)], 12, sz=0.88)
    m["GownFlow"] = g.lathe([(0.14, 0.0), (0.13, 0.17), (0.0, 0.235), (-0.4, 0.42), (-0.85, 0.62), (-1.2, 0.76),
                             (-1.37, 0.84), (-1.38, 0.0)], 16, sz=0.92,
                            wave=(8, [0, 0, 0, 0.03, 0.06, 0.09, 0.1, 0]))
    # The cape: a sheet behind the back from the shoulders to the floor, seen from both sides.
    cape = g.lathe([(0.02, 0.2), (-0.5, 0.34), (-1.2, 0.5), (-2.1, 0.66)], 8, sz=0.55,
                   wave=(6, [0, 0.02, 0.05, 0.08]), theta=(100.0, 260.0))
    cape.add_double_sided()
    m["Cape"] = cape
    # The heroine's cape in two pieces: the shoulders follow the spine, the skirt of it hangs from
    # the hips, so it falls behind her when she hunches instead of sticking out like a board.
    # Both pieces keep the one cape's shape (origin at the cape bone's rest spot).
    for name, profile, waves in (
            ("CapeTop", [(0.02, 0.2), (-0.5, 0.34), (-0.8, 0.383)], [0, 0.02, 0.03]),
            ("CapeHem", [(-0.62, 0.357), (-1.2, 0.5), (-2.1, 0.62)], [0.025, 0.05, 0.08])):
        piece = g.lathe(profile, 8, sz=0.55, wave=(6, waves), theta=(100.0, 260.0))
        piece.add_double_sided()
        m[name] = piece
    m["Crown"] = g.crown_ring(10, [0.9, 0.45])
    m["Tiara"] = g.crown_ring(12, [0.3 + 0.5 * max(0.0, math.cos(2 * math.pi * j / 12)) ** 2 for j in range(12)],
                              thickness=0.06)
    return m


# ---------------------------------------------------------------------------------------------
# Palettes

SKIN = [(1.0, 0.84, 0.74, 1), (0.93, 0.72, 0.58, 1), (0.78, 0.56, 0.42, 1), (1.0, 0.88, 0.8, 1)]
EYE = (0.16, 0.1, 0.12, 1)


def rgb(r, gg, b):
    return [round(r, 3), round(gg, 3), round(b, 3), 1]


# ---------------------------------------------------------------------------------------------
# Template building


class Part:
    def __init__(self, name, bone, mesh, material, tint, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0)):
        self.name, self.bone, self.mesh, self.material = name, bone, mesh, material
        self.tint, self.pos, self.scale, self.rot = list(tint), pos, scale, rot


def _vec(v):
    return [round(float(x), 3) + 0.0 for x in v]


def _renderer(part):
    return [{"type": "MeshFilter", "fields": {"mesh": {"asset": f"{ROOT}/Meshes/{part.mesh}"}}},
            {"type": "MeshRenderer", "fields": {"material": {"asset": f"{ROOT}/Materials/{part.material}"},
                                                 "tint": _vec(part.tint)}}]


def _object(name, pos=None, rot=None, scale=None, components=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        o["position"] = _vec(pos)
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        o["rotation"] = _vec(rot)
    if scale is not None and any(abs(v - 1) > 1e-9 for v in scale):
        o["scale"] = _vec(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def _bone_tree(parts):
    by_bone = {}
    for p in parts:
        by_bone.setdefault(p.bone, []).append(p)

    def make(name):
        kids = [make(c) for c in skeleton.children_of(name)]
        meshes = [_object(p.name, p.pos, p.rot, p.scale, _renderer(p)) for p in by_bone.get(name, [])]
        return _object(name, skeleton.rest_position(name), children=kids + meshes)

    return make("Bip001")


def _outfit(index, parts, root_name):
    children = []
    for p in parts:
        fields = {"source": {"ref": f"{root_name}/Model/{skeleton.path(p.bone)}"},
                  "translationOffset": _vec(p.pos), "rotationOffset": _vec(p.rot)}
        comps = [{"type": "ParentConstraint", "fields": fields}] + _renderer(p)
        # The constraint places the part on its first frame; until then it waits at the bone's rest spot.
        rest = skeleton.rest_world_position(p.bone)
        children.append(_object(p.name, [rest[i] + p.pos[i] for i in range(3)], p.rot, p.scale, comps))
    return _object(f"Cloth{index}", active=(index == 0), children=children)


def _rect(size, pos=(0, 0)):
    return {"type": "RectTransform", "fields": {"sizeDelta": _vec(size), "anchoredPosition": _vec(pos)}}


def player_canvas():
    """The heroine's overhead panel: the heart counter over a pink fill bar, the title badge above."""
    def image(name, size, pos, color, **fields):
        f = {"color": _vec(color), "raycastTarget": False}
        f.update(fields)
        return _object(name, components=[_rect(size, pos), {"type": "Image", "fields": f}])

    text = _object("UIText", components=[_rect((240, 64), (0, 42)), {"type": LABEL_TYPE, "fields": {
        "text": "1", "fontSize": 56, "alignment": 4, "horizontalOverflow": 1, "color": [1, 1, 1, 1],
        "outlineWidth": 3, "outlineColor": [0.45, 0.12, 0.3, 1]}}])
    return _object("Canvas", pos=(0, 3.3, 0), scale=(0.006, 0.006, 0.006), components=[
        {"type": "Canvas", "fields": {"renderMode": 2}}, _rect((220, 140))], children=[
        image("Image", (176, 26), (0, 0), (0.42, 0.18, 0.32, 0.85)),
        image("Fill", (168, 18), (0, 0), (1.0, 0.4, 0.66, 1), type=3, fillMethod=0, fillOrigin=0, fillAmount=0.05),
        text,
        image("Title", (150, 36), (0, 96), (1, 1, 1, 1), preserveAspect=True),  # the title badge sprite in its own colours
    ])


def woman_canvas():
    """A counter of the hearts a woman holds for a duel, over her head."""
    text = _object("UIText", components=[_rect((160, 56)), {"type": LABEL_TYPE, "fields": {
        "text": "1", "fontSize": 44, "alignment": 4, "horizontalOverflow": 1, "color": [1, 1, 1, 1],
        "outlineWidth": 3, "outlineColor": [0.45, 0.1, 0.3, 1]}}])
    bg = _object("Bg", components=[_rect((96, 56)), {"type": "Image", "fields": {
        "color": [1.0, 0.45, 0.68, 0.8], "raycastTarget": False}}])
    # Turned about: a woman's counter matters when she faces the heroine, who comes from -z.
    return _object("Canvas", pos=(0, 3.3, 0), rot=(0, 180, 0), scale=(0.006, 0.006, 0.006), components=[
        {"type": "Canvas", "fields": {"renderMode": 2}}, _rect((160, 60))], children=[bg, text])


def character(name, controller, body, outfits=None, canvas=None):
    model_children = [_bone_tree(body)]
    for i, parts in enumerate(outfits or []):
        model_children.append(_outfit(i, parts, name))
    model = _object("Model", components=[
        {"type": "Animator", "fields": {"controller": {"asset": f"{ROOT}/Controllers/{controller}"}}}],
        children=model_children)
    children = [model] + ([canvas] if canvas else [])
    return {"object": _object(name, children=children)}


# ---------------------------------------------------------------------------------------------
# Bodies

L, R = "L", "R"


def b(side, bone):
    return f"Bip001 {side} {bone}"


def head_parts(skin, eyes=True, glasses=None, forward=0.0):
    """Head, neck and eyes; `forward` brings the face out ahead of the hair (the women)."""
    z = forward
    parts = [Part("Mesh_Head", "Bip001 Head", "Ball", "Skin", skin, (0, 0.3, 0.01 + z), (0.3, 0.31, 0.3)),
             Part("Mesh_Neck", "Bip001 Neck", "Limb", "Skin", skin, (0, 0.16, 0), (0.075, 0.18, 0.075))]
    if eyes:
        for side, x in ((L, -0.105), (R, 0.105)):
            parts.append(Part(f"Mesh_Eye{side}", "Bip001 Head", "Ball", "Hair", EYE, (x, 0.28, 0.28 + z),
                              (0.04, 0.058, 0.02)))
    if glasses:
        parts.append(Part("Mesh_Glasses", "Bip001 Head", "Gem", "Hair", glasses, (0, 0.29, 0.29 + z), (0.21, 0.05, 0.03)))
    return parts


def woman_face(skin, z):
    """A small mouth and rosy cheeks: what makes the round head read as a girl's face."""
    lips = (0.86, 0.36, 0.42, 1)
    blush = (min(1.0, skin[0]), skin[1] * 0.78, skin[2] * 0.8, 1)
    parts = [Part("Mesh_Mouth", "Bip001 Head", "Bead", "Skin", lips, (0, 0.135, 0.262 + z), (0.048, 0.017, 0.03))]
    for side, x in ((L, -0.165), (R, 0.165)):
        parts.append(Part(f"Mesh_Blush{side}", "Bip001 Head", "Bead", "Skin", blush, (x, 0.19, 0.225 + z),
                          (0.055, 0.032, 0.035), (0, 35 if x > 0 else -35, 0)))
    return parts


def arm_parts(side, skin, sleeve=None, sleeve_len=1.0, hand=None):
    """Skin arms, or sleeves over them (sleeve colour), with bare hands."""
    up, fore = (sleeve, sleeve) if sleeve else (skin, skin)
    r_up, r_fore = (0.092, 0.082) if sleeve else (0.082, 0.07)
    parts = [Part(f"Mesh_UpperArm{side}", b(side, "UpperArm"), "Limb", "Cloth" if sleeve else "Skin", up,
                  (0, 0.03, 0), (r_up, 0.44, r_up)),
             Part(f"Mesh_Forearm{side}", b(side, "Forearm"), "Limb", "Cloth" if sleeve else "Skin", fore,
                  (0, 0.02, 0), (r_fore, 0.37 * sleeve_len, r_fore)),
             Part(f"Mesh_Hand{side}", b(side, "Hand"), "Ball", "Skin", hand or skin, (0, -0.05, 0.0),
                  (0.062, 0.085, 0.05))]
    return parts


def leg_parts(side, color, material, thick=1.0):
    return [Part(f"Mesh_Thigh{side}", b(side, "Thigh"), "Limb", material, color, (0, 0.05, 0),
                 (0.1 * thick, 0.68, 0.1 * thick)),
            Part(f"Mesh_Calf{side}", b(side, "Calf"), "Limb", material, color, (0, 0.03, 0),
                 (0.074 * thick, 0.6, 0.074 * thick))]


def shoe_parts(color, name="Mesh_Shoe", big=False):
    s = (0.085, 0.065, 0.16) if big else (0.07, 0.055, 0.14)
    return [Part(f"{name}{side}", b(side, "Foot"), "Ball", "Cloth", color, (0, -0.015, 0.06), s) for side in (L, R)]


def woman_body(skin, hair, long_hair=True, ponytail=True, bun=False, tie=(1.0, 0.45, 0.7, 1), shoes=None):
    # The hair frames the face from above and behind only: a cap with a fringe over the brow, the
    # back of the head, locks beside (not under) the cheeks. Nothing dark reaches round the jaw, or
    # from the front she reads as bearded.
    z = 0.03
    parts = head_parts(skin, forward=z) + woman_face(skin, z)
    parts += [Part("Mesh_Hair", "Bip001 Head", "Dome", "Hair", hair, (0, 0.35, -0.005), (0.33, 0.31, 0.335),
                   (5, 0, 0)),
              Part("Mesh_HairBack", "Bip001 Head", "Ball", "Hair", hair, (0, 0.33, -0.12), (0.335, 0.29, 0.235))]
    for side, x in ((L, -0.275), (R, 0.275)):
        parts.append(Part(f"Mesh_HairSide{side}", "Bip001 Head", "Bead", "Hair", hair, (x, 0.25, -0.05),
                          (0.075, 0.19, 0.13), (0, 0, 8 if x > 0 else -8)))
    if long_hair:
        # Long hair falls down the back, behind the neck.
        parts.append(Part("Mesh_HairLong", "Bip001 Head", "Ball", "Hair", hair, (0, 0.08, -0.2),
                          (0.25, 0.32, 0.11), (-8, 0, 0)))
    if ponytail:
        # Long, full and down past the shoulders: what tells her from a boy from behind, whatever she wears.
        parts += [Part("Mesh_HairTie", "Bip001 Ponytail", "Ball", "Hair", tie, (0, 0, 0), (0.075, 0.065, 0.075)),
                  Part("Mesh_Ponytail", "Bip001 Ponytail", "Ball", "Hair", hair, (0, -0.2, -0.08),
                       (0.13, 0.28, 0.12), (22.0, 0, 0)),
                  Part("Mesh_PonytailEnd", "Bip001 Ponytail", "Bead", "Hair", hair, (0, -0.56, -0.16),
                       (0.105, 0.29, 0.095), (12.0, 0, 0))]
    if bun:
        parts.append(Part("Mesh_Bun", "Bip001 Ponytail", "Ball", "Hair", hair, (0, 0.02, 0.05), (0.15, 0.13, 0.14)))
    parts += [Part("Mesh_Chest", "Bip001 Spine1", "ChestF", "Skin", skin),
              Part("Mesh_Hips", "Bip001 Pelvis", "HipsF", "Skin", skin)]
    for side in (L, R):
        parts += arm_parts(side, skin)
        parts += leg_parts(side, skin, "Skin", 1.12)
    if shoes:
        parts += shoe_parts(shoes)
    return parts


def man_body(skin, hair, jacket, trousers, shoes, shirt=None, tie=None, sleeves=None, glasses=None):
    parts = head_parts(skin, glasses=glasses)
    parts += [Part("Mesh_Hair", "Bip001 Head", "Dome", "Hair", hair, (0, 0.37, -0.02), (0.325, 0.28, 0.335)),
              Part("Mesh_HairBack", "Bip001 Head", "Ball", "Hair", hair, (0, 0.33, -0.075), (0.31, 0.25, 0.26)),
              Part("Mesh_Chest", "Bip001 Spine1", "ChestM", "Cloth", jacket),
              Part("Mesh_Hips", "Bip001 Pelvis", "HipsM", "Cloth", trousers)]
    if shirt:
        parts.append(Part("Mesh_Shirt", "Bip001 Spine1", "Gem", "Cloth", shirt, (0, 0.4, 0.165), (0.085, 0.15, 0.035)))
    if tie:
        parts.append(Part("Mesh_Tie", "Bip001 Spine1", "Gem", "Cloth", tie, (0, 0.3, 0.19), (0.032, 0.2, 0.025)))
    for side in (L, R):
        parts += arm_parts(side, skin, sleeve=sleeves or jacket)
        parts += leg_parts(side, trousers, "Cloth", 1.25)
    parts += shoe_parts(shoes, big=True)
    return parts


# ---------------------------------------------------------------------------------------------
# The heroine's outfits


def sparkles(bone, mesh_surface, count, color, name="Mesh_Sparkle", size=0.035, seed=3):
    """Little gems scattered over a skirt's surface (y, radius pairs of its profile)."""
    out = []
    for i in range(count):
        t = (i + 0.5) / count
        y, r = mesh_surface(t)
        a = math.radians((i * 137.5 + seed * 40) % 360)
        out.append(Part(f"{name}{i}", bone, "Gem", "Sparkle", color, (r * math.sin(a), y, r * math.cos(a)),
                        (size, size, size), (0, math.degrees(a), 45)))
    return out


def player_outfits():
    P = "Bip001 Pelvis"
    S1 = "Bip001 Spine1"
    S2 = "Bip001 Spine2"
    H = "Bip001 Head"
    N = "Bip001 Neck"

    def sleeves(color, upper_only=False):
        out = []
        for side in (L, R):
            out.append(Part(f"Mesh_Sleeve{side}", b(side, "UpperArm"), "Limb", "Cloth", color, (0, 0.035, 0),
                            (0.098, 0.45, 0.098)))
            if not upper_only:
                out.append(Part(f"Mesh_Cuff{side}", b(side, "Forearm"), "Limb", "Cloth", color, (0, 0.02, 0),
                                (0.09, 0.33, 0.09)))
        return out

    def dress(color, skirt, bodice=None):
        return [Part("Mesh_Bodice", S1, "Bodice", "Cloth", bodice or color),
                Part("Mesh_Skirt", P, skirt, "Cloth", color)]

    def necklace(color, size=1.0):
        return [Part("Mesh_Necklace", N, "Ring", "Sparkle", color, (0, 0.02, 0.015), (0.095 * size, 0.35, 0.085 * size),
                     (-18, 0, 0))]

    # Title 0, the first step: a plain young woman in a soft grey hoodie and slim jeans, the hood
    # down flat on her back under the ponytail, a little pink at the cuffs, the print and the trainers.
    grey = rgb(0.66, 0.64, 0.7)
    rose = rgb(1.0, 0.62, 0.74)
    denim = rgb(0.36, 0.5, 0.78)
    cloth0 = [Part("Mesh_Hoodie", S1, "Hoodie", "Cloth", grey),
              Part("Mesh_Hood", S2, "Ball", "Cloth", rgb(0.6, 0.58, 0.64), (0, 0.17, -0.19), (0.17, 0.075, 0.06)),
              Part("Mesh_Print", S1, "Bead", "Cloth", rose, (0, 0.3, 0.172), (0.075, 0.06, 0.02)),
              Part("Mesh_Jeans", P, "HipsF", "Cloth", denim, (0, 0, 0), (1.04, 1.0, 1.04))]
    cloth0 += sleeves(grey)
    for side in (L, R):
        cloth0 += [Part(f"Mesh_HoodieCuff{side}", b(side, "Forearm"), "Limb", "Cloth", rose, (0, 0.33, 0),
                        (0.093, 0.04, 0.093)),
                   Part(f"Mesh_JeansThigh{side}", b(side, "Thigh"), "Limb", "Cloth", denim, (0, 0.05, 0),
                        (0.112, 0.69, 0.112)),
                   Part(f"Mesh_JeansCalf{side}", b(side, "Calf"), "Limb", "Cloth", denim, (0, 0.03, 0),
                        (0.085, 0.56, 0.085))]
    cloth0 += shoe_parts(rose)

    sun = rgb(1.0, 0.86, 0.35)
    cloth1 = dress(sun, "SkirtA") + [
        Part("Mesh_Belt", S1, "Ring", "Cloth", rgb(1, 1, 1), (0, -0.03, 0), (0.175, 0.3, 0.135))]
    for side, x in ((L, -0.12), (R, 0.12)):
        cloth1.append(Part(f"Mesh_Strap{side}", S1, "Limb", "Cloth", sun, (x, 0.5, 0.0), (0.025, 0.14, 0.13)))
    cloth1 += shoe_parts(rgb(0.78, 0.55, 0.35))

    red = rgb(0.86, 0.08, 0.16)
    cloth2 = dress(red, "GownSlim") + necklace(rgb(1.0, 0.95, 0.8)) + shoe_parts(rgb(0.7, 0.04, 0.1))
    for side in (L, R):
        cloth2.append(Part(f"Mesh_Glove{side}", b(side, "Forearm"), "Limb", "Cloth", red, (0, 0.0, 0),
                           (0.078, 0.3, 0.078)))

    pink = rgb(1.0, 0.48, 0.74)
    bell = [(0.0, 0.24), (-0.16, 0.42), (-0.45, 0.6), (-0.9, 0.7), (-1.3, 0.76)]

    def on_bell(t):
        y = -0.2 - 1.0 * t
        for (y0, r0), (y1, r1) in zip(bell, bell[1:]):
            if y1 <= y <= y0:
                k = (y0 - y) / (y0 - y1)
                return y, (r0 + (r1 - r0) * k) * 0.95
        return y, bell[-1][1]

    cloth3 = dress(pink, "GownBell", rgb(1.0, 0.55, 0.8)) + necklace(rgb(1, 0.8, 0.95))
    cloth3 += sparkles(P, on_bell, 16, (1.0, 0.93, 1.0, 1), size=0.05)
    cloth3 += [Part("Mesh_SparkleTop0", S1, "Gem", "Sparkle", (1.0, 0.95, 1.0, 1), (0.07, 0.3, 0.175), (0.03, 0.03, 0.03),
                    (0, 0, 45)),
               Part("Mesh_SparkleTop1", S1, "Gem", "Sparkle", (1.0, 0.95, 1.0, 1), (-0.09, 0.22, 0.17), (0.03, 0.03, 0.03),
                    (0, 0, 45))]
    cloth3 += shoe_parts(rgb(1.0, 0.6, 0.82))

    gold = rgb(1.0, 0.76, 0.2)
    cloth4 = dress(gold, "GownA", rgb(1.0, 0.82, 0.3)) + necklace(rgb(1.0, 0.9, 0.5), 1.05)
    cloth4 += [Part("Mesh_Sash", S1, "Ring", "Cloth", rgb(0.85, 0.1, 0.22), (0.0, 0.18, 0.0), (0.215, 0.4, 0.175),
                    (0, 0, 52)),
               Part("Mesh_SashKnot", S1, "Gem", "Sparkle", rgb(1.0, 0.92, 0.55), (0.12, 0.0, 0.13), (0.05, 0.05, 0.03))]
    cloth4 += shoe_parts(rgb(0.95, 0.7, 0.2))

    pearl = rgb(0.98, 0.95, 1.0)
    cloth5 = dress(pearl, "GownFlow", rgb(1.0, 0.97, 1.0)) + necklace(rgb(1.0, 0.85, 0.4), 1.05)
    cape = rgb(0.86, 0.16, 0.42)
    # The hem piece sits where the cape bone rests above the pelvis, tipped back a little so it
    # clears the flowing skirt and meets the top piece.
    cape_rest = [a - b for a, b in zip(skeleton.rest_world_position("Bip001 Cape"),
                                       skeleton.rest_world_position(P))]
    cloth5 += [Part("Mesh_Cape", "Bip001 Cape", "CapeTop", "Cloth", cape),
               Part("Mesh_CapeHem", P, "CapeHem", "Cloth", cape, tuple(cape_rest), (1, 1, 1), (7, 0, 0)),
               Part("Mesh_CapeClasp", "Bip001 Cape", "Ring", "Sparkle", rgb(1.0, 0.85, 0.35), (0, 0.03, 0.0),
                    (0.21, 0.4, 0.15)),
               Part("Mesh_Tiara", H, "Tiara", "Sparkle", rgb(1.0, 0.85, 0.35), (0, 0.53, 0.0), (0.22, 0.24, 0.23),
                    (-14, 0, 0)),
               Part("Mesh_TiaraGem", H, "Gem", "Sparkle", rgb(1.0, 0.45, 0.75), (0, 0.68, 0.24), (0.045, 0.055, 0.02))]
    flow = [(0.0, 0.235), (-0.4, 0.42), (-0.85, 0.62), (-1.2, 0.76)]

    def on_flow(t):
        y = -0.3 - 0.85 * t
        for (y0, r0), (y1, r1) in zip(flow, flow[1:]):
            if y1 <= y <= y0:
                k = (y0 - y) / (y0 - y1)
                return y, (r0 + (r1 - r0) * k) * 0.92
        return y, flow[-1][1]

    cloth5 += sparkles(P, on_flow, 8, (1.0, 0.92, 0.7, 1), size=0.045, seed=5)
    cloth5 += shoe_parts(rgb(0.85, 0.85, 0.95))
    return [cloth0, cloth1, cloth2, cloth3, cloth4, cloth5]


def woman_dress(color, skirt, shoes, bodice=None, belt=None):
    parts = [Part("Mesh_Bodice", "Bip001 Spine1", "Bodice", "Cloth", bodice or color),
             Part("Mesh_Skirt", "Bip001 Pelvis", skirt, "Cloth", color)]
    if belt:
        parts.append(Part("Mesh_Belt", "Bip001 Spine1", "Ring", "Sparkle", belt, (0, -0.03, 0), (0.178, 0.3, 0.138)))
    parts += shoe_parts(shoes)
    return parts


def characters():
    out = {}
    hero_skin = SKIN[0]
    hero = woman_body(hero_skin, rgb(0.5, 0.27, 0.15), long_hair=False)  # the ponytail is her long hair
    out["Player"] = character("Player", "Player", hero, player_outfits(), player_canvas())

    # Single men: smart casual and suits in blues and greys.
    out["Man"] = character("Man", "NpcMan", man_body(SKIN[1], rgb(0.2, 0.14, 0.1), rgb(0.16, 0.24, 0.46),
                                                     rgb(0.18, 0.22, 0.36), rgb(0.12, 0.1, 0.1),
                                                     shirt=rgb(0.96, 0.96, 0.98), tie=rgb(0.3, 0.55, 0.9)))
    out["Man2"] = character("Man2", "NpcMan", man_body(SKIN[0], rgb(0.55, 0.38, 0.2), rgb(0.62, 0.65, 0.7),
                                                       rgb(0.32, 0.34, 0.4), rgb(0.35, 0.22, 0.14),
                                                       shirt=rgb(0.6, 0.78, 0.95)))
    out["Man3"] = character("Man3", "NpcMan", man_body(SKIN[2], rgb(0.1, 0.08, 0.08), rgb(0.35, 0.55, 0.8),
                                                       rgb(0.5, 0.52, 0.56), rgb(0.9, 0.9, 0.92)))

    # The couple: matching mint-teal, she in a sundress, he in a sweater.
    teal = rgb(0.25, 0.72, 0.68)
    out["CoupleWoman"] = character(
        "CoupleWoman", "NpcWoman",
        woman_body(SKIN[3], rgb(0.85, 0.65, 0.32), ponytail=False, long_hair=True) +
        woman_dress(teal, "SkirtA", rgb(0.95, 0.95, 0.95), belt=rgb(1, 1, 1)), canvas=woman_canvas())
    out["CoupleMan"] = character("CoupleMan", "NpcMan", man_body(SKIN[1], rgb(0.3, 0.2, 0.12), teal,
                                                                 rgb(0.2, 0.26, 0.4), rgb(0.95, 0.95, 0.95),
                                                                 shirt=rgb(1, 1, 1)))
    # Face to face about 0.95 apart, the same relation the levels' kiss and hug poses give them, so
    # a bare template already stands as a couple.
    out["Couple"] = {"object": {"name": "Couple", "children": [
        {"template": f"{ROOT}/CoupleWoman", "name": "CoupleWoman", "position": [-0.475, 0, 0.04],
         "rotation": [0, 79.1, 0]},
        {"template": f"{ROOT}/CoupleMan", "name": "CoupleMan", "position": [0.475, 0, 0.25],
         "rotation": [0, 257.8, 0]}]}}

    # The queen: purple and gold, a crown, a cape.
    purple = rgb(0.46, 0.16, 0.62)
    gold = rgb(1.0, 0.78, 0.25)
    queen = woman_body(SKIN[3], rgb(0.12, 0.08, 0.14), ponytail=False, bun=True, long_hair=False)
    queen += woman_dress(purple, "GownBell", gold, bodice=rgb(0.54, 0.2, 0.7), belt=gold)
    queen += [Part("Mesh_Crown", "Bip001 Head", "Crown", "Sparkle", gold, (0, 0.53, -0.01), (0.17, 0.2, 0.17),
                   (-8, 0, 0)),
              Part("Mesh_CrownGem", "Bip001 Head", "Gem", "Sparkle", rgb(0.95, 0.2, 0.5), (0, 0.59, 0.17),
                   (0.035, 0.045, 0.02)),
              Part("Mesh_Cape", "Bip001 Cape", "Cape", "Cloth", rgb(0.32, 0.08, 0.45)),
              Part("Mesh_CapeClasp", "Bip001 Cape", "Ring", "Sparkle", gold, (0, 0.03, 0.0), (0.21, 0.4, 0.15)),
              Part("Mesh_Necklace", "Bip001 Neck", "Ring", "Sparkle", gold, (0, 0.02, 0.015), (0.1, 0.35, 0.088),
                   (-18, 0, 0))]
    out["Queen"] = character("Queen", "NpcWoman", queen, canvas=woman_canvas())

    # Her entourage: black suits and dark glasses.
    black = rgb(0.09, 0.09, 0.11)
    out["Entourage"] = character("Entourage", "NpcMan",
                                 man_body(SKIN[1], rgb(0.06, 0.05, 0.05), black, black, rgb(0.05, 0.05, 0.05),
                                          shirt=rgb(0.95, 0.95, 0.95), tie=rgb(0.05, 0.05, 0.06),
                                          glasses=rgb(0.04, 0.04, 0.05)))
    return out


MATERIALS = {
    "Skin": {"shader": "Lit", "color": [1, 1, 1, 1]},
    "Cloth": {"shader": "Lit", "color": [1, 1, 1, 1]},
    "Hair": {"shader": "Lit", "color": [1, 1, 1, 1]},
    # Gems, gold and sparkles: unlit, so they stay bright on the shaded side too.
    "Sparkle": {"shader": "UnlitColor", "color": [1, 1, 1, 1]},
}


def triangle_counts(templates, meshes):
    """Per character: (body triangles, [triangles of each outfit])."""
    def count(obj):
        n = 0
        for c in obj.get("components", []):
            if c["type"] == "MeshFilter":
                n += meshes[c["fields"]["mesh"]["asset"].rsplit("/", 1)[1]].triangle_count()
        return n + sum(count(ch) for ch in obj.get("children", []) if not ch["name"].startswith("Cloth"))

    out = {}
    for name, t in templates.items():
        root = t["object"]
        if "template" in json.dumps(root):
            continue
        outfits = []
        for ch in root["children"][0].get("children", []):
            if ch["name"].startswith("Cloth"):
                outfits.append(count(ch))
        out[name] = (count(root), outfits)
    return out


def files():
    meshes = build_meshes()
    for name, mesh in meshes.items():
        # A closed shape wound outwards encloses a positive volume; a sheet seen from both sides none.
        if not name.startswith("Cape"):
            assert mesh.signed_volume() > 0, f"{name} is inside out"
    templates = characters()
    result = {}
    for name, mesh in meshes.items():
        result[f"Meshes/{name}.mesh"] = mesh.to_json() + "\n"
    for name, mat in MATERIALS.items():
        result[f"Materials/{name}.mat"] = json.dumps(mat) + "\n"
    for name, t in templates.items():
        result[f"{name}.json"] = json.dumps(t, ensure_ascii=False, indent=1) + "\n"
    return result, triangle_counts(templates, meshes)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "templates", ROOT))
    ap.add_argument("--check", action="store_true", help="fail if the files on disk differ from a fresh run")
    args = ap.parse_args()
    out, counts = files()
    for name, (body, outfits) in sorted(counts.items()):
        extra = f", outfits {outfits}" if outfits else ""
        print(f"{name}: {body + max(outfits or [0])} triangles (body {body}{extra})")
    return write_or_check(((os.path.join(args.out, rel), text) for rel, text in sorted(out.items())), args.check)


if __name__ == "__main__":
    sys.exit(main())

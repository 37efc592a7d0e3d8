#!/usr/bin/env python3
"""Writes every character clip to assets/templates/Characters/Clips/<name>.anim.

Clips are procedural: each is a function of time that builds a pose (local Euler rotations per bone,
relative to the all-identity rest pose, plus the hips' position), sampled at 15 keys a second (the
animator slerps between keys). Cycles are sines with per-clip parameters; reaching poses (hand to
lips, hand on hip, clapping) use the two-bone arm solver so hands land where they should whatever
the spine does. Feet are planted by moving the hips so the lowest ankle sits on the ground.

The clip names and the frames that game code attaches events to are fixed by the game; the lengths
below leave room for them (a kiss releases at frame 18 and completes at frame 36; the duel loops
throw at frames 13 and 19; the rival's victory kiss releases at frame 10).

    python3 tools/characters/make_clips.py [--check]

--check compares with the files on disk instead of writing (non-zero exit on a difference).
"""

import json
import math
import os
import sys

sys.dont_write_bytecode = True  # the tests run this from the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import skeleton  # noqa: E402
from generated import write_or_check  # noqa: E402
from posekit import (FEET, Pose, add, aim_world, lerp, norm, ramp, scale, smooth, solve_arm,  # noqa: E402
                     window)

FPS = 30
KEY_STEP = 2  # frames between keys
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "assets", "templates", "Characters", "Clips")
TAU = 2 * math.pi

# Points on the head (in the head bone's frame) that hands go to.
MOUTH = (0.0, 0.17, 0.30)


# --- walking ------------------------------------------------------------------------------------

# One row per walk style. period: seconds per cycle (two steps). Angles in degrees.
WALKS = {
    # A dejected shuffle: hunched, head down, small low steps, limp arms that barely swing.
    1: dict(period=1.2, thigh=13, knee0=10, knee=22, twist=3, roll=2, shift=0.01, cross=0, out=1.5,
            lean=(8, 7, 5), neck=7, head=12, tilt=0, arm=5, arm_out=4, elbow0=8, elbow=4, limp=True,
            shrug=(12, 8), pony=4, cape=3),
    # A normal walk.
    2: dict(period=1.0, thigh=24, knee0=5, knee=45, twist=6, roll=3, shift=0.015, cross=0, out=1,
            lean=(1, 0, 0), neck=0, head=0, tilt=0, arm=18, arm_out=7, elbow0=12, elbow=12, limp=False,
            shrug=(0, 0), pony=7, cape=6),
    # A confident walk: chest up, chin up, long steps, big arm swing.
    3: dict(period=0.9, thigh=30, knee0=5, knee=55, twist=8, roll=4, shift=0.02, cross=0, out=1,
            lean=(-3, -4, -6), neck=-3, head=-5, tilt=0, arm=32, arm_out=9, elbow0=18, elbow=22, limp=False,
            shrug=(-6, 0), pony=10, cape=9),
    # A catwalk strut: hips swaying, feet crossing onto one line, right hand on the hip.
    4: dict(period=1.2, thigh=26, knee0=3, knee=48, twist=12, roll=11, shift=0.085, cross=9, out=0,
            lean=(-1, -2, -3), neck=-1, head=-4, tilt=5, arm=24, arm_out=10, elbow0=20, elbow=10, limp=False,
            shrug=(-4, 0), pony=12, cape=12, hand_on_hip="r"),
}

# The men's walk and the walk-away ("walk2") use the same machinery.
NPC_WALK = dict(period=1.0, thigh=24, knee0=5, knee=45, twist=5, roll=2, shift=0.01, cross=0, out=2.5,
                lean=(1, 1, 0), neck=0, head=0, tilt=0, arm=20, arm_out=8, elbow0=12, elbow=12, limp=False,
                shrug=(0, 0), pony=5, cape=6)
NPC_WALK_AWAY = dict(period=1.2, thigh=20, knee0=6, knee=38, twist=4, roll=2, shift=0.01, cross=0, out=2,
                     lean=(3, 3, 2), neck=6, head=8, tilt=-4, arm=0, arm_out=0, elbow0=0, elbow=0, limp=False,
                     shrug=(0, 0), pony=5, cape=5, pockets=True)


def hip_point(pose, side):
    """A point on the side of the waist, where a hand rests on the hip."""
    sx = 1 if side == "r" else -1
    return pose.point("pelvis", (0.25 * sx, 0.16, -0.03))


def legs_cycle(pose, w, phase):
    """Leg swing of one walk cycle; phase in radians, the left leg forward at phase pi/2."""
    for side, ph, sx in (("l", phase, -1), ("r", phase + math.pi, 1)):
        s, c = math.sin(ph), math.cos(ph)
        thigh_x = -w["thigh"] * s
        swing = max(0.0, math.cos(ph - 0.25)) ** 1.3  # knee folds while the leg comes forward
        calf_x = w["knee0"] + w["knee"] * swing
        foot_x = -0.85 * (thigh_x + calf_x) + 12 * max(0.0, -c) * max(0.0, s)  # level sole, toe-off
        # Feet land toward the middle line in the strut; the pelvis roll is taken out of the legs.
        thigh_z = -sx * w["cross"] * (0.6 + 0.4 * max(0.0, c)) + sx * w["out"]
        pose.set(side + "th", (thigh_x, 0, thigh_z - pose.get("pelvis")[2]))
        pose.set(side + "ca", (calf_x, 0, 0))
        pose.set(side + "ft", (foot_x, 0, 0))


def walk_pose(w, t, period=None):
    """The pose of a walk style at time t (upper body and legs)."""
    p = Pose()
    period = period or w["period"]
    ph = TAU * t / period
    s, c = math.sin(ph), math.cos(ph)
    # The hips shift over the standing leg and roll up on its side (the strut's sway).
    p.hips = (w["shift"] * c, p.hips[1], 0.0)
    p.set("pelvis", (0, w["twist"] * s, w["roll"] * c))
    legs_cycle(p, w, ph)
    l0, l1, l2 = w["lean"]
    p.set("spine", (l0, 0, -0.4 * w["roll"] * c))
    p.set("spine1", (l1 + 1.5 * math.cos(2 * ph), -0.5 * w["twist"] * s, -0.4 * w["roll"] * c))
    p.set("spine2", (l2, -1.1 * w["twist"] * s, -0.2 * w["roll"] * c))
    p.set("neck", (w["neck"], 0.6 * w["twist"] * s, 0))
    p.set("head", (w["head"] + 1.5 * math.cos(2 * ph + 0.6), 0.4 * w["twist"] * s, w["tilt"]))
    sh_fwd, sh_down = w["shrug"]
    p.set("lcl", (0, sh_fwd, sh_down))
    p.set("rcl", (0, -sh_fwd, -sh_down))
    for side, sx, sgn in (("l", -1, 1), ("r", 1, -1)):
        swing = sgn * w["arm"] * s  # each arm swings against its leg
        if w.get("hand_on_hip") == side:
            solve_arm(p, side, hip_point(p, side), (0.9 * sx, -0.2, -0.5))
            p.set(side + "ha", (0, 0, -sx * 25))
        elif w.get("pockets"):
            solve_arm(p, side, p.point("pelvis", (0.2 * sx, -0.02, 0.13)), (0.8 * sx, -0.3, -0.6))
            p.set(side + "ha", (0, 0, 0))
        elif w["limp"]:
            # Arms hang straight down from rounded shoulders, swaying a little.
            aim_world(p, side + "ua", (0.06 * sx, -1.0, 0.12 + 0.01 * swing))
            p.set(side + "fa", (-w["elbow0"], 0, 0))
            p.set(side + "ha", (8, 0, 0))
        else:
            aim_world(p, side + "ua", (0.02 * sx, -1, 0.02))
            ua = p.get(side + "ua")
            p.set(side + "ua", (ua[0] + swing, 0, ua[2] + sx * w["arm_out"]))
            fwd = max(0.0, -sgn * s)  # the elbow bends more as the arm comes forward
            p.set(side + "fa", (-(w["elbow0"] + w["elbow"] * fwd), 0, 0))
            p.set(side + "ha", (5, 0, 0))
    p.set("pony", (12 + w["pony"] * math.sin(2 * ph - 1.0), 0, 0.6 * w["pony"] * math.sin(ph - 0.8)))
    p.set("cape", (6 + w["cape"] * (0.6 + 0.4 * math.sin(2 * ph - 1.2)), 0, 0.5 * w["cape"] * math.sin(ph - 1.0)))
    p.ground(FEET)
    return p


# --- standing -----------------------------------------------------------------------------------

def stand_pose(t, period=3.0, dejected=False):
    """Idle: breathing, a slow weight shift, a glance around, hair swaying."""
    p = Pose()
    ph = TAU * t / period
    breath = math.sin(ph * 2)
    p.hips = (0.025 * math.sin(ph), p.hips[1], 0.0)
    p.set("pelvis", (0, 2 * math.sin(ph + 0.5), 2 * math.sin(ph)))
    for side, sx in (("l", -1), ("r", 1)):
        p.set(side + "th", (0, 0, sx * 3 - p.get("pelvis")[2]))
    # The leg the weight is off bends a little.
    off = 0.5 + 0.5 * math.sin(ph)
    p.add("lth", (-5 * off, 0, 0))
    p.set("lca", (10 * off, 0, 0))
    p.set("lft", (-5 * off, 0, 0))
    p.add("rth", (-5 * (1 - off), 0, 0))
    p.set("rca", (10 * (1 - off), 0, 0))
    p.set("rft", (-5 * (1 - off), 0, 0))
    if dejected:
        sigh = window((t % period) / period, 0.35, 0.5, 0.55, 0.8)
        p.set("spine", (10 - 3 * sigh + 0.8 * breath, 0, -1.5 * math.sin(ph)))
        p.set("spine1", (10 - 3 * sigh, 0, -1 * math.sin(ph)))
        p.set("spine2", (8 - 2 * sigh, 0, 0))
        p.set("neck", (9 - 3 * sigh, 0, 0))
        p.set("head", (14 - 4 * sigh, 6 * math.sin(ph * 0.5), 4))
        p.set("lcl", (0, 12, 8 - 4 * sigh))
        p.set("rcl", (0, -12, -8 + 4 * sigh))
        for side, sx in (("l", -1), ("r", 1)):
            aim_world(p, side + "ua", (0.05 * sx, -1, 0.16))
            p.set(side + "fa", (-10, 0, 0))
            p.set(side + "ha", (10, 0, 0))
    else:
        p.set("spine", (0.8 * breath, 0, -1.5 * math.sin(ph)))
        p.set("spine1", (0.6 * breath, 0, -1 * math.sin(ph)))
        p.set("spine2", (-1.0 * breath, 2 * math.sin(ph + 1), 0))
        p.set("neck", (0, 3 * math.sin(ph * 0.5 + 1), 0))
        p.set("head", (2 * math.sin(ph + 2), 6 * math.sin(ph * 0.5 + 1), 3 * math.sin(ph)))
        for side, sx in (("l", -1), ("r", 1)):
            aim_world(p, side + "ua", (0.16 * sx, -1, 0.02 + 0.02 * math.sin(ph + sx)))
            p.set(side + "fa", (-12 - 3 * breath, 0, 0))
            p.set(side + "ha", (6, 0, 0))
    p.set("pony", (10 + 3 * math.sin(ph + 1), 0, 5 * math.sin(ph)))
    p.set("cape", (4 + 2 * math.sin(ph * 2), 0, 2 * math.sin(ph)))
    p.ground(FEET)
    return p


def queen_idle_pose(t, period=3.0):
    """The rival's idle: both hands on the hips, weight on the right leg, chin up."""
    p = Pose()
    ph = TAU * t / period
    breath = math.sin(ph * 2)
    p.hips = (0.06 + 0.015 * math.sin(ph), p.hips[1], 0)
    p.set("pelvis", (0, -6 + 3 * math.sin(ph), 7 + 1.5 * math.sin(ph)))
    p.set("rth", (0, 0, 3 - p.get("pelvis")[2]))
    p.set("lth", (-10, 0, -7 - p.get("pelvis")[2]))
    p.set("lca", (20, 0, 0))
    p.set("lft", (-8, 0, 0))
    p.set("spine", (-1 + 0.6 * breath, 0, -3))
    p.set("spine1", (-2, 3, -3))
    p.set("spine2", (-3 - 0.8 * breath, 4 + 2 * math.sin(ph), 0))
    p.set("neck", (-4, 0, 0))
    p.set("head", (-6, -8 + 8 * math.sin(ph * 0.5), -6))
    for side, sx in (("l", -1), ("r", 1)):
        solve_arm(p, side, hip_point(p, side), (0.9 * sx, -0.1, -0.5))
        p.set(side + "ha", (0, 0, -sx * 25))
    p.set("pony", (10 + 3 * math.sin(ph), 0, 4 * math.sin(ph)))
    p.set("cape", (5 + 2 * math.sin(ph * 2), 0, 2 * math.sin(ph)))
    p.ground(FEET)
    return p


# --- flying kisses ------------------------------------------------------------------------------

KISS_LENGTH = 1.2  # 36 frames: release at frame 18 (0.6 s), completion at frame 36
# Per stage: how far the hand is thrown (1 = full reach), how much the body turns, how high.
# The hand goes up as well as out so the kiss reads from the camera behind her.
# look_up: how far the first stage's bowed head and hunched back come up for the kiss (shy, but the
# hand at the lips must show); lean_in: how much she bows into the hand at the lips.
KISS_STYLE = {1: dict(reach=0.8, turn=10, lift=0.35, side=0.45, fwd=0.8, head=12, look_up=1.0, lean_in=0.3),
              2: dict(reach=1.0, turn=18, lift=0.55, side=0.8, fwd=0.65, head=22, look_up=0.0, lean_in=1.0),
              3: dict(reach=1.0, turn=24, lift=0.65, side=0.95, fwd=0.6, head=28, look_up=0.0, lean_in=1.0),
              4: dict(reach=1.0, turn=28, lift=0.75, side=1.0, fwd=0.55, head=32, look_up=0.0, lean_in=1.0)}


def kiss_pose(stage, hand, t):
    """A flying kiss blown while walking. hand "l" or "r" is the hand that kisses; it is thrown
    toward the opposite side (the game aims the left hand's hearts at a character on the right)."""
    w = WALKS[stage]
    k = KISS_STYLE[stage]
    base = walk_pose(w, t, KISS_LENGTH)
    p = Pose()
    p.rot = dict(base.rot)
    p.hips = base.hips
    sx = -1 if hand == "l" else 1   # side of the kissing hand
    toward = -sx                    # side the kiss flies to
    turn = window(t, 0.3, 0.58, 0.85, 1.15)
    up = k["look_up"] * window(t, 0.0, 0.2, 0.8, 1.12)
    if up > 0:
        p.add("spine1", (-4 * up, 0, 0))
        p.add("spine2", (-4 * up, 0, 0))
        p.add("neck", (-8 * up, 0, 0))
        p.add("head", (-12 * up, 0, 0))
    p.add("spine1", (0, toward * 0.4 * k["turn"] * turn, 0))
    p.add("spine2", (0, toward * 0.6 * k["turn"] * turn, 0))
    p.add("head", (-6 * turn, toward * k["head"] * turn, 0))
    at_lips = window(t, 0.08, 0.25, 0.5, 0.6)
    p.add("head", (6 * k["lean_in"] * at_lips, 0, -sx * 6 * at_lips))  # leans into the kiss
    reach = window(t, 0.0, 0.22, 0.9, 1.17)  # how much the arm leaves its walk swing
    if reach > 0:
        walk_wrist = base.point(hand + "ha")
        lips = p.point("head", add(MOUTH, (0.04 * sx, -0.12, 0.08)))
        # The throw: forward and up, across toward the target side, from the shoulder.
        shoulder = p.point(hand + "ua")
        out_dir = p.frame_dir("spine2", norm((toward * k["side"], k["lift"], k["fwd"])))
        thrown = add(shoulder, scale(out_dir, 0.78 * k["reach"] + 0.02))
        throw = ramp(t, 0.47, 0.62)
        target = lerp(lerp(walk_wrist, lips, ramp(t, 0.0, 0.22)), thrown, throw)
        target = lerp(walk_wrist, target, reach) if t > 0.9 else target
        pole = lerp((sx * 0.7, -0.7, -0.1), (sx * 0.4, -0.9, 0.0), throw)
        solve_arm(p, hand, target, pole)
        # Palm toward the face at the lips, open and turned out after the throw.
        p.set(hand + "ha", lerp((-20, 0, 0), (-10, 0, toward * 20), throw))
    return p


# --- duels --------------------------------------------------------------------------------------

def duel1_stance(p, windup=0.0, throw=0.0, follow=0.0):
    """Feet apart, right foot back, left arm toward the opponent, right hand cocked by the ear."""
    p.set("pelvis", (0, 8 - 10 * throw * (1 - follow) - 6 * follow, 0))
    p.set("lth", (-10, 0, -7))
    p.set("lca", (14, 0, 0))
    p.set("lft", (-4, 0, 0))
    p.set("rth", (12, 0, 7))
    p.set("rca", (10, 0, 0))
    p.set("rft", (-18, 0, 0))
    twist = 14 + 12 * windup - 34 * throw
    p.set("spine", (4 + 6 * throw, 0, 0))
    p.set("spine1", (2 + 4 * throw, 0.4 * twist, 0))
    p.set("spine2", (0, 0.6 * twist, -3))
    p.set("neck", (0, -0.5 * twist, 0))
    p.set("head", (0, -0.4 * twist, 0))
    aim_world(p, "lua", (-0.35, -0.45 + 0.2 * windup - 0.3 * throw, 0.8))
    p.set("lfa", (-20, 0, 0))
    shoulder = p.point("rua")
    cocked = p.point("spine2", (0.34, 0.45 + 0.08 * windup, -0.18 - 0.12 * windup))
    thrown = add(shoulder, p.frame_dir("spine2", (-0.05, 0.35, 0.78)))
    after = p.point("spine2", (0.05, 0.0, 0.45))
    target = lerp(lerp(cocked, thrown, throw), after, follow)
    solve_arm(p, "r", target, (0.8, -0.5, -0.4))
    p.set("rha", (-20 * (1 - throw), 0, 0))
    p.set("pony", (10 + 8 * throw, 0, 4 * windup))
    p.set("cape", (6 + 6 * throw, 0, 0))
    p.ground(FEET)
    return p


def duel1_loop_pose(t):
    """30 frames: wind up, throw released at frame 19, follow through, back to the cocked stance."""
    windup = window(t, 0.0, 0.42, 0.5, 0.62)
    throw = window(t, 0.5, 0.633, 0.8, 0.98)
    follow = window(t, 0.63, 0.75, 0.82, 0.98)
    return duel1_stance(Pose(), windup, throw, follow)


def duel2_stance(p, kiss=0.0, throw=0.0, bob=0.0):
    """The blown-kiss stance: left hand on the hip, hip cocked, right hand at the lips, thrown out."""
    p.hips = (0.05, p.hips[1], 0)
    p.set("pelvis", (0, -10 + 14 * throw, 7))
    p.set("rth", (-2, 0, 3 - 7))
    p.set("lth", (-16, 0, -8 - 7))
    p.set("lca", (18 + 4 * bob, 0, 0))
    p.set("lft", (-6, 0, 0))
    p.set("rca", (4 * bob, 0, 0))
    p.set("spine", (-1, 0, -3))
    p.set("spine1", (-2 + 4 * throw, -4 - 8 * throw, -3))
    p.set("spine2", (-2 + 3 * throw, -6 - 10 * throw, 0))
    p.set("neck", (-3, 4, 0))
    p.set("head", (-5 + 5 * kiss, 8 + 4 * throw, -6 + 10 * kiss))
    solve_arm(p, "l", hip_point(p, "l"), (-0.9, -0.1, -0.5))
    p.set("lha", (0, 0, 25))
    ready = p.point("spine2", (0.42, -0.1, 0.32))
    lips = p.point("head", add(MOUTH, (0.04, -0.12, 0.08)))
    thrown = add(p.point("rua"), p.frame_dir("spine2", (-0.1, 0.3, 0.76)))
    target = lerp(lerp(ready, lips, kiss), thrown, throw)
    solve_arm(p, "r", target, lerp((0.7, -0.7, -0.1), (0.4, -0.9, 0.0), throw))
    p.set("rha", lerp((-20, 0, 0), (-10, 0, -20), throw))
    p.set("pony", (10 + 6 * throw, 0, 3))
    p.set("cape", (6 + 4 * throw, 0, 0))
    p.ground(FEET)
    return p


def duel2_loop_pose(t):
    """30 frames: hand to the lips by frame 8, thrown out (frame 13 mid-way), fully out at frame 19,
    back by frame 30."""
    kiss = window(t, 0.05, 0.27, 0.3, 0.4)
    throw = window(t, 0.32, 0.6, 0.73, 0.97)
    bob = math.sin(TAU * t) * 0.5 + 0.5
    return duel2_stance(Pose(), kiss, throw, bob)


def blend_poses(a, b, t):
    """Per-channel Euler and position blend (poses here are close enough for it to be clean)."""
    p = Pose()
    for name in set(a.rot) | set(b.rot):
        p.rot[name] = lerp(a.rot.get(name, (0.0, 0.0, 0.0)), b.rot.get(name, (0.0, 0.0, 0.0)), t)
    p.hips = lerp(a.hips, b.hips, t)
    return p


# --- defeat, dance, victory ---------------------------------------------------------------------

def defeat_pose(t):
    """Recoils, then drops to the knees, hunched, head down, arms limp. Holds the last frame."""
    p = Pose()
    recoil = window(t, 0.0, 0.2, 0.3, 0.55)
    drop = ramp(t, 0.3, 1.0)
    sob = ramp(t, 1.0, 1.3) * math.sin(TAU * (t - 1.0) / 0.3) * (1 - ramp(t, 1.3, 1.6))
    p.set("lth", lerp((0, 0, -3), (-35, 0, -6), drop))
    p.set("rth", lerp((0, 0, 3), (-35, 0, 6), drop))
    p.set("lca", lerp((5, 0, 0), (125, 0, 0), drop))
    p.set("rca", lerp((5, 0, 0), (125, 0, 0), drop))
    p.set("lft", lerp((0, 0, 0), (70, 0, 0), drop))
    p.set("rft", lerp((0, 0, 0), (70, 0, 0), drop))
    p.set("spine", (-8 * recoil + 14 * drop, 0, 0))
    p.set("spine1", (-4 * recoil + 14 * drop + 2 * sob, 0, 0))
    p.set("spine2", (10 * drop, 0, 0))
    p.set("neck", (-6 * recoil + 14 * drop, 0, 0))
    p.set("head", (-8 * recoil + 24 * drop, 0, 5 * drop))
    p.set("lcl", (0, 10 * drop, 8 * drop - 8 * recoil))
    p.set("rcl", (0, -10 * drop, -8 * drop + 8 * recoil))
    for side, sx in (("l", -1), ("r", 1)):
        if recoil > 0.01 and drop < 0.5:
            up = recoil * (1 - drop * 2)
            aim_world(p, side + "ua", lerp((0.1 * sx, -1, 0.05), (0.5 * sx, -0.6, 0.4), up))
            p.set(side + "fa", (-60 * up - 10, 0, 0))
        else:
            aim_world(p, side + "ua", (0.15 * sx, -1, 0.25 * drop))
            p.set(side + "fa", (-10 - 10 * drop, 0, 0))
        p.set(side + "ha", (10, 0, 0))
    p.set("pony", (12 + 10 * drop, 0, 0))
    p.set("cape", (5, 0, 0))
    p.ground(FEET + [("lca", (0, 0, 0)), ("rca", (0, 0, 0))], 0.08 + 0.06 * drop)
    return p


def dance_pose(t, length=2.0):
    """Side steps on the beat, hips swaying; arms up waving, then a disco point with a hand on the hip."""
    p = Pose()
    beat = TAU * t / 0.5
    sway = math.sin(TAU * t / 1.0)
    bounce = 0.5 + 0.5 * math.cos(beat)
    p.hips = (0.12 * sway, p.hips[1], 0)
    p.set("pelvis", (0, 10 * sway, 10 * sway))
    for side, sx in (("l", -1), ("r", 1)):
        p.set(side + "th", (-8 * bounce, 0, sx * 6 - p.get("pelvis")[2]))
        p.set(side + "ca", (16 * bounce, 0, 0))
        p.set(side + "ft", (-8 * bounce, 0, 0))
    lift = max(0.0, sway)  # the leg away from the sway kicks a little
    p.add("lth", (-14 * lift, 0, 0))
    p.add("lca", (30 * lift, 0, 0))
    p.set("spine", (0, 0, -6 * sway))
    p.set("spine1", (-2, -5 * sway, -4 * sway))
    p.set("spine2", (-3, -5 * sway, 0))
    p.set("neck", (0, 0, 0))
    p.set("head", (-4 + 5 * math.cos(beat), 10 * sway, 8 * sway))
    part = window(t / length, 0.0, 0.08, 0.45, 0.55) if t < length * 0.75 else 0.0
    part = max(part, 1 - ramp(t / length, 0.0, 0.05))  # the loop starts and ends with arms up
    part = max(part, ramp(t / length, 0.95, 1.0))
    wave = math.sin(TAU * t / 0.5)
    # Arms up in a V, waving (part = 1) or a disco point up and across (part = 0).
    for side, sx in (("l", -1), ("r", 1)):
        up = (sx * (0.55 + 0.25 * wave * sx), 0.85, 0.15)
        if side == "r":
            point = (0.5 + 0.2 * sway, 0.8, 0.3)
            aim_world(p, "rua", lerp(point, up, part))
            p.set("rfa", (-10 - 25 * part * (0.5 + 0.5 * wave), 0, 0))
        else:
            aim_world(p, "lua", up)
            hip = Pose()
            hip.rot = dict(p.rot)
            hip.hips = p.hips
            solve_arm(hip, "l", hip_point(hip, "l"), (-0.9, -0.1, -0.5))
            held = hip.get("lua"), hip.get("lfa")
            ua_up, fa_up = p.get("lua"), (-10 - 25 * (0.5 - 0.5 * wave), 0, 0)
            p.set("lua", lerp(held[0], ua_up, part))
            p.set("lfa", lerp(held[1], fa_up, part))
        p.set(side + "ha", (0, 0, 0))
    p.set("pony", (15 + 10 * math.cos(beat), 0, 18 * sway))
    p.set("cape", (8 + 6 * bounce, 0, 8 * sway))
    p.ground(FEET)
    return p


def seated_victory_pose(t):
    """Sits on the top of the stair, legs out and crossed at the ankles, leaning back on the left
    hand, waving with the right one."""
    p = Pose()
    ph = TAU * t / 2.0
    wave = math.sin(TAU * t / 0.8)
    p.hips = (0, 0.24, 0)
    p.set("pelvis", (0, 0, 0))
    p.set("lth", (-84, 0, 5))
    p.set("rth", (-80, 0, -3))
    p.set("lca", (8 + 4 * math.sin(ph), 0, 0))
    p.set("rca", (18 + 6 * math.sin(ph + 1), 0, 0))
    p.set("lft", (-10, 0, 0))
    p.set("rft", (-10, 0, 0))
    p.set("spine", (-14, 0, 3))
    p.set("spine1", (-4 + math.sin(ph * 2), 4, 2))
    p.set("spine2", (2, 4, 0))
    p.set("neck", (4, 0, 0))
    p.set("head", (3 + 2 * math.sin(ph * 2), -8 + 6 * math.sin(ph), -10 + 5 * math.sin(ph)))
    # Leaning back on the left hand, the palm on the ground behind the hips.
    solve_arm(p, "l", (-0.5, 0.1, -0.45), (-0.8, 0.2, -0.5))
    p.set("lha", (-60, 0, 0))
    aim_world(p, "rua", (0.6, 0.75, 0.2))
    p.set("rfa", (-30, 0, 25 * wave))
    p.set("rha", (-10, 0, 10 * wave))
    p.set("pony", (-20 + 3 * math.sin(ph * 2), 0, 5 * math.sin(ph)))
    p.set("cape", (-30, 0, 3 * math.sin(ph)))
    return p


# --- the other characters -----------------------------------------------------------------------

def couple_kiss_pose(t):
    """The couple's kiss: leaning in, head tilted, hands on the partner's arms, one heel up."""
    p = Pose()
    ph = TAU * t / 2.0
    breath = math.sin(ph * 2)
    p.set("pelvis", (0, 0, 2 * math.sin(ph)))
    p.set("rth", (0, 0, 2))
    heel = 0.75 + 0.25 * math.sin(ph)
    p.set("lth", (-4 * heel, 0, -2))
    p.set("lca", (55 * heel, 0, 0))
    p.set("lft", (20 * heel, 0, 0))
    p.set("spine", (6 + 0.5 * breath, 0, 0))
    p.set("spine1", (6, 0, 0))
    p.set("spine2", (4, 0, 0))
    p.set("neck", (8, 0, 0))
    p.set("head", (6 + 2 * math.sin(ph), 0, 14))
    for side, sx in (("l", -1), ("r", 1)):
        target = p.point("spine2", (0.32 * sx, 0.05 + 0.03 * math.sin(ph + sx), 0.55))
        solve_arm(p, side, target, (0.9 * sx, -0.4, -0.2))
        p.set(side + "ha", (-30, 0, 0))
    p.set("pony", (12 + 2 * math.sin(ph), 0, 4 * math.sin(ph)))
    p.set("cape", (5, 0, 0))
    p.ground(FEET)
    return p


def couple_hug_pose(t):
    """A close hug: arms around the partner, head turned on the partner's shoulder, rocking."""
    p = Pose()
    ph = TAU * t / 2.0
    rock = math.sin(ph)
    p.set("pelvis", (0, 4 * rock, 2 * rock))
    for side, sx in (("l", -1), ("r", 1)):
        p.set(side + "th", (0, 0, sx * 3 - 2 * rock))
    p.set("spine", (7, 0, -2 * rock))
    p.set("spine1", (6, 3 * rock, -1 * rock))
    p.set("spine2", (5, 3 * rock, 0))
    p.set("neck", (6, 0, 0))
    p.set("head", (8, 28, 10))
    solve_arm(p, "l", p.point("spine2", (0.1, -0.15, 0.85)), (-0.9, 0.1, 0.1))
    solve_arm(p, "r", p.point("spine2", (-0.05, 0.15, 0.8)), (0.9, 0.3, 0.1))
    p.set("lha", (0, 0, 40))
    p.set("rha", (0, 0, -40))
    p.set("pony", (10 + 2 * rock, 0, 4 * rock))
    p.set("cape", (4, 0, 0))
    p.ground(FEET)
    return p


def couple_cheer_pose(t):
    """Hugging with one arm and pumping the other fist, bouncing on the beat."""
    p = Pose()
    beat = TAU * t / 0.5
    bounce = 0.5 + 0.5 * math.cos(beat)
    p.set("pelvis", (0, 0, 0))
    for side, sx in (("l", -1), ("r", 1)):
        p.set(side + "th", (-10 * bounce, 0, sx * 4))
        p.set(side + "ca", (22 * bounce, 0, 0))
        p.set(side + "ft", (-12 * bounce, 0, 0))
    p.set("spine", (-2, 0, 3))
    p.set("spine1", (-3, 8, 2))
    p.set("spine2", (-4, 6, 0))
    p.set("neck", (-4, 10, 0))
    p.set("head", (-10 + 4 * math.cos(beat), 12, -4))
    solve_arm(p, "r", p.point("spine2", (0.22, -0.4, 0.55)), (0.8, -0.2, -0.4))
    p.set("rha", (0, 0, -30))
    pump = 0.5 + 0.5 * math.cos(beat)
    aim_world(p, "lua", (-0.35, 0.92, 0.15))
    p.set("lfa", (-20 - 70 * pump, 0, 0))
    p.set("lha", (-20, 0, 0))
    p.set("pony", (10 + 12 * bounce, 0, 3))
    p.set("cape", (5 + 6 * bounce, 0, 0))
    p.ground(FEET)
    return p


# Two hard stamps: (leg, lift starts, heel slams down).
STAMPS = (("r", 0.08, 0.34), ("l", 0.52, 0.76))


def stamp_pose(t):
    """Angry: shoulders up, fists clenched at the sides, two hard stamps that jolt the whole body,
    then arms crossed with a sharp shake of the head and a turn away; eases out for the idle."""
    p = Pose()
    calm = ramp(t, 1.38, 1.6)
    tense = ramp(t, 0.0, 0.08) * (1 - calm)
    for side, sx in (("l", -1), ("r", 1)):
        p.set(side + "th", (0, 0, sx * 6))
        p.set(side + "ca", (0, 0, 0))
        p.set(side + "ft", (0, 0, 0))
    jolt = 0.0
    for side, t0, t1 in STAMPS:
        lift = ramp(t, t0, t1 - 0.08) * (1 - ramp(t, t1 - 0.05, t1))  # knee high, then slammed down
        p.add(side + "th", (-72 * lift, 0, 0))
        p.add(side + "ca", (92 * lift, 0, 0))
        p.add(side + "ft", (-18 * lift, 0, 0))
        jolt = max(jolt, window(t, t1 - 0.02, t1, t1 + 0.04, t1 + 0.16))
    # The impact drops her onto both knees a little and throws the fists and chest down.
    for side in ("l", "r"):
        p.add(side + "th", (-14 * jolt, 0, 0))
        p.add(side + "ca", (28 * jolt, 0, 0))
        p.add(side + "ft", (-14 * jolt, 0, 0))
    cross = window(t, 0.86, 1.02, 1.32, 1.55)  # arms folded, "hmph"
    shake = math.sin(TAU * (t - 0.95) / 0.2) * window(t, 0.95, 1.02, 1.22, 1.32)
    turn_away = window(t, 1.0, 1.12, 1.3, 1.55)
    p.set("pelvis", (0, -6 * turn_away, 0))
    p.set("spine", (7 * tense + 8 * jolt - 4 * cross, -4 * turn_away, 0))
    p.set("spine1", (4 * tense + 5 * jolt, -4 * turn_away, 0))
    p.set("spine2", (-2 * cross, -3 * turn_away, 0))
    p.set("neck", (6 * tense - 4 * cross, 0, 0))
    p.set("head", (8 * tense + 6 * jolt - 10 * cross, 22 * shake - 18 * turn_away, 6 * turn_away))
    p.set("lcl", (0, -4 * tense, -14 * tense))  # shoulders up round the ears
    p.set("rcl", (0, 4 * tense, 14 * tense))
    for side, sx in (("l", -1), ("r", 1)):
        # Fists rammed down and a little out, punched further down on each stamp.
        aim_world(p, side + "ua", norm((0.32 * sx, -1.0, -0.18 - 0.2 * jolt)))
        p.set(side + "fa", (-12 - 10 * jolt, 0, 0))
        p.set(side + "ha", (-35, 0, sx * 10))
    if cross > 0:
        # Forearms folded across the chest, the right over the left.
        crossed = Pose()
        crossed.rot = dict(p.rot)
        crossed.hips = p.hips
        solve_arm(crossed, "r", crossed.point("spine2", (-0.2, 0.02, 0.34)), (0.8, -0.6, 0.1))
        solve_arm(crossed, "l", crossed.point("spine2", (0.2, -0.06, 0.27)), (-0.8, -0.6, 0.1))
        crossed.set("rha", (0, 0, -20))
        crossed.set("lha", (0, 0, 20))
        for bone in ("lua", "lfa", "lha", "rua", "rfa", "rha"):
            p.set(bone, lerp(p.get(bone), crossed.get(bone), cross))
    if calm > 0:
        rest = stand_pose(0.0)
        p = blend_poses(p, rest, calm)
    p.set("pony", (10 + 8 * abs(shake) + 10 * jolt, 0, 12 * shake))
    p.set("cape", (5 + 6 * jolt, 0, 3 * shake))
    p.ground(FEET)
    return p


def queen_victory_pose(t):
    """The rival's victory: a flying kiss released at frame 10, arms open wide, back to the hips."""
    base = queen_idle_pose(0.0)
    p = Pose()
    p.rot = dict(base.rot)
    p.hips = base.hips
    kiss = window(t, 0.0, 0.16, 0.2, 0.26)
    throw = window(t, 0.2, 0.34, 0.5, 0.65)
    spread = window(t, 0.45, 0.7, 1.0, 1.45)
    p.add("spine2", (-4 * spread, 0, 0))
    p.add("head", (6 * kiss - 8 * spread, -8 * throw, 8 * kiss))
    lips = p.point("head", add(MOUTH, (0.04, -0.12, 0.08)))
    thrown = add(p.point("rua"), p.frame_dir("spine2", (0.1, 0.45, 0.72)))
    hip_r = hip_point(p, "r")
    target = lerp(lerp(hip_r, lips, ramp(t, 0.0, 0.16)), thrown, ramp(t, 0.2, 0.34))
    wide_r = add(p.point("rua"), p.frame_dir("spine2", (0.7, 0.35, 0.25)))
    target = lerp(target, wide_r, spread)
    target = lerp(target, hip_r, ramp(t, 1.0, 1.45))
    solve_arm(p, "r", target, (0.9, -0.3, -0.4))
    wide_l = add(p.point("lua"), p.frame_dir("spine2", (-0.7, 0.35, 0.25)))
    solve_arm(p, "l", lerp(hip_point(p, "l"), wide_l, spread), (-0.9, -0.3, -0.4))
    p.set("rha", lerp((-20, 0, 0), (0, 0, -25), ramp(t, 0.2, 1.4)))
    p.ground(FEET)
    return p


def kneel_homage_pose(t):
    """Down on one knee around the winner, right hand on the heart, bowing."""
    p = Pose()
    ph = TAU * t / 2.0
    bow = 0.5 + 0.5 * math.sin(ph)
    p.set("lth", (-85, 0, -4))
    p.set("lca", (85, 0, 0))
    p.set("lft", (0, 0, 0))
    p.set("rth", (8, 0, 5))
    p.set("rca", (82, 0, 0))
    p.set("rft", (40, 0, 0))
    p.set("spine", (6 + 6 * bow, 0, 0))
    p.set("spine1", (4 + 4 * bow, 0, 0))
    p.set("spine2", (2, 0, 0))
    p.set("neck", (6 + 4 * bow, 0, 0))
    p.set("head", (10 + 6 * bow, 0, 0))
    solve_arm(p, "r", p.point("spine2", (-0.08, 0.1, 0.3)), (0.9, -0.5, 0.0))
    p.set("rha", (0, 0, -60))
    solve_arm(p, "l", p.point("lca", (0.0, 0.05, 0.1)), (-0.8, 0.1, -0.4))
    p.set("pony", (12 + 6 * bow, 0, 0))
    p.set("cape", (4, 0, 0))
    p.ground([("lft", (0, 0, 0)), ("rca", (0, 0, 0))], 0.09)
    return p


def cheer_jump_pose(t, period=0.8):
    """Jumping for joy, both fists pumping in a V."""
    p = Pose()
    ph = TAU * t / period
    air = max(0.0, math.sin(ph))
    crouch = max(0.0, -math.sin(ph))
    for side, sx in (("l", -1), ("r", 1)):
        p.set(side + "th", (-25 * crouch - 15 * air, 0, sx * 5))
        p.set(side + "ca", (45 * crouch + 35 * air, 0, 0))
        p.set(side + "ft", (-20 * crouch + 20 * air, 0, 0))
        aim_world(p, side + "ua", (sx * 0.55, 0.8 - 0.3 * crouch, 0.2))
        p.set(side + "fa", (-15 - 40 * crouch, 0, 0))
        p.set(side + "ha", (-20, 0, 0))
    p.set("spine", (6 * crouch - 4 * air, 0, 0))
    p.set("spine1", (4 * crouch, 0, 0))
    p.set("spine2", (-3 * air, 0, 0))
    p.set("head", (-8 * air + 6 * crouch, 0, 0))
    p.set("pony", (10 + 25 * crouch - 10 * air, 0, 0))
    p.set("cape", (6 + 18 * crouch, 0, 0))
    p.ground(FEET)
    p.hips = (0, p.hips[1] + 0.35 * air, 0)
    return p


def clap_pose(t, period=1.0):
    """Clapping in front of the chest, twice a second, bobbing with it."""
    p = Pose()
    ph = TAU * t / period
    ph2 = 2 * ph
    sway = math.sin(ph)
    p.hips = (0.02 * sway, p.hips[1], 0)
    p.set("pelvis", (0, 3 * sway, 2 * sway))
    for side, sx in (("l", -1), ("r", 1)):
        p.set(side + "th", (-4 * (0.5 + 0.5 * math.cos(ph2)), 0, sx * 4 - 2 * sway))
        p.set(side + "ca", (8 * (0.5 + 0.5 * math.cos(ph2)), 0, 0))
    p.set("spine", (2, 0, -2 * sway))
    p.set("spine1", (0, -3 * sway, 0))
    p.set("spine2", (-2, 0, 0))
    p.set("head", (-6 + 4 * math.cos(ph2), 8 * sway, 5 * sway))
    apart = 0.04 + 0.13 * (0.5 - 0.5 * math.cos(ph2))
    for side, sx in (("l", -1), ("r", 1)):
        target = p.point("spine2", (apart * sx, -0.05, 0.42))
        solve_arm(p, side, target, (0.9 * sx, -0.6, -0.2))
        p.set(side + "ha", (-40, 0, -sx * 70))
    p.set("pony", (10 + 4 * math.cos(ph2), 0, 5 * sway))
    p.set("cape", (5, 0, 2 * sway))
    p.ground(FEET)
    return p


# --- lying down and stacking ---------------------------------------------------------------------

# How far a high-road step lies below its object's origin: the top of the back is the tread, at the
# height the player walks; the columns below stack 2.6 apart.
STEP_TOP = 0.02
BACK = 0.2  # from the spine bones to the top of the back


def step_pose(t):
    """A step of a high-road column: on hands and knees across the road, back flat and level as a
    tread, head tucked below it. Everything hangs below the object's origin, which is the top of the
    back, so the player walks over it; the column's lower steps brace under it."""
    p = Pose()
    ph = TAU * t / 2.0
    strain = math.sin(ph)
    # Built facing +z (head forward along the road), then turned a quarter across it.
    p.set("hips", (90, 0, 0))
    for side, sx in (("l", -1), ("r", 1)):
        aim_world(p, side + "th", (0.08 * sx, -1.0, 0.0))      # thighs straight down to the knees
        aim_world(p, side + "ca", (0.0, -0.08, -1.0))           # shins flat behind
        aim_world(p, side + "ft", (0.0, 0.9, -0.45))            # instep on the ground, soles up
    p.set("spine", (-4, 0, 0))
    p.set("spine1", (2 + 0.8 * strain, 0, 0))
    p.set("spine2", (2, 0, 0))
    p.set("neck", (15, 0, 0))  # head tucked under the tread, looking down between the hands
    p.set("head", (20 + 2 * strain, 0, 0))
    hip_y = p.hips[1] - p.point("lca")[1] + 0.1  # knees on the ground
    p.hips = (0, hip_y, 0)
    for side, sx in (("l", -1), ("r", 1)):
        sh = p.point(side + "ua")
        solve_arm(p, side, (sh[0] + 0.08 * sx, 0.1, sh[2] + 0.3), (0.3 * sx, 0.0, -1.0))  # arms near straight
        p.set(side + "ha", (20, 0, 0))
    p.set("pony", (-50, 0, 0))
    p.set("cape", (-75, 0, 0))
    top = max(p.point(b, (0, 0, -BACK))[1] for b in ("spine", "spine1", "spine2", "pelvis"))
    # Centred on the origin along the body (head to knees), so the column lines up under the road.
    mid = 0.5 * (p.point("head")[2] + p.point("lca")[2])
    p.hips = (0, p.hips[1] - top + STEP_TOP + 0.004 * strain, -mid)
    # A quarter turn: head toward -x, across the road, the side of the body to the camera behind.
    p.set("hips", (90, -90, 0))
    p.hips = (-p.hips[2], p.hips[1], 0)  # the centring offset turns with it (+z goes to -x)
    return p


def plank_pose(t):
    """A plank across a gap: face down, arms stretched forward, body along the road, resting on the
    ground (the back about 0.45 up)."""
    p = Pose()
    ph = TAU * t / 2.5
    breath = math.sin(ph)
    p.hips = (0, 0.24 + 0.005 * breath, -0.2)
    p.set("hips", (90, 0, 0))
    p.set("lth", (0, 0, 2))
    p.set("rth", (0, 0, -2))
    p.set("lft", (40, 0, 0))
    p.set("rft", (40, 0, 0))
    p.set("spine1", (0.8 * breath, 0, 0))
    p.set("neck", (-18, 0, 0))
    p.set("head", (-8, 0, 0))
    for side, sx in (("l", -1), ("r", 1)):
        aim_world(p, side + "ua", (0.12 * sx, -0.02, 1.0))  # stretched ahead along the road
        p.set(side + "ha", (0, 0, 0))
    p.set("pony", (-60, 0, 0))
    p.set("cape", (-70, 0, 0))
    return p


def stair_pose(t):
    """A finish stair step: on the back along the road, arms up to pass the winner on."""
    p = Pose()
    ph = TAU * t / 2.0
    wave = math.sin(ph)
    p.hips = (0, 0.24, -0.2)
    p.set("hips", (-90, 180, 0))
    p.set("lth", (0, 0, 2))
    p.set("rth", (0, 0, -2))
    p.set("lft", (-40, 0, 0))
    p.set("rft", (-40, 0, 0))
    p.set("neck", (10, 0, 0))
    p.set("head", (8, 0, 0))
    p.set("lua", (-95 + 6 * wave, 0, -12))
    p.set("rua", (-95 - 6 * wave, 0, 12))
    p.set("lfa", (-20, 0, 0))
    p.set("rfa", (-20, 0, 0))
    p.set("lha", (-60, 0, 0))
    p.set("rha", (-60, 0, 0))
    p.set("pony", (70, 0, 0))
    p.set("cape", (70, 0, 0))
    return p


# --- the clip table -----------------------------------------------------------------------------

def entry(name, length, loop, fn, events=()):
    return dict(name=name, length=length, loop=loop, fn=fn, events=list(events))


def clips():
    """(name, length in seconds, loop, pose function of time)."""
    out = []
    names = {1: "一", 2: "二", 3: "三", 4: "四"}
    for stage in (1, 2, 3, 4):
        w = WALKS[stage]
        out.append(entry(f"{names[stage]}阶段走", w["period"], True, lambda t, w=w: walk_pose(w, t)))
    for stage in (1, 2, 3, 4):
        for hand, side in (("l", "左"), ("r", "右")):
            out.append(entry(f"{names[stage]}阶段{side}飞吻", KISS_LENGTH, False,
                             lambda t, s=stage, h=hand: kiss_pose(s, h, t)))
    idle0 = stand_pose(0.0)
    out.append(entry("对决1", 0.5, False, lambda t: blend_poses(idle0, duel1_stance(Pose()), smooth(t / 0.5))))
    out.append(entry("对决1循环", 1.0, True, duel1_loop_pose))
    out.append(entry("对决2", 0.5, False,
                     lambda t: blend_poses(idle0, duel2_stance(Pose(), bob=0.5), smooth(t / 0.5))))
    out.append(entry("对决2循环", 1.0, True, duel2_loop_pose))
    out.append(entry("失败", 1.6, False, defeat_pose))
    out.append(entry("跳舞", 2.0, True, dance_pose))
    out.append(entry("胜利坐下", 2.4, True, seated_victory_pose))
    out.append(entry("idle", 3.0, True, stand_pose))
    out.append(entry("垂头丧气待机", 3.0, True, lambda t: stand_pose(t, dejected=True)))
    # The other characters.
    out.append(entry("walk", NPC_WALK["period"], True, lambda t: walk_pose(NPC_WALK, t)))
    out.append(entry("walk2", NPC_WALK_AWAY["period"], True, lambda t: walk_pose(NPC_WALK_AWAY, t)))
    out.append(entry("idle2", 3.0, True, queen_idle_pose))
    out.append(entry("接吻", 2.0, True, couple_kiss_pose))
    out.append(entry("拥抱", 2.0, True, couple_hug_pose))
    out.append(entry("情侣抱在一起欢呼", 1.0, True, couple_cheer_pose))
    out.append(entry("生气跺脚", 1.6, False, stamp_pose))
    out.append(entry("女王胜利飞吻", 1.6, False, queen_victory_pose))
    out.append(entry("终点动画1（女王npc胜利）", 2.0, True, kneel_homage_pose))
    out.append(entry("终点动画2", 0.8, True, cheer_jump_pose))
    out.append(entry("终点动画3", 1.0, True, clap_pose))
    out.append(entry("bridge1", 2.0, True, step_pose))
    out.append(entry("bridge2", 2.5, True, plank_pose))
    out.append(entry("bridge3", 2.0, True, stair_pose))
    return out


# --- writing ------------------------------------------------------------------------------------

def r3(v):
    x = round(v, 3)
    return 0.0 if x == 0 else x


def key_times(length):
    frames = round(length * FPS)
    ts = [f / FPS for f in range(0, frames, KEY_STEP)]
    ts.append(length)
    return ts


def unwrap(seq):
    """Keeps consecutive Euler values within 180 degrees of each other, channel by channel."""
    out = [list(seq[0])]
    for e in seq[1:]:
        cur = list(e)
        for i in range(3):
            while cur[i] - out[-1][i] > 180:
                cur[i] -= 360
            while cur[i] - out[-1][i] < -180:
                cur[i] += 360
        out.append(cur)
    return out


def build(clip):
    times = key_times(clip["length"])
    poses = [clip["fn"](t) for t in times]
    if clip["loop"]:
        poses[-1] = clip["fn"](0.0)  # a loop ends where it starts
    bones = []
    for name in skeleton.bone_names():
        # Every bone gets a rotation, identity when the clip leaves it alone: a bone a clip does not
        # animate would keep whatever the clip before left it at.
        bone = {"path": skeleton.path(name)}
        eulers = unwrap([p.rot.get(name, (0.0, 0.0, 0.0)) for p in poses])
        eulers = [[r3(v) for v in e] for e in eulers]
        if all(e == eulers[0] for e in eulers):
            bone["rotation"] = {"times": [0], "euler": [eulers[0]]}
        else:
            bone["rotation"] = {"times": [r3(t) for t in times], "euler": eulers}
        if name == "Bip001":
            values = [[r3(v) for v in p.hips] for p in poses]
            if all(v == values[0] for v in values):
                bone["position"] = {"times": [0], "values": [values[0]]}
            else:
                bone["position"] = {"times": [r3(t) for t in times], "values": values}
        bones.append(bone)
    doc = {"name": clip["name"], "frameRate": FPS, "length": clip["length"], "loop": clip["loop"]}
    if clip["events"]:
        doc["events"] = clip["events"]
    doc["bones"] = bones
    return doc


def dump(doc):
    """Compact JSON: one line per bone channel so diffs stay readable."""
    lines = ["{", f'  "name": {json.dumps(doc["name"], ensure_ascii=False)},',
             f'  "frameRate": {doc["frameRate"]},', f'  "length": {doc["length"]},',
             f'  "loop": {json.dumps(doc["loop"])},']
    if "events" in doc:
        lines.append(f'  "events": {json.dumps(doc["events"], ensure_ascii=False)},')
    lines.append('  "bones": [')
    for i, bone in enumerate(doc["bones"]):
        parts = [f'"path": {json.dumps(bone["path"])}']
        for key in ("rotation", "position", "scale"):
            if key in bone:
                parts.append(f'"{key}": {json.dumps(bone[key], separators=(",", ":"))}')
        comma = "," if i + 1 < len(doc["bones"]) else ""
        lines.append("    { " + ",\n      ".join(parts) + " }" + comma)
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    return write_or_check(((os.path.join(OUT_DIR, clip["name"] + ".anim"), dump(build(clip))) for clip in clips()),
                          "--check" in argv)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

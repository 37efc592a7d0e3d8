#!/usr/bin/env python3
"""Writes the animator controllers to assets/templates/Characters/Controllers/<name>.controller:
"Player" (the heroine), "NpcMan" (single men, the couple's man, the rival's entourage) and
"NpcWoman" (the rival queen and the couple's woman).

How the game drives them (and why the transitions look the way they do):
- Integer parameters are set by code and reset to 0 by the code's own clip-start callbacks ("walk"
  when a walk clip starts, "battlekiss" when a kiss starts, "battle" when a duel entry starts,
  "end" when an end clip starts). A value may therefore stay set for up to one walk cycle, so
  the walk transitions are per state rather than from any state: a walk value left over from a
  restarted walk must not cut a kiss short. Out of a kiss, the walk transitions wait for 90 % of
  the clip (the kiss releases at 50 %); the code sets "walk" when the kiss completes.
- Kiss value 2s - 1 is the right kiss and 2s the left kiss of walk stage s.
- "bridge" is never reset: once a character lies down as a step, plank or stair it stays there, so
  every other transition from any state also requires "bridge" = 0.
- "win" is a trigger (the seated victory on the finish stair). The result code also sets "win" as
  an integer; one parameter has one type, so that call only logs a warning and changes nothing,
  which keeps the dance going after a dance win.
- "idle", "idle2", "walk" and "垂头丧气待机" are states the code plays by name.

    python3 tools/characters/make_controllers.py [--check]
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import write_or_check  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "assets", "templates", "Characters", "Controllers")
CLIP_DIR = "Characters/Clips/"

STAGE = {1: "一", 2: "二", 3: "三", 4: "四"}
WALKS = [f"{STAGE[s]}阶段走" for s in (1, 2, 3, 4)]


def kiss_clip(value):
    """The clip a "battlekiss" value selects: 2s - 1 right, 2s left, of walk stage s."""
    stage = (value + 1) // 2
    side = "左" if value % 2 == 0 else "右"
    return f"{STAGE[stage]}阶段{side}飞吻"


KISSES = [kiss_clip(v) for v in range(1, 9)]

FADE = 0.15       # between motions
FADE_SLOW = 0.3   # into poses that move the whole body (kneeling, sitting, lying)


def state(name, clip=None, loop=None, speed=1):
    s = {"name": name, "clip": CLIP_DIR + (clip or name), "speed": speed}
    if loop is not None:
        s["loop"] = loop
    return s


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def any_to(to, conditions, duration=FADE):
    return {"to": to, "conditions": conditions, "duration": duration, "canTransitionToSelf": False}


def trans(src, to, conditions, duration=FADE, exit_time=None):
    t = {"from": src, "to": to, "conditions": conditions, "duration": duration,
         "hasExitTime": exit_time is not None}
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def player():
    states = [state("idle"), state("垂头丧气待机")]
    states += [state(w) for w in WALKS]
    states += [state(k) for k in KISSES]
    states += [state("对决1"), state("对决1循环"), state("对决2"), state("对决2循环"),
               state("失败"), state("跳舞"), state("胜利坐下")]
    anys = [
        any_to("失败", [cond("lose", "if")], FADE_SLOW),
        any_to("跳舞", [cond("dance", "if")], 0.25),
        any_to("胜利坐下", [cond("win", "if")], FADE_SLOW),
        any_to("对决1", [cond("battle", "equals", 1)], 0.2),
        any_to("对决2", [cond("battle", "equals", 2)], 0.2),
    ]
    anys += [any_to(kiss_clip(v), [cond("battlekiss", "equals", v)]) for v in range(1, 9)]
    transitions = []
    # Walk stage s whenever "walk" = s, from every state the walk may start or change in.
    walk_sources = ["idle", "垂头丧气待机"] + WALKS + ["对决1", "对决1循环", "对决2", "对决2循环"]
    for src in walk_sources:
        for s, w in enumerate(WALKS, start=1):
            if src != w:
                transitions.append(trans(src, w, [cond("walk", "equals", s)], 0.2))
    for k in KISSES:
        for s, w in enumerate(WALKS, start=1):
            transitions.append(trans(k, w, [cond("walk", "equals", s)], FADE, exit_time=0.9))
    transitions += [trans("对决1", "对决1循环", [], 0.1, exit_time=0.9),
                    trans("对决2", "对决2循环", [], 0.1, exit_time=0.9)]
    return {
        "name": "Player",
        "parameters": [
            {"name": "walk", "type": "int", "default": 0},
            {"name": "battlekiss", "type": "int", "default": 0},
            {"name": "battle", "type": "int", "default": 0},
            {"name": "lose", "type": "trigger"},
            {"name": "dance", "type": "trigger"},
            {"name": "win", "type": "trigger"},
            {"name": "idle", "type": "int", "default": 0},
        ],
        "defaultState": "idle",
        "states": states,
        "anyStateTransitions": anys,
        "transitions": transitions,
    }


def npc(name, woman):
    """Men walk with "walk" (1) and "walk2" (2, walking away); women with the heroine's four stage
    walks, whose start callbacks their code registers."""
    walks = WALKS if woman else ["walk", "walk2"]
    states = [state("idle"), state("idle2"), state("walk")]
    if not woman:
        states.append(state("walk2"))
    else:
        states += [state(w) for w in WALKS]
    states += [state(c) for c in ("接吻", "拥抱", "情侣抱在一起欢呼", "生气跺脚", "女王胜利飞吻",
                                 "对决1", "对决1循环", "对决2", "对决2循环", "失败",
                                 "终点动画1（女王npc胜利）", "终点动画2", "终点动画3",
                                 "bridge1", "bridge2", "bridge3")]
    standing = [cond("bridge", "equals", 0)]
    anys = [any_to(f"bridge{b}", [cond("bridge", "equals", b)], FADE_SLOW) for b in (1, 2, 3)]
    anys += [
        any_to("失败", [cond("lose", "if")] + standing, FADE_SLOW),
        any_to("女王胜利飞吻", [cond("npcwin", "if")] + standing, 0.2),
        any_to("情侣抱在一起欢呼", [cond("hug1", "if")] + standing, 0.2),
        any_to("生气跺脚", [cond("angry", "if")] + standing, 0.2),
        any_to("接吻", [cond("kiss", "if")] + standing, 0.2),
        any_to("拥抱", [cond("hug", "if")] + standing, 0.2),
        any_to("对决2", [cond("battle", "equals", 2)] + standing, 0.2),
        any_to("对决1", [cond("battle", "equals", 1)] + standing, 0.2),
        any_to("终点动画1（女王npc胜利）", [cond("end", "equals", 1)] + standing, FADE_SLOW),
        any_to("终点动画2", [cond("end", "equals", 2)] + standing, 0.2),
        any_to("终点动画3", [cond("end", "equals", 3)] + standing, 0.2),
    ]
    anys += [any_to(w, [cond("walk", "equals", i)] + standing, 0.2) for i, w in enumerate(walks, start=1)]
    transitions = [
        trans("对决1", "对决1循环", [], 0.1, exit_time=0.9),
        trans("对决2", "对决2循环", [], 0.1, exit_time=0.9),
        # One-shots that end in a stand: the victory kiss back to the rival's idle, the stamp to idle.
        trans("女王胜利飞吻", "idle2", [], 0.25, exit_time=0.95),
        trans("生气跺脚", "idle", [], 0.25, exit_time=0.95),
    ]
    return {
        "name": name,
        "parameters": [
            {"name": "walk", "type": "int", "default": 0},
            {"name": "battle", "type": "int", "default": 0},
            {"name": "bridge", "type": "int", "default": 0},
            {"name": "end", "type": "int", "default": 0},
            {"name": "kiss", "type": "trigger"},
            {"name": "hug", "type": "trigger"},
            {"name": "hug1", "type": "trigger"},
            {"name": "npcwin", "type": "trigger"},
            {"name": "angry", "type": "trigger"},
            {"name": "lose", "type": "trigger"},
        ],
        "defaultState": "idle",
        "states": states,
        "anyStateTransitions": anys,
        "transitions": transitions,
    }


def dump(doc):
    """One line per parameter, state and transition."""
    out = ["{", f'  "name": {json.dumps(doc["name"])},']
    for key in ("parameters", "defaultState", "states", "anyStateTransitions", "transitions"):
        value = doc[key]
        last = key == "transitions"
        if isinstance(value, list):
            rows = [json.dumps(v, ensure_ascii=False) for v in value]
            out.append(f'  "{key}": [')
            out += ["    " + r + ("," if i + 1 < len(rows) else "") for i, r in enumerate(rows)]
            out.append("  ]" + ("" if last else ","))
        else:
            out.append(f'  "{key}": {json.dumps(value, ensure_ascii=False)},')
    out.append("}")
    return "\n".join(out) + "\n"


def main(argv):
    docs = (player(), npc("NpcMan", woman=False), npc("NpcWoman", woman=True))
    return write_or_check(((os.path.join(OUT_DIR, doc["name"] + ".controller"), dump(doc)) for doc in docs),
                          "--check" in argv)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

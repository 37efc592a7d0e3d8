#!/usr/bin/env python3
"""Writes the interface's layout: the start scene with its UI root (the four layers, the start,
in-level and loading panels, the logo) and the panel templates under UI/Prefab/ (win, lose, ready,
continue and the flying coin), with the pool template that keeps the coins. Edit this file, not
the output, and commit both:

    python3 tools/ui/make_ui.py          # writes assets/scenes/Start.json, assets/templates/...
    python3 tools/ui/make_ui.py --check  # non-zero when a file is out of date

The panels find their controls by child name, so the names below are what the code looks up; the
rest (sizes, colours, decorations) is free. Everything is laid out on the 750 x 1334 reference
screen: centred things stay centred, the settings and the coins hold to the top corners and the
start hint to the bottom, so a taller phone only adds room between them. Each panel's entrance is
data: UIAniCommon entries that play in groups by AniOrder.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "characters"))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))

from generated import write_or_check  # noqa: E402
from make_templates import asset, comp, ref  # noqa: E402  (the same file format's builders)

REF_W, REF_H = 750, 1334
ATLAS = "UI/Atlas/Common/"

# Colours: pastel fills, white lettering with a dark outline in the fill's own deep tone.
WHITE = [1, 1, 1, 1]
PLUM = [0.42, 0.13, 0.33, 1]        # outline of pink things and of the general labels
GREEN_DEEP = [0.10, 0.40, 0.24, 1]  # outline of the green button's label
GOLD_DEEP = [0.55, 0.30, 0.05, 1]   # outline of coin numbers
BERRY = [0.62, 0.12, 0.30, 1]       # outline of the pink button's label
SHADOW = [0.30, 0.08, 0.22, 0.35]   # the soft drop shadow under big titles
DIM = [0.16, 0.07, 0.20, 0.62]      # the backdrop behind a result panel
GOLD = [1.0, 0.86, 0.36, 1]
LOADING_BG = [1.0, 0.85, 0.87, 1]   # the loading screen and the start-up splash

# Text alignment (upper/middle/lower x left/centre/right) and image types.
MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 3, 4, 5
SIMPLE, SLICED, FILLED = 0, 1, 3

# Entrance animation kinds, loop types and easings, by their names in templates.
MOVE_Y, ROTATE, SCALE, ALPHA = "MoveY", "Rotate", "Scale", "Alpha"

# ---------------------------------------------------------------------------------------------
# Small builders


def obj(name, components=None, children=None, **kw):
    o = {"name": name, "layer": "UI"}
    for key in ("active", "position", "rotation", "scale"):
        if key in kw:
            o[key] = kw[key]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name):
    return asset(ATLAS + name)


# Anchor presets: where the rectangle holds in its parent.
CENTER = ([0.5, 0.5], [0.5, 0.5])
TOP = ([0.5, 1], [0.5, 1])
BOTTOM = ([0.5, 0], [0.5, 0])
TOP_LEFT = ([0, 1], [0, 1])
TOP_RIGHT = ([1, 1], [1, 1])
STRETCH = ([0, 0], [1, 1])


def rect(size, pos=(0, 0), anchor=CENTER, pivot=None):
    f = {"anchorMin": list(anchor[0]), "anchorMax": list(anchor[1]), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return comp("RectTransform", **f)


def full():
    # Fills the parent: the layers, backdrops, panel roots.
    return rect((0, 0), anchor=STRETCH)


def image(name, color=None, type_=SIMPLE, raycast=False, **extra):
    f = {"sprite": sprite(name) if name else None, "raycastTarget": raycast}
    if color:
        f["color"] = color
    if type_ != SIMPLE:
        f["type"] = type_
    f.update(extra)
    return comp("Image", **f)


def label(text, size, outline=PLUM, color=WHITE, align=MIDDLE_CENTER, width=None, kind="UIText", wrap=False):
    f = {"text": text, "fontSize": size, "alignment": align, "horizontalOverflow": 0 if wrap else 1, "color": color}
    if outline:
        f["outlineWidth"] = width if width is not None else max(2, round(size / 14))
        f["outlineColor"] = outline
    return comp(kind, **f)


def text_obj(name, text, size, box, pos=(0, 0), anchor=CENTER, **kw):
    return obj(name, components=[rect(box, pos, anchor), label(text, size, **kw)])


def titled(name, text, size, box, pos=(0, 0), anchor=CENTER, shadow=6, **kw):
    """A fixed title with a soft shadow under it: a holder (what an entrance scales) with the
    shadow drawn first and the lettering over it."""
    return obj(name, components=[rect(box, pos, anchor)], children=[
        obj("Shadow", components=[rect(box, (0, -shadow)),
                                  label(text, size, outline=SHADOW, color=SHADOW, width=max(3, round(size / 11)), kind="Text")]),
        text_obj("Text", text, size, box, **kw),
    ])


def button(name, sprite_name, size, pos, text, text_size, outline, anchor=CENTER, extra=None):
    """A pill button: its own image takes the taps, the caption draws on it and lets taps through."""
    children = [text_obj("Text", text, text_size, (size[0] - 20, size[1]), (0, 6), outline=outline)]
    if extra:
        children += extra
    return obj(name, components=[rect(size, pos, anchor), image(sprite_name, type_=SLICED, raycast=True)],
               children=children)


def round_button(name, icon, pos=(0, 0), size=96, anchor=CENTER, active=True):
    """A round button whose own image is the icon (the settings group swaps that sprite)."""
    kw = {} if active else {"active": False}
    return obj(name, components=[rect((size, size), pos, anchor), image(icon, raycast=True, preserveAspect=True)], **kw)


# ---------------------------------------------------------------------------------------------
# Entrance animations


def ani(kind, order, time, ease="OutBack", delay=0.0, target=None, graphic=None, **values):
    e = {"AniEnum": kind, "AniOrder": order, "AniTime": time, "AniEase": ease}
    if delay:
        e["AniDelay"] = delay
    if target:
        e["AniTarget"] = ref(target)
    if graphic:
        e["AniGraphic"] = ref(graphic)
    e.update(values)
    return e


def pop(path, order, delay=0.0, time=0.4, start=0.6, ease="OutBack"):
    # Grows from start to full size, overshooting a little on the way.
    return ani(SCALE, order, time, ease, delay, target=path, ScaleFrom=[start] * 3, ScaleTo=[1, 1, 1])


def fade(path, order, to=1.0, delay=0.0, time=0.25, ease="OutQuad", start=0.0):
    return ani(ALPHA, order, time, ease, delay, graphic=path, AlphaFrom=start, AlphaTo=to)


def drop(path, order, y, height=160, delay=0.0, time=0.45):
    # Falls from above into place (local y, the element anchored at its parent's centre).
    return ani(MOVE_Y, order, time, "OutBack", delay, target=path, MoveFrom=y + height, MoveTo=y)


def sway(path, order, degrees, time):
    # An endless gentle back-and-forth turn; it never holds its group up.
    return ani(ROTATE, order, time, "InOutSine", target=path, LoopType="Loop", Loops=-1,
               VecFrom=[0, 0, -degrees], VecTo=[0, 0, degrees])


def entrance(entries):
    return comp("UIAniCommon", AniGrousps=entries)


# ---------------------------------------------------------------------------------------------
# Pieces the panels share

EDGE = 70  # distance of the corner controls' centres from the screen edges


# Sounds, by their rows in the MusicData table: a panel plays OpenAudio as it opens and ClickAudio
# at each tap on one of its buttons.
MUSIC, BUTTON, WIN, LOSE = "1", "6", "7", "8"


def panel_sounds(kind, opens=""):
    return comp(kind, OpenAudio=opens, ClickAudio=BUTTON)


def sets_group(path):
    """The settings: a round gear button in the top-left corner and, folding out below it, a
    rounded column with the sound and vibration switches (and a back button the panels leave
    hidden)."""
    return obj("Sets", components=[rect((110, 110), (EDGE, -EDGE), TOP_LEFT), panel_sounds("UISetGroup")], children=[
        round_button("SetBtn", "icon_set", size=100),
        obj("Child", active=False, components=[rect((128, 236), (0, -58), CENTER, pivot=[0.5, 1])], children=[
            obj("Bg", components=[rect((0, 0), anchor=STRETCH), image("panel_bg", type_=SLICED, raycast=True)]),
            round_button("Sound", "icon_sound", (0, -70), 88, TOP),
            round_button("Shake", "icon_shock", (0, -166), 88, TOP),
            round_button("Back", "icon_back", (0, -262), 88, TOP, active=False),
        ]),
    ])


def coins_display(anchor=TOP_RIGHT, pos=(-150, -EDGE)):
    """The coin balance: a rounded dark pill in the top-right corner, the coin overlapping its left
    end and the number on it."""
    return obj("Coins", components=[rect((236, 72), pos, anchor), image("bar_bg", type_=SLICED)], children=[
        obj("Icon", components=[rect((84, 84), (-104, 2)), image("coin", preserveAspect=True)]),
        text_obj("UIText", "0", 42, (170, 70), (18, 2), outline=GOLD_DEEP, align=MIDDLE_CENTER),
    ])


def coins_target():
    """The coin display of a result panel, where the burst lands. The code never fills its number
    and the balance under the backdrop is the in-level panel's, which follows every payout; so it
    is only the place over that balance's coin, with an empty label. (Nothing drawn: on a tall
    screen the in-level balance sits 80 lower, and a coin of its own would float above it.)"""
    return obj("Coins", components=[rect((236, 72), (-150, -EDGE), TOP_RIGHT)], children=[
        text_obj("UIText", "", 42, (170, 70), (18, 2), outline=GOLD_DEEP, align=MIDDLE_CENTER),
    ])


def backdrop():
    # Dims the level and takes every tap, so nothing reaches the playfield under a result panel.
    return obj("Mask", components=[full(), image("white", color=DIM, raycast=True)])


def card(size, pos=(0, 40)):
    return obj("Panel", components=[rect(size, pos), image("panel_bg", type_=SLICED)])


def ribbon(text, pos, color=None, size=(560, 150), text_size=52):
    return obj("Ribbon", components=[rect(size, pos), image("panel_ribbon", color=color, type_=SLICED)], children=[
        text_obj("Text", text, text_size, (size[0] - 60, 90), (0, 10), outline=PLUM, width=4),
    ])


# ---------------------------------------------------------------------------------------------
# The UI root of the start scene

ROOT_PATH = "UIRoot"
L2 = ROOT_PATH + "/UILayer2"
L4 = ROOT_PATH + "/UILayer4"


def start_panel():
    p = L2 + "/UIStartPanel"
    children = [
        sets_group(p),
        coins_display(),
        # "LEVEL n" across the upper third, on a soft glow.
        obj("TitleGlow", components=[rect((560, 300), (0, -300), TOP), image("glow", color=[1, 1, 1, 0.7])]),
        text_obj("UIText_Level", "LEVEL 1", 92, (640, 130), (0, -300), TOP, outline=PLUM, width=7),
        # The big pulsing start button near the bottom (the code pulses the holder; the entrance
        # pops its body); its hint stays hidden.
        obj("StartBg", components=[rect((420, 136), (0, 300), BOTTOM)], children=[
            button("Body", "btn_green", (420, 136), (0, 0), "TAP TO START", 48, GREEN_DEEP),
            obj("Hand", active=False, components=[rect((96, 120), (150, -70)), image("hand", preserveAspect=True)]),
        ]),
        text_obj("Hint", "Swipe to steer, win hearts!", 32, (640, 60), (0, 190), BOTTOM, outline=PLUM, width=3),
    ]
    anim = entrance([
        pop(p + "/UIText_Level", 0, time=0.5, start=0.4),
        fade(p + "/TitleGlow", 0, to=0.7, time=0.4),
        pop(p + "/Sets", 0, delay=0.05, time=0.35, start=0.5),
        pop(p + "/Coins", 0, delay=0.1, time=0.35, start=0.5),
        pop(p + "/StartBg/Body", 1, time=0.4, start=0.5),
        fade(p + "/Hint", 1, delay=0.1, time=0.3),
    ])
    return obj("UIStartPanel", components=[full(), anim, panel_sounds("UIStartPanel", MUSIC)], children=children)


def main_panel():
    p = L2 + "/UIMainPanel"
    children = [
        # "Day n" on a ribbon under the corner controls; the level label at the foot of the screen,
        # where the 80 units a tall screen moves the ribbon and the corner controls down (and not
        # the label) can never make them meet.
        obj("Top", components=[rect((360, 104), (0, -178), TOP), image("panel_ribbon", type_=SLICED)], children=[
            text_obj("UIText_Level", "Day 1", 48, (280, 80), (0, 8), outline=PLUM, width=4),
        ]),
        text_obj("UIText_Level", "LEVEL1", 40, (300, 60), (0, 110), BOTTOM, outline=PLUM, width=4),
        # The timer, under the coins; shown only while a timed stretch runs.
        obj("TimeImg", active=False, components=[rect((64, 70), (-EDGE, -170), TOP_RIGHT), image("icon_time", preserveAspect=True)]),
        text_obj("UIText_Time", "", 32, (120, 50), (-EDGE, -228), TOP_RIGHT, outline=PLUM, width=3),
        sets_group(p),
        coins_display(),
        # Back to the start panel: the home button beside the settings.
        round_button("Back", "icon_back", (EDGE + 116, -EDGE), 100, TOP_LEFT),
    ]
    anim = entrance([
        pop(p + "/Top", 0, time=0.45, start=0.5),
        pop(p + "/Sets", 0, delay=0.05, time=0.35, start=0.5),
        pop(p + "/Back", 0, delay=0.1, time=0.35, start=0.5),
        pop(p + "/Coins", 0, delay=0.1, time=0.35, start=0.5),
        fade(p + "/UIText_Level", 1, time=0.3),
    ])
    return obj("UIMainPanel", active=False, components=[full(), anim, panel_sounds("UIMainPanel")], children=children)


def loading_panel():
    # Hidden until the manager opens it at set-up.
    return obj("UILoadingPanel", active=False, components=[full()], children=[
        # A warm pastel screen with the game's heart and name where the start-up logo leaves them;
        # it takes the taps while shown.
        obj("Bg", components=[full(), image("white", color=LOADING_BG, raycast=True)], children=[
            obj("Glow", components=[rect((900, 900), (0, 80)), image("glow", color=[1, 1, 1, 0.8])]),
            obj("Heart", components=[rect((300, 282), (0, 130)), image("logo_heart", preserveAspect=True)]),
            titled("Title", "Charm Walk", 96, (700, 130), (0, -100), outline=PLUM, width=8),
        ]),
        obj("Slider", components=[rect((540, 48), (0, 210), BOTTOM), image("bar_bg", type_=SLICED)], children=[
            # A flat pink fill: a filled image stretches its sprite whole, which would turn the
            # rounded bar sprite's ends into points.
            obj("Fill", components=[rect((-20, -18), anchor=STRETCH),
                                    image("white", color=[1.0, 0.42, 0.64, 1], type_=FILLED, fillMethod=0, fillOrigin=0, fillAmount=0)]),
            text_obj("UIText", "0.0%", 32, (200, 48), (0, 62), outline=PLUM, width=3),
        ]),
        # The white cover of a scene change; it lets taps through.
        obj("WhiteImg", components=[full(), image("white", color=[1, 1, 1, 0])]),
    ])


def logo():
    # The start-up splash, on the loading screen's colour so the two follow each other seamlessly:
    # the heart and the title (the first child) grow away as the whole fades to the start panel.
    # A tap goes through it.
    return obj("Logo", components=[full(), image("white", color=LOADING_BG), comp("CanvasGroup", alpha=1, blocksRaycasts=False)], children=[
        obj("LogoImage", components=[rect((300, 282), (0, 130)), image("logo_heart", preserveAspect=True)], children=[
            titled("Title", "Charm Walk", 96, (700, 130), (0, -230), outline=PLUM, width=8),
        ]),
    ])


def ui_root():
    layers = [obj("UILayer%d" % (i + 1), components=[full()]) for i in range(4)]
    layers[1]["children"] = [main_panel(), start_panel()]
    # The splash under the loading screen: at start-up the bar shows over it, and when the bar is
    # full and hides, the same heart and title stay until the splash grows away.
    layers[3]["children"] = [logo(), loading_panel()]
    return obj("UIRoot", components=[
        comp("Canvas", renderMode=0, sortingOrder=10, referenceResolution=[REF_W, REF_H], matchWidthOrHeight=0.5),
        rect((REF_W, REF_H), anchor=STRETCH),
        comp("UIManager", EffectTr=ref("UIRoot/UILayer1")),
    ], children=layers)


def start_scene():
    # GameMain first: it starts everything else. The interface draws without a camera of its own
    # (a screen-space canvas), so "UICamera" is the named object the manager keeps alive.
    return {"name": "Start", "objects": [
        {"name": "GameMain", "components": [{"type": "GameMain"}]},
        ui_root(),
        {"name": "UICamera", "layer": "UI"},
    ]}


# ---------------------------------------------------------------------------------------------
# Templates


def result_panel():
    p = "UIResultPanel"
    children = [
        backdrop(),
        obj("Glow", components=[rect((760, 760), (0, 120)), image("glow", color=[1.0, 0.95, 0.7, 0.85])]),
        card((600, 660), (0, 20)),
        obj("Stars", components=[rect((420, 120), (0, 470))], children=[
            obj("Star0", components=[rect((96, 96), (-130, -16)), image("star", preserveAspect=True)], rotation=[0, 0, 14]),
            obj("Star1", components=[rect((128, 128), (0, 10)), image("star", preserveAspect=True)]),
            obj("Star2", components=[rect((96, 96), (130, -16)), image("star", preserveAspect=True)], rotation=[0, 0, -14]),
        ]),
        ribbon("LEVEL COMPLETE", (0, 340), text_size=46),
        titled("Win", "WIN!", 110, (500, 140), (0, 190), outline=PLUM, width=8),
        # The payout: a coin and the counter running up; the second line is the code's.
        obj("GetCoin", components=[rect((420, 150), (0, 30)), image("bar_bg", type_=SLICED)], children=[
            obj("Icon", components=[rect((110, 110), (-150, 4)), image("coin", preserveAspect=True)]),
            text_obj("UIText", "0", 84, (280, 120), (40, 4), outline=GOLD_DEEP, width=6),
            text_obj("UIText1", "", 34, (400, 50), (0, -100), outline=PLUM, width=3),
        ]),
        button("NextButton", "btn_green", (360, 128), (0, -200), "NEXT", 60, GREEN_DEEP),
        coins_target(),
    ]
    # The backdrop and the card, the title and the payout (its counter is already running) popping
    # just behind the card; then, staggered, the ribbon drops, the stars and the button follow;
    # the glow sways for ever after.
    anim = entrance([
        fade(p + "/Mask", 0, to=DIM[3], time=0.25),
        pop(p + "/Panel", 0, time=0.35),
        fade(p + "/Glow", 0, to=0.85, time=0.35),
        pop(p + "/Win", 0, delay=0.08, time=0.35, start=0),
        pop(p + "/GetCoin", 0, delay=0.12, time=0.35, start=0),
        drop(p + "/Ribbon", 1, 340, time=0.35),
        pop(p + "/Stars/Star0", 1, delay=0.1, time=0.3, start=0),
        pop(p + "/Stars/Star1", 1, delay=0.18, time=0.3, start=0),
        pop(p + "/Stars/Star2", 1, delay=0.26, time=0.3, start=0),
        pop(p + "/NextButton", 1, delay=0.2, time=0.35, start=0),
        sway(p + "/Glow", 2, 10, 2.0),
    ])
    return obj(p, components=[full(), anim, panel_sounds("UIResultPanel", WIN)], children=children)


def lose_panel():
    p = "UILosePanel"
    children = [
        backdrop(),
        card((600, 560), (0, 0)),
        ribbon("FAILED", (0, 270), color=[0.78, 0.80, 1.0, 1], text_size=60),
        obj("Heart", components=[rect((170, 150), (0, 90)), image(None, color=[0.72, 0.68, 0.80, 1], preserveAspect=True,
                                                                   sprite=asset("UI/Sprites/Heart"))], rotation=[0, 0, -8]),
        text_obj("Tip", "Try again", 56, (500, 80), (0, -40), outline=PLUM, width=5),
        button("Button", "btn_pink", (360, 128), (0, -170), "RETRY", 60, BERRY),
        coins_target(),
    ]
    anim = entrance([
        fade(p + "/Mask", 0, to=DIM[3], time=0.25),
        pop(p + "/Panel", 0, time=0.35),
        drop(p + "/Ribbon", 1, 270, time=0.35),
        pop(p + "/Heart", 1, delay=0.08, time=0.4, start=0),
        fade(p + "/Tip", 1, delay=0.15, time=0.25),
        pop(p + "/Button", 1, delay=0.25, time=0.35, start=0),
        sway(p + "/Heart", 2, 6, 1.6),
    ])
    return obj(p, components=[full(), anim, panel_sounds("UILosePanel", LOSE)], children=children)


def simple_panel(name, title, caption):
    # Panels without a class of their own: the base panel opens and closes them.
    return obj(name, components=[full(), comp("UIBase")], children=[
        backdrop(),
        card((560, 420), (0, 0)),
        ribbon(title, (0, 200), text_size=54),
        # Plum on the light card: white lettering would vanish into it.
        text_obj("Text", caption, 44, (460, 160), (0, -30), outline=None, color=PLUM, wrap=True),
    ])


def ui_diamond():
    # One flying coin of the payout burst (kept by the pool).
    return obj("UIDiamond", components=[rect((72, 72)), image("coin", preserveAspect=True)])


def pool():
    return {"name": "Pool", "components": [comp("Pools", cullExcessObjectsInterval=10, recycleBinCollection=[
        {"Prefab": asset("UI/Prefab/UIDiamond"), "InstancesToPreallocate": 8, "ImposeHardLimit": True, "HardLimit": 24},
    ])]}


def files():
    out = []

    def add(path, data):
        out.append((os.path.join(ROOT, path), json.dumps(data, indent=1, ensure_ascii=False) + "\n"))

    add("assets/scenes/Start.json", start_scene())
    prefabs = "assets/templates/UI/Prefab/"
    add(prefabs + "UIResultPanel.json", {"object": result_panel()})
    add(prefabs + "UILosePanel.json", {"object": lose_panel()})
    add(prefabs + "UIReadyPanel.json", {"object": simple_panel("UIReadyPanel", "READY?", "Tap to go!")})
    add(prefabs + "UIContinuePanel.json", {"object": simple_panel("UIContinuePanel", "CONTINUE?", "Keep your hearts and go on")})
    add(prefabs + "UIDiamond.json", {"object": ui_diamond()})
    add("assets/templates/Prefab/Pool.json", {"object": pool()})
    return out


def main():
    return write_or_check(files(), "--check" in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())

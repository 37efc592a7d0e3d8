#!/usr/bin/env python3
"""Lays the road of the first level: a flat start under the player, then a long road that winds
gently left and right and climbs and dips. Writes (or replaces) the object named "Road" in the
scene file, leaving every other object as it is:

    python3 tools/levels/make_level1_road.py assets/scenes/Level1.json
"""
import json
import math
import sys

WIDTH = 6.0
HEIGHT = 1.5
START_Z = -24.0  # the start cap stays behind the camera
STEP_Z = 13.0
NODES = 48
FLAT_UNTIL = 30.0  # the player starts at the origin, on a level stretch


def ramp(z):
    # 0 on the flat start, easing up to 1 over the next 60 units.
    u = min(max((z - FLAT_UNTIL) / 60.0, 0.0), 1.0)
    return u * u * (3 - 2 * u)


def node(i):
    z = START_Z + STEP_Z * i
    d = z - FLAT_UNTIL
    k = ramp(z)
    x = k * (2.2 * math.sin(d / 48.0) + 0.6 * math.sin(d / 19.0))
    # The spline runs HEIGHT below the top, so the top of the flat start is at y = 0.
    y = -HEIGHT + k * (3.2 * math.sin(d / 57.0) + 1.4 * math.sin(d / 21.0 + 0.7) - 1.4 * math.sin(0.7))
    return [round(x, 2), round(y, 2), round(z, 2)]


def road_object():
    return {
        "name": "Road",
        "layer": "Road",
        "components": [
            {
                "type": "Road",
                "fields": {
                    "NodeCount": 720,
                    "Width": WIDTH,
                    "Height": HEIGHT,
                    "LineWidth": 0.3,
                    "LineLength": 5,
                    "PathNodes": [node(i) for i in range(NODES)],
                    "TopMaterial": {"asset": "Top"},
                    "ForntMaterial": {"asset": "Front"},
                    "LeftMaterial": {"asset": "Right"},
                    "LineMaterial": {"asset": "Line"},
                },
            }
        ],
    }


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_level1_road.py SCENE.json")
    path = sys.argv[1]
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    objects = scene["objects"]
    road = road_object()
    for i, obj in enumerate(objects):
        if obj.get("name") == "Road":
            objects[i] = road
            break
    else:
        after = next((i + 1 for i, o in enumerate(objects) if o.get("name") == "Track"), len(objects))
        objects.insert(after, road)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

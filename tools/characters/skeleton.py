"""The biped bone hierarchy every character shares.

Paths are relative to the object that carries the Animator (the "Model" object). All rest rotations
are identity; positions are local, in units (x right, y up, z forward, left side is -x). Clip
generators import this so bone paths and rest poses never drift from the models.
"""

# (name, parent name or None, rest local position)
BONES = [
    ("Bip001", None, (0.0, 1.40, 0.0)),
    ("Bip001 Pelvis", "Bip001", (0.0, 0.0, 0.0)),
    ("Bip001 Spine", "Bip001 Pelvis", (0.0, 0.12, 0.0)),
    ("Bip001 Spine1", "Bip001 Spine", (0.0, 0.25, 0.0)),
    ("Bip001 Spine2", "Bip001 Spine1", (0.0, 0.25, 0.0)),
    ("Bip001 Neck", "Bip001 Spine2", (0.0, 0.28, 0.0)),
    ("Bip001 Head", "Bip001 Neck", (0.0, 0.10, 0.0)),
    ("Bip001 Ponytail", "Bip001 Head", (0.0, 0.35, -0.22)),
    ("Bip001 L Clavicle", "Bip001 Neck", (-0.08, -0.06, 0.0)),
    ("Bip001 L UpperArm", "Bip001 L Clavicle", (-0.24, 0.0, 0.0)),
    ("Bip001 L Forearm", "Bip001 L UpperArm", (0.0, -0.42, 0.0)),
    ("Bip001 L Hand", "Bip001 L Forearm", (0.0, -0.38, 0.0)),
    ("Bip001 R Clavicle", "Bip001 Neck", (0.08, -0.06, 0.0)),
    ("Bip001 R UpperArm", "Bip001 R Clavicle", (0.24, 0.0, 0.0)),
    ("Bip001 R Forearm", "Bip001 R UpperArm", (0.0, -0.42, 0.0)),
    ("Bip001 R Hand", "Bip001 R Forearm", (0.0, -0.38, 0.0)),
    ("Bip001 Cape", "Bip001 Spine2", (0.0, 0.20, -0.18)),
    ("Bip001 L Thigh", "Bip001 Pelvis", (-0.16, -0.04, 0.0)),
    ("Bip001 L Calf", "Bip001 L Thigh", (0.0, -0.64, 0.0)),
    ("Bip001 L Foot", "Bip001 L Calf", (0.0, -0.64, 0.0)),
    ("Bip001 R Thigh", "Bip001 Pelvis", (0.16, -0.04, 0.0)),
    ("Bip001 R Calf", "Bip001 R Thigh", (0.0, -0.64, 0.0)),
    ("Bip001 R Foot", "Bip001 R Calf", (0.0, -0.64, 0.0)),
]

HAND_PATH_R = ("Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/"
               "Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm/Bip001 R Hand")
HAND_PATH_L = ("Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/"
               "Bip001 L Clavicle/Bip001 L UpperArm/Bip001 L Forearm/Bip001 L Hand")

_BY_NAME = {name: (parent, pos) for name, parent, pos in BONES}


def bone_names():
    """Bone names in hierarchy order (a parent always comes before its children)."""
    return [name for name, _, _ in BONES]


def parent_of(name):
    return _BY_NAME[name][0]


def rest_position(name):
    """Rest local position of a bone as an (x, y, z) tuple."""
    return _BY_NAME[name][1]


def children_of(name):
    return [n for n, p, _ in BONES if p == name]


def path(name):
    """Path of a bone relative to the model object, e.g. "Bip001/Bip001 Pelvis"."""
    parts = []
    node = name
    while node is not None:
        parts.append(node)
        node = _BY_NAME[node][0]
    return "/".join(reversed(parts))


def paths():
    """Every bone path relative to the model object, in hierarchy order."""
    return [path(name) for name in bone_names()]


def rest_world_position(name):
    """Rest position of a bone relative to the model object (identity rotations, so offsets add)."""
    x = y = z = 0.0
    node = name
    while node is not None:
        px, py, pz = _BY_NAME[node][1]
        x, y, z = x + px, y + py, z + pz
        node = _BY_NAME[node][0]
    return (round(x, 4), round(y, 4), round(z, 4))


assert path("Bip001 R Hand") == HAND_PATH_R
assert path("Bip001 L Hand") == HAND_PATH_L

if __name__ == "__main__":
    for name in bone_names():
        print(f"{path(name):110s} {rest_world_position(name)}")

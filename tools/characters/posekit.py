"""Small pose toolkit for the clip generator: Euler rotations in the engine's convention, forward
kinematics over the shared skeleton, aiming a limb along a direction and a two-bone arm solver.

Conventions (the engine's): left-handed, x right, y up, z forward; Euler degrees applied about z,
then x, then y (R = Ry * Rx * Rz). Every limb bone points along -y from its parent at rest, so with
these matrices a positive x rotation swings a hanging limb backward and a negative one forward; a
positive z rotation swings it toward +x; a positive y rotation turns the front toward +x.
"""

import math

import skeleton

# Short names used by the clip recipes.
SHORT = {
    "hips": "Bip001", "pelvis": "Bip001 Pelvis", "spine": "Bip001 Spine", "spine1": "Bip001 Spine1",
    "spine2": "Bip001 Spine2", "neck": "Bip001 Neck", "head": "Bip001 Head", "pony": "Bip001 Ponytail",
    "lcl": "Bip001 L Clavicle", "lua": "Bip001 L UpperArm", "lfa": "Bip001 L Forearm", "lha": "Bip001 L Hand",
    "rcl": "Bip001 R Clavicle", "rua": "Bip001 R UpperArm", "rfa": "Bip001 R Forearm", "rha": "Bip001 R Hand",
    "cape": "Bip001 Cape",
    "lth": "Bip001 L Thigh", "lca": "Bip001 L Calf", "lft": "Bip001 L Foot",
    "rth": "Bip001 R Thigh", "rca": "Bip001 R Calf", "rft": "Bip001 R Foot",
}
HIPS_REST = skeleton.rest_position("Bip001")


# --- quaternions (w, x, y, z) -------------------------------------------------------------------

def q_axis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def q_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def q_conj(q):
    return (q[0], -q[1], -q[2], -q[3])


def q_rot(q, v):
    p = q_mul(q_mul(q, (0.0, v[0], v[1], v[2])), q_conj(q))
    return (p[1], p[2], p[3])


def q_euler(e):
    """Euler degrees (x, y, z) to a quaternion: Ry * Rx * Rz."""
    return q_mul(q_mul(q_axis((0, 1, 0), e[1]), q_axis((1, 0, 0), e[0])), q_axis((0, 0, 1), e[2]))


IDENTITY = (1.0, 0.0, 0.0, 0.0)


# --- vectors ------------------------------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-9 else (0.0, -1.0, 0.0)


def lerp(a, b, t):
    if isinstance(a, (int, float)):
        return a + (b - a) * t
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(t):
    """Smoothstep of t clamped to [0, 1]."""
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def ramp(t, t0, t1):
    """0 before t0, 1 after t1, smooth between."""
    return smooth((t - t0) / (t1 - t0)) if t1 > t0 else (1.0 if t >= t1 else 0.0)


def window(t, t0, t1, t2, t3):
    """Up from t0 to t1, held, down from t2 to t3."""
    return ramp(t, t0, t1) * (1.0 - ramp(t, t2, t3))


# --- poses --------------------------------------------------------------------------------------

class Pose:
    """Local Euler rotations by bone name (missing = identity) and the hips' local position."""

    def __init__(self):
        self.rot = {}
        self.hips = HIPS_REST
        self.hips_rot_fixed = False

    def set(self, short, euler):
        self.rot[SHORT[short]] = tuple(euler)

    def add(self, short, euler):
        name = SHORT[short]
        cur = self.rot.get(name, (0.0, 0.0, 0.0))
        self.rot[name] = (cur[0] + euler[0], cur[1] + euler[1], cur[2] + euler[2])

    def get(self, short):
        return self.rot.get(SHORT[short], (0.0, 0.0, 0.0))

    def world(self, bone):
        """(rotation, position) of a bone relative to the model object."""
        name = SHORT.get(bone, bone)
        chain = []
        node = name
        while node is not None:
            chain.append(node)
            node = skeleton.parent_of(node)
        q, p = IDENTITY, (0.0, 0.0, 0.0)
        for node in reversed(chain):
            local = self.hips if node == "Bip001" else skeleton.rest_position(node)
            p = add(p, q_rot(q, local))
            q = q_mul(q, q_euler(self.rot.get(node, (0.0, 0.0, 0.0))))
        return q, p

    def point(self, bone, offset=(0.0, 0.0, 0.0)):
        """Model-space position of a point given in a bone's frame."""
        q, p = self.world(bone)
        return add(p, q_rot(q, offset))

    def frame_dir(self, bone, d):
        """A direction given in a bone's frame, in model space."""
        q, _ = self.world(bone)
        return q_rot(q, d)

    def ground(self, points, clearance=0.08):
        """Moves the hips up or down so the lowest of the points (bone, offset) is at clearance."""
        low = min(self.point(b, o)[1] for b, o in points)
        self.hips = (self.hips[0], self.hips[1] + clearance - low, self.hips[2])


FEET = [("lft", (0, 0, 0)), ("rft", (0, 0, 0))]


def aim_euler(d):
    """Local Euler (x, 0, z) that turns a bone's rest direction (0, -1, 0) onto unit direction d,
    d given in the parent's frame. Rx*Rz*(0,-1,0) = (sin z, -cos z cos x, -cos z sin x)."""
    d = norm(d)
    z = math.degrees(math.asin(max(-1.0, min(1.0, d[0]))))
    x = math.degrees(math.atan2(-d[2], -d[1]))
    return (x, 0.0, z)


def aim_world(pose, short, world_dir):
    """Sets a bone's rotation so it points along a model-space direction."""
    parent = skeleton.parent_of(SHORT[short])
    qp, _ = pose.world(parent)
    pose.set(short, aim_euler(q_rot(q_conj(qp), world_dir)))


def solve_arm(pose, side, target, pole):
    """Two-bone solve: puts the wrist ("Bip001 X Hand") of side "l"/"r" at the model-space target,
    the elbow bending toward the model-space pole direction. Out-of-reach targets stretch the arm
    straight toward them."""
    cl, ua, fa = side + "cl", side + "ua", side + "fa"
    qc, _ = pose.world(cl)
    shoulder = pose.point(ua)
    a = abs(skeleton.rest_position(SHORT[fa])[1])
    b = abs(skeleton.rest_position(SHORT[side + "ha"])[1])
    to = sub(target, shoulder)
    d = max(abs(a - b) + 1e-3, min(a + b - 1e-3, length(to)))
    u = norm(to)
    pl = sub(pole, scale(u, dot(pole, u)))
    v = norm(pl) if length(pl) > 1e-6 else norm(sub((0, -1, 0), scale(u, -u[1])))
    cos_a = (a * a + d * d - b * b) / (2 * a * d)
    sin_a = math.sqrt(max(0.0, 1 - cos_a * cos_a))
    elbow = add(shoulder, add(scale(u, a * cos_a), scale(v, a * sin_a)))
    wrist = add(shoulder, scale(u, d))
    pose.set(ua, aim_euler(q_rot(q_conj(qc), sub(elbow, shoulder))))
    qu, _ = pose.world(ua)
    pose.set(fa, aim_euler(q_rot(q_conj(qu), sub(wrist, elbow))))

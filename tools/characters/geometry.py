"""Low-poly mesh building for the characters: surfaces of revolution, balls, rings, gems.

Triangles are clockwise seen from the front in the game's left-handed world, which means
cross(b - a, c - a) points out of the front face. Each builder hands every triangle a direction
that should face outwards and the triangle is wound to match, so no shape can come out inside-out.
No normals are written: the renderer shades such meshes flat, face by face, which is the look.
"""
import json
import math


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class MeshData:
    def __init__(self):
        self.vertices = []
        self.triangles = []

    def vertex(self, p):
        self.vertices.append((float(p[0]), float(p[1]), float(p[2])))
        return len(self.vertices) - 1

    def triangle(self, a, b, c, outward):
        """Adds a triangle wound so its front faces `outward` (a direction)."""
        va, vb, vc = self.vertices[a], self.vertices[b], self.vertices[c]
        n = _cross(_sub(vb, va), _sub(vc, va))
        if _dot(n, n) < 1e-16:
            return  # degenerate (two corners at a pole)
        if _dot(n, outward) < 0:
            b, c = c, b
        self.triangles.extend((a, b, c))

    def centroid(self, a, b, c):
        va, vb, vc = self.vertices[a], self.vertices[b], self.vertices[c]
        return tuple((va[i] + vb[i] + vc[i]) / 3.0 for i in range(3))

    def quad(self, a, b, c, d, outward):
        """a-b-c-d around a four-sided patch."""
        self.triangle(a, b, c, outward)
        self.triangle(a, c, d, outward)

    def add_double_sided(self):
        """Repeats every triangle with the other winding, for thin sheets (a cape) seen from both sides."""
        t = self.triangles
        self.triangles = t + [v for i in range(0, len(t), 3) for v in (t[i], t[i + 2], t[i + 1])]

    def signed_volume(self):
        v = self.vertices
        t = self.triangles
        return sum(_dot(v[t[i]], _cross(v[t[i + 1]], v[t[i + 2]])) for i in range(0, len(t), 3)) / 6.0

    def triangle_count(self):
        return len(self.triangles) // 3

    def to_json(self):
        r = lambda v: round(v, 3) + 0.0  # no "-0.0"
        return json.dumps({"vertices": [[r(x), r(y), r(z)] for x, y, z in self.vertices],
                           "triangles": self.triangles}, separators=(",", ":"))


def lathe(profile, segments, sx=1.0, sz=1.0, cap_top=True, cap_bottom=True, wave=None,
          theta=(0.0, 360.0)):
    """A surface of revolution about the y axis.

    profile: [(y, r), ...] from top to bottom; r = 0 makes a pole. sx, sz stretch the cross-section
    into an ellipse. wave: (lobes, [amplitude per ring]) ripples the radius (a hem's folds).
    theta: the angle range in degrees, 0 at +z (the front), turning towards +x; less than a full
    turn gives an open sheet (no caps).
    """
    mesh = MeshData()
    full = abs(theta[1] - theta[0]) >= 359.999
    count = segments if full else segments + 1
    rings = []
    for ri, (y, r) in enumerate(profile):
        if r <= 1e-6:
            rings.append([mesh.vertex((0.0, y, 0.0))])
            continue
        ring = []
        for j in range(count):
            a = math.radians(theta[0] + (theta[1] - theta[0]) * j / segments)
            rr = r
            if wave:
                rr *= 1.0 + wave[1][ri] * math.sin(wave[0] * a)
            ring.append(mesh.vertex((rr * sx * math.sin(a), y, rr * sz * math.cos(a))))
        rings.append(ring)

    def radial(p):
        return (p[0], 0.0, p[2])

    for upper, lower in zip(rings, rings[1:]):
        steps = segments
        for j in range(steps):
            j1 = (j + 1) % count if full else j + 1
            if len(upper) == 1 and len(lower) == 1:
                continue
            if len(upper) == 1:
                a, b, c = upper[0], lower[j], lower[j1]
                mesh.triangle(a, b, c, radial(mesh.centroid(a, b, c)))
            elif len(lower) == 1:
                a, b, c = upper[j], upper[j1], lower[0]
                mesh.triangle(a, b, c, radial(mesh.centroid(a, b, c)))
            else:
                a, b, c, d = upper[j], upper[j1], lower[j1], lower[j]
                mesh.triangle(a, b, c, radial(mesh.centroid(a, b, c)))
                mesh.triangle(a, c, d, radial(mesh.centroid(a, c, d)))
    if full:
        for ring, on, sign in ((rings[0], cap_top, 1.0), (rings[-1], cap_bottom, -1.0)):
            if not on or len(ring) == 1:
                continue
            y = mesh.vertices[ring[0]][1]
            centre = mesh.vertex((0.0, y, 0.0))
            for j in range(segments):
                mesh.triangle(centre, ring[j], ring[(j + 1) % segments], (0.0, sign, 0.0))
    return mesh


def ball(segments=10, rings=7):
    """A unit sphere, poles on y."""
    profile = [(math.cos(math.pi * i / (rings - 1)), math.sin(math.pi * i / (rings - 1))) for i in range(rings)]
    return lathe(profile, segments)


def dome(segments=10, rings=4):
    """The upper half of a unit sphere with a flat bottom."""
    profile = [(math.cos(0.5 * math.pi * i / rings), math.sin(0.5 * math.pi * i / rings)) for i in range(rings + 1)]
    return lathe(profile, segments)


def limb(segments=8):
    """A rounded, slightly tapered rod hanging from y = 0 to y = -1, radius 1 at the top."""
    return lathe([(0.1, 0.0), (0.05, 0.75), (0.0, 1.0), (-0.5, 0.93), (-1.0, 0.8), (-1.06, 0.5), (-1.08, 0.0)],
                 segments)


def gem():
    """An octahedron of unit radius (sparkles, shirt fronts, ties, glasses)."""
    mesh = MeshData()
    pts = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
    idx = [mesh.vertex(p) for p in pts]
    for x in (0, 1):
        for y in (2, 3):
            for z in (4, 5):
                a, b, c = idx[x], idx[y], idx[z]
                mesh.triangle(a, b, c, mesh.centroid(a, b, c))
    return mesh


def torus(major=1.0, minor=0.12, segments=14, sides=4):
    """A ring round the y axis (belts, sashes, necklaces)."""
    mesh = MeshData()
    grid = []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        row = []
        for k in range(sides):
            b = 2 * math.pi * k / sides + math.pi / sides
            r = major + minor * math.cos(b)
            row.append(mesh.vertex((r * math.sin(a), minor * math.sin(b), r * math.cos(a))))
        grid.append(row)
    for i in range(segments):
        i1 = (i + 1) % segments
        a = 2 * math.pi * (i + 0.5) / segments
        centre = (major * math.sin(a), 0.0, major * math.cos(a))
        for k in range(sides):
            k1 = (k + 1) % sides
            q = (grid[i][k], grid[i1][k], grid[i1][k1], grid[i][k1])
            for tri in ((q[0], q[1], q[2]), (q[0], q[2], q[3])):
                c = mesh.centroid(*tri)
                mesh.triangle(*tri, _sub(c, centre))
    return mesh


def crown_ring(points, heights, radius=1.0, thickness=0.08):
    """A band round the y axis from y = 0 up to a top edge of the given heights (one per point,
    repeating): the crown's spikes or a tiara rising to the front. Closed, so seen from both sides."""
    mesh = MeshData()
    n = points
    rin = radius - thickness
    ob, ot, it, ib = [], [], [], []
    for j in range(n):
        a = 2 * math.pi * j / n
        s, c = math.sin(a), math.cos(a)
        h = heights[j % len(heights)]
        ob.append(mesh.vertex((radius * s, 0.0, radius * c)))
        ot.append(mesh.vertex((radius * s, h, radius * c)))
        it.append(mesh.vertex((rin * s, h, rin * c)))
        ib.append(mesh.vertex((rin * s, 0.0, rin * c)))
    for j in range(n):
        j1 = (j + 1) % n
        a = 2 * math.pi * (j + 0.5) / n
        out = (math.sin(a), 0.0, math.cos(a))
        mesh.quad(ob[j], ob[j1], ot[j1], ot[j], out)
        mesh.quad(it[j], it[j1], ib[j1], ib[j], (-out[0], 0.0, -out[2]))
        mesh.quad(ot[j], ot[j1], it[j1], it[j], (0.0, 1.0, 0.0))
        mesh.quad(ib[j], ib[j1], ob[j1], ob[j], (0.0, -1.0, 0.0))
    return mesh

#!/usr/bin/env python3
"""The cars' models: the four player cars' bodies and the traffic's shapes, written as glTF 2.0
binary files (.glb) with every number at a fixed precision, so that the same descriptions always
give the same bytes.

    python3 tools/models/carmodels.py content/models

A body is lofted from cross-sections taken along the car (rear to front, every few centimetres and
closely over the wheels): each has its underside, sill, flank, shoulder, roof edge and crown, from
the outlines below (top line, belt line, half width, each as straight pieces between points along
z) and the wheel arches, which lift the underside round every wheel. The glass is where the
outlines say (windscreens, rear windows, side windows between the pillars), the lamps are small
boxes on the nose and tail, and bumpers, mirrors and wings are boxes too. All is faceted, flat
shaded, a few thousand triangles a car.

A traffic model holds itself twice more, coarser, for the distance (see ModelNodes.h): under the
root node "Far" a body lofted from far fewer sections (the outlines' corners and the glass's ends,
three strips a side, the wheels showing below a higher sill) with its lamps and bumpers as flat
faces; under "Farthest" a box for the body and one for the cabin, the lamps as faces. Each holds
the same parts as the near model.

The files follow the game's naming (platform/render/ModelNodes.h): the body's paint is the material
"Paint"; nodes WheelFL, WheelFR, WheelRL, WheelRR stand where the tyres rest; HeadLamps, TailLamps
(and for traffic BrakeLamps, SignalLeft, SignalRight) hold the lamps, emissive; a traffic model's
own standing wheels are under "Wheels". The game's axes are left-handed (x right, y up, z forward);
glTF's are right-handed with the model facing +z, so every x is written mirrored and every
triangle wound the other way.
"""
import json
import math
import os
import struct
import sys

DIGITS = 4
GRAVITY = 9.81
# How finely a body is lofted: metres between sections, and sections over each wheel arch. The
# traffic, hundreds at a time, is lofted coarser than the player's car, seen close up.
PLAYER_DETAIL = (0.12, 12)
TRAFFIC_DETAIL = (0.42, 4)
TRAFFIC_WHEEL_SIDES = 8
# The coarser levels of a traffic model, by root node name, and the sides of their wheels.
FAR, FARTHEST = "Far", "Farthest"
FAR_WHEEL_SIDES = {FAR: 6, FARTHEST: 4}
# How far off the straight a top line's corner must stand to keep its section in the far body.
FAR_CORNER = 0.04


def linear(c):
    """A display colour channel (as the game's colours are) in glTF's linear values."""
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


MATERIALS = {
    # name: (display colour, emissive display colour)
    "Paint": ((0.8, 0.8, 0.8), None),
    "Glass": ((0.1, 0.13, 0.18), None),
    "Trim": ((0.09, 0.09, 0.1), None),
    "Chassis": ((0.04, 0.04, 0.045), None),
    "Chrome": ((0.62, 0.63, 0.66), None),
    "Tyre": ((0.1, 0.1, 0.11), None),
    "Hub": ((0.7, 0.71, 0.74), None),
    "HeadLamp": ((1.0, 0.97, 0.88), (1.0, 0.95, 0.82)),
    "TailLamp": ((0.6, 0.04, 0.03), (0.95, 0.08, 0.05)),
    "BrakeLamp": ((1.0, 0.1, 0.06), (1.0, 0.12, 0.08)),
    "Signal": ((1.0, 0.6, 0.05), (1.0, 0.55, 0.05)),
}


def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    m = math.sqrt(dot(v, v))
    return (v[0] / m, v[1] / m, v[2] / m) if m > 1e-12 else (0.0, 0.0, 0.0)


def fixed(v): return round(v, DIGITS) + 0.0  # + 0.0: no negative zeros


class Model:
    """Triangles by node and material, in the game's axes, each wound so that (b − a) × (c − a)
    faces out, flat shaded."""

    def __init__(self, paint):
        self.paint = paint
        self.nodes = {}  # node -> material -> [(a, b, c)]
        self.marks = {}  # node -> position

    def tri(self, node, material, a, b, c, outward):
        n = cross(sub(b, a), sub(c, a))
        if dot(n, n) < 1e-14:
            return
        if dot(n, outward) < 0:
            b, c = c, b
        self.nodes.setdefault(node, {}).setdefault(material, []).append((a, b, c))

    def quad(self, node, material, a, b, c, d, outward):
        self.tri(node, material, a, b, c, outward)
        self.tri(node, material, a, c, d, outward)

    def box(self, node, material, centre, size):
        h = [s / 2 for s in size]
        for axis in range(3):
            for sign in (-1, 1):
                u, v = [i for i in range(3) if i != axis]
                corners = []
                for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = list(centre)
                    p[axis] += sign * h[axis]
                    p[u] += a * h[u]
                    p[v] += b * h[v]
                    corners.append(tuple(p))
                out = [0.0, 0.0, 0.0]
                out[axis] = sign
                self.quad(node, material, *corners, tuple(out))

    def face(self, node, material, centre, size, outward):
        """Only the face of a box `size` at `centre` that looks along `outward` (one axis, ±1)."""
        axis = next(i for i in range(3) if outward[i])
        u, v = [i for i in range(3) if i != axis]
        corners = []
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = list(centre)
            p[axis] += outward[axis] * size[axis] / 2
            p[u] += a * size[u] / 2
            p[v] += b * size[v] / 2
            corners.append(tuple(p))
        self.quad(node, material, *corners, outward)

    def cylinder(self, node, centre, radius, width, sides, hubs=True):
        """A wheel on an axle along x: its tread, each face a flat disc with a lighter hub on it
        (or without, seen from afar)."""
        x0, x1 = centre[0] - width / 2, centre[0] + width / 2
        ring = [(centre[1] + radius * math.cos(2 * math.pi * k / sides), centre[2] + radius * math.sin(2 * math.pi * k / sides))
                for k in range(sides)]
        hub = [(centre[1] + (y - centre[1]) * 0.6, centre[2] + (z - centre[2]) * 0.6) for y, z in ring]
        for k in range(sides):
            (y0, z0), (y1, z1) = ring[k], ring[(k + 1) % sides]
            out = (0.0, (y0 + y1) / 2 - centre[1], (z0 + z1) / 2 - centre[2])
            self.quad(node, "Tyre", (x0, y0, z0), (x1, y0, z0), (x1, y1, z1), (x0, y1, z1), out)
        # The hub stands a hair proud of the face, so that the two never fight over the depth.
        for x, sign in ((x0, -1.0), (x1, 1.0)):
            for k in range(1, sides - 1):
                self.tri(node, "Tyre", (x, *ring[0]), (x, *ring[k]), (x, *ring[k + 1]), (sign, 0.0, 0.0))
                if not hubs:
                    continue
                self.tri(node, "Hub", (x + sign * width * 0.01, *hub[0]), (x + sign * width * 0.01, *hub[k]),
                         (x + sign * width * 0.01, *hub[k + 1]), (sign, 0.0, 0.0))


def interp(points, z):
    """The outline `points` [(z, value)], straight between points, at z."""
    if z <= points[0][0]:
        return points[0][1]
    for (z0, v0), (z1, v1) in zip(points, points[1:]):
        if z <= z1:
            return v0 + (v1 - v0) * (z - z0) / (z1 - z0)
    return points[-1][1]


def within(ranges, z): return any(a <= z <= b for a, b in ranges)


def loft(model, car, part):
    """The body `part` of `car` ({"from", "to", "top", "belt", "width", ...}), section by section."""
    z0, z1 = part["from"], part["to"]
    step, arcs = car["detail"]
    pieces = max(1, round((z1 - z0) / step))
    zs = set(round(z0 + (z1 - z0) * i / pieces, 4) for i in range(pieces + 1))
    # The top line's corners always get a section; the belt's and width's only on the player's cars.
    for outline in ("top",) if car.get("traffic") else ("top", "belt", "width"):
        zs.update(z for z, _ in part[outline] if z0 <= z <= z1)
    arch = car["tyre"] + 0.06
    for wz in car["axles"]:
        for k in range(arcs + 1):
            z = wz - arch * math.cos(math.pi * k / arcs)
            if z0 < z < z1:
                zs.add(round(z, 4))
    zs = sorted(zs)
    tumble = part.get("tumble", 0.8)
    roof = max(y for _, y in part["top"])
    floor = part.get("floor", car["floor"])

    def section(z):
        top = interp(part["top"], z)
        w = interp(part["width"], z)
        belt = min(interp(part["belt"], z), top - 0.03)
        bottom = floor
        for wz in car["axles"]:
            if abs(z - wz) < arch:
                bottom = max(bottom, car["rest"] + math.sqrt(arch * arch - (z - wz) ** 2))
        bottom = min(bottom, belt - 0.08)
        cabin = max(0.0, min(1.0, (top - belt - 0.06) / max(roof - belt, 0.1)))
        edge = w * (0.93 - (0.93 - tumble) * cabin)
        return [(0.0, bottom), (w * 0.9, bottom), (w, bottom + 0.3 * (belt - bottom)), (w, belt),
                (edge, top - 0.02 - 0.03 * cabin), (0.0, top)]

    sections = [(z, section(z)) for z in zs]
    kinds = ["Chassis", "Paint", "Paint", "upper", "crown"]
    for (za, sa), (zb, sb) in zip(sections, sections[1:]):
        zm = (za + zb) / 2
        for s, kind in enumerate(kinds):
            # Nobody sees a traffic car's underside; the player's may roll over.
            if kind == "Chassis" and car.get("traffic"):
                continue
            material = kind
            if kind == "upper":
                material = "Glass" if within(part.get("sideGlass", []), zm) else "Paint"
            elif kind == "crown":
                material = "Glass" if within(part.get("topGlass", []), zm) else "Paint"
            elif kind == "Paint" and part.get("panel"):
                material = part["panel"]
            for side in (1, -1):
                (xa0, ya0), (xa1, ya1) = sa[s], sa[s + 1]
                (xb0, yb0), (xb1, yb1) = sb[s], sb[s + 1]
                dx, dy = (xa1 - xa0 + xb1 - xb0) / 2, (ya1 - ya0 + yb1 - yb0) / 2
                out = (side * dy, -dx, 0.0)
                model.quad("Body", material, (side * xa0, ya0, za), (side * xa1, ya1, za), (side * xb1, yb1, zb),
                           (side * xb0, yb0, zb), out)
    # The ends: each section closed with a fan from its middle.
    for z, s, facing in ((zs[0], sections[0][1], -1.0), (zs[-1], sections[-1][1], 1.0)):
        ring = [(x, y) for x, y in s] + [(-x, y) for x, y in reversed(s[1:-1])]
        cy = sum(y for _, y in ring) / len(ring)
        for (xa, ya), (xb, yb) in zip(ring, ring[1:] + ring[:1]):
            model.tri("Body", part.get("endMaterial", "Paint"), (0.0, cy, z), (xa, ya, z), (xb, yb, z), (0.0, 0.0, facing))
    return sections


def face_z(sections, y, front):
    """How far forward (or back) the body reaches at height y, near the middle."""
    for z, s in (reversed(sections) if front else sections):
        if s[0][1] <= y <= s[-1][1]:
            return z
    return sections[-1][0] if front else sections[0][0]


def lamps(model, sections, lamp, node, material, front, grow=0.0, out=0.0):
    """A lamp `lamp` = (x from the middle, y, width, height) on each side of the nose or tail."""
    x, y, w, h = lamp
    z = face_z(sections, y + h / 2, front) + (out if front else -out)
    for side in (1, -1):
        model.box(node, material, (side * x, y, z), (w + grow, h + grow, 0.05))


def car_model(car):
    model = Model(car["paint"])
    # Every part's sections front to back: the lamps and bumpers go on the foremost and rearmost.
    body = sorted(section for part in car["parts"] for section in loft(model, car, part))
    zf, zr = body[-1][0], body[0][0]
    # The underbody between the wheels: the arches' inner walls, so nothing shows through them.
    inner = car["track"] / 2 - car["tyreWidth"] / 2 - 0.03
    arch_top = car["rest"] + car["tyre"] + 0.08
    front, rear = max(car["axles"]), min(car["axles"])
    model.box("Body", "Chassis", (0.0, (car["floor"] + arch_top) / 2, (front + rear) / 2),
              (inner * 2, arch_top - car["floor"], front - rear + 2 * car["tyre"] + 0.1))
    # Bumpers: a dark lip below each end.
    for (z, s), sign in ((body[-1], 1), (body[0], -1)):
        model.box("Body", "Trim", (0.0, s[0][1] + 0.08, z - sign * 0.05), (2 * s[3][0] * 0.96, 0.14, 0.14))
    if car.get("grille"):
        gx, gy, gw, gh = car["grille"]
        model.box("Body", "Trim", (gx, gy, face_z(body, gy + gh / 2, True) + 0.005), (gw, gh, 0.04))
    lamps(model, body, car["head"], "HeadLamps", "HeadLamp", True, out=0.01)
    lamps(model, body, car["tail"], "TailLamps", "TailLamp", False, out=0.01)
    if car.get("traffic"):
        lamps(model, body, car["tail"], "BrakeLamps", "BrakeLamp", False, grow=0.02, out=0.025)
        sx, sy = car["signal"]
        for node, side in (("SignalLeft", -1), ("SignalRight", 1)):
            for ahead in (True, False):
                z = face_z(body, sy, ahead) + (0.02 if ahead else -0.02)
                model.box(node, "Signal", (side * sx, sy, z), (0.1, 0.08, 0.05))
    if car.get("mirrors"):
        mz, my = car["mirrors"]
        w = min(body, key=lambda section: abs(section[0] - mz))[1][3][0]
        for side in (1, -1):
            model.box("Body", "Paint", (side * (w + 0.07), my, mz), (0.1, 0.08, 0.12))
            model.box("Body", "Trim", (side * (w + 0.02), my - 0.02, mz), (0.06, 0.03, 0.05))
    if car.get("wing"):
        wz, wy, span, chord = car["wing"]
        model.box("Body", "Paint", (0.0, wy, wz), (span, 0.045, chord))
        deck = interp(car["parts"][0]["top"], wz)
        for side in (1, -1):
            model.box("Body", "Trim", (side * span * 0.33, (deck + wy) / 2, wz), (0.05, wy - deck + 0.04, chord * 0.5))
    for extra in car.get("boxes", []):
        model.box("Body", *extra)
    for name, (x, z) in zip(("WheelFL", "WheelFR", "WheelRL", "WheelRR"),
                            ((-1, front), (1, front), (-1, rear), (1, rear))):
        at = (x * car["track"] / 2, car["rest"], z)
        model.marks[name] = at
        if car.get("traffic"):
            model.cylinder("Wheels", at, car["tyre"], car["tyreWidth"], TRAFFIC_WHEEL_SIDES)
    model.marks["HeadLamps"] = (0.0, car["head"][1], zf)
    model.marks["TailLamps"] = (0.0, car["tail"][1], zr)
    return model


def corners(points, tolerance):
    """The points of the outline `points` [(z, value)] that stand off the straight between the
    kept ones by more than `tolerance` (Douglas and Peucker), its ends always."""
    if len(points) < 3:
        return list(points)
    (za, va), (zb, vb) = points[0], points[-1]
    far, worst = 0.0, 0
    for i, (z, v) in enumerate(points[1:-1], 1):
        off = abs(v - (va + (vb - va) * (z - za) / (zb - za)))
        if off > far:
            far, worst = off, i
    if far <= tolerance:
        return [points[0], points[-1]]
    return corners(points[:worst + 1], tolerance)[:-1] + corners(points[worst:], tolerance)


def far_loft(model, car, part):
    """The body `part` of `car` as seen from afar: a section at each corner of its top line and each
    end of its glass, three strips a side (flank, upper, crown), the sill high enough to show the
    wheels below it."""
    z0, z1 = part["from"], part["to"]
    zs = set(z for z, _ in corners(part["top"], FAR_CORNER) if z0 <= z <= z1) | {z0, z1}
    for ranges in (part.get("sideGlass", []), part.get("topGlass", [])):
        zs.update(z for r in ranges for z in r if z0 < z < z1)
    zs = sorted(zs)
    # Ends of glass within a few centimetres of a corner share its section.
    kept = [zs[0]]
    for z in zs[1:]:
        if z - kept[-1] > 0.06:
            kept.append(z)
    kept[-1] = zs[-1]
    zs = kept
    tumble = part.get("tumble", 0.8)
    roof = max(y for _, y in part["top"])
    sill = max(part.get("floor", car["floor"]), car["rest"] + 0.35 * car["tyre"])

    def section(z):
        top = interp(part["top"], z)
        w = interp(part["width"], z)
        belt = min(interp(part["belt"], z), top - 0.03)
        bottom = min(sill, belt - 0.08)
        cabin = max(0.0, min(1.0, (top - belt - 0.06) / max(roof - belt, 0.1)))
        edge = w * (0.93 - (0.93 - tumble) * cabin)
        return [(0.0, bottom), (w, bottom), (w, belt), (edge, top - 0.02 - 0.03 * cabin), (0.0, top)]

    sections = [(z, section(z)) for z in zs]
    for (za, sa), (zb, sb) in zip(sections, sections[1:]):
        zm = (za + zb) / 2
        for s, kind in enumerate(["Chassis", "Paint", "upper", "crown"]):
            if kind == "Chassis":
                continue
            material = part.get("panel", "Paint") if kind == "Paint" else kind
            if kind == "upper":
                material = "Glass" if within(part.get("sideGlass", []), zm) else "Paint"
            elif kind == "crown":
                material = "Glass" if within(part.get("topGlass", []), zm) else "Paint"
            for side in (1, -1):
                (xa0, ya0), (xa1, ya1) = sa[s], sa[s + 1]
                (xb0, yb0), (xb1, yb1) = sb[s], sb[s + 1]
                dx, dy = (xa1 - xa0 + xb1 - xb0) / 2, (ya1 - ya0 + yb1 - yb0) / 2
                model.quad("Body", material, (side * xa0, ya0, za), (side * xa1, ya1, za), (side * xb1, yb1, zb),
                           (side * xb0, yb0, zb), (side * dy, -dx, 0.0))
    for z, s, facing in ((zs[0], sections[0][1], -1.0), (zs[-1], sections[-1][1], 1.0)):
        ring = [(x, y) for x, y in s] + [(-x, y) for x, y in reversed(s[1:-1])]
        cy = sum(y for _, y in ring) / len(ring)
        for (xa, ya), (xb, yb) in zip(ring, ring[1:] + ring[:1]):
            model.tri("Body", part.get("endMaterial", "Paint"), (0.0, cy, z), (xa, ya, z), (xb, yb, z), (0.0, 0.0, facing))
    return sections


def farthest_boxes(model, car, part):
    """The body `part` of `car` as a box up to its belt and, where its top line stands clear of
    the belt, a cabin box on it, painted on top and glazed where the glass mostly is; returns the
    sections of its two ends, for the lamps."""
    z0, z1 = part["from"], part["to"]
    w = max(v for _, v in part["width"])
    bottom = max(part.get("floor", car["floor"]), car["rest"] + 0.35 * car["tyre"])
    belt = max(v for _, v in part["belt"])
    sides = [(0, 1.0), (0, -1.0), (1, 1.0), (2, 1.0), (2, -1.0)]

    def box(centre, size, material):
        for axis, sign in sides:
            out = [0.0, 0.0, 0.0]
            out[axis] = sign
            model.face("Body", material(axis, sign), centre, size, tuple(out))

    box((0.0, (bottom + belt) / 2, (z0 + z1) / 2), (2 * w, belt - bottom, z1 - z0),
        lambda axis, sign: part.get("endMaterial", "Paint") if axis == 2 else "Paint")
    high = [z for z, v in part["top"] if v > belt + 0.15]
    if high:
        za, zb = max(min(high), z0), min(max(high), z1)
        roof = max(v for _, v in part["top"])
        side_glass = sum(min(b, zb) - max(a, za) for a, b in part.get("sideGlass", []) if b > za and a < zb)
        near_glass = lambda end: any(a - 0.6 < end < b + 0.6 for a, b in part.get("topGlass", []))

        def material(axis, sign):
            if axis == 0:
                return "Glass" if side_glass > 0.4 * (zb - za) else "Paint"
            if axis == 2:
                return "Glass" if near_glass(zb if sign > 0 else za) else "Paint"
            return "Paint"

        box((0.0, (belt + roof) / 2, (za + zb) / 2), (2 * w * part.get("tumble", 0.8), roof - belt, zb - za), material)
    end = [(0.0, bottom), (w, bottom), (w, belt), (0.0, belt)]
    return [(z0, end), (z1, end)]


def lamp_faces(model, sections, lamp, node, material, front, out=0.0):
    """Lamp `lamp` = (x, y, width, height) on each side of the nose or tail as flat faces."""
    x, y, w, h = lamp
    z = face_z(sections, y + h / 2, front) + (out if front else -out)
    for side in (1, -1):
        model.face(node, material, (side * x, y, z), (w, h, 0.05), (0.0, 0.0, 1.0 if front else -1.0))


def coarse_model(car, level):
    """The traffic car `car` as drawn from afar (FAR) or farther still (FARTHEST)."""
    model = Model(car["paint"])
    shape = far_loft if level == FAR else farthest_boxes
    body = sorted(section for part in car["parts"] for section in shape(model, car, part))
    if level == FAR:
        for (z, s), sign in ((body[-1], 1), (body[0], -1)):
            model.face("Body", "Trim", (0.0, s[0][1] + 0.08, z - sign * 0.05), (2 * s[2][0] * 0.96, 0.14, 0.14),
                       (0.0, 0.0, float(sign)))
        if car.get("grille"):
            gx, gy, gw, gh = car["grille"]
            model.face("Body", "Trim", (gx, gy, face_z(body, gy + gh / 2, True) + 0.005), (gw, gh, 0.04), (0.0, 0.0, 1.0))
        for extra in car.get("boxes", []):
            model.box("Body", *extra)
    lamp_faces(model, body, car["head"], "HeadLamps", "HeadLamp", True, out=0.01)
    lamp_faces(model, body, car["tail"], "TailLamps", "TailLamp", False, out=0.01)
    lamp_faces(model, body, car["tail"], "BrakeLamps", "BrakeLamp", False, out=0.025)
    sx, sy = car["signal"]
    for node, side in (("SignalLeft", -1), ("SignalRight", 1)):
        for ahead in (True, False):
            z = face_z(body, sy, ahead) + (0.02 if ahead else -0.02)
            model.face(node, "Signal", (side * sx, sy, z), (0.1, 0.08, 0.05), (0.0, 0.0, 1.0 if ahead else -1.0))
    front, rear = max(car["axles"]), min(car["axles"])
    for x, z in ((-1, front), (1, front), (-1, rear), (1, rear)):
        model.cylinder("Wheels", (x * car["track"] / 2, car["rest"], z), car["tyre"], car["tyreWidth"],
                       FAR_WHEEL_SIDES[level], hubs=False)
    return model


# ------------------------------------------------------------------------------------ writing

def pack_floats(values): return b"".join(struct.pack("<f", fixed(v)) for v in values)


def write_glb(model, path, coarser=()):
    """The model as a .glb: one node per part (and one per mark), a primitive per material; then
    for each (level, model) of `coarser` a root node named as the level, holding that model's
    parts."""
    doc = {"asset": {"version": "2.0", "generator": "freerun carmodels.py"}, "scene": 0, "scenes": [{"nodes": []}],
           "nodes": [], "meshes": [], "materials": [], "accessors": [], "bufferViews": [], "buffers": []}
    binary = bytearray()
    material_index = {}

    def view(data, target):
        while len(binary) % 4:
            binary.append(0)
        doc["bufferViews"].append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(data), "target": target})
        binary.extend(data)
        return len(doc["bufferViews"]) - 1

    def accessor(values, kind, component, count, bounds=None):
        a = {"bufferView": view(values, 34963 if kind == "SCALAR" else 34962), "componentType": component,
             "count": count, "type": kind}
        if bounds:
            a["min"], a["max"] = bounds
        doc["accessors"].append(a)
        return len(doc["accessors"]) - 1

    def material(name):
        if name not in material_index:
            colour, glow = MATERIALS[name]
            if name == "Paint":
                colour = model.paint
            m = {"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": [fixed(linear(c)) for c in colour] + [1.0],
                "metallicFactor": 0.0, "roughnessFactor": 0.2 if name in ("Glass", "Paint", "Chrome") else 0.7}}
            if glow:
                m["emissiveFactor"] = [fixed(linear(c)) for c in glow]
            doc["materials"].append(m)
            material_index[name] = len(doc["materials"]) - 1
        return material_index[name]

    def parts(m, marks):
        """The nodes of `m`'s parts, each standing at its mark where `marks` has one."""
        made = []
        for node_name in sorted(m.nodes):
            primitives = []
            # A part that marks a place stands there, its triangles around it.
            origin = marks.get(node_name, (0.0, 0.0, 0.0))
            for mat in sorted(m.nodes[node_name]):
                positions, normals, indices, seen = [], [], [], {}
                for tri in m.nodes[node_name][mat]:
                    # glTF's axes: x mirrored, so the winding turns round.
                    a, b, c = [(fixed(origin[0] - p[0]), fixed(p[1] - origin[1]), fixed(p[2] - origin[2])) for p in tri]
                    n = unit(cross(sub(c, a), sub(b, a)))
                    n = (fixed(n[0]), fixed(n[1]), fixed(n[2]))
                    for p in (a, c, b):
                        key = (p, n)
                        if key not in seen:
                            seen[key] = len(positions)
                            positions.append(p)
                            normals.append(n)
                        indices.append(seen[key])
                lo = [min(p[i] for p in positions) for i in range(3)]
                hi = [max(p[i] for p in positions) for i in range(3)]
                flat = [v for p in positions for v in p]
                pos = accessor(pack_floats(flat), "VEC3", 5126, len(positions), (lo, hi))
                nor = accessor(pack_floats([v for n in normals for v in n]), "VEC3", 5126, len(normals))
                if len(positions) < 65536:
                    idx = accessor(struct.pack("<%dH" % len(indices), *indices), "SCALAR", 5123, len(indices))
                else:
                    idx = accessor(struct.pack("<%dI" % len(indices), *indices), "SCALAR", 5125, len(indices))
                primitives.append({"attributes": {"POSITION": pos, "NORMAL": nor}, "indices": idx, "material": material(mat)})
            doc["meshes"].append({"name": node_name, "primitives": primitives})
            node = {"name": node_name, "mesh": len(doc["meshes"]) - 1}
            if node_name in marks:
                node["translation"] = [fixed(-origin[0]), fixed(origin[1]), fixed(origin[2])]
            doc["nodes"].append(node)
            made.append(len(doc["nodes"]) - 1)
        return made

    roots = parts(model, model.marks)
    for mark in sorted(model.marks):
        if mark in model.nodes:
            continue
        p = model.marks[mark]
        doc["nodes"].append({"name": mark, "translation": [fixed(-p[0]), fixed(p[1]), fixed(p[2])]})
        roots.append(len(doc["nodes"]) - 1)
    for level, m in coarser:
        children = parts(m, {})
        doc["nodes"].append({"name": level, "children": children})
        roots.append(len(doc["nodes"]) - 1)
    doc["scenes"][0]["nodes"] = roots
    while len(binary) % 4:
        binary.append(0)
    doc["buffers"].append({"byteLength": len(binary)})
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    with open(path, "wb") as out:
        out.write(struct.pack("<III", 0x46546C67, 2, total))
        out.write(struct.pack("<II", len(text), 0x4E4F534A) + text)
        out.write(struct.pack("<II", len(binary), 0x004E4942) + bytes(binary))
    return [sum(len(t) for mats in m.nodes.values() for t in mats.values()) for m in [model] + [m for _, m in coarser]]


# ------------------------------------------------------------------------------------ the cars

def player(name, paint, length, wheelbase, track, mass, spring, **shape):
    """A player car on the game's wheels: radius 0.33 on springs of 0.3 m hung 0.5 m up, where the
    car's weight leaves each tyre resting."""
    rest = 0.5 - (0.3 - min(mass * GRAVITY / (4 * spring), 0.3))
    car = {"paint": paint, "axles": (wheelbase / 2, -wheelbase / 2), "track": track, "tyre": 0.33, "tyreWidth": 0.24,
           "rest": round(rest, 4), "floor": 0.36, "detail": PLAYER_DETAIL}
    car.update(shape)
    car["parts"] = [dict(car.pop("body"), **{"from": -length / 2, "to": length / 2})]
    return name, car


def traffic(name, paint, length, wheelbase, track, tyre, **shape):
    """A traffic car standing on y = 0 on its own wheels."""
    car = {"paint": paint, "axles": (wheelbase / 2, -wheelbase / 2), "track": track, "tyre": tyre,
           "tyreWidth": 0.3 if tyre > 0.4 else 0.22, "rest": tyre, "floor": tyre * 0.75, "traffic": True,
           "detail": TRAFFIC_DETAIL}
    car.update(shape)
    parts = car.pop("body")
    if isinstance(parts, dict):
        parts = [dict(parts, **{"from": -length / 2, "to": length / 2})]
    car["parts"] = parts
    return name, car


PLAYERS = [
    player("NA1", (0.95, 0.95, 0.95), 3.97, 2.28, 1.42, 1000, 30000,
           body={"top": [(-1.985, 0.6), (-1.93, 0.78), (-1.75, 0.84), (-1.05, 0.86), (-0.95, 0.87), (-0.5, 1.13),
                         (0.05, 1.16), (0.55, 0.88), (1.2, 0.8), (1.8, 0.72), (1.95, 0.64), (1.985, 0.54)],
                 "belt": [(-1.985, 0.7), (-1.6, 0.83), (0.6, 0.84), (1.6, 0.76), (1.985, 0.62)],
                 "width": [(-1.985, 0.7), (-1.75, 0.8), (-1.1, 0.82), (1.1, 0.82), (1.75, 0.79), (1.985, 0.64)],
                 "sideGlass": [(-0.85, 0.45)], "topGlass": [(-0.95, -0.55), (0.08, 0.55)], "tumble": 0.7},
           head=(0.52, 0.6, 0.3, 0.08), tail=(0.55, 0.72, 0.34, 0.09), grille=(0.0, 0.55, 0.5, 0.06),
           mirrors=(0.5, 0.9)),
    player("T964", (0.95, 0.8, 0.1), 4.25, 2.3, 1.48, 1350, 40500,
           body={"top": [(-2.125, 0.66), (-2.07, 0.86), (-1.9, 0.93), (-1.25, 1.04), (-0.45, 1.27), (0.05, 1.31),
                         (0.5, 1.2), (0.8, 0.92), (1.6, 0.8), (1.95, 0.72), (2.08, 0.64), (2.125, 0.54)],
                 "belt": [(-2.125, 0.74), (-1.8, 0.9), (0.8, 0.89), (1.7, 0.8), (2.125, 0.62)],
                 "width": [(-2.125, 0.78), (-1.9, 0.885), (-1.0, 0.885), (-0.3, 0.84), (1.0, 0.82), (1.8, 0.81),
                           (2.125, 0.7)],
                 "sideGlass": [(-0.95, -0.2), (-0.12, 0.65)], "topGlass": [(-1.2, -0.5), (0.52, 0.8)], "tumble": 0.74},
           head=(0.6, 0.76, 0.2, 0.14), tail=(0.55, 0.84, 0.55, 0.06), grille=(0.0, 0.56, 0.9, 0.08),
           mirrors=(0.75, 0.95), wing=(-1.9, 1.22, 1.62, 0.36)),
    player("FC", (0.85, 0.1, 0.1), 4.3, 2.44, 1.44, 1250, 37500,
           body={"top": [(-2.15, 0.66), (-2.1, 0.86), (-1.95, 0.9), (-1.7, 0.92), (-0.3, 1.23), (0.3, 1.24),
                         (1.0, 0.88), (1.7, 0.78), (2.05, 0.66), (2.13, 0.58), (2.15, 0.52)],
                 "belt": [(-2.15, 0.72), (-1.8, 0.86), (1.0, 0.86), (1.8, 0.76), (2.15, 0.6)],
                 "width": [(-2.15, 0.74), (-1.9, 0.8), (-1.2, 0.81), (1.2, 0.825), (1.9, 0.79), (2.15, 0.64)],
                 "sideGlass": [(-1.35, -0.25), (-0.17, 0.85)], "topGlass": [(-1.65, -0.35), (0.33, 1.0)], "tumble": 0.84},
           head=(0.5, 0.6, 0.4, 0.05), tail=(0.42, 0.78, 0.8, 0.08), grille=(0.0, 0.5, 0.7, 0.07),
           mirrors=(0.98, 0.92)),
    player("GC8", (0.15, 0.3, 0.8), 4.34, 2.52, 1.46, 1250, 37500,
           body={"top": [(-2.17, 0.72), (-2.12, 0.92), (-1.95, 0.98), (-1.4, 1.01), (-1.28, 1.02), (-0.7, 1.43),
                         (0.45, 1.45), (1.05, 1.02), (1.9, 0.92), (2.1, 0.82), (2.17, 0.62)],
                 "belt": [(-2.17, 0.8), (-1.9, 0.96), (1.0, 0.98), (1.9, 0.9), (2.17, 0.7)],
                 "width": [(-2.17, 0.74), (-1.95, 0.815), (-1.2, 0.825), (1.2, 0.825), (1.95, 0.81), (2.17, 0.7)],
                 "sideGlass": [(-1.15, -0.05), (0.05, 0.9)], "topGlass": [(-1.25, -0.74), (0.5, 1.03)], "tumble": 0.82},
           head=(0.55, 0.84, 0.36, 0.1), tail=(0.56, 0.88, 0.36, 0.1), grille=(0.0, 0.78, 0.5, 0.1),
           mirrors=(1.0, 1.05), wing=(-1.95, 1.2, 1.39, 0.3)),
]

TRAFFIC = [
    traffic("Saloon", (0.75, 0.76, 0.78), 4.6, 2.7, 1.56, 0.32,
            body={"top": [(-2.3, 0.6), (-2.25, 0.86), (-2.1, 0.93), (-1.45, 0.96), (-1.3, 0.97), (-0.7, 1.43),
                          (0.4, 1.45), (1.0, 0.99), (1.9, 0.88), (2.2, 0.78), (2.3, 0.6)],
                  "belt": [(-2.3, 0.7), (-2.0, 0.93), (1.0, 0.95), (2.0, 0.86), (2.3, 0.66)],
                  "width": [(-2.3, 0.8), (-2.0, 0.88), (2.0, 0.88), (2.3, 0.78)],
                  "sideGlass": [(-1.2, -0.15), (-0.05, 0.85)], "topGlass": [(-1.3, -0.72), (0.42, 1.0)]},
            head=(0.6, 0.78, 0.36, 0.1), tail=(0.6, 0.85, 0.38, 0.1), signal=(0.84, 0.72),
            grille=(0.0, 0.68, 0.6, 0.1), mirrors=(0.95, 1.04)),
    traffic("Hatchback", (0.2, 0.35, 0.7), 4.0, 2.5, 1.53, 0.31,
            body={"top": [(-2.0, 0.6), (-1.97, 0.95), (-1.88, 1.05), (-1.55, 1.46), (0.35, 1.5), (0.95, 0.98),
                          (1.7, 0.88), (1.95, 0.76), (2.0, 0.6)],
                  "belt": [(-2.0, 0.75), (-1.8, 0.95), (1.0, 0.95), (1.8, 0.85), (2.0, 0.66)],
                  "width": [(-2.0, 0.8), (-1.8, 0.855), (1.8, 0.855), (2.0, 0.76)],
                  "sideGlass": [(-1.5, -0.2), (-0.08, 0.8)], "topGlass": [(-1.86, -1.56), (0.37, 0.95)]},
            head=(0.58, 0.8, 0.34, 0.1), tail=(0.62, 0.92, 0.2, 0.2), signal=(0.8, 0.74),
            grille=(0.0, 0.7, 0.55, 0.08), mirrors=(0.9, 1.05)),
    traffic("Estate", (0.15, 0.16, 0.18), 4.8, 2.8, 1.63, 0.33,
            body={"top": [(-2.4, 0.6), (-2.36, 0.98), (-2.3, 1.02), (-2.05, 1.48), (0.5, 1.5), (1.1, 1.0),
                          (2.0, 0.9), (2.3, 0.78), (2.4, 0.6)],
                  "belt": [(-2.4, 0.75), (-2.2, 0.96), (1.1, 0.97), (2.1, 0.87), (2.4, 0.66)],
                  "width": [(-2.4, 0.84), (-2.2, 0.905), (2.1, 0.905), (2.4, 0.8)],
                  "sideGlass": [(-1.95, -1.15), (-1.05, 0.0), (0.1, 0.95)], "topGlass": [(-2.3, -2.06), (0.52, 1.1)]},
            head=(0.62, 0.8, 0.36, 0.1), tail=(0.72, 1.0, 0.14, 0.3), signal=(0.86, 0.74),
            grille=(0.0, 0.7, 0.6, 0.1), mirrors=(1.05, 1.05)),
    traffic("Van", (0.92, 0.92, 0.9), 5.2, 3.3, 1.76, 0.35,
            body={"top": [(-2.6, 0.62), (-2.57, 2.26), (-2.5, 2.3), (1.3, 2.3), (1.42, 2.2), (2.15, 1.25),
                          (2.48, 1.12), (2.6, 0.7)],
                  "belt": [(-2.6, 1.15), (2.15, 1.2), (2.6, 0.9)],
                  "width": [(-2.6, 0.96), (-2.45, 0.98), (2.2, 0.98), (2.6, 0.9)],
                  "sideGlass": [(1.05, 2.0)], "topGlass": [(1.45, 2.15)], "tumble": 0.93},
            head=(0.66, 0.95, 0.34, 0.14), tail=(0.86, 1.0, 0.16, 0.34), signal=(0.92, 0.82),
            grille=(0.0, 0.85, 1.0, 0.2), mirrors=(1.6, 1.55)),
    traffic("Lorry", (0.8, 0.3, 0.12), 9.5, 5.8, 2.2, 0.5,
            body=[{"top": [(2.45, 3.0), (4.55, 3.0), (4.66, 2.8), (4.75, 1.75), (4.75, 0.9)],
                   "belt": [(2.45, 1.7), (4.75, 1.7)], "width": [(2.45, 1.2), (4.6, 1.22), (4.75, 1.15)],
                   "sideGlass": [(3.5, 4.5)], "topGlass": [(4.67, 4.75)], "tumble": 0.95, "floor": 0.55,
                   "from": 2.45, "to": 4.75},
                  {"top": [(-4.75, 3.4), (2.35, 3.4)], "belt": [(-4.75, 3.3), (2.35, 3.3)],
                   "width": [(-4.75, 1.25), (2.35, 1.25)], "tumble": 0.99, "floor": 1.15,
                   "from": -4.75, "to": 2.35}],
            head=(0.9, 0.85, 0.3, 0.16), tail=(0.9, 1.2, 0.3, 0.16), signal=(1.1, 1.05),
            grille=(0.0, 1.3, 1.4, 0.6), mirrors=(4.3, 2.2),
            boxes=[("Trim", (0.0, 0.95, -1.2), (1.6, 0.3, 7.0))]),
    traffic("Bus", (0.2, 0.5, 0.3), 12.0, 6.5, 2.2, 0.5,
            body={"top": [(-6.0, 2.9), (-5.9, 3.15), (-5.7, 3.2), (5.7, 3.2), (5.9, 3.15), (6.0, 2.95)],
                  "belt": [(-6.0, 1.3), (6.0, 1.25)],
                  "width": [(-6.0, 1.2), (-5.85, 1.27), (5.85, 1.27), (6.0, 1.22)],
                  "sideGlass": [(-5.6, -4.4), (-4.3, -3.1), (-3.0, -1.8), (-1.7, -0.5), (-0.4, 0.8), (0.9, 2.1),
                                (2.2, 3.4), (3.5, 4.7), (4.8, 5.7)],
                  "topGlass": [], "tumble": 0.97, "floor": 0.45, "endMaterial": "Glass"},
            head=(0.95, 0.7, 0.3, 0.14), tail=(0.95, 0.9, 0.24, 0.24), signal=(1.12, 0.95),
            boxes=[("Paint", (0.0, 0.95, 6.0), (2.4, 0.7, 0.06)), ("Paint", (0.0, 0.95, -6.0), (2.4, 0.7, 0.06))]),
]


def wheel_model(sides=TRAFFIC_WHEEL_SIDES, hubs=True):
    """The traffic's turning wheel, of radius 1 and width 1: the car's wheel object sizes it."""
    model = Model((0.0, 0.0, 0.0))
    model.cylinder("Tyre", (0.0, 0.0, 0.0), 1.0, 1.0, sides, hubs)
    return model


def main():
    root = sys.argv[1]
    for folder in ("cars", "traffic"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for folder, cars in (("cars", PLAYERS), ("traffic", TRAFFIC)):
        for name, car in cars:
            coarser = [(level, coarse_model(car, level)) for level in (FAR, FARTHEST)] if car.get("traffic") else []
            triangles = write_glb(car_model(car), os.path.join(root, folder, name + ".glb"), coarser)
            print("%s/%s.glb: %s triangles" % (folder, name, " / ".join(str(t) for t in triangles)))
    write_glb(wheel_model(), os.path.join(root, "traffic", "Wheel.glb"),
              [(level, wheel_model(FAR_WHEEL_SIDES[level], hubs=False)) for level in (FAR, FARTHEST)])


if __name__ == "__main__":
    main()

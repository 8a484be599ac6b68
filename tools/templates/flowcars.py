#!/usr/bin/env python3
"""The traffic flow's cars: six body shapes of boxes, written as content templates.

    python3 tools/templates/flowcars.py content/templates

Each car stands on the deck at its origin, facing +z: a body, a cabin (glass), four wheels the
flow turns (children named Wheel*), head and tail lamps, brake lamps and indicators it switches
on and off (BrakeLights, SignalLeft, SignalRight), and the sound of it on the road. Its BoxCollider's length is the length the flow
keeps gaps for. The flow paints each car's "Body" from its palette.
"""
import json
import os
import sys

def box(name, size, center, color, active=True, extra=()):
    o = {"name": name}
    if not active: o["active"] = False
    o["components"] = [{"type": "MeshRenderer"}, {"type": "BoxMesh", "fields": {"size": size, "center": center, "color": color}}]
    o["components"] += list(extra)
    return o

GLASS = [0.12, 0.15, 0.2, 1]
TYRE = [0.1, 0.1, 0.11, 1]
HEAD = [1.0, 0.97, 0.85, 1]
TAIL = [0.55, 0.05, 0.04, 1]
BRAKE = [1.0, 0.1, 0.06, 1]
AMBER = [1.0, 0.6, 0.05, 1]

def car(name, length, width, height, cabin, wheel, wheelbase, color):
    """`cabin`: (length, height, centre z) of the glasshouse over a body of `height`."""
    half_l, half_w = length / 2, width / 2
    body_h = height - cabin[1]
    parts = [box("Body", [width, body_h - wheel * 0.4, length], [0, wheel * 0.4 + (body_h - wheel * 0.4) / 2, 0], color),
             box("Cabin", [width * 0.86, cabin[1], cabin[0]], [0, body_h + cabin[1] / 2, cabin[2]], GLASS)]
    for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        w = {"name": "Wheel%d" % (i + 1), "position": [x * (half_w - 0.12), wheel, z * wheelbase / 2],
             "components": [{"type": "MeshRenderer"}, {"type": "BoxMesh", "fields": {"size": [0.24, wheel * 1.7, wheel * 1.7], "center": [0, 0, 0], "color": TYRE}}]}
        parts.append(w)
    lamp_y = wheel * 0.4 + (body_h - wheel * 0.4) * 0.7
    for side, x in (("Left", -1), ("Right", 1)):
        parts.append(box("Head" + side, [0.35, 0.14, 0.05], [x * (half_w - 0.3), lamp_y, half_l + 0.01], HEAD))
        parts.append(box("Tail" + side, [0.35, 0.14, 0.05], [x * (half_w - 0.3), lamp_y, -half_l - 0.01], TAIL))
    brakes = {"name": "BrakeLights", "active": False, "children": [
        box("BrakeLeft", [0.36, 0.15, 0.06], [-(half_w - 0.3), lamp_y, -half_l - 0.03], BRAKE),
        box("BrakeRight", [0.36, 0.15, 0.06], [half_w - 0.3, lamp_y, -half_l - 0.03], BRAKE)]}
    parts.append(brakes)
    for side, x in (("Left", -1), ("Right", 1)):
        parts.append({"name": "Signal" + side, "active": False, "children": [
            box("Front", [0.12, 0.12, 0.06], [x * (half_w - 0.08), lamp_y, half_l + 0.03], AMBER),
            box("Rear", [0.12, 0.12, 0.06], [x * (half_w - 0.08), lamp_y, -half_l - 0.03], AMBER)]})
    return {"name": name,
            "components": [{"type": "Rigidbody", "fields": {"mass": 1200 * length / 4.5, "isKinematic": True, "useGravity": False}},
                           {"type": "BoxCollider", "fields": {"center": [0, height / 2 + 0.05, 0], "size": [width, height - 0.1, length]}},
                           # Its roar on the road, heard by the camera as it passes; the flow tunes it by speed.
                           {"type": "AudioSource", "fields": {"clip": "road/passing", "volume": min(1.0, 0.45 * length / 4.5),
                                                              "loop": True, "playOnAwake": True, "output": "SE",
                                                              "spatial": True, "minDistance": 6, "maxDistance": 200}}],
            "children": parts}

CARS = [
    car("FlowSaloon", 4.6, 1.8, 1.45, (2.3, 0.5, -0.2), 0.32, 2.7, [0.75, 0.76, 0.78, 1]),
    car("FlowHatchback", 4.0, 1.75, 1.5, (2.1, 0.55, -0.45), 0.31, 2.5, [0.2, 0.35, 0.7, 1]),
    car("FlowEstate", 4.8, 1.85, 1.5, (3.0, 0.52, -0.55), 0.33, 2.8, [0.15, 0.16, 0.18, 1]),
    car("FlowVan", 5.2, 2.0, 2.3, (1.4, 0.6, 1.5), 0.35, 3.3, [0.92, 0.92, 0.9, 1]),
    car("FlowLorry", 9.5, 2.5, 3.4, (1.8, 1.1, 3.6), 0.5, 5.8, [0.8, 0.3, 0.12, 1]),
    car("FlowBus", 12.0, 2.55, 3.2, (11.0, 1.1, 0.1), 0.5, 6.5, [0.2, 0.5, 0.3, 1]),
]

for c in CARS:
    with open(os.path.join(sys.argv[1], c["name"] + ".json"), "w") as f:
        json.dump(c, f, indent=1)
        f.write("\n")

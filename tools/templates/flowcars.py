#!/usr/bin/env python3
"""The traffic flow's cars: six body shapes, written as content templates.

    python3 tools/templates/flowcars.py content/templates

Each car stands on the deck at its origin, facing +z: its model's body, four wheels the flow
turns (children named Wheel*, the traffic's wheel model sized to each), head and tail lamps,
brake lamps and indicators it shows and hides (BrakeLights, SignalLeft, SignalRight), each
a part of the model, and the sound of it on the road. Its BoxCollider's length is the length the flow
keeps gaps for. The flow paints each car's "Body" from its palette.
"""
import json
import os
import sys

def drawn(name, model, part=None, shown=True):
    """An object drawing `part` of the model (its body when none); a lamp the flow switches starts
    hidden (its renderer shows and hides it, the object stays on)."""
    o = {"name": name}
    fields = {"model": model}
    if part: fields["part"] = part
    renderer = {"type": "MeshRenderer"}
    if not shown: renderer["fields"] = {"shown": False}
    o["components"] = [renderer, {"type": "ModelMesh", "fields": fields}]
    return o

def car(name, shape, length, width, height, wheel, wheelbase, track, tyre_width):
    """A car of `shape` (models/traffic/SHAPE.glb, made by tools/models/carmodels.py to the same
    wheelbase and track), standing on y = 0."""
    model = "traffic/" + shape
    parts = [drawn("Body", model)]
    for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        w = drawn("Wheel%d" % (i + 1), "traffic/Wheel")
        w["position"] = [x * track / 2, wheel, z * wheelbase / 2]
        w["scale"] = [tyre_width, wheel, wheel]
        parts.append(w)
    parts += [drawn("HeadLamps", model, "HeadLamps"), drawn("TailLamps", model, "TailLamps"),
              drawn("BrakeLights", model, "BrakeLamps", shown=False),
              drawn("SignalLeft", model, "SignalLeft", shown=False), drawn("SignalRight", model, "SignalRight", shown=False)]
    return {"name": name,
            "components": [{"type": "Rigidbody", "fields": {"mass": 1200 * length / 4.5, "isKinematic": True, "useGravity": False}},
                           {"type": "BoxCollider", "fields": {"center": [0, height / 2 + 0.05, 0], "size": [width, height - 0.1, length]}},
                           # Its roar on the road, heard by the camera as it passes; the flow tunes it by speed.
                           {"type": "AudioSource", "fields": {"clip": "road/passing", "volume": min(1.0, 0.45 * length / 4.5),
                                                              "loop": True, "playOnAwake": True, "output": "SE",
                                                              "spatial": True, "minDistance": 6, "maxDistance": 200}}],
            "children": parts}

CARS = [
    car("FlowSaloon", "Saloon", 4.6, 1.8, 1.45, 0.32, 2.7, 1.56, 0.22),
    car("FlowHatchback", "Hatchback", 4.0, 1.75, 1.5, 0.31, 2.5, 1.53, 0.22),
    car("FlowEstate", "Estate", 4.8, 1.85, 1.5, 0.33, 2.8, 1.63, 0.22),
    car("FlowVan", "Van", 5.2, 2.0, 2.3, 0.35, 3.3, 1.76, 0.22),
    car("FlowLorry", "Lorry", 9.5, 2.5, 3.4, 0.5, 5.8, 2.2, 0.3),
    car("FlowBus", "Bus", 12.0, 2.55, 3.2, 0.5, 6.5, 2.2, 0.3),
]

for c in CARS:
    with open(os.path.join(sys.argv[1], c["name"] + ".json"), "w") as f:
        json.dump(c, f, indent=1)
        f.write("\n")

#!/usr/bin/env python3
"""Puts the cars' models (tools/models/carmodels.py) into the scenes and templates that draw cars:

    python3 tools/models/wiremodels.py content

- each player car (NA1, T964, FC, GC8: an object with WheelFL and its other wheels) loses its
  boxes (Body, Floor, Glass, Roof, lamps, wing) for a "Body" drawing models/cars/NAME.glb, fitted
  to its wheels, with its HeadLamps and TailLamps below it;
- each car riding a cart (Cart and BoxMesh on one object) draws a traffic shape in the box's
  colour instead, with its own standing wheels and its lamps in place of any lamp boxes;
- each computer-driven car on wheels (AI_Engine and BoxMesh) loses its box and cabin for a "Body"
  drawing a traffic shape in the box's colour, fitted to its wheels.

A field of the car's that names one of its old lamps (a script brightening the tail lamps, say)
names the model's lamps instead. Running it again changes nothing; it keeps the files' layout
(JSON, one-space indents).
"""
import json
import os
import sys

PLAYER_CARS = ("NA1", "T964", "FC", "GC8")
OLD_PARTS = {"Body", "Floor", "Glass", "Roof", "HeadlightL", "HeadlightR", "TailLightL", "TailLightR", "Wing",
             "WingStand", "Headlamps", "Taillamps", "Cabin"}
# The shapes a car-sized box may become, in turn along each group of cars.
CAR_SHAPES = ("Saloon", "Hatchback", "Estate", "Saloon", "Van", "Hatchback", "Estate", "Saloon")


def drawn(name, model, part=None, paint=None, fit=False, children=None):
    fields = {"model": model}
    if part:
        fields["part"] = part
    if paint:
        fields["paint"] = paint
    if fit:
        fields["fitWheels"] = True
    o = {"name": name, "components": [{"type": "MeshRenderer"}, {"type": "ModelMesh", "fields": fields}]}
    if children:
        o["children"] = children
    return o


def lamps(model, names=("HeadLamps", "TailLamps")):
    return [drawn(n, model, part=n) for n in names]


def component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def has_wheels(o):
    return {"WheelFL", "WheelFR", "WheelRL", "WheelRR"} <= {c["name"] for c in o.get("children", [])}


LAMPS_NOW = {"HeadlightL": "HeadLamps", "HeadlightR": "HeadLamps", "Headlamps": "HeadLamps",
             "TailLightL": "TailLamps", "TailLightR": "TailLamps", "Taillamps": "TailLamps"}


def renamed_lamps(value, car):
    """`value` with paths to the car's old lamps put on the model's lamps, once each in a list."""
    if isinstance(value, list):
        out = []
        for v in value:
            now = renamed_lamps(v, car)
            if now == v or now not in out:
                out.append(now)
        return out
    if isinstance(value, str) and value.startswith("/" + car + "/") and value.split("/")[2] in LAMPS_NOW:
        return "/%s/Body/%s" % (car, LAMPS_NOW[value.split("/")[2]])
    return value


def replace_parts(o, body):
    """`o`'s old boxes out, `body` in where the first of them was."""
    children = o.get("children", [])
    at = next((i for i, c in enumerate(children) if c["name"] in OLD_PARTS), len(children))
    kept = [c for c in children if c["name"] not in OLD_PARTS]
    kept.insert(min(at, len(kept)), body)
    o["children"] = kept


def wire(o, counter):
    box = component(o, "BoxMesh")
    if o["name"] in PLAYER_CARS and has_wheels(o) and not component(o, "ModelMesh"):
        model = "cars/" + o["name"]
        if not any(c["name"] == "Body" and component(c, "ModelMesh") for c in o.get("children", [])):
            replace_parts(o, drawn("Body", model, fit=True, children=lamps(model)))
        for c in o.get("components", []):
            for key, value in c.get("fields", {}).items():
                c["fields"][key] = renamed_lamps(value, o["name"])
    elif box and component(o, "Cart"):
        model = "traffic/" + CAR_SHAPES[counter[0] % len(CAR_SHAPES)]
        counter[0] += 1
        paint = box_colour(box)
        box.clear()
        box.update({"type": "ModelMesh", "fields": {"model": model, "paint": paint}})
        kept = [c for c in o.get("children", []) if c["name"] not in OLD_PARTS]
        o["children"] = kept + [drawn("Wheels", model, part="Wheels")] + lamps(model)
    elif box and component(o, "AI_Engine") and has_wheels(o):
        model = "traffic/" + CAR_SHAPES[counter[0] % len(CAR_SHAPES)]
        counter[0] += 1
        paint = box_colour(box)
        o["components"] = [c for c in o["components"] if c["type"] not in ("BoxMesh", "MeshRenderer")]
        replace_parts(o, drawn("Body", model, paint=paint, fit=True, children=lamps(model)))
    for child in o.get("children", []):
        wire(child, counter)


def box_colour(box):
    return box.get("fields", {}).get("color", [0.7, 0.7, 0.7, 1])


def main():
    content = sys.argv[1]
    files = [os.path.join(content, "scenes", n) for n in sorted(os.listdir(os.path.join(content, "scenes")))]
    files += [os.path.join(content, "templates", n) for n in ("NA1.json", "TrafficCar.json", "AILoopCar.json")]
    for path in files:
        with open(path) as f:
            text = f.read()
        doc = json.loads(text)
        counter = [0]
        for o in doc.get("objects", [doc]):
            wire(o, counter)
        if doc != json.loads(text):
            with open(path, "w") as f:
                f.write(json.dumps(doc, indent=1) + "\n")
            print("wired", path)


if __name__ == "__main__":
    main()

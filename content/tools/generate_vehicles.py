#!/usr/bin/env python3
"""Gives the two vehicle prefabs (content/prefabs/vehicle_nimble.json, vehicle_heavy.json)
their looks: the nimble one a buggy with a tube frame, the sturdy one a pickup truck.
Both get rims on their wheels (the game draws the tyres round them), suspension arms and
coil-over shocks, a seat and a driver in a helmet, head, tail and roof lights and an
exhaust whose end is where the boost flame comes out.

Only the looks are this tool's: every MeshShape of the vehicle body, the wheel meshes
and the steering wheel is replaced; the physics, wheels, tuning and game components in
the prefab files are kept as they are. Run it again after changing a look here.
"""
import json
import os

PREFABS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "prefabs")

DARK = (0.12, 0.12, 0.13)
STEEL = (0.55, 0.56, 0.58)
CHROME = (0.8, 0.82, 0.85)
RUBBER = (0.08, 0.08, 0.09)
SPRING = (0.95, 0.78, 0.1)
GLASS = (0.12, 0.17, 0.24)
HEAD = (1.0, 0.96, 0.75)
TAIL = (0.9, 0.08, 0.06)
SUIT = (0.15, 0.25, 0.55)
SKIN = (0.85, 0.65, 0.5)


def shape(kind, size, center=(0, 0, 0), color=(0.8, 0.8, 0.8), rotation=None, glow=False):
    f = {"shape": kind, "size": [round(v, 3) for v in size], "color": list(color), "center": [round(v, 3) for v in center]}
    if rotation:
        f["rotation"] = list(rotation)
    if glow:
        f["glow"] = True
    return {"type": "MeshShape", "fields": f}


def driver(seat_y, seat_z, wheel_y, wheel_z):
    """A rider in a suit and a helmet, sitting at (0, seat_y, seat_z), hands on the wheel."""
    reach = wheel_z - seat_z
    return [
        shape("Box", (0.46, 0.56, 0.3), (0, seat_y + 0.36, seat_z - 0.02), SUIT, rotation=[-8, 0, 0]),
        shape("Box", (0.5, 0.14, 0.3), (0, seat_y + 0.62, seat_z), SUIT),
        shape("Sphere", (0.34, 0.36, 0.37), (0, seat_y + 0.86, seat_z + 0.02), (0.95, 0.95, 0.95)),
        shape("Box", (0.26, 0.1, 0.06), (0, seat_y + 0.87, seat_z + 0.19), GLASS),
        shape("Box", (0.13, 0.13, reach), (-0.2, (seat_y + 0.5 + wheel_y) / 2, (seat_z + wheel_z) / 2), SUIT,
              rotation=[-20, 0, 0]),
        shape("Box", (0.13, 0.13, reach), (0.2, (seat_y + 0.5 + wheel_y) / 2, (seat_z + wheel_z) / 2), SUIT,
              rotation=[-20, 0, 0]),
        shape("Box", (0.4, 0.16, 0.62), (0, seat_y + 0.08, seat_z + 0.36), (0.2, 0.2, 0.25)),
    ]


def suspension(track, front, rear, hub_y, top_y):
    """An arm from the frame out to each hub, and a coil-over from the hub up to the frame.
    The vehicle's shapes are streamed every frame, so each part is one shape."""
    parts = []
    for z in (front, rear):
        for side in (-1, 1):
            x = side * track
            parts += [
                shape("Box", (track * 0.62, 0.05, 0.22), (side * track * 0.55, hub_y + 0.02, z), DARK),
                shape("Cylinder", (0.12, top_y - hub_y, 0.12), (x * 0.78, (hub_y + top_y) / 2 + 0.05, z), SPRING,
                      rotation=[0, 0, -side * 22]),
            ]
    return parts


def rim(radius, width, color):
    """A wheel's rim and hub with two crossing spokes that show it turning; axle along local X."""
    return [
        shape("Cylinder", (radius * 1.25, width + 0.02, radius * 1.25), color=color, rotation=[0, 0, 90]),
        shape("Box", (width + 0.06, radius * 1.15, 0.09), color=DARK),
    ]


def steering_wheel(size):
    return [shape("Cylinder", (size, 0.05, size), color=RUBBER, rotation=[-60, 0, 0]),
            shape("Box", (size * 0.9, 0.04, 0.06), color=STEEL, rotation=[-60, 0, 0]),
            shape("Cylinder", (0.05, 0.45, 0.05), (0, -0.18, -0.12), DARK, rotation=[-60, 0, 0])]


def buggy():
    body, trim = (1.0, 0.5, 0.05), (0.95, 0.95, 0.95)
    parts = [
        shape("Box", (1.1, 0.12, 2.5), (0, 0.42, 0), DARK),
        shape("Box", (0.26, 0.34, 1.5), (-0.58, 0.6, -0.1), body),
        shape("Box", (0.26, 0.34, 1.5), (0.58, 0.6, -0.1), body),
        shape("Wedge", (1.2, 0.35, 0.8), (0, 0.66, 1.05), body, rotation=[0, 180, 0]),
        shape("Box", (0.9, 0.06, 0.5), (0, 0.86, 0.82), trim),
        shape("Box", (1.4, 0.12, 0.12), (0, 0.45, 1.48), DARK),
        shape("Box", (1.4, 0.12, 0.12), (0, 0.5, -1.46), DARK),
        # Seat, engine and air filter.
        shape("Box", (0.56, 0.12, 0.5), (0, 0.58, -0.36), RUBBER),
        shape("Box", (0.56, 0.62, 0.12), (0, 0.9, -0.64), RUBBER, rotation=[-10, 0, 0]),
        shape("Box", (0.9, 0.42, 0.5), (0, 0.74, -1.12), (0.42, 0.42, 0.45)),
        shape("Cylinder", (0.26, 0.3, 0.26), (-0.25, 1.05, -1.1), DARK),
        # Exhaust: out at the back on the right; the boost flame leaves its end.
        shape("Cylinder", (0.12, 0.6, 0.12), (0.35, 0.62, -1.35), CHROME, rotation=[90, 0, 0]),
        shape("Cylinder", (0.15, 0.1, 0.15), (0.35, 0.62, -1.66), RUBBER, rotation=[90, 0, 0]),
        # Lights: headlights, a roof bar, tail lights, and a plate.
        shape("Sphere", (0.2, 0.2, 0.1), (-0.4, 0.64, 1.44), HEAD, glow=True),
        shape("Sphere", (0.2, 0.2, 0.1), (0.4, 0.64, 1.44), HEAD, glow=True),
        shape("Box", (0.9, 0.1, 0.12), (0, 1.6, 0.35), DARK),
        shape("Box", (0.18, 0.12, 0.06), (-0.3, 1.6, 0.42), HEAD, glow=True),
        shape("Box", (0.18, 0.12, 0.06), (0.3, 1.6, 0.42), HEAD, glow=True),
        shape("Box", (0.16, 0.1, 0.05), (-0.52, 0.62, -1.54), TAIL, glow=True),
        shape("Box", (0.16, 0.1, 0.05), (0.52, 0.62, -1.54), TAIL, glow=True),
        shape("Box", (0.4, 0.16, 0.03), (0, 0.52, -1.53), (0.95, 0.95, 0.9)),
    ]
    # The tube frame round the rider.
    for x in (-0.6, 0.6):
        for z in (0.35, -0.8):
            parts.append(shape("Cylinder", (0.08, 0.95, 0.08), (x, 1.05, z), DARK))
        parts.append(shape("Box", (0.08, 0.08, 1.2), (x, 1.52, -0.22), DARK))
    for z in (0.35, -0.8):
        parts.append(shape("Box", (1.28, 0.08, 0.08), (0, 1.52, z), DARK))
    parts += suspension(0.72, 1.15, -1.15, 0.32, 0.78)
    parts += driver(0.62, -0.38, 1.0, 0.52)
    return parts


def truck():
    body, trim = (0.15, 0.3, 0.75), (0.85, 0.85, 0.88)
    parts = [
        shape("Box", (1.4, 0.2, 3.5), (0, 0.62, 0), DARK),
        shape("Box", (1.8, 0.5, 1.3), (0, 1.0, 1.25), body),
        shape("Box", (1.7, 0.1, 1.1), (0, 1.27, 1.3), (0.12, 0.24, 0.62)),
        shape("Box", (1.8, 1.0, 1.2), (0, 1.35, 0.1), body),
        shape("Box", (1.82, 0.42, 1.0), (0, 1.62, 0.12), GLASS),
        shape("Box", (1.5, 0.44, 0.06), (0, 1.62, 0.72), GLASS, rotation=[-15, 0, 0]),
        shape("Box", (1.84, 0.08, 1.24), (0, 1.88, 0.1), body),
        # The bed with its sides and tailgate.
        shape("Box", (1.8, 0.1, 1.6), (0, 0.95, -1.0), (0.3, 0.3, 0.33)),
        shape("Box", (0.08, 0.5, 1.6), (-0.88, 1.2, -1.0), body),
        shape("Box", (0.08, 0.5, 1.6), (0.88, 1.2, -1.0), body),
        shape("Box", (1.8, 0.5, 0.08), (0, 1.2, -1.8), body),
        shape("Box", (1.8, 0.5, 0.08), (0, 1.2, -0.2), body),
        # Wheel arches over the big wheels.
        shape("Box", (2.0, 0.1, 1.0), (0, 1.12, 1.3), DARK),
        shape("Box", (2.0, 0.1, 1.0), (0, 1.12, -1.3), DARK),
        # Bull bar and bumpers.
        shape("Box", (1.7, 0.18, 0.14), (0, 0.78, 1.92), CHROME),
        shape("Box", (0.1, 0.6, 0.1), (-0.5, 1.0, 1.95), CHROME),
        shape("Box", (0.1, 0.6, 0.1), (0.5, 1.0, 1.95), CHROME),
        shape("Box", (1.1, 0.08, 0.08), (0, 1.28, 1.95), CHROME),
        shape("Box", (1.8, 0.16, 0.14), (0, 0.78, -1.88), DARK),
        # Lights: headlights, roof bar, tail lights, plate.
        shape("Sphere", (0.24, 0.24, 0.1), (-0.62, 1.02, 1.92), HEAD, glow=True),
        shape("Sphere", (0.24, 0.24, 0.1), (0.62, 1.02, 1.92), HEAD, glow=True),
        shape("Box", (1.3, 0.12, 0.2), (0, 1.98, 0.45), DARK),
        shape("Box", (1.1, 0.1, 0.06), (0, 1.98, 0.56), (1.0, 0.75, 0.2), glow=True),
        shape("Box", (0.22, 0.16, 0.05), (-0.72, 1.1, -1.86), TAIL, glow=True),
        shape("Box", (0.22, 0.16, 0.05), (0.72, 1.1, -1.86), TAIL, glow=True),
        shape("Box", (0.45, 0.18, 0.03), (0, 0.84, -1.96), (0.95, 0.95, 0.9)),
        # Exhaust stack behind the cab, bent out at the back under the bed.
        shape("Cylinder", (0.13, 1.2, 0.13), (0.8, 1.95, -0.55), CHROME),
        shape("Cylinder", (0.16, 0.12, 0.16), (0.8, 2.6, -0.55), RUBBER),
        shape("Cylinder", (0.13, 0.5, 0.13), (0.55, 0.8, -1.62), CHROME, rotation=[90, 0, 0]),
        # Mirrors.
        shape("Box", (0.08, 0.2, 0.16), (-0.98, 1.6, 0.65), DARK),
        shape("Box", (0.08, 0.2, 0.16), (0.98, 1.6, 0.65), DARK),
        # Seat seen through the glass.
        shape("Box", (0.6, 0.6, 0.14), (-0.35, 1.5, -0.35), RUBBER),
    ]
    parts += suspension(0.8, 1.3, -1.3, 0.3, 0.9)
    parts += [dict(p) for p in driver(1.05, -0.2, 1.42, 0.45)]
    # The driver sits on the left, behind the wheel.
    for p in parts[-7:]:
        p["fields"]["center"][0] = round(p["fields"]["center"][0] - 0.35, 3)
    return parts


VEHICLES = {
    "vehicle_nimble.json": dict(body=buggy, rim=(0.35, 0.26, (0.85, 0.55, 0.1)), wheel=steering_wheel(0.34)),
    "vehicle_heavy.json": dict(body=truck, rim=(0.38, 0.29, CHROME), wheel=steering_wheel(0.38)),
}


def dress(file, look):
    path = os.path.join(PREFABS, file)
    with open(path, encoding="utf-8") as f:
        prefab = json.load(f)
    wheels = {"WheelMesh0", "WheelMesh1", "WheelMesh2", "WheelMesh3"}
    for o in prefab["objects"]:
        name = o["name"]
        if name not in wheels | {"Vehicle", "Handlebar"}:
            continue
        kept = [c for c in o.get("components", []) if c["type"] != "MeshShape"]
        if name == "Vehicle":
            new = look["body"]()
        elif name == "Handlebar":
            new = look["wheel"]
        else:
            new = rim(*look["rim"])
        o["components"] = kept + new
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"objects": [\n')
        f.write(",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in prefab["objects"]))
        f.write("\n]}\n")


def _offset(parts, at):
    out = []
    for p in parts:
        q = json.loads(json.dumps(p))
        c = q["fields"].get("center", [0, 0, 0])
        q["fields"]["center"] = [round(c[0] + at[0], 3), round(c[1] + at[1], 3), round(c[2] + at[2], 3)]
        out.append(q)
    return out


def parked(file):
    """The whole look of a vehicle standing still, for scenes that show it without its
    physics (the main menu): the body, and at each wheel a tyre with its rim, as the
    ride draws them. Returns (shapes, lift): lift puts the tyres on the ground."""
    look = VEHICLES[file]
    with open(os.path.join(PREFABS, file), encoding="utf-8") as f:
        prefab = json.load(f)
    at = {o["name"]: o.get("position", [0, 0, 0]) for o in prefab["objects"]}
    radius, width, _ = look["rim"]
    parts = look["body"]() + _offset(look["wheel"], at["Handlebar"])
    for k in range(4):
        centre = at["WheelMesh%d" % k]
        parts += _offset([shape("Cylinder", (radius * 2, width, radius * 2), color=RUBBER, rotation=[0, 0, 90])]
                         + rim(*look["rim"]), centre)
    lift = round(radius - at["WheelMesh0"][1], 3)
    return parts, lift


def main():
    for file, look in VEHICLES.items():
        dress(file, look)
        print(file)


if __name__ == "__main__":
    main()

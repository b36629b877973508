#!/usr/bin/env python3
"""Writes the five phone courses (content/scenes/course1.json .. course5.json) and the
cabinet's two courses (cabinet_easy.json, cabinet_normal.json).

Each course is a closed road through its own landscape: course 1 a gentle trail through
meadows, course 2 a longer valley with a jump, course 3 a climb into rocky hills with two
jumps and an old hairpin track up the mountainside across the valley from its road,
course 4 the longest, over the hills past a hill town with three jumps, course 5 the
free-ride city (the clock stands still; three gates in the streets win it). Later
courses give more time but pay more. The cabinet courses are courses 1 and 2 with the
cabinet's own clock: its difficulty choice comes with the start values it adds.
Run it after changing the builder or the table; the JSON files are what the game loads.
Prints each course's length and height range.
"""
import os

import course_builder as cb
import course_hud

# Loops of control points (x, z, height), in riding order; the road is a smooth curve
# through them. The first two points are the start straight.
TRAIL = [(0, -20, 0), (0, 70, 0), (8, 150, 1.5), (-5, 230, 3), (-55, 290, 4), (-130, 300, 3.5), (-185, 250, 2.5),
         (-200, 160, 1.5), (-180, 70, 0.5), (-150, -10, 0), (-90, -60, 0), (-30, -65, 0)]

VALLEY = [(0, -30, 0), (0, 80, 0), (0, 170, 2), (20, 260, 6), (0, 350, 10), (-70, 400, 12), (-150, 380, 11),
          (-190, 310, 9), (-170, 230, 7), (-220, 160, 6), (-300, 130, 5), (-340, 60, 4), (-300, -20, 2),
          (-220, -50, 1), (-120, -70, 0), (-40, -70, 0)]

MOUNTAIN = [(0, -30, 0), (0, 80, 0), (10, 170, 3), (50, 250, 8), (40, 340, 14), (-20, 400, 19), (-100, 430, 23),
            (-180, 410, 26), (-230, 350, 27), (-240, 270, 27), (-280, 200, 24), (-350, 170, 20), (-400, 110, 16),
            (-390, 30, 12), (-330, -30, 8), (-250, -50, 5), (-170, -80, 3), (-90, -90, 1), (-30, -75, 0)]

HILLS = [(0, -30, 0), (0, 90, 0), (-10, 190, 4), (30, 280, 10), (90, 340, 16), (100, 430, 22), (40, 500, 27),
         (-50, 520, 30), (-140, 490, 30), (-190, 420, 26), (-180, 330, 22), (-230, 260, 20), (-320, 240, 18),
         (-390, 190, 15), (-410, 100, 12), (-370, 20, 9), (-300, -40, 6), (-210, -70, 4), (-120, -100, 2),
         (-40, -80, 0)]

# City streets: a loop round the blocks, flat, with rounded corners.
STREETS = [(0, -40, 0), (0, 60, 0), (0, 150, 0), (6, 200, 0), (40, 220, 0), (110, 220, 0), (150, 226, 0),
           (160, 260, 0), (160, 330, 0), (150, 365, 0), (110, 372, 0), (-10, 372, 0), (-110, 372, 0),
           (-150, 366, 0), (-160, 330, 0), (-160, 240, 0), (-160, 120, 0), (-160, 10, 0), (-150, -30, 0),
           (-110, -40, 0), (-40, -42, 0)]
CITY = {"blocks": [(12, -30, 148, 208), (-148, 232, 148, 360), (-148, -28, -12, 220), (172, 230, 260, 370),
                   (-260, -30, -172, 370), (-148, 384, 150, 470), (12, -120, 150, -54), (-148, -120, -12, -54)],
        "lot": 24.0, "height": 34}

COURSES = [
    # name, control, landscape, clock and rewards, and what lies on the road
    ("course1", TRAIL, dict(seed=11, theme="meadow", hill_height=10, hill_scale=130, seconds=40, czasdodany=1,
                            nagroda=15, wygrana=150, gates=(0.35, 0.7), cans=(0.12, 0.62), obstacles=[(0.3, 5.2)],
                            hurry=0.4, trees=130, rocks=15, fences=[(0.02, 0.12, -1), (0.02, 0.12, 1)])),
    ("course2", VALLEY, dict(seed=23, theme="valley", hill_height=18, hill_scale=120, seconds=45, czasdodany=1,
                             nagroda=20, wygrana=250, gates=(0.4, 0.72), cans=(0.1, 0.6), extra_cans=(0.8,),
                             obstacles=[(0.3, 5.2), (0.45, -5.2)], hurry=0.5, jumps=[(0.07, 1.0, 9.0)], trees=140,
                             rocks=25, fences=[(0.02, 0.1, -1)], river_at=0.16)),
    ("course3", MOUNTAIN, dict(seed=37, theme="mountain", hill_height=30, hill_scale=100, seconds=50, czasdodany=1,
                               nagroda=25, wygrana=350, gates=(0.4, 0.72), cans=(0.1, 0.5), extra_cans=(0.7, 0.9),
                               obstacles=[(0.3, 5.2), (0.42, -5.2), (0.62, 5.2)], hurry=0.45,
                               jumps=[(0.05, 1.2, 9.0), (0.93, 1.6, 10.0)], trees=55, rocks=90,
                               fences=[(0.35, 0.42, 1)], rim=(40.0, 100.0), valley=(-1, 22.0, 50.0),
                               old_track=dict(at=0.36, side=1, first=22.0, spacing=14.0, legs=4, length=100.0,
                                              wobble=3.0, width=3.0))),
    ("course4", HILLS, dict(seed=41, theme="hilltown", hill_height=26, hill_scale=110, seconds=55, czasdodany=1,
                            nagroda=30, wygrana=450, gates=(0.42, 0.75), cans=(0.1, 0.45), extra_cans=(0.65, 0.85),
                            obstacles=[(0.25, 5.2), (0.4, -5.2), (0.58, 5.2), (0.72, -5.2)], hurry=0.5,
                            jumps=[(0.04, 1.2, 9.0), (0.68, 1.4, 9.5), (0.94, 1.8, 11.0)], trees=120, rocks=30,
                            walls=[(0.3, 0.42, -1), (0.3, 0.42, 1), (0.6, 0.72, -1), (0.8, 0.88, -1), (0.8, 0.88, 1)],
                            village=(0.44, 0.56))),
    ("course5", STREETS, dict(seed=53, theme="city", hill_height=3, hill_scale=150, seconds=59, minutes=9, czasdodany=0,
                              nagroda=35, wygrana=550, miasto=True, gates=(0.25, 0.6), cans=(0.15, 0.45),
                              extra_cans=(0.7,), obstacles=[(0.35, 6.5)], hurry=0.55, trees=20, rocks=0, city=CITY)),
]

# The cabinet's courses: a start value of their own, and the difficulty's extra time
# (the middle band, a cabinet with no stored choice, gets the easy time).
CABINET = [
    ("cabinet_easy", "course1", dict(seconds=30, easy=(0, 20), normal=(0, 0))),
    ("cabinet_normal", "course2", dict(seconds=35, easy=(0, 10), normal=(0, 0))),
]


# Buttons that start the course again without a new credit: a cabinet leaves by Menu, and
# the attract screen takes a credit left on to the start screen.
CABINET_DROPS = {"RestartButton", "WinRestartButton", "LossRestartButton"}


def for_cabinet(objects):
    """A cabinet's ride is paid for with coins: its panels show no advert, and nothing on
    them rides the course again for free."""
    dropped = set(CABINET_DROPS)
    for o in objects:  # a parent comes before its children
        if o.get("parent") in dropped:
            dropped.add(o["name"])
    kept = [o for o in objects if o["name"] not in dropped]
    for o in kept:
        if o["name"] in ("WinMenuButton", "LossMenuButton"):  # alone on its panel: in the middle
            for c in o["components"]:
                if c["type"] == "UiRect":
                    c["fields"]["offset"][0] = 0
    for o in kept:
        for c in o.get("components", []):
            fields = c.get("fields", {})
            if "onPress" in fields:
                fields["onPress"] = [op for op in fields["onPress"] if not op.split(".")[-1].startswith("ShowDefaultAd")]
    return kept


def build(name):
    for n, control, params in COURSES:
        if n == name:
            return control, params
    raise KeyError(name)


def main():
    scenes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes")
    table = [(n, n, {}) for n, _, _ in COURSES] + CABINET
    for scene, base, changes in table:
        control, params = build(base)
        objects = cb.landscape(control, **dict(params, **changes))
        objects = course_hud.layout(objects)
        if scene.startswith("cabinet"):
            objects = for_cabinet(objects)
            # The cabinet's stick and start button on the result panels; first in the scene,
            # so that a start press taken by a panel's button is not also a respawn.
            objects = [{"name": "CabinetControls", "components": [{"type": "CabinetControls"}]}] + objects
        cb.write(scene, objects, scenes)
        road = cb.Road([tuple(o["position"]) for o in objects if o.get("parent") == "Route"])
        ys = [p[1] for p in road.pts]
        print("%-15s %5.0f m, heights %4.1f..%4.1f m, %d jumps, %d objects" % (
            scene, road.length, min(ys), max(ys), len(params.get("jumps", ())), len(objects)))


if __name__ == "__main__":
    main()

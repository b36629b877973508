#!/usr/bin/env python3
"""Writes the five phone courses (content/scenes/course1.json .. course5.json).

Course 1 is a gentle oval; the later ones are longer, with tighter bends, longer clocks
and bigger rewards; course 5 is the free-ride city, where the clock never runs out.
Run it after changing the builder or the table; the JSON files are what the game loads.
"""
import os

import course_builder as cb
import course_hud

COURSES = [
    # name       straight radius clock(s) +min  checkpoint reward  win   thresholds (km)   free ride
    ("course1", 220, 45, 35, 1, 15, 150, (0.40, 0.62), False),
    ("course2", 320, 50, 40, 1, 20, 250, (0.50, 0.78), False),
    ("course3", 420, 40, 45, 1, 25, 350, (0.55, 0.90), False),
    ("course4", 520, 35, 50, 1, 30, 450, (0.65, 1.05), False),
    ("course5", 300, 60, 60, 1, 10, 100, (0.50, 0.90), True),
]

scenes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes")
for name, straight, radius, seconds, minutes, reward, win, thresholds, city in COURSES:
    cb.write(name, course_hud.layout(cb.course(straight=straight, radius=radius, seconds=seconds, czasdodany=minutes, nagroda=reward,
                             wygrana=win, thresholds=thresholds, miasto=city)), scenes)

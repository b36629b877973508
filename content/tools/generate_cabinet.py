#!/usr/bin/env python3
"""Writes the cabinet's two screens in front of a ride (content/cabinet.json, 0 and 1):

- cabinet_attract.json: the attract screen, waiting for a coin while the films cycle;
- cabinet_start.json: the arcade start screen with the credits, the difficulty buttons,
  the start prompts and the instruction panels shown before the course loads.

Both carry a GlobalControl, so whichever screen the cabinet starts on keeps the
credits across loads (the later copy removes itself). The films are drawn scenes of the
easy and normal courses that roll on their own (ui_pictures: film-meadow, film-valley),
the instruction panels have animated drawings of the cabinet's controls. Run it again after changing the
layout; the JSON files are what the game reads.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui_kit as k  # noqa: E402


def text(name, value, parent=None, active=True, place=None, size=32, color=k.WHITE, blink=0.0):
    o = {"name": name}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    label = k.label(value, size, color=color)
    if blink:
        label["fields"]["blink"] = blink
    o["components"] = ([place] if place else []) + [label]
    return o


def button(name, label, color, icon, place):
    fields = k.look(color, icon)
    return {"name": name, "components": [
        {"type": "UiButton", "fields": fields}, place,
        {"type": "UiImage", "fields": {"color": [1, 1, 1], "alpha": 1}},
        k.label(label, 34)]}


GLOBAL_CONTROL = {"name": "GlobalControl", "components": [{"type": "GlobalControl"}]}

# The screen's music; the stored setting switches the player on or off at scene start.
def music(clip):
    return {"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": clip, "loop": True, "playOnAwake": True, "spatial": False}},
        {"type": "MuzykaKontroler"}]}


def films():
    """The film group: a dimmed city street runs all the time; the two films, switched on
    by the cycle and off by a key press, play full-screen over it with their titles."""
    whole = k.fill_rect()
    # The backdrop stays when a key press hides the films.
    return [{"name": "FilmBackdrop", "components": [k.fill_rect(), k.picture("film-city", [0.55, 0.55, 0.6])]},
            {"name": "Films", "components": [whole]},
            {"name": "Film1", "parent": "Films", "components": [k.fill_rect(), k.picture("film-meadow")]},
            text("Film1Title", "TRAIL RIDER: MEADOW TRAIL", parent="Film1",
                 place=k.rect((0.5, 0), (900, 60), (0, 136), pivot=(0.5, 0)), size=40, color=k.WHITE),
            {"name": "Film2", "parent": "Films", "components": [k.fill_rect(), k.picture("film-valley")]},
            text("Film2Title", "TRAIL RIDER: RIVER VALLEY", parent="Film2",
                 place=k.rect((0.5, 0), (900, 60), (0, 136), pivot=(0.5, 0)), size=40, color=k.WHITE)]


def title():
    return [
        {"name": "TitleBar", "components": [k.rect((0, 0), (0, 120), pivot=(0.5, 0), anchor_max=(1, 0)),
                                            k.panel(alpha=0.6, rounding=0, border=0)]},
        text("Title", "TRAIL RIDER", place=k.rect((0.5, 0), (580, 110), (50, 6), pivot=(0.5, 0)), size=88,
             color=k.ACCENT),
        {"name": "TitleBike", "parent": "Title",
         "components": [k.rect((0, 0.5), (96, 96), (-12, 0), pivot=(1, 0.5)), k.picture("buggy")]},
    ]


FILM_CYCLE = {"type": "filmydoujemnego",
              "fields": {"film1": "@Film1", "film2": "@Film2", "filmydoujemneg": "@Films"}}

ATTRACT = [
    GLOBAL_CONTROL,
    {"name": "AttractScreen", "components": [
        {"type": "Poziomujemny", "fields": {"insert": "insert-coin", "wpadlo": "coin-accepted", "filmydoujem": "@Films"}},
        {"type": "AudioSource", "fields": {"spatial": False}},
        FILM_CYCLE]},
    *films(),
    *title(),
    {"name": "CoinPlate", "components": [k.rect((0.5, 1), (620, 120), (0, -20), pivot=(0.5, 1)),
                                         k.panel(rounding=24, border=2)]},
    {"name": "CoinPlateIcon", "parent": "CoinPlate",
     "components": [k.rect((0, 0.5), (88, 88), (20, 0)), k.picture("coin")]},
    text("InsertCoin", "WRZUC MONETE", parent="CoinPlate",
         place=k.rect((0, 0), (-130, -40), (120, 10), pivot=(0, 0), anchor_max=(1, 1)), size=54, color=k.ACCENT,
         blink=1.2),
    text("InsertCoinHint", "INSERT COIN  -  1 COIN = 1 RIDE", parent="CoinPlate",
         place=k.rect((0, 1), (-130, 34), (120, -8), pivot=(0, 1), anchor_max=(1, 1)), size=22,
         color=[0.8, 0.85, 0.95]),
    music("music-attract"),
]

# Instruction panels: name, field, picture, caption, what to do.
PANELS = [
    ("PanelHandlebar", "kierownica", "handlebar", "KIEROWNICA", "SKRECAJ W LEWO I W PRAWO"),
    ("PanelBrake", "hamulec", "brake", "HAMULEC", "DZWIGNIA NA KIEROWNICY HAMUJE"),
    ("PanelPedals", "pedaly", "pedals", "PEDALY", "PEDALUJ, ABY JECHAC"),
    ("PanelButton", "przycisk", "button", "PRZYCISK", "WCISNIJ, ABY UZYC DOPALACZA"),
    ("PanelGears", "przerzutki", "gear", "PRZERZUTKI", "ZMIENIAJ BIEGI"),
    ("PanelTimer", "czasomierz", "stopwatch", "CZAS", "ZDAZ DO METY PRZED KONCEM CZASU"),
]


def instruction_panels():
    objects = [{"name": "InstructionBackground", "components": [
        k.fill_rect(), k.panel([0.02, 0.03, 0.08], 0.93, 0, 0, modal=True)]},
        text("InstructionHeading", "JAK GRAC", parent="InstructionBackground",
             place=k.rect((0.5, 0), (600, 70), (0, 130), pivot=(0.5, 0)), size=52, color=k.ACCENT)]
    for step, (name, _field, pic, caption, what) in enumerate(PANELS, start=1):
        objects += [
            {"name": name, "components": [k.rect((0.5, 0.5), (760, 380), (0, 40)), k.panel(rounding=24, border=2)]},
            {"name": name + "Picture", "parent": name,
             "components": [k.rect((0, 0.5), (250, 250), (40, 0)), k.picture(pic)]},
            text(name + "Caption", caption, parent=name,
                 place=k.rect((0, 0.5), (420, 70), (320, -60), pivot=(0, 0.5)), size=54, color=k.ACCENT),
            text(name + "Text", what, parent=name,
                 place=k.rect((0, 0.5), (420, 90), (320, 30), pivot=(0, 0.5)), size=26),
        ]
        if pic != "gear":
            objects.append(text(name + "Step", "%d / 5" % (step if step < 5 else step - 1), parent=name,
                                place=k.rect((1, 1), (120, 40), (-20, -14), pivot=(1, 1)), size=24,
                                color=[0.7, 0.75, 0.85]))
    return objects


START_MENU = {
    "start": "@StartPrompt", "press": "@PressPrompt", "wait": "@WaitNotice",
    "film1": "@Film1", "film2": "@Film2", "filmy": "@Films",
    "easy": "@EasyLabel", "normal": "@NormalLabel",
    **{field: "@" + name for name, field, *_ in PANELS},
    **{"instrukcjatlo": "@InstructionBackground"},
    "monety": "coin-accepted", "insert": "insert-coin", "wybor": "selection",
    "creditsText": "@CreditsText/UiText",
    "easyButton": "@EasyButton/UiButton", "normalButton": "@NormalButton/UiButton",
}

START = [
    GLOBAL_CONTROL,
    {"name": "StartScreen", "components": [
        {"type": "StartMenu", "fields": START_MENU},
        {"type": "AudioSource", "fields": {"spatial": False}},
        FILM_CYCLE]},
    *films(),
    *title(),
    {"name": "CreditsPlate", "components": [k.rect((1, 0), (300, 80), (-24, 140), pivot=(1, 0)),
                                            k.panel(rounding=20, border=2)]},
    {"name": "CreditsIcon", "parent": "CreditsPlate",
     "components": [k.rect((0, 0.5), (60, 60), (12, 0)), k.picture("coin")]},
    text("CreditsText", "KREDYTY 0", parent="CreditsPlate",
         place=k.rect((0, 0), (-84, 0), (80, 0), pivot=(0, 0), anchor_max=(1, 1)), size=38),
    # The prompts: insert a coin while there is no credit, then press start.
    text("StartPrompt", "WRZUC MONETE", place=k.rect((0.5, 0.5), (900, 90), (0, -60)), size=72, color=k.ACCENT,
         blink=1.2),
    text("PressPrompt", "NACISNIJ START", place=k.rect((0.5, 0.5), (900, 90), (0, -60)), size=72, color=k.GOOD,
         blink=0.8),
    # Difficulty: the stick picks one; the chosen button is opaque, the other dimmed.
    {"name": "DifficultyCaption", "components": [k.rect((0.5, 1), (600, 40), (0, -200), pivot=(0.5, 1)),
                                                 k.label("POZIOM TRUDNOSCI", 28, color=[0.85, 0.9, 1.0])]},
    button("EasyButton", "LATWY", k.GREEN, "arrow-left", k.rect((0.5, 1), (300, 96), (-170, -80), pivot=(0.5, 1))),
    button("NormalButton", "NORMALNY", k.ORANGE, "arrow", k.rect((0.5, 1), (300, 96), (170, -80), pivot=(0.5, 1))),
    text("EasyLabel", "DRAZEK W LEWO", place=k.rect((0.5, 1), (300, 36), (-170, -36), pivot=(0.5, 1)), size=20,
         color=[0.8, 0.85, 0.95]),
    text("NormalLabel", "DRAZEK W PRAWO", place=k.rect((0.5, 1), (300, 36), (170, -36), pivot=(0.5, 1)), size=20,
         color=[0.8, 0.85, 0.95]),
    *instruction_panels(),
    text("WaitNotice", "PROSZE CZEKAC: ZARAZ START", place=k.rect((0.5, 1), (800, 60), (0, -40), pivot=(0.5, 1)),
         size=36, color=k.GOOD, blink=1.0),
    music("music-menu"),
]


def write(name, objects):
    with open(name + ".json", "w", encoding="utf-8") as f:
        f.write('{"name": "%s", "objects": [\n' % name)
        f.write(",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in objects))
        f.write("\n]}\n")


if __name__ == "__main__":
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes"))
    write("cabinet_attract", ATTRACT)
    write("cabinet_start", START)

#!/usr/bin/env python3
"""Writes the cabinet's two screens in front of a ride (content/cabinet.json, 0 and 1):

- cabinet_attract.json: the attract screen, waiting for a coin while the films cycle;
- cabinet_start.json: the arcade start screen with the credits, the difficulty buttons,
  the start prompts and the instruction panels shown before the course loads.

Both carry a GlobalControl, so whichever screen the cabinet starts on keeps the
credits across loads (the later copy removes itself). Run it again after changing the
layout; the JSON files are what the game reads.
"""
import json
import os


def text(name, value, parent=None, active=True):
    o = {"name": name}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    o["components"] = [{"type": "UiText", "fields": {"text": value}}]
    return o


def button(name, label):
    return {"name": name, "components": [
        {"type": "UiButton"},
        {"type": "UiImage", "fields": {"color": [1, 1, 1], "alpha": 1}},
        {"type": "UiText", "fields": {"text": label}}]}


GLOBAL_CONTROL = {"name": "GlobalControl", "components": [{"type": "GlobalControl"}]}

# The screen's music; the stored setting switches the player on or off at scene start.
MUSIC = {"name": "Music", "components": [
    {"type": "AudioSource", "fields": {"clip": "music-menu", "loop": True, "playOnAwake": True, "spatial": False}},
    {"type": "MuzykaKontroler"}]}


def films():
    # The film group; the films inside are switched on by the cycle and off by a key press.
    return [{"name": "Films"},
            text("Film1", "TRAIL RIDER: FOREST RUN", parent="Films"),
            text("Film2", "TRAIL RIDER: MOUNTAIN PASS", parent="Films")]


FILM_CYCLE = {"type": "filmydoujemnego",
              "fields": {"film1": "@Film1", "film2": "@Film2", "filmydoujemneg": "@Films"}}

ATTRACT = [
    GLOBAL_CONTROL,
    {"name": "AttractScreen", "components": [
        {"type": "Poziomujemny", "fields": {"insert": "insert-coin", "wpadlo": "coin-accepted", "filmydoujem": "@Films"}},
        {"type": "AudioSource", "fields": {"spatial": False}},
        FILM_CYCLE]},
    text("Title", "TRAIL RIDER"),
    text("InsertCoin", "WRZUC MONETE"),
    *films(),
    MUSIC,
]

PANELS = [
    # name, field, text
    ("InstructionBackground", "instrukcjatlo", ""),
    ("PanelHandlebar", "kierownica", "KIEROWNICA: SKRECAJ W LEWO I W PRAWO"),
    ("PanelBrake", "hamulec", "HAMULEC: DZWIGNIA NA KIEROWNICY"),
    ("PanelPedals", "pedaly", "PEDALY: PEDALUJ, ABY JECHAC"),
    ("PanelButton", "przycisk", "PRZYCISK: DOPALACZ"),
    ("PanelGears", "przerzutki", "PRZERZUTKI"),
    ("PanelTimer", "czasomierz", "CZAS: ZDAZ PRZED KONCEM CZASU"),
]

START_MENU = {
    "start": "@StartPrompt", "press": "@PressPrompt", "wait": "@WaitNotice",
    "film1": "@Film1", "film2": "@Film2", "filmy": "@Films",
    "easy": "@EasyLabel", "normal": "@NormalLabel",
    **{field: "@" + name for name, field, _ in PANELS},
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
    text("CreditsText", "KREDYTY 0"),
    text("StartPrompt", "WRZUC MONETE"),
    text("PressPrompt", "NACISNIJ START"),
    text("WaitNotice", "PROSZE CZEKAC"),
    text("EasyLabel", "LATWY"),
    text("NormalLabel", "NORMALNY"),
    button("EasyButton", "LATWY"),
    button("NormalButton", "NORMALNY"),
    *[text(name, value) for name, _, value in PANELS],
    *films(),
    MUSIC,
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

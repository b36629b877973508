#!/usr/bin/env python3
"""Writes the cabinet's two screens in front of a ride (content/cabinet.json, 0 and 1):

- cabinet_attract.json: the attract screen, waiting for a coin while the films cycle;
- cabinet_start.json: the arcade start screen with the credits, the difficulty buttons,
  the start prompts and the instruction panels shown before the course loads;
- cabinet_service.json: the operator's service menu (bookkeeping, settings, input test,
  reset), opened by the service button from the other two.

Both carry a GlobalControl, so whichever screen the cabinet starts on keeps the
credits across loads (the later copy removes itself). The films show the easy and
normal courses from the game's own pictures of them (film-meadow, film-valley; see
make_previews.py),
the instruction panels have animated drawings of the cabinet's controls. Run it again after changing the
layout; the JSON files are what the game reads.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui_kit as k  # noqa: E402


def text(name, value, parent=None, active=True, place=None, size=32, color=k.WHITE, blink=0.0, wrap=False):
    o = {"name": name}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    label = k.label(value, size, color=color)
    if blink:
        label["fields"]["blink"] = blink
    if wrap:
        label["fields"]["wrap"] = True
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
        FILM_CYCLE,
        {"type": "CabinetService", "fields": {"priceText": "@InsertCoinHint/UiText", "pricePrefix": "INSERT COIN  -  ",
                                              "music": "@Music/AudioSource", "newVisit": True}}]},
    *films(),
    *title(),
    {"name": "CoinPlate", "components": [k.rect((0.5, 1), (620, 120), (0, -20), pivot=(0.5, 1)),
                                         k.panel(rounding=24, border=2)]},
    {"name": "CoinPlateIcon", "parent": "CoinPlate",
     "components": [k.rect((0, 0.5), (88, 88), (20, 0)), k.picture("coin")]},
    text("InsertCoin", "WRZUC MONETE", parent="CoinPlate",
         place=k.rect((0, 0), (-130, -40), (120, 10), pivot=(0, 0), anchor_max=(1, 1)), size=54, color=k.ACCENT,
         blink=1.2),
    text("InsertCoinHint", "INSERT COIN  -  1 COIN 1 CREDIT", parent="CoinPlate",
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
            # What to do is a sentence: on two lines where one is too short for it.
            text(name + "Text", what, parent=name,
                 place=k.rect((0, 0.5), (420, 100), (320, 34), pivot=(0, 0.5)), size=28, wrap=True),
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
        FILM_CYCLE,
        {"type": "CabinetService", "fields": {"priceText": "@PriceText/UiText", "coinsText": "@CoinsText/UiText"}}]},
    *films(),
    *title(),
    {"name": "CreditsPlate", "components": [k.rect((1, 0), (300, 80), (-24, 140), pivot=(1, 0)),
                                            k.panel(rounding=20, border=2)]},
    {"name": "CreditsIcon", "parent": "CreditsPlate",
     "components": [k.rect((0, 0.5), (60, 60), (12, 0)), k.picture("coin")]},
    text("CreditsText", "KREDYTY 0", parent="CreditsPlate",
         place=k.rect((0, 0), (-84, 0), (80, 0), pivot=(0, 0), anchor_max=(1, 1)), size=38),
    # The price of a game, and the coins in towards the next credit when it takes several.
    text("PriceText", "1 COIN 1 CREDIT", place=k.rect((1, 0), (300, 34), (-24, 226), pivot=(1, 0)), size=24,
         color=k.ACCENT),
    text("CoinsText", "", place=k.rect((1, 0), (300, 30), (-24, 262), pivot=(1, 0)), size=22,
         color=[0.8, 0.85, 0.95]),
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


# The service menu: page buttons down the left, the shown page on the right.
SERVICE_MENU = "ServiceMenu/CabinetServiceMenu."
BOOK_ROWS = ["COINS INSERTED", "CREDITS GIVEN", "CREDITS USED", "CREDITS LEFT", "COINS TOWARDS A CREDIT",
             "GAMES STARTED", "   EASY", "   NORMAL", "FREE GAMES", "GAMES WON", "GAMES LOST", "RIDE TIME",
             "AVERAGE RIDE"]
INPUT_ROWS = [("Coin", "COIN"), ("Brake", "BRAKE LEVER"), ("Pedals", "PEDALS"), ("Start", "START"),
              ("Service", "SERVICE")]
PAGE = k.rect((1, 0.5), (880, 580), (-30, 40), pivot=(1, 0.5))
AXIS_HALF_WIDTH = 300
DEAD_ZONE = 0.08  # the start screen's


def service_button(name, operation, caption, place, parent=None, color=k.BLUE, size=26, cancel=False):
    fields = dict(k.look(color), onPress=[SERVICE_MENU + operation])
    if cancel:
        fields["cancel"] = True  # Escape, Backspace and a pad's B leave by it
    return {"name": name, **({"parent": parent} if parent else {}), "components": [
        {"type": "UiButton", "fields": fields}, place, k.label(caption, size)]}


def left_text(name, value, parent, place, size=24, color=k.WHITE, align="Left"):
    return {"name": name, "parent": parent, "components": [place, k.label(value, size, align=align, color=color)]}


def page(name, heading, active=False):
    o = {"name": name, "components": [PAGE, k.panel(rounding=18, border=2)]}
    if not active:
        o["active"] = False
    return [o, text(name + "Heading", heading, parent=name, place=k.rect((0.5, 0), (820, 50), (0, 14), pivot=(0.5, 0)),
                    size=34, color=k.ACCENT)]


def book_page():
    objects = page("BookPage", "BOOKKEEPING", active=True)
    for col, caption in ((1, "SINCE SET-UP"), (2, "SINCE RESET")):
        objects.append(left_text("BookHead%d" % col, caption, "BookPage",
                                 k.rect((0, 0), (200, 34), (420 + (col - 1) * 220, 72), pivot=(0, 0)), size=22,
                                 color=[0.8, 0.85, 0.95], align="Right"))
    for i, label in enumerate(BOOK_ROWS):
        y = 112 + i * 34
        objects.append(left_text("BookLabel%d" % i, label, "BookPage", k.rect((0, 0), (380, 32), (40, y), pivot=(0, 0))))
        objects.append(left_text("BookTotal%d" % i, "0", "BookPage", k.rect((0, 0), (200, 32), (420, y), pivot=(0, 0)),
                                 align="Right"))
        objects.append(left_text("BookReset%d" % i, "0", "BookPage", k.rect((0, 0), (200, 32), (640, y), pivot=(0, 0)),
                                 align="Right"))
    return objects


def settings_page():
    objects = page("SettingsPage", "SETTINGS")
    row = lambda i: k.rect((0.5, 0), (520, 62), (0, 90 + i * 84), pivot=(0.5, 0))  # noqa: E731
    objects += [
        service_button("PriceDownButton", "CoinsPerCreditDown", "-", k.rect((0.5, 0), (70, 62), (-330, 90), pivot=(0.5, 0)),
                       parent="SettingsPage", color=k.SLATE, size=34),
        text("CoinsPerCreditText", "COINS PER CREDIT: 1", parent="SettingsPage", place=row(0), size=28),
        service_button("PriceUpButton", "CoinsPerCreditUp", "+", k.rect((0.5, 0), (70, 62), (330, 90), pivot=(0.5, 0)),
                       parent="SettingsPage", color=k.SLATE, size=34),
        service_button("FreePlayButton", "ToggleFreePlay", "FREE PLAY: OFF", row(1), parent="SettingsPage"),
        service_button("AttractSoundButton", "ToggleAttractSound", "ATTRACT SOUND: ON", row(2), parent="SettingsPage"),
        service_button("FirstDifficultyButton", "NextFirstDifficulty", "OFFER FIRST: LAST CHOICE", row(3),
                       parent="SettingsPage"),
        text("PriceCaption", "THE START SCREEN SHOWS", parent="SettingsPage",
             place=k.rect((0.5, 0), (600, 30), (0, 440), pivot=(0.5, 0)), size=22, color=[0.8, 0.85, 0.95]),
        text("ServicePriceText", "1 COIN 1 CREDIT", parent="SettingsPage",
             place=k.rect((0.5, 0), (600, 50), (0, 474), pivot=(0.5, 0)), size=36, color=k.ACCENT),
    ]
    return objects


def input_page():
    objects = page("InputPage", "INPUT TEST")
    for i, (name, label) in enumerate(INPUT_ROWS):
        y = 84 + i * 52
        objects += [
            {"name": "Lamp" + name, "parent": "InputPage",
             "components": [k.rect((0, 0), (30, 30), (120, y + 6), pivot=(0, 0)), k.panel([0.22, 0.25, 0.32], 1.0, 15, 1)]},
            left_text("Input%sLabel" % name, label, "InputPage", k.rect((0, 0), (300, 40), (170, y), pivot=(0, 0)), size=26),
            left_text("Input%sState" % name, "-", "InputPage", k.rect((0, 0), (200, 40), (500, y), pivot=(0, 0)), size=26,
                      color=k.ACCENT),
        ]
    bar_y = 370
    objects += [
        {"name": "AxisBar", "parent": "InputPage",
         "components": [k.rect((0.5, 0), (2 * AXIS_HALF_WIDTH, 26), (0, bar_y), pivot=(0.5, 0)),
                        k.panel([0.16, 0.18, 0.24], 1.0, 6, 1)]},
        # The dead zone drawn to scale on the bar, and the bar's middle.
        {"name": "AxisDeadZone", "parent": "AxisBar",
         "components": [k.rect((0.5, 0.5), (2 * AXIS_HALF_WIDTH * DEAD_ZONE, 26)), k.panel([0.45, 0.5, 0.62], 1.0, 0, 0)]},
        {"name": "AxisMiddle", "parent": "AxisBar",
         "components": [k.rect((0.5, 0.5), (2, 40)), k.panel(k.WHITE, 0.8, 0, 0)]},
        {"name": "AxisMarker", "parent": "AxisBar",
         "components": [k.rect((0.5, 0.5), (14, 44)), k.panel(k.ACCENT, 1.0, 4, 0)]},
        left_text("AxisLeft", "LEFT: EASY", "InputPage",
                  k.rect((0.5, 0), (300, 30), (-AXIS_HALF_WIDTH, bar_y + 34), pivot=(0, 0)), size=20,
                  color=[0.8, 0.85, 0.95]),
        left_text("AxisRight", "RIGHT: NORMAL", "InputPage",
                  k.rect((0.5, 0), (300, 30), (AXIS_HALF_WIDTH, bar_y + 34), pivot=(1, 0)), size=20,
                  color=[0.8, 0.85, 0.95], align="Right"),
        text("AxisText", "STICK +0.00  DEAD ZONE", parent="InputPage",
             place=k.rect((0.5, 0), (700, 40), (0, bar_y + 72), pivot=(0.5, 0)), size=28),
        text("StuckText", "NO BUTTON STUCK", parent="InputPage",
             place=k.rect((0.5, 0), (760, 40), (0, bar_y + 124), pivot=(0.5, 0)), size=28, color=k.GOOD),
        # Every cabinet button is under test here, so the start button leaves only by a hold.
        text("InputLeaveText", "TO LEAVE THE TEST: HOLD START 2 S, THEN LET GO", parent="InputPage",
             place=k.rect((0.5, 0), (760, 34), (0, bar_y + 170), pivot=(0.5, 0)), size=22, color=[0.8, 0.85, 0.95]),
    ]
    objects[0]["components"].append({"type": "CabinetInputTest", "fields": {
        "lamps": ["@Lamp%s/UiImage" % n for n, _ in INPUT_ROWS],
        "states": ["@Input%sState/UiText" % n for n, _ in INPUT_ROWS],
        "axisMarker": "@AxisMarker/UiRect", "axisText": "@AxisText/UiText", "stuckText": "@StuckText/UiText",
        "axisHalfWidth": AXIS_HALF_WIDTH}})
    return objects


def reset_page():
    objects = page("ResetPage", "RESET BOOKKEEPING")
    objects += [
        text("ResetQuestion", "CLEAR THE COUNTS SINCE THE LAST RESET?", parent="ResetPage",
             place=k.rect((0.5, 0), (800, 50), (0, 150), pivot=(0.5, 0)), size=32),
        text("ResetKept", "THE COUNTS SINCE SET-UP AND THE CREDITS LEFT ARE KEPT", parent="ResetPage",
             place=k.rect((0.5, 0), (800, 40), (0, 210), pivot=(0.5, 0)), size=22, color=[0.8, 0.85, 0.95]),
        service_button("ConfirmResetButton", "ConfirmReset", "YES, RESET",
                       k.rect((0.5, 0), (300, 70), (-170, 320), pivot=(0.5, 0)), parent="ResetPage", color=k.RED),
        service_button("CancelResetButton", "ShowBookkeeping", "NO, KEEP THEM",
                       k.rect((0.5, 0), (300, 70), (170, 320), pivot=(0.5, 0)), parent="ResetPage", color=k.SLATE),
    ]
    return objects


SERVICE_MENU_FIELDS = {
    "bookPage": "@BookPage", "settingsPage": "@SettingsPage", "inputPage": "@InputPage", "resetPage": "@ResetPage",
    "totalTexts": ["@BookTotal%d/UiText" % i for i in range(len(BOOK_ROWS))],
    "sinceResetTexts": ["@BookReset%d/UiText" % i for i in range(len(BOOK_ROWS))],
    "noticeText": "@ServiceNotice/UiText",
    "coinsPerCreditText": "@CoinsPerCreditText/UiText", "freePlayText": "@FreePlayButton/UiText",
    "attractSoundText": "@AttractSoundButton/UiText", "firstDifficultyText": "@FirstDifficultyButton/UiText",
    "priceText": "@ServicePriceText/UiText",
}

# Each page button with its page: the cabinet's stick walks the buttons in scene order,
# so a page's own buttons come right after the button that opened it.
PAGE_BUTTONS = [("BookButton", "ShowBookkeeping", "BOOKKEEPING", k.BLUE, book_page),
                ("SettingsButton", "ShowSettings", "SETTINGS", k.BLUE, settings_page),
                ("InputTestButton", "ShowInputTest", "INPUT TEST", k.BLUE, input_page),
                ("ResetButton", "AskReset", "RESET BOOKKEEPING", k.ORANGE, reset_page),
                ("ExitButton", "Leave", "EXIT", k.GREEN, list)]

# The stick and the start button drive the menu; on the input test a held start leaves.
CABINET_CONTROLS = {"type": "CabinetControls", "fields": {
    "holdPage": "@InputPage", "holdLeave": "@BookButton/UiButton", "holdText": "@InputLeaveText/UiText"}}


def page_buttons():
    objects = []
    for i, (name, op, caption, color, its_page) in enumerate(PAGE_BUTTONS):
        objects.append(service_button(name, op, caption, k.rect((0, 0.5), (320, 66), (30, -190 + i * 84), pivot=(0, 0.5)),
                                      color=color, cancel=name == "ExitButton"))
        objects += its_page()
    return objects


SERVICE = [
    GLOBAL_CONTROL,
    {"name": "ServiceMenu", "components": [{"type": "CabinetServiceMenu", "fields": SERVICE_MENU_FIELDS},
                                           CABINET_CONTROLS]},
    {"name": "ServiceBackground", "components": [k.fill_rect(), k.panel([0.03, 0.04, 0.08], 1.0, 0, 0)]},
    text("ServiceTitle", "SERVICE MENU", place=k.rect((0, 0), (400, 60), (30, 20), pivot=(0, 0)), size=44,
         color=k.ACCENT),
    text("ServiceNotice", "", place=k.rect((0, 1), (320, 60), (30, -30), pivot=(0, 1)), size=20, color=k.GOOD),
    *page_buttons(),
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
    write("cabinet_service", SERVICE)

#!/usr/bin/env python3
"""Writes content/scenes/menu.json, the phone flow's main menu (scene 0).

The menu is one MenuGlowne on the object "MainMenu" with every button, panel, notice and
read-out it drives, plus the shop's price list. Prices are tuned against the course
earnings (a checkpoint pays about 20 coins, a win 100-200): an upgrade takes a few good
rides, energy and the one-ride items are small treats, the later courses are goals.
The layout is for a landscape screen (reference pixels of a 720-pixel-high window): the
title bar with the wallet, the course picker on the left, the vehicle on show in the
middle with its arrows, the side buttons on the right and Play at the bottom; the shop
panel takes the left side while the camera glides up to the vehicle. Behind it all a
3D valley: terrain with a road, trees, rocks and the parked vehicles.
Run it again after changing the layout or a price; the JSON file is what the game reads.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_vehicles  # noqa: E402
import options_screens  # noqa: E402
import ui_kit as k  # noqa: E402

MENU = "MainMenu/MenuGlowne."

PRICES = {
    "TopSpeedCost": 500,
    "TractionCost": 400,
    "Energycost": 100,      # three energy cans
    "FreeTimecost": 80,
    "ExtraResetcost": 60,
    "level2cost": 250,
    "level3cost": 500,
    "level4cost": 750,
    "level5cost": 1000,     # shown on the button; the last course is given away
}
AMOUNTS = {
    "FreeTime": 30,         # extra seconds for the next ride
    "ExtraResetadd": 1,     # reset packs per purchase (three resets each)
    "coinrewarded": 50,     # coins per rewarded video
}
COURSES = ["Easy Trail", "Green Valley", "Rocky Mountain", "Hill City", "City Streets"]

# The menu camera looks down the valley at the parked vehicle; the shop glides it in
# close beside the vehicle, which then stands to the right of the shop panel.
MENU_CAMERA = [0, 2.6, -9]
SHOP_CAMERA = [-1.7, 1.8, -3.4]
CAMERA_ROTATION = [9, 0, 0]
VEHICLE_SPOT = [0.4, 0, 1.0]

BUTTON_FONT = 28


def button(name, operation, label_text, parent=None, active=True, image=False, color=k.BLUE, icon="",
           size=BUTTON_FONT, place=None, **keys):
    """`keys`: how keys and pads treat it (focusFirst, cancel: see UiButton)."""
    fields = {"onPress": [MENU + operation]}
    fields.update(k.look(color, icon))
    fields.update(keys)
    components = [{"type": "UiButton", "fields": fields}]
    if place:
        components.append(place)
    components.append(k.label(label_text, size))
    if image:
        components.append({"type": "UiImage"})
    return k.obj(name, *components, parent=parent, active=active)


# The valley: a road runs from under the camera away into the hills.
ROAD = [[6 * math.sin(z / 45.0) if z > 0 else 0, 0, z] for z in range(-100, 221, 10)]
VALLEY = {"size": [320, 340], "cellSize": 4, "seed": 7, "hillHeight": 18, "hillScale": 80,
          "roadPoints": ROAD, "closedRoad": False, "roadHalfWidth": 4.5, "shoulder": 18}
VALLEY_CENTRE = [0, 0, 60]


def backdrop():
    """The 3D scene behind the menu: a valley with a road, trees and the parked vehicles."""
    objects = [
        k.obj("MenuCamera", {"type": "Camera", "fields": {"fieldOfView": 55}}, {"type": "AudioListener"},
              tag="MainCamera", position=MENU_CAMERA, rotation=CAMERA_ROTATION),
        k.obj("Valley", {"type": "Terrain", "fields": VALLEY}, position=VALLEY_CENTRE),
        # A far ridge closing the view.
        k.obj("Ridge", k.shape("Sphere", [260, 70, 60], color=[0.34, 0.5, 0.4]), position=[0, -12, 250]),
        k.obj("Signpost", k.on_ground(), k.shape("Cylinder", [0.12, 2.4, 0.12], (0, 1.2, 0), [0.4, 0.3, 0.2]),
              k.shape("Box", [1.4, 0.45, 0.08], (0.5, 2.1, 0), [0.95, 0.75, 0.2]),
              position=[-4.2, 0, 9]),
        k.obj("Rock1", k.on_ground(), k.shape("Sphere", [1.6, 1.0, 1.3], color=[0.5, 0.5, 0.52]), position=[5.8, 0, 12]),
        k.obj("Rock2", k.on_ground(), k.shape("Sphere", [0.9, 0.6, 0.8], color=[0.45, 0.45, 0.47]),
              position=[-5.8, 0, 3]),
    ]
    trees = [(-7, 12, 6), (-10, 20, 7), (-14, 8, 5.5), (8, 16, 6.5), (12, 24, 7.5), (-6, 30, 6), (14, 34, 7),
             (17, 13, 5), (-18, 22, 8), (22, 26, 7), (-12, 40, 8), (-4, 52, 8.5), (-24, 14, 6), (26, 18, 6),
             (18, 48, 9), (-20, 36, 7), (30, 40, 8), (-30, 30, 7)]
    for i, (x, z, h) in enumerate(trees, start=1):
        crown = [0.12 + 0.03 * (i % 3), 0.42 + 0.05 * (i % 2), 0.18]
        objects.append(k.obj("Tree%d" % i, k.on_ground(), *k.tree(h, crown), position=[x, 0, z]))
    # The two vehicles the rider picks from; MenuGlowne shows one of them. Each carries
    # its name on screen, under the vehicle and level with the arrows above Play.
    spot = list(VEHICLE_SPOT)
    # The very vehicles of the ride: their looks from the prefabs' own tool.
    nimble, nimble_lift = generate_vehicles.parked("vehicle_nimble.json")
    sturdy, sturdy_lift = generate_vehicles.parked("vehicle_heavy.json")
    objects += [
        k.obj("Pojazd1", k.on_ground(nimble_lift), *nimble, position=spot, rotation=[0, -125, 0]),
        k.obj("Pojazd1Name", k.rect((0.5, 1), (160, 44), (0, -210), pivot=(0.5, 0.5)), k.label("NIMBLE", 34, color=k.ACCENT),
              parent="Pojazd1"),
        k.obj("Pojazd2", k.on_ground(sturdy_lift), *sturdy, position=spot,
              rotation=[0, -125, 0], active=False),
        k.obj("Pojazd2Name", k.rect((0.5, 1), (160, 44), (0, -210), pivot=(0.5, 0.5)), k.label("STURDY", 34, color=k.ACCENT),
              parent="Pojazd2"),
    ]
    return objects


# Each course's preview is a film of that place, made of the game's own pictures of it
# (make_previews.py), with the vehicle that suits it.
PREVIEWS = ["film-meadow", "film-valley", "film-mountain", "film-village", "film-city"]
PREVIEW_TINTS = [[1, 1, 1]] * 5


def course_picker():
    objects = [
        k.obj("Poziomy", k.rect((0, 0.5), (440, 360), (24, 20)), k.panel()),
        k.obj("CourseHeading", k.rect((0.5, 0), (300, 36), (0, 12), pivot=(0.5, 0)),
              k.label("CHOOSE A COURSE", 22, color=k.ACCENT), parent="Poziomy"),
        button("PreviousCourse", "PoprzedniEtap", "", parent="Poziomy", color=k.SLATE, icon="arrow-left",
               place=k.rect((0, 0.5), (56, 72), (10, 10))),
        button("NextCourse", "NastepnyEtap", "", parent="Poziomy", color=k.SLATE, icon="arrow",
               place=k.rect((1, 0.5), (56, 72), (-10, 10))),
    ]
    for n, title in enumerate(COURSES, start=1):
        panel = "Level%d" % n
        objects += [
            k.obj(panel, k.rect((0, 0), (-150, -60), pivot=(0.5, 0.5), anchor_max=(1, 1), offset=(0, 14)),
                  parent="Poziomy", active=n == 1),
            k.obj(panel + "Title", k.rect((0.5, 0), (300, 40), pivot=(0.5, 0)), k.label(title.upper(), 30),
                  parent=panel),
            k.obj(panel + "Preview", k.rect((0.5, 0), (280, 160), (0, 46), pivot=(0.5, 0)),
                  k.picture(PREVIEWS[n - 1], PREVIEW_TINTS[n - 1]), parent=panel),
            k.obj(panel + "Number", k.rect((0.5, 1), (200, 26), (0, -46), pivot=(0.5, 1)),
                  k.label("COURSE %d OF 5" % n, 18, color=[0.75, 0.8, 0.9]), parent=panel),
        ]
        if n == 1:
            objects.append(k.obj("Level1Ready", k.rect((0.5, 1), (260, 40), pivot=(0.5, 1)),
                                 k.label("READY TO RIDE", 24, color=k.GOOD), parent=panel))
        else:
            objects.append(k.obj("Level%dobj" % n, k.rect((0.5, 1), (260, 40), pivot=(0.5, 1)),
                                 k.label("READY TO RIDE", 24, color=k.GOOD), parent=panel, active=False))
            price = "UNLOCK FREE" if n == 5 else "UNLOCK  %d" % PRICES["level%dcost" % n]
            objects.append(button("Level%dobjbuy" % n, "Level%dstart" % n, price, parent=panel, color=k.ORANGE,
                                  icon="lock", size=24, place=k.rect((0.5, 1), (270, 52), (0, 4), pivot=(0.5, 1))))
    return objects


def side_column():
    """The right-hand column of the main view, from the top."""
    items = [
        ("PartsButton", "PartsShopActivate", "PARTS SHOP", k.ORANGE, "gear"),
        ("Ranking", "UIButtonActivateLeaderboard", "LEADERBOARD", k.BLUE, "podium"),
        ("Awards", "UIButtonShowAchievementsUI", "ACHIEVEMENTS", k.BLUE, "trophy"),
        ("GetCoins", "WatchAdForCoins", "WATCH AD  +%d" % AMOUNTS["coinrewarded"], k.PURPLE, "coin"),
    ]
    objects = []
    for i, (name, operation, text, color, icon) in enumerate(items):
        objects.append(button(name, operation, text, color=color, icon=icon, size=24,
                              place=k.rect((1, 0.5), (330, 64), (-24, -120 + i * 80), pivot=(1, 0.5))))
    return objects


def shop():
    row = 66
    items = [
        ("TopSpeedUp", "MaxSpeedUpgrade", "TOP SPEED +   %d" % PRICES["TopSpeedCost"], "speed"),
        ("TractionUp", "TractionUpgrade", "TRACTION +   %d" % PRICES["TractionCost"], "buggy"),
        ("EnergyBuy", "BuyEnergy", "3 ENERGY CANS   %d" % PRICES["Energycost"], "can"),
        ("TimeBuy", "FreetimeStart", "+%d S NEXT RIDE   %d" % (AMOUNTS["FreeTime"], PRICES["FreeTimecost"]), "clock"),
        ("ResetBuy", "ExtraResetStart", "+3 RESETS   %d" % PRICES["ExtraResetcost"], "reset"),
    ]
    objects = [
        k.obj("PartsShop", k.rect((0, 0.5), (520, 560), (24, 30)), k.panel(), active=False),
        k.obj("ShopTitle", k.rect((0, 0), (400, 56), (24, 10), pivot=(0, 0)),
              k.label("PARTS SHOP", 40, "Left", k.ACCENT), parent="PartsShop"),
        k.obj("ShopHint", k.rect((0, 0), (480, 28), (26, 62), pivot=(0, 0)),
              k.label("Prices in coins. Upgrades last, the rest is for the next ride.", 16, "Left",
                      [0.75, 0.8, 0.9]), parent="PartsShop"),
    ]
    for i, (name, operation, text, icon) in enumerate(items):
        objects.append(button(name, operation, text, parent="PartsShop", color=k.BLUE, icon=icon, size=24,
                              place=k.rect((0, 0), (370, 56), (24, 104 + i * row), pivot=(0, 0))))
    objects += [
        # Sold markers take the place of their buy buttons.
        k.obj("TimeBuySold", k.rect((0, 0), (370, 56), (24, 104 + 3 * row), pivot=(0, 0)),
              k.panel([0.1, 0.3, 0.15], 0.9, 12), k.label("EXTRA TIME BOUGHT", 24, color=k.GOOD),
              parent="PartsShop", active=False),
        k.obj("ResetuySold", k.rect((0, 0), (370, 56), (24, 104 + 4 * row), pivot=(0, 0)),
              k.panel([0.1, 0.3, 0.15], 0.9, 12), k.label("RESETS BOUGHT", 24, color=k.GOOD),
              parent="PartsShop", active=False),
        k.obj("ResetCaption", k.rect((0, 0), (100, 24), (402, 104 + 4 * row + 2), pivot=(0, 0)),
              k.label("PACKS", 16, color=[0.75, 0.8, 0.9]), parent="PartsShop"),
        k.obj("ResetCount", k.rect((0, 0), (100, 30), (402, 104 + 4 * row + 24), pivot=(0, 0)),
              k.label("0", 28), parent="PartsShop"),
        button("ShopBack", "PartsShopDeActivate", "BACK", parent="PartsShop", color=k.SLATE, icon="arrow-left",
               place=k.rect((0, 1), (200, 60), (24, -22), pivot=(0, 1)), cancel=True),
    ]
    return objects


def settings():
    objects = [
        # A dimmed, modal backdrop with the card on it.
        k.obj("SettingsPopup", k.fill_rect(), k.panel([0, 0, 0], 0.55, 0, 0, modal=True), active=False),
        k.obj("SettingsCard", k.rect((0.5, 0.5), (560, 480)), k.panel(alpha=0.96), parent="SettingsPopup"),
        k.obj("SettingsTitle", k.rect((0.5, 0), (400, 56), (0, 14), pivot=(0.5, 0)),
              k.label("SETTINGS", 38, color=k.ACCENT), parent="SettingsCard"),
        k.obj("MusicCaption", k.rect((0, 0), (200, 40), (30, 98), pivot=(0, 0)), k.label("MUSIC", 26, "Left"),
              parent="SettingsCard"),
        k.obj("SteeringCaption", k.rect((0, 0), (200, 40), (30, 188), pivot=(0, 0)), k.label("STEERING", 26, "Left"),
              parent="SettingsCard"),
    ]
    for name, op, text, icon, x, y in [("MuzykaOnButton", "MusicOn", "ON", "music", 200, 90),
                                       ("MuzykaOffButton", "MusicOff", "OFF", "", 380, 90),
                                       ("TiltOnButton", "TiltOn", "TILT", "tilt", 200, 180),
                                       ("ArrowOnButton", "ArrowOn", "ARROWS", "arrow", 380, 180)]:
        objects.append(button(name, op, text, parent="SettingsCard", image=True, color=k.BLUE, icon=icon, size=24,
                              place=k.rect((0, 0), (164, 56), (x, y), pivot=(0, 0))))
    # The player's options open beside these, on their own popup.
    for name, op, text, x in [("SoundOptions", "OpenSound", "SOUND", 30), ("GraphicsOptions", "OpenGraphics", "GRAPHICS", 200),
                              ("ControlsOptions", "OpenControls", "CONTROLS", 370)]:
        objects.append(k.obj(name, {"type": "UiButton", "fields": dict({"onPress": [options_screens.opener(op)]},
                                                                        **k.look(k.PURPLE))},
                             k.rect((0, 0), (160, 56), (x, 280), pivot=(0, 0)), k.label(text, 22), parent="SettingsCard"))
    objects.append(button("SettingsClose", "SettingsDeActivate", "CLOSE", parent="SettingsCard", color=k.SLATE,
                          place=k.rect((0.5, 1), (220, 60), (0, -26), pivot=(0.5, 1)), cancel=True))
    return objects


def notice(name, text):
    """A notice in the stack under the top bar: several up at once go one under another."""
    return k.obj(name, k.rect((0.5, 0.5), (640, 60)), k.panel([0.55, 0.1, 0.1], 0.94, 14),
                 k.label(text, 26), parent="MenuNotices", active=False)


def scene():
    objects = backdrop() + [
        k.obj("Music", {"type": "AudioSource", "fields": {
            "clip": "music-menu", "loop": True, "playOnAwake": True, "spatial": False}}),
        k.obj("GamesService", {"type": "GameServicesScript"}),
        # The games service's lists, drawn over the menu when a button opens them.
        k.obj("ServicesScreen", {"type": "ServicesScreen"}),

        # Main view: the top bar with the title, the wallet (always shown), settings.
        k.obj("Pasekgorny", k.rect((0, 0), (0, 78), pivot=(0.5, 0), anchor_max=(1, 0)),
              k.panel(alpha=0.7, rounding=0, border=0)),
        k.obj("Logo", k.rect((0, 0), (520, 70), (92, 4), pivot=(0, 0)), k.label("TRAIL RIDER", 56, "Left", k.ACCENT)),
        k.obj("LogoBike", k.rect((0, 0.5), (64, 64), (-8, 0), pivot=(1, 0.5)), k.picture("buggy"), parent="Logo"),
        k.obj("Wallet", k.rect((1, 0), (320, 58), (-100, 10), pivot=(1, 0)), k.panel(rounding=29)),
        k.obj("CoinIcon", k.rect((0, 0.5), (46, 46), (8, 0)), k.picture("coin"), parent="Wallet"),
        k.obj("CoinLabel", k.rect((0, 0), (-62, 0), (60, 0), pivot=(0, 0), anchor_max=(0.55, 1)),
              k.label("0", 34, "Left"), parent="Wallet"),
        k.obj("CanIcon", k.rect((0.55, 0.5), (46, 46), (0, 0), pivot=(0, 0.5)), k.picture("can"), parent="Wallet"),
        k.obj("BoostCount", k.rect((0.55, 0), (-52, 0), (50, 0), pivot=(0, 0), anchor_max=(1, 1)),
              k.label("0", 34, "Left"), parent="Wallet", tag="BoostText"),
        button("SettingsButton", "SettingsActivate", "", color=k.SLATE, icon="gear",
               place=k.rect((1, 0), (70, 58), (-18, 10), pivot=(1, 0))),

    ] + course_picker() + side_column() + [
        button("StartButon", "LoadASceneWhenPlayIsPressed_MainMenu", "PLAY", color=k.GREEN, icon="play", size=46,
               place=k.rect((0.5, 1), (320, 96), (0, -22), pivot=(0.5, 1)), focusFirst=True),
        # Vehicle choice, either side of the vehicle on show; part of Play's group, so the
        # shop hides them with it.
        button("PreviousVehicle", "PoprzedniPojazd", "", parent="StartButon", color=k.SLATE, icon="arrow-left",
               place=k.rect((0.5, 0), (64, 80), (-150, -92), pivot=(0.5, 0.5))),
        button("NextVehicle", "NastepnyPojazd", "", parent="StartButon", color=k.SLATE, icon="arrow",
               place=k.rect((0.5, 0), (64, 80), (150, -92), pivot=(0.5, 0.5))),
        button("Quit", "F_QuitGame", "QUIT", color=k.RED, size=24,
               place=k.rect((1, 1), (160, 56), (-24, -24), pivot=(1, 1))),
    ] + shop() + settings() + options_screens.objects() + [
        # Not-enough-coins notices, shown for two seconds by a refused purchase, and why
        # Play does nothing on a locked course.
        k.obj("MenuNotices", k.rect((0.5, 0), (640, 290), (0, 96), pivot=(0.5, 0)),
              {"type": "UiStack", "fields": {"spacing": 8}}),
        notice("LockedNotice", "LOCKED: buy it in the shop with UNLOCK"),
        notice("Notenoughcoin", "NOT ENOUGH COINS FOR THE RIDE'S EXTRAS"),
        notice("Notenoughcoin2", "NOT ENOUGH COINS TO UNLOCK THIS COURSE"),
        notice("Notenoughcoin3", "NOT ENOUGH COINS FOR THIS PART"),

        k.obj("Loading_Screen", k.fill_rect(), k.panel([0.03, 0.05, 0.1], 0.96, 0, 0, modal=True), active=False),
        k.obj("LoadingFilm", k.rect((0.5, 0.5), (640, 300), (0, -60)), k.picture("film-meadow"),
              parent="Loading_Screen"),
        k.obj("LoadingText", k.rect((0.5, 0.5), (600, 60), (0, 140)), k.label("", 40), parent="Loading_Screen"),
    ]

    menu_fields = {
        "Logo": "@Logo", "Pasekgorny": "@Pasekgorny", "Awards": "@Awards", "Ranking": "@Ranking",
        "Poziomy": "@Poziomy", "GetCoins": "@GetCoins", "StartButon": "@StartButon", "Quit": "@Quit",
        "PartsButton": "@PartsButton", "TopSpeedUp": "@TopSpeedUp", "TractionUp": "@TractionUp",
        "SettingsButton": "@SettingsButton", "SettingsPopup": "@SettingsPopup",
        "Cointext": "@CoinLabel/UiText",
        "Notenoughcoin": "@Notenoughcoin", "Notenoughcoin2": "@Notenoughcoin2", "Notenoughcoin3": "@Notenoughcoin3",
        "bought": "purchase", "notenough": "refusal",
        "Camera": "@MenuCamera", "CameraSpeed": 1, "Menucamera": MENU_CAMERA, "Shopcamera": SHOP_CAMERA,
        "PartsShop": "@PartsShop", "speed": 0.25,
        "TimeBuy": "@TimeBuy", "TimeBuySold": "@TimeBuySold",
        "ResetText": "@ResetCount/UiText", "ResetBuy": "@ResetBuy", "ResetuySold": "@ResetuySold",
        "Loading_Screen": "@Loading_Screen", "LoadingText": "@LoadingText/UiText",
        "zniknijguzik": "@GetCoins",
        "MuzykaSource": "@Music", "MuzykaOnButton": "@MuzykaOnButton", "MuzykaOffButton": "@MuzykaOffButton",
        "Pojazd1": "@Pojazd1", "Pojazd2": "@Pojazd2",
        "TiltOnButton": "@TiltOnButton", "ArrowOnButton": "@ArrowOnButton",
    }
    for n in range(1, 6):
        menu_fields["Level%d" % n] = "@Level%d" % n
        if n > 1:
            menu_fields["Level%dobj" % n] = "@Level%dobj" % n
            menu_fields["Level%dobjbuy" % n] = "@Level%dobjbuy" % n
    menu_fields.update(PRICES)
    menu_fields.update(AMOUNTS)

    objects.insert(0, k.obj("MainMenu", {"type": "MenuGlowne", "fields": menu_fields},
                            {"type": "AudioSource", "fields": {"spatial": False}}))
    objects.insert(1, k.obj("LockedHint", {"type": "LockedCourseHint", "fields": {
        "panels": ["@Level%d" % n for n in range(2, 6)], "buyButtons": ["@Level%dobjbuy" % n for n in range(2, 6)],
        "notice": "@LockedNotice"}}))
    for o in objects:
        if o["name"] == "StartButon":
            o["components"][0]["fields"]["onPress"].append("LockedHint/LockedCourseHint.Show")
    return {"name": "menu", "objects": objects}


def write(path, data):
    lines = ",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in data["objects"])
    with open(path, "w", encoding="utf-8") as f:
        f.write('{\n"name": %s,\n"objects": [\n%s\n]\n}\n' % (json.dumps(data["name"]), lines))


if __name__ == "__main__":
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes", "menu.json"), scene())

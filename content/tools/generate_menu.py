#!/usr/bin/env python3
"""Writes content/scenes/menu.json, the phone flow's main menu (scene 0).

The menu is one MenuGlowne on the object "MainMenu" with every button, panel, notice and
read-out it drives, plus the shop's price list. Prices are tuned against the course
earnings (a checkpoint pays about 20 coins, a win 100-200): an upgrade takes a few good
rides, energy and the one-ride items are small treats, the later courses are goals.
Run it again after changing the layout or a price; the JSON file is what the game reads.
"""
import json
import os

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
COURSES = ["Easy Trail", "Green Valley", "Rocky Mountain", "Hill City", "Forest Loop"]

MENU_CAMERA = [0, 2, -8]
SHOP_CAMERA = [6, 2, -4]


def text(value):
    return {"type": "UiText", "fields": {"text": value}}


def obj(name, *components, parent=None, active=True, tag=None, position=None):
    o = {"name": name, "active": active, "parent": parent, "components": list(components)}
    if tag:
        o["tag"] = tag
    if position:
        o["position"] = position
    return o


def button(name, operation, label, parent=None, active=True, image=False):
    components = [{"type": "UiButton", "fields": {"onPress": [MENU + operation]}}, text(label)]
    if image:
        components.append({"type": "UiImage"})
    return obj(name, *components, parent=parent, active=active)


def scene():
    objects = [
        obj("MenuCamera", {"type": "Camera"}, {"type": "AudioListener"}, tag="MainCamera", position=MENU_CAMERA),
        obj("Music", {"type": "AudioSource", "fields": {
            "clip": "music-menu", "loop": True, "playOnAwake": True, "spatial": False}}),
        obj("GamesService", {"type": "GameServicesScript"}),

        # Main view.
        obj("Logo", text("Trail Rider")),
        obj("Pasekgorny"),
        obj("CoinLabel", text("0")),
        obj("BoostCount", text("0"), tag="BoostText"),
        button("Awards", "UIButtonShowAchievementsUI", "Achievements"),
        button("Ranking", "UIButtonActivateLeaderboard", "Leaderboard"),
        button("GetCoins", "WatchAdForCoins", "Watch a video: +%d coins" % AMOUNTS["coinrewarded"]),
        button("StartButon", "LoadASceneWhenPlayIsPressed_MainMenu", "Play"),
        button("Quit", "F_QuitGame", "Quit"),
        button("PartsButton", "PartsShopActivate", "Shop"),
        button("SettingsButton", "SettingsActivate", "Settings"),

        # Vehicle choice.
        button("PreviousVehicle", "PoprzedniPojazd", "<"),
        button("NextVehicle", "NastepnyPojazd", ">"),
        obj("Pojazd1", text("Nimble")),
        obj("Pojazd2", text("Sturdy"), active=False),

        # Course choice: one panel per course; locked ones show their buy button.
        obj("Poziomy"),
        button("PreviousCourse", "PoprzedniEtap", "<", parent="Poziomy"),
        button("NextCourse", "NastepnyEtap", ">", parent="Poziomy"),
    ]
    for n, title in enumerate(COURSES, start=1):
        panel = "Level%d" % n
        objects.append(obj(panel, text(title), parent="Poziomy", active=n == 1))
        if n > 1:
            objects.append(obj("Level%dobj" % n, text("Ready to ride"), parent=panel, active=False))
            price = "free" if n == 5 else "%d coins" % PRICES["level%dcost" % n]
            objects.append(button("Level%dobjbuy" % n, "Level%dstart" % n, "Unlock: " + price, parent=panel))

    objects += [
        # Settings popup: the chosen option's button is tinted white, the other grey.
        obj("SettingsPopup", active=False),
        button("MuzykaOnButton", "MusicOn", "Music on", parent="SettingsPopup", image=True),
        button("MuzykaOffButton", "MusicOff", "Music off", parent="SettingsPopup", image=True),
        button("TiltOnButton", "TiltOn", "Tilt steering", parent="SettingsPopup", image=True),
        button("ArrowOnButton", "ArrowOn", "Arrow buttons", parent="SettingsPopup", image=True),
        button("SettingsClose", "SettingsDeActivate", "Close", parent="SettingsPopup"),

        # Parts shop.
        obj("PartsShop", active=False),
        button("TopSpeedUp", "MaxSpeedUpgrade", "Top speed: %d coins" % PRICES["TopSpeedCost"], parent="PartsShop"),
        button("TractionUp", "TractionUpgrade", "Traction: %d coins" % PRICES["TractionCost"], parent="PartsShop"),
        button("EnergyBuy", "BuyEnergy", "3 energy cans: %d coins" % PRICES["Energycost"], parent="PartsShop"),
        button("TimeBuy", "FreetimeStart", "+%d s next ride: %d coins" % (AMOUNTS["FreeTime"], PRICES["FreeTimecost"]),
               parent="PartsShop"),
        obj("TimeBuySold", text("Extra time bought"), parent="PartsShop", active=False),
        button("ResetBuy", "ExtraResetStart", "Extra resets: %d coins" % PRICES["ExtraResetcost"], parent="PartsShop"),
        obj("ResetuySold", text("Extra resets bought"), parent="PartsShop", active=False),
        obj("ResetCount", text("0"), parent="PartsShop"),
        button("ShopBack", "PartsShopDeActivate", "Back", parent="PartsShop"),

        # Not-enough-coins notices, shown for two seconds by a refused purchase.
        obj("Notenoughcoin", text("Not enough coins for this ride's extras"), active=False),
        obj("Notenoughcoin2", text("Not enough coins to unlock this course"), active=False),
        obj("Notenoughcoin3", text("Not enough coins for this part"), active=False),

        obj("Loading_Screen", active=False),
        obj("LoadingText", text(""), parent="Loading_Screen"),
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

    objects.insert(0, obj("MainMenu", {"type": "MenuGlowne", "fields": menu_fields},
                          {"type": "AudioSource", "fields": {"spatial": False}}))
    return {"name": "menu", "objects": objects}


def write(path, data):
    lines = ",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in data["objects"])
    with open(path, "w", encoding="utf-8") as f:
        f.write('{\n"name": %s,\n"objects": [\n%s\n]\n}\n' % (json.dumps(data["name"]), lines))


if __name__ == "__main__":
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes", "menu.json"), scene())

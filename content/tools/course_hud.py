"""The on-screen layout of a course: where each read-out, button and panel sits.

`layout(objects)` takes the objects that course_builder.course() made and adds what
the window needs to place and draw them (rectangles, backgrounds, pictures, panel
contents), keeping every object's name. The ride itself does not depend on any of it.

The screen is a phone held in landscape (reference pixels of a 720-pixel-high window):
the clock, checkpoints and coins across the top left, the progress ring and pause at
the top right, the steering arrows (or the brake, with tilt steering) under the left
thumb, throttle, brake and boost under the right one, the speed at the bottom middle.
The pause, win and end-of-time panels are modal cards over a dimmed ride.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import options_screens
import ui_kit as k  # noqa: E402

MUTED = [0.75, 0.8, 0.9]


def _toast(text, color, y=110, width=560, size=30):
    return [k.rect((0.5, 0), (width, 60), (0, y), pivot=(0.5, 0)), k.panel(color, 0.92, 14), k.label(text, size)]


def _card(name, parent, size, title, title_color=k.ACCENT, offset=(0, 0)):
    return [
        k.obj(name, k.rect((0.5, 0.5), size, offset), k.panel(alpha=0.95, rounding=20, border=2), parent=parent),
        k.obj(name + "Title", k.rect((0.5, 0), (size[0] - 40, 70), (0, 18), pivot=(0.5, 0)),
              k.label(title, 54, color=title_color), parent=name),
    ]


def _dim():
    return [k.fill_rect(), k.panel([0, 0, 0], 0.5, 0, 0, modal=True)]


# The ride's own controls: held by their keys, never a stop of the menu focus, each
# showing the key (or pad button) that holds it. Escape presses the cancel buttons.
RIDE_KEYS = {"LeftArrow": "steer_left", "RightArrow": "steer_right", "BrakeTilt": "brake_lever",
             "BrakeArrows": "brake_lever", "ThrottleButton": "throttle", "BoostButton": "boost",
             "ResetButton": "start", "PauseButton": "pause"}
CANCEL = {"PauseButton", "ContinueButton"}
FOCUS_FIRST = {"ContinueButton", "WinRestartButton", "LossRestartButton"}


def _button_look(o, color, icon="", size=28, place=None):
    """Adds the look and place to one of the builder's buttons, and sizes its label."""
    for c in o["components"]:
        if c["type"] == "UiButton":
            c["fields"].update(k.look(color, icon))
            if o["name"] in RIDE_KEYS:
                c["fields"].update({"focusable": False, "keyHint": RIDE_KEYS[o["name"]]})
            if o["name"] in CANCEL:
                c["fields"]["cancel"] = True
            if o["name"] in FOCUS_FIRST:
                c["fields"]["focusFirst"] = True
        if c["type"] == "UiText":
            c["fields"].update({"fontSize": size, "align": "Center"})
    if place:
        o["components"].append(place)


def _add(o, *components):
    o["components"] = [c for c in o.get("components", []) if c["type"] != "UiText"] + list(components) + \
        [c for c in o.get("components", []) if c["type"] == "UiText"]


def layout(objects):
    by_name = {o["name"]: o for o in objects}
    hud_names = [
        "TimerText", "CzekpointText", "Cointext", "SpeedText", "ProgressText", "Ring", "RingText",
        "MonetyAnim", "Notice", "Gogo", "StartPrompt", "StartPrompt2", "IntroTitle", "ResetNotice",
        "LeftArrow", "RightArrow", "BrakeTilt", "BrakeArrows", "ThrottleButton", "BoostButton", "BoostCount",
        "ResetButton", "PauseButton",
        "pausePanel", "ContinueButton", "RestartButton", "QuitButton",
        "youWin", "WinRestartButton", "WinMenuButton",
        "endoftime", "gameOver", "yourstats", "LossMenuButton", "LossRestartButton",
        "WinCoins", "WinTime", "WinChecks", "LossCoins", "LossTime", "LossChecks",
    ]
    if not all(n in by_name for n in hud_names):
        return objects  # not a course of the builder's: leave it as it is
    for n in hud_names:
        by_name[n].setdefault("components", [])
    rest = [o for o in objects if o["name"] not in hud_names]

    def get(name):
        return by_name[name]

    def reparent(name, parent, *components):
        o = get(name)
        o["parent"] = parent
        _add(o, *components)
        return o

    out = []
    # Top left: clock, checkpoints, coins, each on its own plate.
    out += [
        k.obj("HudTime", k.rect((0, 0), (236, 84), (16, 12), pivot=(0, 0)), k.panel(rounding=18)),
        k.obj("HudTimeIcon", k.rect((0, 0.5), (56, 56), (10, 0)), k.picture("clock"), parent="HudTime"),
        reparent("TimerText", "HudTime", k.rect((0, 0), (-76, 0), (72, 0), pivot=(0, 0), anchor_max=(1, 1))),
        k.obj("HudChecks", k.rect((0, 0), (156, 84), (262, 12), pivot=(0, 0)), k.panel(rounding=18)),
        k.obj("HudChecksIcon", k.rect((0, 0.5), (48, 48), (10, 0)), k.picture("flag"), parent="HudChecks"),
        reparent("CzekpointText", "HudChecks", k.rect((0, 0), (-66, 0), (62, 0), pivot=(0, 0), anchor_max=(1, 1))),
        k.obj("HudCoins", k.rect((0, 0), (190, 84), (428, 12), pivot=(0, 0)), k.panel(rounding=18)),
        k.obj("HudCoinsIcon", k.rect((0, 0.5), (50, 50), (10, 0)), k.picture("coin"), parent="HudCoins"),
        reparent("Cointext", "HudCoins", k.rect((0, 0), (-70, 0), (66, 0), pivot=(0, 0), anchor_max=(1, 1))),
    ]
    for name, size in (("TimerText", 60), ("CzekpointText", 40), ("Cointext", 40)):
        for c in get(name)["components"]:
            if c["type"] == "UiText":
                c["fields"].update({"fontSize": size, "align": "Left"})

    # Top right: the progress ring with its percentage and the distance, then pause.
    ring = get("Ring")
    ring["components"] = [c for c in ring["components"] if c["type"] != "UiImage"] + [
        k.rect((1, 0), (92, 92), (-112, 8), pivot=(1, 0)),
        k.picture("ring", k.ACCENT, fill=0, method="Radial")]
    out += [
        ring,
        reparent("RingText", "Ring", k.rect((0.5, 0.5), (80, 30)), ),
        reparent("ProgressText", None, k.rect((1, 0), (150, 30), (-84, 102), pivot=(1, 0))),
    ]
    for name, size, align in (("RingText", 20, "Center"), ("ProgressText", 22, "Center")):
        for c in get(name)["components"]:
            if c["type"] == "UiText":
                c["fields"].update({"fontSize": size, "align": align, "color": k.WHITE})

    pause = get("PauseButton")
    _button_look(pause, k.SLATE, "pause", place=k.rect((1, 0), (84, 84), (-16, 12), pivot=(1, 0)))
    pause["components"] = [c for c in pause["components"] if c["type"] != "UiText"]
    out.append(pause)

    # Bottom middle: the speed.
    out += [
        k.obj("HudSpeed", k.rect((0.5, 1), (220, 96), (0, -14), pivot=(0.5, 1)), k.panel(rounding=20)),
        k.obj("HudSpeedIcon", k.rect((0, 0.5), (56, 56), (12, -4)), k.picture("speed"), parent="HudSpeed"),
        reparent("SpeedText", "HudSpeed", k.rect((0, 0), (-84, -24), (76, 0), pivot=(0, 0), anchor_max=(1, 1))),
        k.obj("HudSpeedUnit", k.rect((0, 1), (-84, 24), (76, -4), pivot=(0, 1), anchor_max=(1, 1)),
              k.label("KM/H", 16, "Left", MUTED), parent="HudSpeed"),
    ]
    for c in get("SpeedText")["components"]:
        if c["type"] == "UiText":
            c["fields"].update({"fontSize": 52, "align": "Left"})

    # The rider's buttons: left thumb steers (or brakes, with tilt), right thumb rides.
    for name, color, icon, size, place in [
        ("LeftArrow", k.SLATE, "arrow-left", 28, k.rect((0, 1), (136, 136), (16, -20), pivot=(0, 1))),
        ("RightArrow", k.SLATE, "arrow", 28, k.rect((0, 1), (136, 136), (166, -20), pivot=(0, 1))),
        ("BrakeTilt", k.RED, "", 30, k.rect((0, 1), (190, 136), (16, -20), pivot=(0, 1))),
        ("BrakeArrows", k.RED, "", 28, k.rect((1, 1), (150, 136), (-196, -20), pivot=(1, 1))),
        ("ThrottleButton", k.GREEN, "", 32, k.rect((1, 1), (168, 190), (-16, -20), pivot=(1, 1))),
        ("BoostButton", k.PURPLE, "can", 26, k.rect((1, 1), (168, 84), (-16, -224), pivot=(1, 1))),
        ("ResetButton", k.SLATE, "reset", 22, k.rect((0, 1), (140, 60), (16, -170), pivot=(0, 1))),
    ]:
        o = get(name)
        _button_look(o, color, icon, size, place)
        if name in ("LeftArrow", "RightArrow"):
            o["components"] = [c for c in o["components"] if c["type"] != "UiText"]
        if name == "ThrottleButton":
            for c in o["components"]:
                if c["type"] == "UiText":
                    c["fields"]["text"] = "GAS"
        out.append(o)
    # The energy cans held, on a plate of their own after the coins.
    out += [
        k.obj("HudCans", k.rect((0, 0), (140, 84), (628, 12), pivot=(0, 0)), k.panel(rounding=18)),
        k.obj("HudCansIcon", k.rect((0, 0.5), (50, 50), (8, 0)), k.picture("can"), parent="HudCans"),
        reparent("BoostCount", "HudCans", k.rect((0, 0), (-66, 0), (62, 0), pivot=(0, 0), anchor_max=(1, 1))),
    ]
    for c in get("BoostCount")["components"]:
        if c["type"] == "UiText":
            c["fields"].update({"fontSize": 40, "align": "Left"})

    # Notices over the ride, in one column under the top read-outs: those that are up
    # together stack, the first on top, none over another.
    out.append(k.obj("Notices", k.rect((0.5, 0), (640, 440), (0, 106), pivot=(0.5, 0)),
                     {"type": "UiStack", "fields": {"spacing": 8}}))
    for name, text, size, height in (("IntroTitle", "GET READY", 72, 90),
                                     ("StartPrompt", "HOLD GAS TO RIDE", 40, 60),
                                     ("StartPrompt2", "GO! GO! GO!", 48, 70)):
        o = get(name)
        o["parent"] = "Notices"
        o["components"] = [c for c in o["components"] if c["type"] not in ("UiText", "UiRect")] + [
            k.rect((0.5, 0.5), (640, height)), k.label(text, size, color=k.ACCENT)]
        out.append(o)
    for name, text, color in (("Gogo", "HURRY UP!", [0.7, 0.15, 0.1]),
                              ("Notice", "CHECKPOINT!", [0.12, 0.45, 0.2])):
        o = get(name)
        o["parent"] = "Notices"
        o["components"] = [c for c in o["components"] if c["type"] not in ("UiText", "UiImage", "UiRect")] + \
            [k.rect((0.5, 0.5), (560, 60)), k.panel(color, 0.92, 14), k.label(text, 30)]
        out.append(o)
    m = get("MonetyAnim")
    m["parent"] = "Notices"
    _add(m, k.rect((0.5, 0.5), (250, 54)))
    out += [
        m,
        k.obj("MonetyCoin", k.rect((0, 0.5), (52, 52), (0, 0), pivot=(0, 0.5)), k.picture("coin"), parent="MonetyAnim"),
        k.obj("MonetyLabel", k.rect((0, 0.5), (190, 52), (60, 0), pivot=(0, 0.5)),
              k.label("+ COINS", 30, "Left", k.ACCENT), parent="MonetyAnim"),
    ]
    r = get("ResetNotice")
    r["parent"] = "Notices"
    r["components"] = [c for c in r["components"] if c["type"] not in ("UiText", "UiImage", "UiRect")] + \
        [k.rect((0.5, 0.5), (640, 60)), k.panel([0.2, 0.3, 0.5], 0.92, 14),
         k.label("BACK ON THE TRAIL IN A MOMENT...", 28)]
    out.append(r)

    # Pause: a modal card with its three buttons.
    p = get("pausePanel")
    p["components"] = [c for c in p["components"] if c["type"] not in ("UiImage", "UiRect")] + _dim()
    out.append(p)
    out += _card("PauseCard", "pausePanel", (460, 500), "PAUSED")
    for i, (name, color, icon) in enumerate((("ContinueButton", k.GREEN, "play"), ("RestartButton", k.BLUE, "reset"),
                                              ("QuitButton", k.SLATE, "arrow-left"))):
        o = get(name)
        _button_look(o, color, icon, 30, k.rect((0.5, 0.5), (320, 72), (0, -70 + i * 84)))
        out.append(o)
    # The player's options, over the pause panel.
    out.append(k.obj("OptionsButton", {"type": "UiButton", "fields": dict({"onPress": [options_screens.opener("OpenSound")]},
                                                                          **k.look(k.PURPLE))},
                     k.rect((0.5, 0.5), (320, 72), (0, 182)), k.label("OPTIONS", 30), parent="pausePanel"))
    out += options_screens.objects()

    # Win: a modal card with the trophy, what the ride came to and the two ways on.
    w = get("youWin")
    w["components"] = [c for c in w["components"] if c["type"] not in ("UiImage", "UiRect")] + _dim()
    out.append(w)
    out += _card("WinCard", "youWin", (560, 580), "YOU WIN!", k.GOOD)
    out += [
        k.obj("WinTrophy", k.rect((0.5, 0), (110, 110), (0, 92), pivot=(0.5, 0)), k.picture("trophy"), parent="WinCard"),
        k.obj("WinLine", k.rect((0.5, 0), (500, 36), (0, 326), pivot=(0.5, 0)),
              k.label("Course complete: the reward is in your wallet", 22, color=MUTED), parent="WinCard"),
    ]
    out += _summary("Win", "WinCard", 208)
    for name, color, icon, x in (("WinRestartButton", k.BLUE, "reset", -130), ("WinMenuButton", k.GREEN, "", 130)):
        o = get(name)
        _button_look(o, color, icon, 28, k.rect((0.5, 0.5), (230, 72), (x, 220)))
        out.append(o)

    # End of time: the game-over card with what the ride came to, the statistics lines
    # 3 s later, and the same two ways on as after a win.
    e = get("endoftime")
    e["components"] = [c for c in e["components"] if c["type"] not in ("UiImage", "UiRect")] + _dim()
    out.append(e)
    out += [
        k.obj("EndCard", k.rect((0.5, 0.5), (600, 620)), k.panel(alpha=0.95, rounding=20, border=2), parent="endoftime"),
        k.obj("EndClock", k.rect((0.5, 0), (64, 64), (0, 96), pivot=(0.5, 0)), k.picture("clock", k.BAD),
              parent="EndCard"),
        k.obj("EndLine", k.rect((0.5, 0), (540, 36), (0, 164), pivot=(0.5, 0)),
              k.label("TIME'S UP: the clock ran out", 26, color=k.WHITE), parent="EndCard"),
    ]
    out += _summary("Loss", "EndCard", 206)
    g = get("gameOver")
    g["components"] = [c for c in g["components"] if c["type"] not in ("UiText", "UiRect")] + [
        k.rect((0.5, 0.5), (560, 76), (0, -252)), k.label("GAME OVER", 60, color=k.BAD)]
    out.append(g)
    s = get("yourstats")
    s["components"] = [c for c in s["components"] if c["type"] not in ("UiImage", "UiRect", "YourStats")] + [
        k.rect((0.5, 0.5), (520, 120), (0, 110)), k.panel([1, 1, 1], 0.08, 14, 0),
        {"type": "YourStats", "fields": {"kaloriet": "@CaloriesLine/UiText", "przejechanet": "@DistanceLine/UiText"}}]
    out += [
        s,
        k.obj("StatsTitle", k.rect((0.5, 0), (480, 30), (0, 8), pivot=(0.5, 0)),
              k.label("YOUR RIDING SO FAR", 20, color=k.ACCENT), parent="yourstats"),
        k.obj("CaloriesLine", k.rect((0.5, 0), (480, 36), (0, 40), pivot=(0.5, 0)), k.label("", 26),
              parent="yourstats"),
        k.obj("DistanceLine", k.rect((0.5, 0), (480, 36), (0, 76), pivot=(0.5, 0)), k.label("", 26),
              parent="yourstats"),
    ]
    for name, color, icon, x in (("LossRestartButton", k.BLUE, "reset", -130), ("LossMenuButton", k.GREEN, "", 130)):
        o = get(name)
        _button_look(o, color, icon, 28, k.rect((0.5, 0.5), (230, 68), (x, 250)))
        out.append(o)
    return rest + out


def _summary(prefix, card, top):
    """The ride's coins, time and checkpoints, one line each, from `top` down the card."""
    lines = []
    for i, what in enumerate(("Coins", "Time", "Checks")):
        o = {"name": prefix + what, "parent": card,
             "components": [k.rect((0.5, 0), (440, 34), (0, top + i * 36), pivot=(0.5, 0)), k.label("", 26)]}
        lines.append(o)
    return lines

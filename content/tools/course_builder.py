"""Builds course scenes: a closed loop of road on a field with everything a ride needs.

A course has route waypoints, three checkpoints (the first a trigger gate, the other
two progress thresholds), energy cans, an obstacle, a hurry-up zone, the intro rig and
the ride camera, the timer, the progress ring, the guidance arrow, the rider's controls
and both vehicle variants. `course(...)` returns the scene's object list; `write()`
writes a scene file. Used by content/tools/generate_courses.py and by the tests'
fixture course.
"""
import json
import math
import os

PREFABS = "../prefabs/"  # relative to the scene file; the fixture passes its own


def comp(kind, **fields):
    return {"type": kind, "fields": fields}


def box(name, pos, size, trigger=False, tag=None, extra=()):
    o = {"name": name, "position": list(pos), "components": [comp("BoxCollider", size=list(size), isTrigger=trigger)]
         + list(extra)}
    if tag:
        o["tag"] = tag
    return o


def oval(straight, radius, step):
    """Waypoints of an oval, counter-clockwise seen from above, starting at the origin heading +z."""
    pts = []
    n = int(straight / step)
    for i in range(n):                       # right side, going +z
        pts.append((0, 0, i * step))
    for i in range(12):                      # far bend
        a = math.pi * i / 12
        pts.append((-radius + radius * math.cos(a), 0, straight + radius * math.sin(a)))
    for i in range(n):                       # left side, going -z
        pts.append((-2 * radius, 0, straight - i * step))
    for i in range(12):                      # near bend
        a = math.pi * i / 12
        pts.append((-radius - radius * math.cos(a), 0, -radius * math.sin(a)))
    return pts


TIMER_BASE = {
    "TimerText": "@TimerText/UiText", "CzekpointText": "@CzekpointText/UiText", "Cointext": "@Cointext/UiText",
    "checkpoint1": "@checkpoint1", "checkpoint2": "@checkpoint2", "checkpoint3": "@checkpoint3",
    "bonus": "@bonus", "gameOver": "@gameOver", "endoftime": "@endoftime", "youWin": "@youWin",
    "check": "@check", "pausePanel": "@pausePanel", "yourstats": "@yourstats", "MonetyAnim": "@MonetyAnim",
    "gameover": "game-over", "monety": "coin",
    # 0:30 to the first checkpoint, a minute more for each one passed.
    "Minutes": 0, "Seconds": 30, "easyMinutes": 0, "easySeconds": 0, "normalMinutes": 0, "normalSeconds": 0,
    "czasdodany": 1, "Nagrodacheck": 15, "Wygrana": 150, "Miasto": False,
}


def vehicle(name, prefab, prefabs, active=True):
    return {"include": prefabs + prefab, "name": name, "position": [0, 0.2, 5], "active": active, "overrides": {
        name + "/CarController": {"kaaamera": "@RideCamera", "PredkoscText": "@SpeedText/UiText",
                                  "BoostMgla": "@" + name + "BoostEffect"},
        name + "/CarUserControl": {"kaaaamera": "@RideCamera"},
        name + "/CarSelfRighting": {"odnośnik": "@RespawnPoint", "amage": "@ResetNotice", "arrow": "@bonus",
                                    "ResetButton": "@ResetButton", "kaaacmera": "@RideCamera"},
        name + "/WaypointProgressTracker": {"circuit": "@Route/WaypointCircuit", "TimerowyText": "@ProgressText/UiText",
                                            "target": "@Guide"},
        name + "/Uderzenie": {"gogo": "@Gogo"}}}


# What each of the course's buttons says on screen.
LABELS = {
    "ThrottleButton": "Throttle", "LeftArrow": "<", "RightArrow": ">", "BrakeTilt": "Brake", "BrakeArrows": "Brake",
    "BoostButton": "Boost", "ResetButton": "Reset", "PauseButton": "Pause", "ContinueButton": "Continue",
    "RestartButton": "Restart", "QuitButton": "Menu", "WinMenuButton": "Menu", "WinRestartButton": "Ride again",
    "LossMenuButton": "Menu",
}


def button(name, target, press, release=None, tag=None):
    fields = {"onPress": [target + "." + press]}
    if release:
        fields["onRelease"] = [target + "." + release]
    o = {"name": name, "components": [comp("UiButton", **fields)]}
    if name in LABELS:
        o["components"].append(comp("UiText", text=LABELS[name]))
    if tag:
        o["tag"] = tag
    return o


def text(name, value="", tag=None):
    o = {"name": name, "components": [comp("UiText", text=value)]}
    if tag:
        o["tag"] = tag
    return o


def course(straight=220.0, radius=45.0, seconds=30, minutes=0, czasdodany=1, nagroda=15, wygrana=150,
           thresholds=(0.4, 0.62), miasto=False, prefabs=PREFABS):
    """The objects of one course: an oval of two straights and two bends."""
    STRAIGHT, RADIUS = straight, radius
    ROUTE = oval(STRAIGHT, RADIUS, 20.0)
    TIMER = dict(TIMER_BASE, Minutes=minutes, Seconds=seconds, czasdodany=czasdodany, Nagrodacheck=nagroda,
                 Wygrana=wygrana, Miasto=miasto)
    objects = [
        box("Ground", (-RADIUS, -0.5, STRAIGHT / 2), (2 * RADIUS + 400, 1, STRAIGHT + 2 * RADIUS + 400)),
        {"name": "Route", "components": [comp("WaypointCircuit", smoothRoute=True)]},
    ] + [{"name": "W%02d" % i, "parent": "Route", "position": list(p)} for i, p in enumerate(ROUTE)] + [
        # The look-ahead target doubles as the guide the arrow points at.
        {"name": "Guide", "tag": "nie dla cam1"},
        {"name": "RespawnPoint", "position": [0, 1, 5]},
        # Both variants; the starter keeps the stored choice.
        vehicle("Player", "vehicle_nimble.json", prefabs),
        vehicle("Player2", "vehicle_heavy.json", prefabs),
        {"name": "PlayerBoostEffect", "parent": "Player", "active": False},
        {"name": "Player2BoostEffect", "parent": "Player2", "active": False},
        {"name": "PlayerAnchor", "tag": "ofsetowka", "parent": "Player", "position": [0, 2.6, -6.5]},
        {"name": "Player2Anchor", "tag": "ofsetowka", "parent": "Player2", "position": [0, 2.8, -7.5]},
        {"name": "Starter", "components": [comp("Starter", Pojazd1="@Player", Pojazd2="@Player2", kamerka="@RideCamera",
                                                starterek="@StartPrompt", starterek1="@StartPrompt2", gogo="@Gogo")]},
        {"name": "StartPrompt"}, {"name": "StartPrompt2"}, {"name": "Gogo", "active": False},
        # Cameras: the intro rig circles in and hands over to the ride camera, whose
        # activation is the vehicle's drive gate.
        {"name": "IntroRig", "position": [30, 20, -40], "components": [comp(
            "Najazdowka", gracz="@Player", kaamera="@RideCamera", kaamera2="@IntroCamera",
            trigerKamery="@StartSwitch", trigerKamery2="@StartSwitch2", intro="@IntroTitle")]},
        {"name": "IntroCamera", "parent": "IntroRig", "tag": "MainCamera", "components": [comp("Camera"), comp("AudioListener")]},
        {"name": "IntroTitle", "active": False},
        box("StartSwitch", (0, 1, 5), (4, 3, 4), trigger=True, extra=[comp("TrigerKamery", trigerKamery="@StartSwitch")]),
        box("StartSwitch2", (0, 1, 60), (8, 3, 2), trigger=True, extra=[comp("TrigerKamery2", trigerKamery2="@StartSwitch2")]),
        {"name": "RideCamera", "tag": "MainCamera", "position": [0, 3, -2], "components": [
            comp("Camera"), comp("CameraMoja"), comp("AudioListener")]},
        # Checkpoints: a trigger gate on the first straight, then two progress thresholds.
        {"name": "checkpoint1"}, {"name": "checkpoint2"}, {"name": "checkpoint3"},
        box("Gate1", (0, 1.5, 160), (14, 3, 2), trigger=True, extra=[comp("Checkpoint", checkpoint="@checkpoint1", check="@Notice")]),
        {"name": "Checks", "components": [comp("Przejechanadrogacheck", checkpoint1="@checkpoint1",
                                               checkpoint2="@checkpoint2", checkpoint3="@checkpoint3",
                                               warunek1=99, warunek2=thresholds[0], warunek3=thresholds[1], check1="@Notice")]},
        {"name": "Notice", "active": False},
        # Pickups and obstacles.
        box("Can1", (0, 1, 100), (3, 2, 3), trigger=True, extra=[comp("AudioSource", clip="can-pickup"),
                                                                comp("EnergyCanPicker", Puszka="@Can1Model")]),
        {"name": "Can1Model", "position": [0, 1, 100]},
        box("Can2", (-2 * RADIUS, 1, 120), (3, 2, 3), trigger=True, extra=[comp("AudioSource", clip="can-pickup"),
                                                                           comp("EnergyCanPicker", Puszka="@Can2Model")]),
        {"name": "Can2Model", "position": [-2 * RADIUS, 1, 120]},
        box("Rock", (8, 0.4, 200), (1.5, 0.8, 1.5), tag="Przeszkody"),
        box("HurryZone", (-2 * RADIUS, 1.5, 60), (14, 3, 30), trigger=True, tag="Pospieszacz"),
        # The timer and its read-outs and panels.
        {"name": "Timer", "components": [comp("Timer", **TIMER), comp("AudioSource", spatial=False)]},
        text("TimerText"), text("CzekpointText"), text("Cointext"), text("SpeedText"), text("ProgressText"),
        {"name": "bonus", "active": False},
        {"name": "gameOver"}, {"name": "endoftime"}, {"name": "youWin"}, {"name": "check"}, {"name": "pausePanel"},
        {"name": "yourstats"}, {"name": "MonetyAnim"}, {"name": "ResetNotice", "active": False},
        {"name": "GuideArrow", "tag": "Arrow", "position": [0, 2, 5], "components": [comp("strzalaino", kwadrat="@GuideIndicator")]},
        {"name": "GuideIndicator"},
        {"name": "GamesService", "components": [comp("GameServicesScript")]},
        # The progress ring ends the ride with the timer's win or end-of-time panel.
        {"name": "Ring", "components": [comp("UiImage"), comp("ProgressRadialBehaviour", m_AttachedText="@RingText/UiText",
                                                              nextlap="@youWin", endoftime="@endoftime", ProgressSpeed=1)]},
        text("RingText"),
        # The rider's controls.
        {"name": "Controls", "components": [comp("OblusgaGazu", StrzalkaLewa="@LeftArrow", StrzalkaPrawa="@RightArrow",
                                                 Hamulec1="@BrakeTilt", Hamulec2="@BrakeArrows", BoostButton="@BoostButton")]},
        button("ThrottleButton", "Controls/OblusgaGazu", "Gaz", "Koniecaz"),
        button("LeftArrow", "Controls/OblusgaGazu", "Lewo", "KoniecLewo"),
        button("RightArrow", "Controls/OblusgaGazu", "Prawo", "KoniecPrawo"),
        button("BrakeTilt", "Controls/OblusgaGazu", "Hamulec", "KoniecHamulec"),
        button("BrakeArrows", "Controls/OblusgaGazu", "Hamulec", "KoniecHamulec"),
        button("BoostButton", "Controls/OblusgaGazu", "Boost", tag="Boost"),
        text("BoostCount", tag="BoostText"),
        button("ResetButton", "Player/CarSelfRighting", "Resetuj", "ResetujUp"),
        button("PauseButton", "Timer/Timer", "PauseGame"),
        # The panels' own buttons: shown only with their panel.
        dict(button("ContinueButton", "Timer/Timer", "ContinueGame"), parent="pausePanel"),
        dict(button("RestartButton", "Timer/Timer", "RestartGame"), parent="pausePanel"),
        dict(button("QuitButton", "Timer/Timer", "EndGame"), parent="pausePanel"),
        dict(button("WinMenuButton", "Timer/Timer", "EndGame"), parent="youWin"),
        dict(button("WinRestartButton", "Timer/Timer", "RestartGame"), parent="youWin"),
        dict(button("LossMenuButton", "Timer/Timer", "EndGame"), parent="endoftime"),
    ]
    return objects


MENU = [text("MenuTitle", "main menu")]


def write(name, objects, folder="."):
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
        f.write('{"name": "%s", "objects": [\n' % name)
        f.write(",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in objects))
        f.write("\n]}\n")
    return name + ".json"



"""Builds course scenes: a closed loop of road with everything a ride needs.

A course has route waypoints, three checkpoints (the first a trigger gate, the other
two progress thresholds), energy cans, an obstacle, a hurry-up zone, the intro rig and
the ride camera, the timer, the progress ring, the guidance arrow, the rider's controls
and both vehicle variants. `course(...)` returns the plain scene's object list: an oval
on a flat field (the tests' fixture course). `landscape(...)` makes a real course from
it: the same objects, moved onto a road through a Terrain, with climbs, jumps, gates,
scenery and a look (MeshShape) for everything the rider sees. `write()` writes a scene
file. Used by content/tools/generate_courses.py and by the tests' fixture course.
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
    "LossMenuButton": "Menu", "LossRestartButton": "Ride again",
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


def _both(o, first, second):
    """The button `o` bound to the same operations on a second object as on the first."""
    fields = o["components"][0]["fields"]
    for key in ("onPress", "onRelease"):
        fields[key] = fields.get(key, []) + [op.replace(first + "/", second + "/", 1) for op in fields.get(key, [])]
    return o


# The result panels come between rides, so their buttons offer an interstitial before
# they leave the course; the ride counter decides whether one shows: going back to the
# menu after the first ride since the menu, riding again from the second ride on.
RESULT_ADVERT = {"EndGame": "ShowDefaultAdQuit", "RestartGame": "ShowDefaultAd"}


def result_button(name, press):
    o = button(name, "Timer/Timer", press)
    o["components"][0]["fields"]["onPress"].insert(0, "Timer/Timer." + RESULT_ADVERT[press])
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
        # Bound to both variants: a press reaches only the one the starter switched on.
        _both(button("ResetButton", "Player/CarSelfRighting", "Resetuj", "ResetujUp"), "Player", "Player2"),
        button("PauseButton", "Timer/Timer", "PauseGame"),
        # The panels' own buttons: shown only with their panel.
        dict(button("ContinueButton", "Timer/Timer", "ContinueGame"), parent="pausePanel"),
        dict(button("RestartButton", "Timer/Timer", "RestartGame"), parent="pausePanel"),
        dict(button("QuitButton", "Timer/Timer", "EndGame"), parent="pausePanel"),
        dict(result_button("WinMenuButton", "EndGame"), parent="youWin"),
        dict(result_button("WinRestartButton", "RestartGame"), parent="youWin"),
        dict(result_button("LossMenuButton", "EndGame"), parent="endoftime"),
        dict(result_button("LossRestartButton", "RestartGame"), parent="endoftime"),
        # What the ride came to, on both result panels; it also adds the ride's calories.
        {"name": "RideSummary", "components": [comp(
            "RideSummary", timer="@Timer/Timer", youWin="@youWin", endoftime="@endoftime",
            coinsTexts=["@WinCoins/UiText", "@LossCoins/UiText"], timeTexts=["@WinTime/UiText", "@LossTime/UiText"],
            checkpointTexts=["@WinChecks/UiText", "@LossChecks/UiText"])]},
        dict(text("WinCoins"), parent="youWin"), dict(text("WinTime"), parent="youWin"),
        dict(text("WinChecks"), parent="youWin"),
        dict(text("LossCoins"), parent="endoftime"), dict(text("LossTime"), parent="endoftime"),
        dict(text("LossChecks"), parent="endoftime"),
    ]
    return objects


MENU = [text("MenuTitle", "main menu")]


def write(name, objects, folder="."):
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
        f.write('{"name": "%s", "objects": [\n' % name)
        f.write(",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in objects))
        f.write("\n]}\n")
    return name + ".json"




# ---------------------------------------------------------------------------------------
# Landscape courses: a closed road through hills, with height changes, jumps, gates,
# pickups, obstacles and scenery, each with its own look. `landscape(...)` starts from
# the plain course above (same objects, same names) and moves its pieces onto the road.
# ---------------------------------------------------------------------------------------

def shape(kind, size, center=(0, 0, 0), color=(0.8, 0.8, 0.8), rotation=None, glow=False, alpha=None):
    f = {"shape": kind, "size": [round(v, 3) for v in size], "color": [round(v, 3) for v in color]}
    if any(center):
        f["center"] = [round(v, 3) for v in center]
    if rotation:
        f["rotation"] = list(rotation)
    if glow:
        f["glow"] = True
    if alpha is not None:
        f["alpha"] = alpha
    return {"type": "MeshShape", "fields": f}


def catmull_loop(control, spacing):
    """Points every `spacing` metres (roughly) along a closed Catmull-Rom curve through (x, z, y) controls."""
    n = len(control)
    dense = []
    for i in range(n):
        p0, p1, p2, p3 = (control[(i + k) % n] for k in (-1, 0, 1, 2))
        steps = 40
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            dense.append(tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3)
                               for a, b, c, d in zip(p0, p1, p2, p3)))
    out, run = [dense[0]], 0.0
    for a, b in zip(dense, dense[1:] + dense[:1]):
        run += math.dist((a[0], a[2]), (b[0], b[2]))
        if run >= spacing:
            out.append(b)
            run = 0.0
    if math.dist((out[-1][0], out[-1][2]), (out[0][0], out[0][2])) < spacing * 0.5:
        out.pop()
    return [(round(x, 2), round(y, 2), round(z, 2)) for x, z, y in out]


class Road:
    """The route as the game measures it: straight 3D legs between waypoints, closed."""

    def __init__(self, pts):
        self.pts = pts
        self.cum = [0.0]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            self.cum.append(self.cum[-1] + math.dist(a, b))
        self.length = self.cum[-1]

    def at(self, d):
        """(position, unit heading in the ground plane, yaw degrees) at distance d."""
        d %= self.length
        i = max(k for k in range(len(self.pts)) if self.cum[k] <= d)
        a, b = self.pts[i], self.pts[(i + 1) % len(self.pts)]
        t = (d - self.cum[i]) / max(self.cum[i + 1] - self.cum[i], 1e-6)
        p = tuple(u + (v - u) * t for u, v in zip(a, b))
        hx, hz = b[0] - a[0], b[2] - a[2]
        m = math.hypot(hx, hz) or 1.0
        return p, (hx / m, hz / m), math.degrees(math.atan2(hx, hz))

    def beside(self, d, lateral, up=0.0):
        """The point `lateral` metres to the right of the road at distance d (negative: left)."""
        p, (hx, hz), yaw = self.at(d)
        return (p[0] + hz * lateral, p[1] + up, p[2] - hx * lateral), yaw

    def grade(self, d, span=8.0):
        a, _, _ = self.at(d - span)
        b, _, _ = self.at(d + span)
        return (b[1] - a[1]) / (2 * span)


# The route's footprint on the land, for keeping scenery off the road. The land's height
# is the game's business: scenery says it stands on the ground (GroundPlacement) and the
# game puts it there when the course loads.
class Land:
    def __init__(self, fields, centre):
        self.f, self.centre = fields, centre
        pts = fields["roadPoints"]
        self.legs = []
        for a, b in zip(pts, pts[1:] + pts[:1]):
            self.legs.append((a, b, math.hypot(b[0] - a[0], b[2] - a[2])))

    def inside(self, x, z, margin=0.0):
        """Whether (x, z) lies on the terrain, at least `margin` metres in from its edges."""
        sx, sz = self.f["size"]
        return abs(x - self.centre[0]) <= sx / 2 - margin and abs(z - self.centre[1]) <= sz / 2 - margin

    def road_distance(self, x, z):
        best = 1e9
        for a, b, _ in self.legs:
            best = min(best, self._near(x, z, a, b))
        return best

    @staticmethod
    def _near(x, z, a, b):
        dx, dz = b[0] - a[0], b[2] - a[2]
        ls = dx * dx + dz * dz
        t = 0.0 if ls < 1e-8 else min(1.0, max(0.0, ((x - a[0]) * dx + (z - a[2]) * dz) / ls))
        return math.hypot(a[0] + dx * t - x, a[2] + dz * t - z)


def grounded(name, x, z, components, lift=0.0, rotation=None):
    """An object that stands on the ground at (x, z): the game sets its height at load."""
    place = comp("GroundPlacement", lift=round(lift, 3)) if lift else comp("GroundPlacement")
    o = {"name": name, "position": [round(x, 2), 0, round(z, 2)], "components": [place] + list(components)}
    if rotation is not None:
        o["rotation"] = [round(v, 2) for v in rotation]
    return o


def _posts_and_banner(width, height, post_color, banner_color, text_band=None):
    """Two posts either side of the road; the banner is separate (it goes with the checkpoint)."""
    half = width / 2
    return [shape("Cylinder", (0.4, height, 0.4), (-half, height / 2, 0), post_color),
            shape("Cylinder", (0.4, height, 0.4), (half, height / 2, 0), post_color),
            shape("Sphere", (0.7, 0.7, 0.7), (-half, height + 0.2, 0), banner_color, glow=True),
            shape("Sphere", (0.7, 0.7, 0.7), (half, height + 0.2, 0), banner_color, glow=True)]


def _banner(width, height, color):
    return [shape("Box", (width, 1.1, 0.25), (0, height - 0.6, 0), color),
            shape("Box", (width * 0.6, 0.35, 0.3), (0, height - 0.6, 0), (1, 1, 1), glow=True)]


# What the scenery of each look is made of.
THEMES = {
    "meadow": {"tree": (0.2, 0.55, 0.2), "tree2": (0.35, 0.6, 0.2), "trunk": (0.45, 0.3, 0.15), "rock": (0.55, 0.55, 0.5),
               "fence": (0.75, 0.6, 0.4), "trees": 0.8},
    "valley": {"tree": (0.15, 0.45, 0.15), "tree2": (0.25, 0.55, 0.15), "trunk": (0.4, 0.27, 0.13), "rock": (0.5, 0.5, 0.48),
               "fence": (0.7, 0.55, 0.35), "trees": 0.85},
    "mountain": {"tree": (0.12, 0.35, 0.2), "tree2": (0.2, 0.4, 0.25), "trunk": (0.35, 0.25, 0.15), "rock": (0.48, 0.45, 0.42),
                 "fence": (0.6, 0.5, 0.35), "trees": 0.45},
    "hilltown": {"tree": (0.25, 0.5, 0.18), "tree2": (0.45, 0.55, 0.2), "trunk": (0.45, 0.3, 0.15), "rock": (0.6, 0.55, 0.5),
                 "fence": (0.9, 0.9, 0.85), "trees": 0.65},
    "city": {"tree": (0.2, 0.5, 0.2), "tree2": (0.3, 0.55, 0.25), "trunk": (0.4, 0.3, 0.2), "rock": (0.6, 0.6, 0.6),
             "fence": (0.3, 0.3, 0.32), "trees": 0.3},
}


def _rng(seed):
    state = [seed * 2654435761 % 4294967296 or 1]

    def rand():
        state[0] = (state[0] * 1103515245 + 12345) % 2147483648
        return state[0] / 2147483648.0
    return rand


def _find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def _place(o, pos, yaw=None):
    o["position"] = [round(v, 3) for v in pos]
    if yaw is not None:
        o["rotation"] = [0, round(yaw, 2), 0]


def _ramp(name, road, d, height, length, width, color):
    """A tilted solid box on the road whose top rises from the road at d to `height` at d + length."""
    p0, _, yaw = road.at(d)
    angle = math.atan2(height, length)
    thick = height + 0.8
    slope = math.hypot(height, length)
    # The top face's front edge sits on the road; the rest of the box hangs below the top.
    along = thick / 2 * math.sin(angle) + slope / 2 * math.cos(angle)
    rise = -thick / 2 * math.cos(angle) + slope / 2 * math.sin(angle)
    (x, _, z), _ = road.beside(d + along, 0.0)
    size = (width, thick, slope)
    return {"name": name, "position": [round(x, 3), round(p0[1] - 0.05 + rise, 3), round(z, 3)],
            "rotation": [round(-math.degrees(angle), 2), round(yaw, 2), 0],
            "components": [comp("BoxCollider", size=list(size), friction=0.9),
                           shape("Box", size, color=color),
                           shape("Box", (width + 0.1, 0.12, 0.6), (0, thick / 2, slope / 2 - 0.3), (1, 0.85, 0.1), glow=True),
                           shape("Box", (0.3, 0.14, slope), (-width / 2 + 0.2, thick / 2, 0), (1, 1, 1)),
                           shape("Box", (0.3, 0.14, slope), (width / 2 - 0.2, thick / 2, 0), (1, 1, 1))]}


def landscape(control, *, spacing=12.0, seed=1, theme="meadow", hill_height=14.0, hill_scale=110.0,
              seconds=30, minutes=0, czasdodany=1, nagroda=15, wygrana=150, easy=(0, 0), normal=(0, 0),
              miasto=False, jumps=(), cans=(0.12, 0.55), extra_cans=(), obstacles=(), hurry=0.35, gates=(0.2, 0.55),
              trees=120, rocks=25, fences=(), city=None, village=None, walls=(), river_at=None, rim=None,
              old_track=None, valley=None, prefabs=PREFABS):
    """A course on a landscape. `control` is the loop's (x, z, height) control points, in
    riding order; positions along the route (jumps, cans, gates ...) are fractions of a lap.
    `rim` (height, width) makes the land's rim a mountainside of its own: it must stay
    clear of the road and its shoulders, so the road's ground is the same with or without
    it; the edge fence stays where it is. `old_track` lays an old hairpin track up the
    land beside the road (see places.old_track). `valley` (side, depth, width) makes the
    land fall away on one side of the road (+1 the rider's right, -1 the left) by up to
    `depth` metres over `width` from the road's edge."""
    pts = catmull_loop(control, spacing)
    road = Road(pts)
    L = road.length
    lead = 40.0   # the tracker's progress point runs about this far ahead of the rider
    # The last gate is the finish just before the start line; in the city, where only
    # the gates count, it stands well away from the start so that nobody reversing off
    # the line takes it first.
    g1, g2, g3 = gates[0] * L, gates[1] * L, (0.88 * L if miasto else L - 18.0)
    objects = course(seconds=seconds, minutes=minutes, czasdodany=czasdodany, nagroda=nagroda, wygrana=wygrana,
                     thresholds=(round((g2 + lead) / 1140.0, 4), round((g3 + lead) / 1140.0, 4)), miasto=miasto,
                     prefabs=prefabs)
    timer = _find(objects, "Timer")["components"][0]["fields"]
    timer.update(easyMinutes=easy[0], easySeconds=easy[1], normalMinutes=normal[0], normalSeconds=normal[1])
    rand = _rng(seed)
    th = THEMES[theme]

    # The ground: the terrain, pressed flat along the route, with a rim at its edges.
    xs, zs = [p[0] for p in pts], [p[2] for p in pts]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    sx, sz = max(xs) - min(xs) + 260, max(zs) - min(zs) + 260
    half_width = 8.0 if city else 6.5
    terrain = {"size": [round(sx), round(sz)], "cellSize": 4.0, "seed": seed, "hillHeight": hill_height,
               "hillScale": hill_scale, "roadPoints": [list(p) for p in pts], "closedRoad": True,
               "roadHalfWidth": half_width, "shoulder": 16.0, "baseHeight": -0.05, "friction": 0.9,
               "rimHeight": RIM_HEIGHT, "rimWidth": RIM_WIDTH}
    if valley:
        terrain.update(valleySide=valley[0], valleyDepth=valley[1], valleyWidth=valley[2])
    if rim:
        # The road's centre lies at least 130 m in from the edges (the land is the route's
        # bounds and 130 m all round) and the road shapes the land to its shoulder's end.
        if rim[1] > 130.0 - half_width - 16.0 - 1.0:
            raise ValueError("a rim %g m wide reaches the road's shoulders" % rim[1])
        terrain.update(rimHeight=rim[0], rimWidth=rim[1])
    river = None
    if river_at is not None:
        import places
        river = places.river_for(road, None, river_at)
        terrain.update(riverPoints=[[round(p[0], 2), 0, round(p[2], 2)] for p in river["points"]],
                       riverHalfWidth=river["halfWidth"], riverBanks=16.0, riverBed=round(river["surface"] - 1.6, 2))
    land = Land(terrain, (round(cx), round(cz)))
    ground = _find(objects, "Ground")
    ground.update(position=[round(cx), 0, round(cz)], components=[comp("Terrain", **terrain)])
    # A fixed floor a little under the lowest land: catches anything that slips through
    # the ground. It has a look of no size: drawn from its collider, its top would be
    # shaded over the whole screen under the terrain that hides it. A valley side falls
    # as far as its depth below the road.
    low = min(p[1] for p in pts) - 1.5 - (valley[1] if valley else 0.0)
    objects.insert(objects.index(ground) + 1, box("Floor", (round(cx), round(low - 1, 2), round(cz)), (round(sx), 2, round(sz)),
                                                  extra=(shape("Box", (0, 0, 0)),)))

    # The route.
    route_index = objects.index(_find(objects, "Route"))
    objects[:] = [o for o in objects if o.get("parent") != "Route"]
    objects[route_index + 1:route_index + 1] = [{"name": "W%02d" % i, "parent": "Route", "position": list(p)}
                                                for i, p in enumerate(pts)]

    def on_road(name, d, lateral=0.0, up=0.0):
        pos, yaw = road.beside(d, lateral, up)
        _place(_find(objects, name), pos, yaw)
        return pos, yaw

    # Start: the vehicles, the respawn point, the camera switches and the intro rig.
    start = 6.0
    for v in ("Player", "Player2"):
        on_road(v, start, 0, 0.25)
    on_road("RespawnPoint", start, 0, 1.0)
    # Every respawn goes to the road just behind the rider; a vehicle that leaves the
    # world (beyond the fence, far from the road, under the ground) comes back there.
    _find(objects, "RespawnPoint")["components"] = [comp(
        "RespawnPointKeeper", circuit="@Route/WaypointCircuit", ground="@Ground/Terrain", behind=8.0, lift=1.0,
        edgeMargin=RIM_WIDTH - FENCE_INSET)]
    on_road("StartSwitch", start, 0, 1.0)
    on_road("StartSwitch2", start + 55, 0, 1.5)
    _find(objects, "StartSwitch2")["components"][0]["fields"]["size"] = [2 * half_width + 4, 4, 2]
    rig, yaw = road.beside(start - 40, 30, 20)
    _place(_find(objects, "IntroRig"), rig, yaw - 30)
    on_road("RideCamera", start - 6, 0, 3)
    sp, syaw = road.beside(0.0, 0, 0.03)
    objects.append({"name": "StartLine", "position": [round(v, 3) for v in sp], "rotation": [0, round(syaw, 2), 0],
                    "components": [comp("GroundPlacement", lift=0.03), shape("Box", (2 * half_width, 0.06, 1.2), color=(0.95, 0.95, 0.95)),
                                   shape("Box", (2 * half_width, 0.07, 0.4), (0, 0, 0.8), (0.1, 0.1, 0.1))]})
    objects.append({"name": "StartArch", "position": [round(v, 3) for v in sp], "rotation": [0, round(syaw, 2), 0],
                    "components": [comp("GroundPlacement")] + _posts_and_banner(2 * half_width + 3, 6.5, (0.85, 0.85, 0.85), (1, 0.3, 0.1))
                    + [shape("Box", (2 * half_width + 3, 1.3, 0.3), (0, 6.0, 0), (0.1, 0.1, 0.1)),
                       shape("Box", (2 * half_width, 0.5, 0.35), (0, 6.0, 0), (1, 1, 1), glow=True)]})

    # Checkpoints: a gate for each; the banner is the checkpoint object itself, so it
    # goes when the checkpoint is passed. The first gate is a trigger; the other two are
    # passed by progress along the route (which cannot be taken out of order), except in
    # the city, where progress does not count and all three gates are triggers.
    gate_width = 2 * half_width + 2
    for k, d in ((1, g1), (2, g2), (3, g3)):
        gate = "Gate%d" % k
        if k == 1:
            pos, yaw = on_road(gate, d, 0, 1.5)
            o = _find(objects, gate)
            o["components"][0]["fields"]["size"] = [gate_width, 3, 2]
        else:
            pos, yaw = road.beside(d, 0, 1.5)
            if miasto:
                objects.append({"name": gate, "position": [round(v, 3) for v in pos], "rotation": [0, round(yaw, 2), 0],
                                "components": [comp("BoxCollider", size=[gate_width, 3, 2], isTrigger=True),
                                               comp("Checkpoint", checkpoint="@checkpoint%d" % k, check="@Notice")]})
        gp, _ = road.beside(d, 0, 0)
        colours = {1: (0.1, 0.6, 1.0), 2: (1.0, 0.75, 0.1), 3: (0.95, 0.2, 0.25)}
        objects.append({"name": gate + "Posts", "position": [round(gp[0], 3), 0, round(gp[2], 3)], "rotation": [0, round(yaw, 2), 0],
                        "components": [comp("GroundPlacement")] + _posts_and_banner(gate_width + 1, 5.5, (0.9, 0.9, 0.9), colours[k])})
        cp = _find(objects, "checkpoint%d" % k)
        _place(cp, gp, yaw)
        cp["components"] = [comp("GroundPlacement")] + _banner(gate_width + 1, 5.5, colours[k])

    # Energy cans: a coloured can in a pickup volume on the road.
    can_list = list(cans) + list(extra_cans)
    for i, frac in enumerate(can_list, start=1):
        name = "Can%d" % i
        lateral = (-2.0, 2.0)[i % 2]
        if i > 2:
            objects.append(box(name, (0, 0, 0), (3, 2, 3), trigger=True,
                               extra=[comp("AudioSource", clip="can-pickup"), comp("EnergyCanPicker", Puszka="@%sModel" % name)]))
            objects.append({"name": name + "Model"})
        on_road(name, frac * L, lateral, 1.0)
        on_road(name + "Model", frac * L, lateral, 0.9)
        _find(objects, name + "Model")["components"] = [
            comp("GroundPlacement", lift=0.9), shape("Can", (0.7, 1.2, 0.7), color=(0.1, 0.85, 0.3)),
            shape("Box", (0.72, 0.35, 0.72), (0, 0.05, 0), (0.05, 0.05, 0.05)),
            shape("Sphere", (1.6, 1.6, 1.6), color=(0.3, 1.0, 0.4), glow=True, alpha=0.25)]

    # Obstacles beside the racing line: rocks, logs and barrels that stop you if you hit them.
    kinds = ["rock", "log", "barrel"]
    for i, (frac, lateral) in enumerate(obstacles or [(0.3, 5.0)]):
        name = "Rock" if i == 0 else "Obstacle%d" % i
        kind = kinds[i % 3]
        if i > 0:
            objects.append(box(name, (0, 0, 0), (1, 1, 1), tag="Przeszkody"))
        pos, yaw = road.beside(frac * L, lateral)
        o = _find(objects, name)
        if kind == "rock":
            size, look = (1.6, 1.0, 1.6), [shape("Sphere", (1.9, 1.3, 1.8), (0, 0.1, 0), th["rock"]),
                                           shape("Sphere", (1.0, 0.8, 1.1), (0.6, -0.1, 0.4), th["rock"])]
        elif kind == "log":
            size, look = (0.8, 0.8, 4.0), [shape("Cylinder", (0.8, 4.0, 0.8), color=(0.45, 0.3, 0.15), rotation=[90, 0, 0]),
                                           shape("Cylinder", (0.6, 0.05, 0.6), (0, 0, 2.01), (0.8, 0.65, 0.4), rotation=[90, 0, 0])]
        else:
            size, look = (1.2, 1.2, 1.2), [shape("Cylinder", (0.6, 1.0, 0.6), (-0.3, 0, 0), (0.8, 0.2, 0.1)),
                                           shape("Cylinder", (0.6, 1.0, 0.6), (0.35, 0, 0.1), (0.15, 0.35, 0.7))]
        o["components"][0]["fields"]["size"] = list(size)
        o["components"] += [comp("GroundPlacement", lift=round(size[1] / 2, 3))] + look
        _place(o, (pos[0], pos[1] + size[1] / 2, pos[2]), yaw)

    # Hurry-up: a zone across the road with a sign on each side.
    hz, hyaw = on_road("HurryZone", hurry * L, 0, 1.5)
    _find(objects, "HurryZone")["components"][0]["fields"]["size"] = [2 * half_width + 4, 3, 30]
    for side, name in ((-1, "HurrySignLeft"), (1, "HurrySignRight")):
        pos, yaw = road.beside(hurry * L - 16, side * (half_width + 2.5))
        objects.append({"name": name, "position": [round(pos[0], 3), 0, round(pos[2], 3)], "rotation": [0, round(yaw, 2), 0],
                        "components": [comp("GroundPlacement"), shape("Cylinder", (0.25, 3.0, 0.25), (0, 1.5, 0), (0.3, 0.3, 0.3)),
                                       shape("Box", (2.2, 1.4, 0.15), (0, 3.2, 0), (1.0, 0.8, 0.0)),
                                       shape("Box", (1.6, 0.3, 0.18), (0, 3.35, 0), (0.1, 0.1, 0.1)),
                                       shape("Box", (1.6, 0.3, 0.18), (0, 2.95, 0), (0.1, 0.1, 0.1))]})

    # The boost: a glowing flame out of each vehicle's exhaust, shown only while boosting.
    for name, at, length, width in (("PlayerBoostEffect", (0.35, 0.62, -1.7), 1.5, 0.45),
                                    ("Player2BoostEffect", (0.55, 0.8, -1.9), 1.9, 0.6)):
        o = _find(objects, name)
        o["position"] = list(at)
        o["components"] = [
            shape("Cone", (width, length, width), (0, 0, -length / 2), (1.0, 0.45, 0.05), rotation=[-90, 0, 0], glow=True, alpha=0.85),
            shape("Cone", (width * 0.55, length * 0.7, width * 0.55), (0, 0, -length * 0.35), (1.0, 0.9, 0.3), rotation=[-90, 0, 0], glow=True),
            shape("Sphere", (width * 1.2, width * 1.2, width * 0.6), color=(0.4, 0.7, 1.0), glow=True, alpha=0.6)]

    # The guidance arrow rides in front of the ride camera; its tip (local -Z, the end
    # that faces the guide) shows the way. The wrong-way sign comes up above it.
    arrow = _find(objects, "GuideArrow")
    arrow.update(parent="RideCamera", position=[0, 1.3, 4.5])  # above the vehicle in the view
    if miasto:
        arrow["active"] = False  # the free ride shows no way (the timer would hide it anyway)
    arrow["components"] += [shape("Cone", (0.5, 0.8, 0.25), (0, 0, -0.55), (1.0, 0.85, 0.1), rotation=[-90, 0, 0], glow=True),
                            shape("Box", (0.22, 0.12, 0.7), (0, 0, 0.2), (1.0, 0.85, 0.1), glow=True)]
    ind = _find(objects, "GuideIndicator")
    ind.update(parent="GuideArrow", position=[0, 0.6, 0])
    ind["components"] = [shape("Box", (1.2, 0.35, 0.05), color=(0.95, 0.1, 0.1), glow=True)]

    # Jumps: ramps on the road.
    for i, (frac, height, length) in enumerate(jumps, start=1):
        objects.append(_ramp("Ramp%d" % i, road, frac * L, height, length, 2 * half_width - 3, (0.55, 0.4, 0.25)))

    # The place: its sky and light, and the scenery that is its own.
    import places
    objects.append(places.look(theme))
    objects.append(places.music(theme))
    avoid = []
    params = {"river": river, "village": village, "walls": walls, "city": city, "old_track": old_track}
    landmark = places.dress(theme, objects, road, land, half_width, rand, params, avoid)
    objects += places.views(road, landmark, theme, params.get("lookout"))

    # Scenery off the road. Trunks and boulders are solid, as a rider expects them to be;
    # crowns and leaves are not.
    clear = half_width + 5.0
    count = 0
    tries = 0
    while count < trees and tries < trees * 20:
        tries += 1
        d = rand() * L
        lateral = (rand() * 2 - 1) * 70
        if abs(lateral) < clear:
            continue
        (x, _, z), yaw = road.beside(d, lateral)
        if land.road_distance(x, z) < clear or abs(x - cx) > sx / 2 - 30 or abs(z - cz) > sz / 2 - 30:
            continue
        if any(f(x, z) for f in avoid):
            continue
        tall = 5 + rand() * 7
        crown = th["tree"] if rand() < 0.5 else th["tree2"]
        if theme == "mountain":
            # Pines: tall, narrow and dark, in two tiers.
            look = [shape("Cylinder", (0.4, tall * 0.4 + 1.5, 0.4), (0, tall * 0.2 - 0.75, 0), th["trunk"]),
                    shape("Cone", (tall * 0.32, tall * 0.6, tall * 0.32), (0, tall * 0.5, 0), crown),
                    shape("Cone", (tall * 0.22, tall * 0.45, tall * 0.22), (0, tall * 0.85, 0), crown)]
        elif rand() < th["trees"]:
            look = [shape("Cylinder", (0.5, tall * 0.45 + 1.5, 0.5), (0, tall * 0.22 - 0.75, 0), th["trunk"]),
                    shape("Cone", (tall * 0.45, tall * 0.75, tall * 0.45), (0, tall * 0.55, 0), crown)]
        else:
            look = [shape("Cylinder", (0.45, tall * 0.4 + 1.5, 0.45), (0, tall * 0.2 - 0.75, 0), th["trunk"]),
                    shape("Sphere", (tall * 0.55, tall * 0.5, tall * 0.55), (0, tall * 0.6, 0), crown)]
        trunk = comp("BoxCollider", center=[0, round(tall * 0.2, 2), 0], size=[0.5, round(tall * 0.4 + 1.5, 2), 0.5])
        objects.append(grounded("Tree%03d" % count, x, z, [trunk] + look))
        count += 1
    count = tries = 0
    while count < rocks and tries < rocks * 20:
        tries += 1
        d = rand() * L
        lateral = (rand() * 2 - 1) * 50
        if abs(lateral) < clear + 1:
            continue
        (x, _, z), yaw = road.beside(d, lateral)
        if land.road_distance(x, z) < clear + 1 or any(f(x, z) for f in avoid):
            continue
        s = 1 + rand() * 3
        objects.append(grounded("Boulder%03d" % count, x, z,
                                [comp("BoxCollider", size=[round(s * 0.95, 2), round(s * 0.7, 2), round(s * 0.8, 2)]),
                                 shape("Sphere", (s * 1.3, s, s * 1.1), color=th["rock"]),
                                 shape("Sphere", (s * 0.7, s * 0.6, s * 0.8), (s * 0.6, -s * 0.1, s * 0.3), th["rock"])],
                                rotation=(0, round(rand() * 360), 0)))
        count += 1
    for i, (frac0, frac1, side) in enumerate(fences):
        d = frac0 * L
        k = 0
        while d < frac1 * L:
            (x, y, z), yaw = road.beside(d + 5, side * (half_width + 1.5))
            grade = math.degrees(math.atan(road.grade(d + 5)))
            objects.append({"name": "Fence%d_%02d" % (i, k), "position": [round(x, 2), 0, round(z, 2)],
                            "rotation": [round(-grade, 2), round(yaw, 2), 0],
                            "components": [comp("GroundPlacement"), shape("Box", (0.12, 0.12, 10.0), (0, 0.9, 0), th["fence"]),
                                           shape("Box", (0.12, 0.12, 10.0), (0, 0.45, 0), th["fence"]),
                                           shape("Box", (0.18, 1.4, 0.18), (0, 0.4, -4.9), th["fence"])]})
            d += 10.0
            k += 1
    objects += _edge_fences((cx, cz), (sx, sz), th["fence"], _footprints(objects))
    return objects


# The edge of the world: the land rises into a ridge along the terrain's edges, and a
# solid fence runs round the foot of the ridge, so the rider sees hills all round and
# cannot ride up and off the land.
RIM_HEIGHT, RIM_WIDTH = 40.0, 45.0
FENCE_INSET = 5.0   # metres in from the foot of the ridge
FENCE_STEP = 20.0   # metres between posts (each one is a shape the engine walks every frame)
FENCE_SOLID_STEPS = 4  # posts' gaps to one solid box
FENCE_SOLID_HEIGHT = 30.0  # metres, centred on the ground at its middle: under every dip of its stretch


def _footprints(objects):
    """The ground rectangles (x0, z0, x1, z1) of the solid buildings among the objects."""
    out = []
    for o in objects:
        if not o.get("name", "").startswith(("Building", "House")):
            continue
        size = next(c for c in o["components"] if c["type"] == "BoxCollider")["fields"]["size"]
        half = max(size[0], size[2]) / 2  # houses are turned: the larger side either way
        x, _, z = o["position"]
        out.append((x - half, z - half, x + half, z + half))
    return out


def _edge_fences(centre, size, color, solid=()):
    """Four fence lines round the land at the foot of its rim, one object each (so a
    script can take a side away). Their parts stand on the ground each where it is: a
    post and a rail every twenty metres, and long solid boxes (few colliders are cheap to
    simulate), tall enough to reach under every dip of their stretch, so that no vehicle
    gets past. Where a building stands on the line no post or rail is drawn: the wall is
    the limit there, and the solid boxes inside it close the gaps between buildings."""
    def blocked(x, z):
        return any(x0 - 1 <= x <= x1 + 1 and z0 - 1 <= z <= z1 + 1 for x0, z0, x1, z1 in solid)

    out = []
    inset = RIM_WIDTH + FENCE_INSET
    x0, x1 = centre[0] - size[0] / 2 + inset, centre[0] + size[0] / 2 - inset
    z0, z1 = centre[1] - size[1] / 2 + inset, centre[1] + size[1] / 2 - inset
    # Each side: its start corner, the way it runs (along x or z) and its length.
    for name, (sx, sz), along_x, length in (("EdgeFenceSouth", (x0, z0), True, x1 - x0),
                                            ("EdgeFenceNorth", (x0, z1), True, x1 - x0),
                                            ("EdgeFenceWest", (x0, z0), False, z1 - z0),
                                            ("EdgeFenceEast", (x1, z0), False, z1 - z0)):
        n = max(1, int(math.ceil(length / FENCE_STEP)))
        step = length / n
        mid = length / 2
        at = (lambda d: (sx + d, sz)) if along_x else (lambda d: (sx, sz + d))
        local = (lambda d: (d - mid, 0, 0)) if along_x else (lambda d: (0, 0, d - mid))
        origin = at(mid)
        out.append({"name": name, "position": [round(origin[0], 2), 0, round(origin[1], 2)]})
        for k in range(n):
            d = k * step + step / 2  # the section's middle, where it stands on the ground
            post = (-step / 2, 0, 0) if along_x else (0, 0, -step / 2)
            rail = (step, 0.16, 0.16) if along_x else (0.16, 0.16, step)
            components = [comp("GroundPlacement")]
            if not blocked(*at(d - step / 2)):
                # Sunk well in: the ground under the post may lie a little lower than here.
                components.append(shape("Box", (0.2, 2.4, 0.2), (post[0], 0.1, post[2]), color))
            if not blocked(*at(d)):
                components.append(shape("Box", rail, (0, 0.8, 0), color))
            if len(components) > 1:
                out.append({"name": "%s%03d" % (name, k), "parent": name,
                            "position": [round(v, 2) for v in local(d)], "components": components})
        k = 0
        while k < n:
            m = min(FENCE_SOLID_STEPS, n - k)
            d = (k + m / 2) * step
            wall = (round(m * step, 3), FENCE_SOLID_HEIGHT, 0.6) if along_x else (0.6, FENCE_SOLID_HEIGHT, round(m * step, 3))
            out.append({"name": "%sWall%02d" % (name, k // FENCE_SOLID_STEPS), "parent": name,
                        "position": [round(v, 2) for v in local(d)],
                        # A look of no size: the wall only stops vehicles, and an object
                        # without a look would be drawn from its collider.
                        "components": [comp("GroundPlacement"), shape("Box", (0, 0, 0)),
                                       comp("BoxCollider", size=list(wall))]})
            k += m
    return out
"""What makes each course its own place: the sky, the light and the ground's colours (a
SceneLook), and the scenery a rider passes: a windmill and hedgerows in the morning
meadow, the river with its ford, reeds and a footbridge in the valley, cliffs, scree,
pines and an old track in hairpin bends up the mountainside on the rocky climb, the
village with its church, barn, fields and stone walls in the evening hills, and the
city's pavements, kerbs, facades, lamps, parked cars and signs.

Everything stands on the ground through GroundPlacement: the game sets the heights when
the course loads. `dress(...)` adds a place's objects to a course; `river_for(...)` plans
the valley's river before the terrain is written. Used by course_builder.landscape.
"""
import math

from course_builder import FENCE_INSET, RIM_WIDTH, comp, grounded, shape, _rng

# Sky, light and ground for each place (SceneLook fields).
LOOKS = {
    "meadow": {  # a spring morning: low sun from the east, pale warm sky, bright grass with flowers
        "sunDirection": [0.75, 0.38, 0.35], "sunColor": [1.0, 0.9, 0.74], "ambient": [0.3, 0.32, 0.38],
        "horizon": [0.88, 0.88, 0.88], "zenith": [0.38, 0.6, 0.92], "haze": 1.25,
        "grassLight": [0.47, 0.7, 0.27], "grassDark": [0.3, 0.54, 0.19], "grassDry": [0.6, 0.68, 0.3],
        "speckle": [0.98, 0.92, 0.45], "speckles": 0.1, "dirt": [0.55, 0.45, 0.3],
        "track": [0.66, 0.56, 0.4], "rut": [0.57, 0.48, 0.34], "verge": [0.42, 0.6, 0.24], "grain": 0.35},
    "valley": {  # midday in a green river valley, lush and a little humid
        "sunDirection": [-0.3, 0.85, -0.4], "sunColor": [1.0, 0.97, 0.9], "ambient": [0.25, 0.29, 0.33],
        "horizon": [0.74, 0.84, 0.9], "zenith": [0.25, 0.47, 0.82], "haze": 1.1,
        "grassLight": [0.28, 0.56, 0.24], "grassDark": [0.14, 0.38, 0.15], "grassDry": [0.36, 0.52, 0.22],
        "speckle": [0.85, 0.85, 0.95], "speckles": 0.04, "dirt": [0.42, 0.34, 0.24], "rock": [0.45, 0.44, 0.4],
        "track": [0.5, 0.42, 0.31], "rut": [0.41, 0.34, 0.25], "verge": [0.24, 0.45, 0.18], "grain": 0.4},
    "mountain": {  # clear, cold mountain air: scree and rock, sparse grass, a grey gravel road
        "sunDirection": [0.35, 0.75, -0.55], "sunColor": [1.0, 0.98, 0.95], "ambient": [0.27, 0.3, 0.38],
        "horizon": [0.8, 0.86, 0.94], "zenith": [0.16, 0.36, 0.78], "haze": 0.7,
        "grassLight": [0.44, 0.5, 0.32], "grassDark": [0.32, 0.38, 0.25], "grassDry": [0.58, 0.55, 0.46],
        "rock": [0.5, 0.47, 0.43], "rockSlope": 0.05, "speckle": [0.66, 0.63, 0.58], "speckles": 0.18,
        "dirt": [0.52, 0.5, 0.47], "track": [0.62, 0.6, 0.56], "rut": [0.5, 0.48, 0.45], "line": [0.9, 0.9, 0.88],
        "verge": [0.48, 0.47, 0.43], "grain": 0.55},
    "hilltown": {  # evening: a low orange sun from the west, long light over fields
        "sunDirection": [-0.85, 0.22, 0.45], "sunColor": [1.0, 0.68, 0.42], "ambient": [0.3, 0.25, 0.33],
        "horizon": [0.98, 0.72, 0.52], "zenith": [0.28, 0.32, 0.6], "haze": 1.2,
        "grassLight": [0.5, 0.58, 0.26], "grassDark": [0.33, 0.42, 0.18], "grassDry": [0.66, 0.6, 0.32],
        "fieldSize": 38, "field": [0.85, 0.7, 0.3], "dirt": [0.5, 0.38, 0.25],
        "track": [0.6, 0.5, 0.38], "rut": [0.5, 0.41, 0.3], "verge": [0.42, 0.48, 0.2], "grain": 0.4},
    "city": {  # the city by day: asphalt to the kerbs, a grey-blue haze
        "sunDirection": [-0.45, 0.7, -0.5], "sunColor": [1.0, 0.96, 0.9], "ambient": [0.3, 0.31, 0.35],
        "horizon": [0.8, 0.83, 0.87], "zenith": [0.36, 0.5, 0.74], "haze": 1.3,
        "grassLight": [0.31, 0.31, 0.33], "grassDark": [0.25, 0.25, 0.27], "grassDry": [0.31, 0.31, 0.33],
        "rock": [0.3, 0.3, 0.32], "dirt": [0.29, 0.29, 0.31], "speckle": [0.4, 0.4, 0.42], "speckles": 0.08,
        "roadRibbon": False, "grain": 0.5},
}


# The ride theme of each place's mood; the stored music setting switches it on or off.
MUSIC = {"meadow": "music-meadow", "valley": "music-valley", "mountain": "music-mountain",
         "hilltown": "music-village", "city": "music-city"}


def music(theme):
    return {"name": "Music", "components": [
        comp("AudioSource", clip=MUSIC[theme], loop=True, playOnAwake=True, spatial=False),
        comp("MuzykaKontroler")]}


def look(theme):
    return {"name": "Look", "components": [comp("SceneLook", **LOOKS[theme])]}


def _r(v):
    return round(v, 2)


# ---------------------------------------------------------------------------------------
# The river valley: a river from outside the loop to a lake inside it, crossing the road
# once, where the road runs through it.
# ---------------------------------------------------------------------------------------

def river_for(road, land, at, out=120.0, inside=100.0):
    """The river's points, its surface height and the ford's place: across the road at
    fraction `at` of a lap, square to it, from `out` metres outside to `inside` inside."""
    d = at * road.length
    p, (hx, hz), yaw = road.at(d)
    pts = []
    for k in range(-int(inside / 20), int(out / 20) + 1):
        lateral = k * 20.0
        wiggle = 9.0 * math.sin(k * 0.9)
        pts.append((p[0] + hz * lateral + hx * wiggle, 0, p[2] - hx * lateral + hz * wiggle))
    surface = p[1] + 0.35
    return {"points": pts, "surface": surface, "ford": d, "yaw": yaw, "halfWidth": 9.0}


def _river_distance(river, x, z):
    best = 1e9
    for a, b in zip(river["points"], river["points"][1:]):
        dx, dz = b[0] - a[0], b[2] - a[2]
        ls = dx * dx + dz * dz
        t = 0.0 if ls < 1e-8 else min(1.0, max(0.0, ((x - a[0]) * dx + (z - a[2]) * dz) / ls))
        best = min(best, math.hypot(a[0] + dx * t - x, a[2] + dz * t - z))
    return best


def _valley(out, road, land, half_width, rand, river, avoid):
    pts, level, hw = river["points"], river["surface"], river["halfWidth"]
    # The water: a translucent sheet along each reach, wider than the bed so the banks
    # meet it; the land above the surface hides what it covers. Unlit, so that its top
    # and underside blend to the same sky-blue, with a brighter glint down one side.
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        mx, mz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
        length = math.hypot(b[0] - a[0], b[2] - a[2]) + 6
        yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        out.append({"name": "Water%02d" % i, "position": [_r(mx), _r(level), _r(mz)], "rotation": [0, _r(yaw), 0],
                    "components": [shape("Box", (2 * hw + 10, 0.05, length), color=(0.36, 0.56, 0.68), alpha=0.8, glow=True),
                                   shape("Box", (2 * hw * 0.5, 0.06, length * 0.7), (hw * 0.3, 0.01, 0), (0.75, 0.88, 0.95),
                                         alpha=0.3, glow=True)]})
    # The lake at the inner end.
    e = pts[0]
    out.append({"name": "Lake", "position": [_r(e[0]), _r(level), _r(e[2])],
                "components": [shape("Cylinder", (60, 0.05, 46), color=(0.36, 0.56, 0.68), alpha=0.8, glow=True)]})
    # The ford: a pull through the water and a splash, and foam along the road's edges.
    (fx, fy, fz), fyaw = road.beside(river["ford"], 0)
    out.append({"name": "Ford", "position": [_r(fx), _r(fy + 0.8), _r(fz)], "rotation": [0, _r(fyaw), 0],
                "components": [comp("BoxCollider", size=[2 * half_width + 4, 2.5, 2 * hw + 2], isTrigger=True),
                               comp("WaterVolume", drag=0.45, surface=_r(level), splash="@Splash",
                                    splashClip="splash")]})
    # Spray thrown up either side of the wheels and a wash round the vehicle, heard as
    # the water churned (the ford turns its volume with the speed).
    out.append({"name": "Splash", "active": False, "components": [
        comp("AudioSource", clip="water-wash", loop=True, minDistance=5, maxDistance=150, dopplerLevel=0),
        shape("Cylinder", (3.4, 0.25, 4.4), (0, 0.1, 0), (0.9, 0.95, 1.0), glow=True, alpha=0.45),
        shape("Cone", (0.9, 1.6, 0.7), (-1.1, 0.7, 0.9), (0.95, 0.98, 1.0), glow=True, alpha=0.45, rotation=[0, 0, 25]),
        shape("Cone", (0.9, 1.6, 0.7), (1.1, 0.7, 0.9), (0.95, 0.98, 1.0), glow=True, alpha=0.45, rotation=[0, 0, -25]),
        shape("Cone", (0.8, 1.3, 0.7), (-1.1, 0.6, -1.0), (0.95, 0.98, 1.0), glow=True, alpha=0.4, rotation=[0, 0, 30]),
        shape("Cone", (0.8, 1.3, 0.7), (1.1, 0.6, -1.0), (0.95, 0.98, 1.0), glow=True, alpha=0.4, rotation=[0, 0, -30])]})
    for side in (-1, 1):
        (x, _, z), yaw = road.beside(river["ford"], side * (half_width + 0.5))
        out.append({"name": "FordFoam%d" % (side + 1), "position": [_r(x), _r(level + 0.01), _r(z)],
                    "rotation": [0, _r(yaw), 0],
                    "components": [shape("Box", (1.6, 0.06, 2 * hw + 2), color=(0.85, 0.92, 0.95), alpha=0.5)]})
    # Marker posts either side of the ford, so the rider sees the way through.
    for k, side in enumerate((-1, 1)):
        for end in (-1, 1):
            (x, _, z), yaw = road.beside(river["ford"] + end * (hw + 2), side * (half_width + 1.2))
            out.append(grounded("FordPost%d%d" % (k, end + 1), x, z, [
                shape("Cylinder", (0.2, 1.6, 0.2), (0, 0.8, 0), (0.95, 0.95, 0.95)),
                shape("Cylinder", (0.22, 0.3, 0.22), (0, 1.3, 0), (0.9, 0.15, 0.1))]))
    # A wooden footbridge over the river, outside the loop.
    a, b = pts[-5], pts[-4]
    bx, bz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
    across = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) + 90
    span = 2 * hw + 14
    out.append({"name": "Footbridge", "position": [_r(bx), _r(level + 1.6), _r(bz)], "rotation": [0, _r(across), 0],
                "components": [shape("Box", (2.6, 0.25, span), color=(0.5, 0.34, 0.2)),
                               shape("Box", (0.12, 0.12, span), (-1.25, 1.0, 0), (0.45, 0.3, 0.17)),
                               shape("Box", (0.12, 0.12, span), (1.25, 1.0, 0), (0.45, 0.3, 0.17))]
                + [shape("Box", (0.16, 1.1, 0.16), (sx * 1.25, 0.5, sz * span / 6), (0.42, 0.28, 0.16))
                   for sx in (-1, 1) for sz in (-3, -2, -1, 0, 1, 2, 3)]
                + [shape("Box", (0.5, 3.2, 0.5), (sx * 1.0, -1.6, sz * (hw - 1)), (0.4, 0.3, 0.2))
                   for sx in (-1, 1) for sz in (-1, 1)]})
    # Reeds along both banks, off the road.
    n = 0
    for a, b in zip(pts, pts[1:]):
        for t in (0.2, 0.6):
            for side in (-1, 1):
                if rand() < 0.35:
                    continue
                x = a[0] + (b[0] - a[0]) * t
                z = a[2] + (b[2] - a[2]) * t
                hx, hz = b[0] - a[0], b[2] - a[2]
                m = math.hypot(hx, hz) or 1
                x += hz / m * side * (hw + 1 + rand() * 3)
                z -= hx / m * side * (hw + 1 + rand() * 3)
                if land.road_distance(x, z) < half_width + 4 or not land.inside(x, z, 5):
                    continue
                tall = 1.6 + rand() * 0.9
                out.append(grounded("Reeds%03d" % n, x, z, [
                    shape("Cone", (0.5, tall, 0.5), (0, tall / 2 - 0.2, 0), (0.45, 0.55, 0.22)),
                    shape("Cone", (0.4, tall * 0.8, 0.4), (0.5, tall * 0.4 - 0.2, 0.3), (0.55, 0.58, 0.25)),
                    shape("Cone", (0.4, tall * 0.9, 0.4), (-0.4, tall * 0.45 - 0.2, -0.3), (0.38, 0.5, 0.2)),
                    shape("Cylinder", (0.12, 0.35, 0.12), (0.1, tall - 0.1, 0.05), (0.42, 0.28, 0.15))]))
                n += 1
    avoid.append(lambda x, z: _river_distance(river, x, z) < hw + 5)
    return (fx, fz)


# ---------------------------------------------------------------------------------------
# The morning meadow: a windmill on a rise, hedgerows and hay bales.
# ---------------------------------------------------------------------------------------

def _meadow(out, road, land, half_width, rand, avoid):
    (x, _, z), yaw = road.beside(0.24 * road.length, 42)
    out.append(grounded("Windmill", x, z, [
        shape("Cylinder", (6.0, 12.0, 6.0), (0, 5.5, 0), (0.93, 0.9, 0.84)),
        shape("Cone", (6.8, 4.0, 6.8), (0, 13.4, 0), (0.55, 0.22, 0.16)),
        shape("Box", (1.4, 2.4, 0.2), (0, 1.2, -3.0), (0.35, 0.22, 0.12)),
        shape("Box", (1.0, 1.2, 0.2), (0, 7.0, -3.0), (0.3, 0.42, 0.55)),
        shape("Box", (1.0, 15.0, 0.15), (0, 11.0, -3.4), (0.92, 0.92, 0.9), rotation=[0, 0, 25]),
        shape("Box", (1.0, 15.0, 0.15), (0, 11.0, -3.4), (0.92, 0.92, 0.9), rotation=[0, 0, 115]),
        shape("Cylinder", (0.9, 0.6, 0.9), (0, 11.0, -3.3), (0.3, 0.25, 0.2), rotation=[90, 0, 0])],
        rotation=(0, yaw + 200, 0)))
    avoid.append(lambda px, pz, cx=x, cz=z: math.hypot(px - cx, pz - cz) < 9)
    landmark = (x, z)
    # Hedgerows: long, low, dark green, a field's width from the road.
    k = 0
    for frac0, frac1, side in ((0.14, 0.3, -1), (0.45, 0.58, 1), (0.66, 0.8, -1), (0.82, 0.95, 1)):
        d = frac0 * road.length
        while d < frac1 * road.length:
            (hx_, _, hz_), hyaw = road.beside(d, side * (half_width + 12))
            if land.road_distance(hx_, hz_) > half_width + 8:
                out.append(grounded("Hedge%03d" % k, hx_, hz_, [
                    shape("Box", (1.6, 1.7, 12.5), (0, 0.65, 0), (0.2, 0.42, 0.16)),
                    shape("Box", (1.2, 0.5, 10.0), (0, 1.6, 0.5), (0.26, 0.5, 0.2))], rotation=(0, hyaw, 0)))
                k += 1
            d += 12.0
    # Hay bales in the open.
    k = tries = 0
    while k < 30 and tries < 400:
        tries += 1
        (bx, _, bz), byaw = road.beside(rand() * road.length, (rand() * 2 - 1) * 60)
        if land.road_distance(bx, bz) < half_width + 10 or any(f(bx, bz) for f in avoid):
            continue
        out.append(grounded("HayBale%02d" % k, bx, bz, [
            shape("Cylinder", (1.5, 1.3, 1.5), (0, 0.7, 0), (0.86, 0.74, 0.4), rotation=[0, 0, 90]),
            shape("Cylinder", (1.2, 1.32, 1.2), (0, 0.7, 0), (0.76, 0.64, 0.32), rotation=[0, 0, 90])],
            rotation=(0, byaw + rand() * 90, 0)))
        k += 1
    return landmark


# ---------------------------------------------------------------------------------------
# The rocky climb: cliffs above the road, scree below them, sparse pines, a summit cairn.
# ---------------------------------------------------------------------------------------

def _mountain(out, road, land, half_width, rand, avoid):
    rock = [(0.46, 0.42, 0.38), (0.55, 0.5, 0.45), (0.38, 0.36, 0.34)]
    k = 0
    d = 0.12 * road.length
    while d < 0.95 * road.length:
        for side in (-1, 1):
            if rand() < 0.3:
                continue
            (x, _, z), yaw = road.beside(d, side * (half_width + 22 + rand() * 20))
            if land.road_distance(x, z) < half_width + 16:
                continue
            tall, wide = 7 + rand() * 12, 14 + rand() * 12
            c = rock[k % 3]
            # A crag: a leaning face of layered slabs, a talus wedge at its foot, a tuft on top,
            # and a shoulder of rock falling away behind, so that from the far side it is a
            # ridge and not a sheer wall.
            back = round((tall + 3) * 0.7, 2)
            lean = (k * 37) % 13 - 6  # degrees: each shoulder leans its own way, from the crag's number
            out.append(grounded("Cliff%03d" % k, x, z, [
                # Solid where the slabs are thickest, inside what is drawn: no wall of air.
                comp("BoxCollider", center=[0, round(tall * 0.35 - 1, 2), 2.5],
                     size=[round(wide * 0.7, 2), round(tall * 0.7, 2), 4]),
                comp("BoxCollider", center=[0, round(back * 0.225 - 3, 2), -4.5],
                     size=[round(wide * 0.6, 2), round(back * 0.45, 2), 2]),
                shape("Wedge", (wide, tall + 3, 9), (0, tall / 2 - 1.5, 1), c, rotation=[0, 180, 0]),
                shape("Wedge", (round(wide * 0.8, 2), back, 6), (round(wide * lean / 120, 2), round(back / 2 - 3, 2), -6.5),
                      rock[(k + 1) % 3], rotation=[0, 0, lean]),
                shape("Box", (wide * 0.6, tall * 0.75, 5), (-wide * 0.2, tall * 0.35 - 1, 2.5), rock[(k + 1) % 3],
                      rotation=[-12, 8, 4]),
                shape("Box", (wide * 0.45, tall * 0.5, 5), (wide * 0.3, tall * 0.2 - 1, 1.5), rock[(k + 2) % 3],
                      rotation=[-18, -10, -5]),
                shape("Wedge", (wide * 1.1, 2.5, 6), (0, -0.3, -5.0), rock[(k + 2) % 3]),
                # The tuft on the ledge of the layered slabs, where the face's slope leaves them bare.
                shape("Box", (wide * 0.5, 0.5, 4.2), (-wide * 0.2, tall * 0.725 - 0.9, 2.5), (0.33, 0.4, 0.26),
                      rotation=[-12, 8, 4])],
                rotation=(0, yaw + (90 if side > 0 else -90) + (rand() - 0.5) * 30, 0)))
            # Scree at its foot, towards the road.
            for s in range(5):
                (sx, _, sz), _ = road.beside(d + (rand() - 0.5) * 14, side * (half_width + 9 + rand() * 12))
                if land.road_distance(sx, sz) < half_width + 4:
                    continue
                size = 0.4 + rand() * 0.9
                out.append(grounded("Scree%03d_%d" % (k, s), sx, sz, [
                    shape("Box", (size * 1.3, size * 0.7, size), (0, size * 0.2, 0), rock[s % 3], rotation=[10, 30 * s, 6]),
                    shape("Box", (size * 0.8, size * 0.5, size * 0.9), (size, size * 0.1, size * 0.4), rock[(s + 1) % 3],
                          rotation=[-8, 50, 0])]))
            k += 1
        d += 26.0
    # The summit: the highest point of the road, with a cairn, a flag and a bench for the view.
    top = max(range(len(road.pts)), key=lambda i: road.pts[i][1])
    dtop = road.cum[top]
    (x, _, z), yaw = road.beside(dtop, half_width + 6)
    out.append(grounded("SummitCairn", x, z, [
        shape("Cone", (3.2, 2.6, 3.2), (0, 1.1, 0), (0.55, 0.53, 0.5)),
        shape("Cone", (2.0, 1.8, 2.0), (0, 2.6, 0), (0.6, 0.58, 0.55)),
        shape("Cylinder", (0.12, 5.5, 0.12), (0, 4.5, 0), (0.3, 0.3, 0.3)),
        shape("Box", (1.6, 1.0, 0.05), (0.8, 6.6, 0), (0.9, 0.15, 0.1), glow=True),
        shape("Box", (2.2, 0.15, 0.6), (2.6, 0.5, 1.5), (0.5, 0.35, 0.2)),
        shape("Box", (0.15, 0.5, 0.5), (1.6, 0.25, 1.5), (0.4, 0.3, 0.2)),
        shape("Box", (0.15, 0.5, 0.5), (3.6, 0.25, 1.5), (0.4, 0.3, 0.2))], rotation=(0, yaw, 0)))
    avoid.append(lambda px, pz, cx=x, cz=z: math.hypot(px - cx, pz - cz) < 6)
    return (x, z)


# ---------------------------------------------------------------------------------------
# The old track on the rocky climb: a disused road zig-zagging up the mountainside beside
# the course in hairpin bends, stone walls round the outside of each bend, a marker post
# on the inside, scree between the turns and a few pines; a lookout at the top.
# ---------------------------------------------------------------------------------------

TRACK_CLEAR = 18.0   # metres from the track's middle that crags keep clear of
TRACK_MARGIN = 14.0  # metres from the course road the track keeps (both ribbons and a gap)


def _track_frame(road, at, side):
    """Where the track's frame sits: the road point at fraction `at` of a lap, the road's
    heading there (the legs run along it) and the way up the land (`side` of the road)."""
    p, (hx, hz), _ = road.at(at * road.length)
    return lambda along, lateral: (p[0] + hx * along + side * hz * lateral, p[2] + hz * along - side * hx * lateral)


def track_points(road, layout):
    """The track's middle from its foot to its top, as (x, z): legs along the road's
    heading one above the other, joined by half-circle hairpins; the hairpins, each as
    (where along the legs end, which way it bulges, its centre's lateral), in the track's
    frame; and the frame, (along, lateral) -> (x, z)."""
    at = _track_frame(road, layout["at"], layout["side"])
    half, first, gap, legs = layout["length"] / 2, layout["first"], layout["spacing"], layout["legs"]
    r = gap / 2
    pts = [(-half - 12.0, first - 5.0)]          # the foot: down off the bank towards the road
    bends = []
    for i in range(legs):
        lateral = first + i * gap
        way = 1 if i % 2 == 0 else -1
        # Each leg's middle a little off the line, so that no leg is ruler-straight.
        wobble = (way * layout.get("wobble", 0.0) * (1 if i % 3 else -1), lateral + (1.2 if i % 2 else -1.2))
        pts += [(-way * half, lateral), wobble, (way * half, lateral)]
        if i == legs - 1:
            break
        bends.append((way * half, way, lateral + r))
        for deg in (45, 90, 135):  # round the bend, outward beyond the legs' ends
            a = math.radians(deg)
            pts.append((way * (half + r * math.sin(a)), lateral + r - r * math.cos(a)))
    pts.append((pts[-1][0] + (pts[-1][0] - pts[-2][0]) * 0.4, first + (legs - 1) * gap))  # the top: a little on
    return [at(a, l) for a, l in pts], bends, at


def _track_distance(pts, x, z):
    best = 1e9
    for a, b in zip(pts, pts[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        ls = dx * dx + dz * dz
        t = 0.0 if ls < 1e-8 else min(1.0, max(0.0, ((x - a[0]) * dx + (z - a[1]) * dz) / ls))
        best = min(best, math.hypot(a[0] + dx * t - x, a[1] + dz * t - z))
    return best


def old_track(out, road, land, layout, avoid):
    """Adds the old track (a second WaypointCircuit: the renderer lays a ribbon along
    every circuit, on the ground, and nothing of the game follows any circuit but the
    course's own Route) and its walls, posts, scree and pines; keeps crags off it and
    tells the trees and boulders to. Returns the (x, z) of the hairpins' middle."""
    pts, bends, at = track_points(road, layout)
    for (ax, az), (bx, bz) in zip(pts, pts[1:]):  # every few metres, not only at the waypoints
        steps = max(1, int(math.hypot(bx - ax, bz - az) / 3.0))
        for t in range(steps + 1):
            x, z = ax + (bx - ax) * t / steps, az + (bz - az) * t / steps
            if land.road_distance(x, z) < TRACK_MARGIN or not land.inside(x, z, 10.0):
                raise ValueError("the old track at (%.0f, %.0f) is on the road or off the land" % (x, z))
    # Crags standing where the track runs are taken away whole, with their scree.
    gone = {o["name"][5:] for o in out if o["name"].startswith("Cliff")
            and _track_distance(pts, o["position"][0], o["position"][2]) < TRACK_CLEAR}
    out[:] = [o for o in out if not ((o["name"].startswith("Cliff") and o["name"][5:] in gone)
                                     or (o["name"].startswith("Scree") and o["name"][5:8] in gone)
                                     or (o["name"].startswith("Scree")
                                         and _track_distance(pts, o["position"][0], o["position"][2]) < 8.0))]
    # The circuit: its waypoints up to the top and the same ones back down, so that the
    # closed route is the track alone, twice over. Well under the land: the ribbon lies
    # on the ground wherever the route is lower than it.
    names = ["OldTrack%02d" % i for i in range(len(pts))]
    # Drawn as a narrow gravel path, no edge lines, faint ruts: an old mountain track.
    out.append({"name": "OldTrack", "components": [comp("WaypointCircuit", smoothRoute=True,
                                                        ribbonWidth=layout.get("width", 3.0), ribbonPlain=True,
                                                        waypoints=["@" + n for n in names + names[-2:0:-1]])]})
    out += [{"name": n, "parent": "OldTrack", "position": [_r(x), -60, _r(z)]} for n, (x, z) in zip(names, pts)]
    rand = _rng(layout.get("seed", 5))
    sx, sz = land.f["size"]
    inset = RIM_WIDTH + FENCE_INSET  # the edge fence's line
    fence = (land.centre[0] - sx / 2 + inset, land.centre[1] - sz / 2 + inset,
             land.centre[0] + sx / 2 - inset, land.centre[1] + sz / 2 - inset)

    def clear_of_fence(x, z):
        return min(abs(x - fence[0]), abs(x - fence[2]), abs(z - fence[1]), abs(z - fence[3])) > 3.0

    stone = [(0.52, 0.5, 0.46), (0.6, 0.57, 0.52), (0.45, 0.43, 0.4)]
    frame_yaw = math.degrees(math.atan2(*(v - w for v, w in zip(at(1, 0), at(0, 0)))))
    r = layout["spacing"] / 2
    for k, (end, way, lateral) in enumerate(bends):
        # A wall round the outside of the bend in short sunk lengths, each along the bend.
        for j, deg in enumerate((30, 90, 150)):
            a = math.radians(deg)
            reach = r + 6.4
            x, z = at(end + way * reach * math.sin(a), lateral - reach * math.cos(a))
            if not clear_of_fence(x, z):
                continue
            out.append(grounded("OldTrackWall%d%d" % (k, j), x, z, [
                shape("Box", (0.9, 2.6, 4.6), (0, 0.2, 0), stone[(k + j) % 3]),
                shape("Box", (1.0, 0.3, 4.4), (0, 1.55, 0.1), stone[(k + j + 1) % 3])],
                rotation=(0, frame_yaw + layout["side"] * way * deg, 0)))
        # A marker post on the inside of the bend, white with a red band.
        x, z = at(end + way * 1.0, lateral)
        out.append(grounded("OldTrackPost%d" % k, x, z, [
            shape("Cylinder", (0.25, 2.2, 0.25), (0, 0.8, 0), (0.95, 0.95, 0.93)),
            shape("Cylinder", (0.27, 0.4, 0.27), (0, 1.6, 0), (0.85, 0.12, 0.1))]))
        # Scree fallen between the turns below the bend, and a pine.
        x, z = at(end - way * (6 + rand() * 10), lateral - r)
        s = 0.6 + rand() * 0.5
        out.append(grounded("OldTrackScree%d" % k, x, z, [
            shape("Box", (s * 1.6, s * 0.8, s * 1.2), (0, s * 0.1, 0), stone[k % 3], rotation=[8, 20, 5]),
            shape("Box", (s, s * 0.6, s * 0.9), (s * 0.9, 0, s * 0.5), stone[(k + 1) % 3], rotation=[-6, 55, 0]),
            shape("Box", (s * 0.8, s * 0.5, s * 0.7), (-s * 0.7, 0, -s * 0.6), stone[(k + 2) % 3], rotation=[5, 80, 8])],
            rotation=(0, rand() * 360, 0)))
        x, z = at((rand() * 2 - 1) * layout["length"] * 0.35, lateral + r * (rand() * 0.3 - 0.15))
        if clear_of_fence(x, z):
            tall = 6 + rand() * 5
            out.append(grounded("OldTrackPine%d" % k, x, z, [
                comp("BoxCollider", center=[0, _r(tall * 0.2), 0], size=[0.5, _r(tall * 0.4 + 1.5), 0.5]),
                shape("Cylinder", (0.4, tall * 0.4 + 1.5, 0.4), (0, tall * 0.2 - 0.75, 0), (0.35, 0.25, 0.15)),
                shape("Cone", (tall * 0.3, tall * 0.6, tall * 0.3), (0, tall * 0.5, 0), (0.12, 0.35, 0.2)),
                shape("Cone", (tall * 0.2, tall * 0.45, tall * 0.2), (0, tall * 0.85, 0), (0.12, 0.35, 0.2))]))
    # The lookout at the top: a cairn with a pole.
    (ax, az), (bx, bz) = pts[-2], pts[-1]
    m = math.hypot(bx - ax, bz - az) or 1.0
    out.append(grounded("OldTrackCairn", bx + (bx - ax) / m * 7.5, bz + (bz - az) / m * 7.5, [
        shape("Cone", (2.4, 2.0, 2.4), (0, 0.8, 0), stone[0]),
        shape("Cone", (1.5, 1.4, 1.5), (0, 2.0, 0), stone[1]),
        shape("Cylinder", (0.1, 3.5, 0.1), (0, 3.2, 0), (0.3, 0.3, 0.3)),
        shape("Box", (1.0, 0.6, 0.05), (0.5, 4.6, 0), (0.9, 0.15, 0.1), glow=True)]))
    avoid.append(lambda px, pz: _track_distance(pts, px, pz) < 9.0)
    # Where the view from the summit looks: the middle of the hairpins.
    return at(0.0, layout["first"] + layout["spacing"] * (layout["legs"] - 1) / 2)


# ---------------------------------------------------------------------------------------
# The village in the evening hills: houses with windows and doors, a church, a barn and
# stone walls along the road.
# ---------------------------------------------------------------------------------------

WALLS = [(0.92, 0.86, 0.74), (0.86, 0.74, 0.58), (0.95, 0.93, 0.88), (0.82, 0.8, 0.76), (0.9, 0.8, 0.62)]
ROOFS = [(0.62, 0.22, 0.15), (0.5, 0.27, 0.2), (0.32, 0.3, 0.34), (0.58, 0.3, 0.18)]
WINDOW = (1.0, 0.82, 0.45)   # lit from inside in the evening
DOOR = (0.38, 0.22, 0.12)


def house(w, depth, h, wall, roof, windows=True):
    """The look of a house, door to the front (-Z): walls, a gable roof, lit windows, a chimney."""
    parts = [shape("Box", (w, h + 2, depth), (0, h / 2 - 1, 0), wall),
             shape("Wedge", (w + 0.6, 2.4, depth / 2 + 0.3), (0, h + 1.2, -depth / 4), roof),
             shape("Wedge", (w + 0.6, 2.4, depth / 2 + 0.3), (0, h + 1.2, depth / 4), roof, rotation=[0, 180, 0]),
             shape("Box", (1.2, 2.2, 0.12), (0, 1.1, -depth / 2 - 0.03), DOOR),
             shape("Box", (1.6, 0.15, 0.6), (0, 2.35, -depth / 2 - 0.25), roof),
             shape("Box", (0.7, 1.8, 0.7), (w / 3, h + 2.6, depth / 5), (0.55, 0.35, 0.28))]
    if windows:
        floors = [1.4] + ([h * 0.72] if h > 4.5 else [])
        for y in floors:
            for x in (-w / 3, w / 3):
                if y < 2 and abs(x) < 1.0:
                    continue
                parts.append(shape("Box", (1.1, 1.1, 0.1), (x, y, -depth / 2 - 0.03), WINDOW, glow=True))
                parts.append(shape("Box", (1.1, 1.1, 0.1), (x, y, depth / 2 + 0.03), WINDOW, glow=True))
            parts.append(shape("Box", (0.1, 1.1, 1.1), (w / 2 + 0.03, y, 0), WINDOW, glow=True))
    return parts


def _village(out, span, road, land, half_width, rand, avoid):
    d, n = span[0] * road.length, 0
    spots = []
    while d < span[1] * road.length:
        for side in (-1, 1):
            if rand() < 0.15:
                continue
            w, depth, h = 7 + rand() * 3, 7 + rand() * 3, 4 + rand() * 3
            (x, _, z), yaw = road.beside(d, side * (half_width + 6.5 + depth / 2))
            if land.road_distance(x, z) < half_width + 2.5 + math.hypot(w, depth) / 2:
                continue  # the inside of a bend, or another part of the road
            wall, roof = WALLS[int(rand() * 5) % 5], ROOFS[int(rand() * 4) % 4]
            o = grounded("House%02d" % n, x, z, [comp("BoxCollider", center=[0, h / 2 - 1, 0],
                                                       size=[_r(w), _r(h + 2), _r(depth)])] + house(w, depth, h, wall, roof),
                         rotation=(0, yaw + (90 if side > 0 else -90), 0))
            out.append(o)
            spots.append((x, z))
            n += 1
        d += 16.0
    # The church: nave, tower, spire and a cross, set back at the village's middle.
    mid = (span[0] + span[1]) / 2 * road.length
    (x, _, z), yaw = road.beside(mid, -(half_width + 30))
    stone = (0.78, 0.75, 0.7)
    church = [comp("BoxCollider", center=[0, 4, 0], size=[10, 10, 20]),
              shape("Box", (10, 10, 20), (0, 4, 0), stone),
              shape("Wedge", (10.6, 4, 10.3), (0, 10.5, -5), (0.36, 0.33, 0.36)),
              shape("Wedge", (10.6, 4, 10.3), (0, 10.5, 5), (0.36, 0.33, 0.36), rotation=[0, 180, 0]),
              shape("Box", (6, 20, 6), (0, 9, -12.5), stone),
              shape("Cone", (6.4, 9, 6.4), (0, 23.5, -12.5), (0.3, 0.32, 0.38)),
              shape("Box", (0.3, 2.4, 0.3), (0, 29, -12.5), (0.85, 0.75, 0.35)),
              shape("Box", (1.4, 0.3, 0.3), (0, 29.4, -12.5), (0.85, 0.75, 0.35)),
              shape("Cylinder", (2.2, 0.2, 2.2), (0, 15, -15.55), (0.95, 0.92, 0.8), rotation=[90, 0, 0], glow=True),
              shape("Box", (2.2, 3.6, 0.2), (0, 1.8, -15.55), DOOR)]
    for zz in (-5, 0, 5):
        for sx in (-1, 1):
            church.append(shape("Box", (0.15, 3.2, 1.4), (sx * 5.05, 5.5, zz), (0.35, 0.5, 0.75), glow=True))
    out.append(grounded("Church", x, z, church, rotation=(0, yaw + 90, 0)))
    avoid.append(lambda px, pz, cx=x, cz=z: math.hypot(px - cx, pz - cz) < 20)
    landmark = (x, z)
    # The barn, red, out by the fields.
    (x, _, z), yaw = road.beside(span[1] * road.length + 60, half_width + 28)
    if land.road_distance(x, z) > half_width + 16:
        out.append(grounded("Barn", x, z, [
            comp("BoxCollider", center=[0, 3, 0], size=[12, 8, 18]),
            shape("Box", (12, 8, 18), (0, 3, 0), (0.62, 0.16, 0.12)),
            shape("Wedge", (12.8, 4.5, 9.4), (0, 9.2, -4.6), (0.3, 0.28, 0.28)),
            shape("Wedge", (12.8, 4.5, 9.4), (0, 9.2, 4.6), (0.3, 0.28, 0.28), rotation=[0, 180, 0]),
            shape("Box", (5, 5.5, 0.2), (0, 2.2, -9.05), (0.9, 0.88, 0.82)),
            shape("Box", (4.4, 5.0, 0.22), (0, 2.2, -9.06), (0.45, 0.1, 0.08)),
            shape("Cylinder", (3.6, 10, 3.6), (9, 4, 4), (0.75, 0.75, 0.78)),
            shape("Sphere", (3.6, 2.4, 3.6), (9, 9, 4), (0.6, 0.6, 0.64))], rotation=(0, yaw + 90, 0)))
        avoid.append(lambda px, pz, cx=x, cz=z: math.hypot(px - cx, pz - cz) < 16)
    avoid.append(lambda px, pz: any(math.hypot(px - sx, pz - sz) < 9 for sx, sz in spots))
    return landmark


def stone_walls(out, spans, road, land, half_width):
    """Dry stone walls along the road: grey, uneven courses, a gap now and then."""
    k = 0
    for frac0, frac1, side in spans:
        d = frac0 * road.length
        while d < frac1 * road.length:
            (x, _, z), yaw = road.beside(d + 4, side * (half_width + 2.2))
            grade = math.degrees(math.atan(road.grade(d + 4)))
            if land.road_distance(x, z) > half_width + 1.5 and k % 7 != 3:
                out.append(grounded("StoneWall%03d" % k, x, z, [
                    shape("Box", (0.8, 1.0, 8.2), (0, 0.3, 0), (0.58, 0.56, 0.52)),
                    shape("Box", (0.6, 0.3, 8.0), (0, 0.92, 0.1), (0.5, 0.48, 0.45)),
                    shape("Box", (0.82, 0.35, 2.5), (0.02, 0.55, -2.2), (0.66, 0.63, 0.58))],
                    rotation=(-grade, yaw, 0)))
            d += 8.0
            k += 1


# ---------------------------------------------------------------------------------------
# The city: pavements with kerbs on every block, buildings with facades and windows,
# lamps, parked cars, signs, lane markings and a clock tower.
# ---------------------------------------------------------------------------------------

FACADES = [(0.78, 0.72, 0.62), (0.62, 0.64, 0.7), (0.82, 0.56, 0.45), (0.56, 0.5, 0.46), (0.88, 0.85, 0.78),
           (0.48, 0.52, 0.6)]
GLASS = (0.22, 0.32, 0.45)
SHOPS = [(0.85, 0.2, 0.15), (0.15, 0.45, 0.75), (0.2, 0.6, 0.3), (0.95, 0.7, 0.1)]
CARS = [(0.8, 0.1, 0.1), (0.15, 0.3, 0.7), (0.9, 0.9, 0.88), (0.15, 0.15, 0.17), (0.85, 0.7, 0.15), (0.3, 0.55, 0.35)]


def building(w, dpt, h, col, shop):
    """A block of flats: walls, a window band on every floor of every side split by piers,
    a shop front at the street, a parapet."""
    parts = [shape("Box", (w, h + 2, dpt), (0, h / 2 - 1, 0), col),
             shape("Box", (w + 0.4, 0.6, dpt + 0.4), (0, h + 1.3, 0), (0.3, 0.3, 0.32)),
             shape("Box", (w + 0.1, 2.6, dpt + 0.1), (0, 1.3, 0), (0.18, 0.2, 0.24)),
             shape("Box", (w + 0.3, 0.5, dpt + 0.3), (0, 2.85, 0), shop)]
    # One glass band round each floor (a box a little larger than the walls), split into
    # windows by the piers: a handful of boxes a building, cheap enough for a whole city.
    y = 4.4
    while y < h - 0.5:
        parts.append(shape("Box", (w + 0.06, 1.4, dpt + 0.06), (0, y, 0), GLASS))
        y += 3.2
    piers = min(4, max(2, int(w / 4.5)))
    for i in range(1, piers):
        x = -w / 2 + w * i / piers
        parts.append(shape("Box", (0.5, h - 3.2, dpt + 0.12), (x, (h + 3.2) / 2, 0), col))
    piers = min(4, max(2, int(dpt / 4.5)))
    for i in range(1, piers):
        z = -dpt / 2 + dpt * i / piers
        parts.append(shape("Box", (w + 0.12, h - 3.2, 0.5), (0, (h + 3.2) / 2, z), col))
    return parts


def _car(col):
    parts = [shape("Box", (1.8, 0.7, 4.2), (0, 0.65, 0), col),
             shape("Box", (1.6, 0.6, 2.2), (0, 1.3, -0.2), (0.2, 0.26, 0.32)),
             shape("Box", (1.62, 0.1, 2.0), (0, 1.62, -0.2), col),
             shape("Box", (0.4, 0.15, 0.05), (-0.6, 0.75, 2.11), (1.0, 0.95, 0.8), glow=True),
             shape("Box", (0.4, 0.15, 0.05), (0.6, 0.75, 2.11), (1.0, 0.95, 0.8), glow=True),
             shape("Box", (0.4, 0.15, 0.05), (-0.6, 0.75, -2.11), (0.9, 0.1, 0.1)),
             shape("Box", (0.4, 0.15, 0.05), (0.6, 0.75, -2.11), (0.9, 0.1, 0.1))]
    # One cylinder an axle: its ends are the two wheels, the middle hides under the body.
    for z in (-1.35, 1.35):
        parts.append(shape("Cylinder", (0.64, 1.9, 0.64), (0, 0.32, z), (0.08, 0.08, 0.09), rotation=[0, 0, 90]))
    return parts


def _city(out, city, road, land, half_width, rand, avoid):
    n = 0
    for b, (x0, z0, x1, z1) in enumerate(city["blocks"]):
        cx, cz, w, dpt = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        # The pavement round the block (the buildings cover the rest) and its kerb, a
        # lighter rim; only a ring, so few pixels are drawn twice under the buildings.
        walk = 5.0
        out.append(grounded("Pavement%02d" % b, cx, cz, [
            shape("Box", (w, 0.3, walk), (0, 0.0, -dpt / 2 + walk / 2), (0.62, 0.61, 0.58)),
            shape("Box", (w, 0.3, walk), (0, 0.0, dpt / 2 - walk / 2), (0.62, 0.61, 0.58)),
            shape("Box", (walk, 0.3, dpt - 2 * walk), (-w / 2 + walk / 2, 0.0, 0), (0.62, 0.61, 0.58)),
            shape("Box", (walk, 0.3, dpt - 2 * walk), (w / 2 - walk / 2, 0.0, 0), (0.62, 0.61, 0.58)),
            shape("Box", (w + 0.5, 0.24, 0.35), (0, 0.0, -dpt / 2), (0.78, 0.77, 0.74)),
            shape("Box", (w + 0.5, 0.24, 0.35), (0, 0.0, dpt / 2), (0.78, 0.77, 0.74)),
            shape("Box", (0.35, 0.24, dpt + 0.5), (-w / 2, 0.0, 0), (0.78, 0.77, 0.74)),
            shape("Box", (0.35, 0.24, dpt + 0.5), (w / 2, 0.0, 0), (0.78, 0.77, 0.74))]))
        step = city.get("lot", 22.0)
        lots = []
        x = x0 + step / 2
        while x < x1 - step / 2 + 0.1:
            lots += [(x, z0 + step / 2), (x, z1 - step / 2)]
            x += step
        z = z0 + step * 1.5
        while z < z1 - step * 1.5 + 0.1:
            lots += [(x0 + step / 2, z), (x1 - step / 2, z)]
            z += step
        for (x, z) in lots:
            if land.road_distance(x, z) < half_width + step / 2 + 1.5:
                continue
            bw = step - 3 - rand() * 4
            bd = step - 3 - rand() * 4
            h = 8 + rand() * city.get("height", 30)
            col = FACADES[int(rand() * 6) % 6]
            out.append(grounded("Building%03d" % n, x, z, [
                comp("BoxCollider", center=[0, h / 2 - 1, 0], size=[_r(bw), _r(h + 2), _r(bd)])]
                + building(bw, bd, h, col, SHOPS[n % 4])))
            n += 1
    # Lamps on both kerbs, parked cars between them, signs at the corners.
    d, k = 10.0, 0
    while d < road.length:
        side = 1 if k % 2 else -1
        (x, _, z), yaw = road.beside(d, side * (half_width + 1.6))
        # The arm reaches out over the street (local +X is the road's right).
        out.append(grounded("Lamp%03d" % k, x, z, [
            shape("Cylinder", (0.2, 6.5, 0.2), (0, 3.25, 0), (0.22, 0.23, 0.25)),
            shape("Box", (1.8, 0.15, 0.15), (-side * 0.9, 6.4, 0), (0.22, 0.23, 0.25)),
            shape("Box", (0.7, 0.2, 0.4), (-side * 1.7, 6.3, 0), (1.0, 0.95, 0.75), glow=True)],
            rotation=(0, yaw, 0)))
        if k % 3 != 1:
            (cx, _, cz), cyaw = road.beside(d + 14, -side * (half_width + 1.9))
            if land.road_distance(cx, cz) > half_width + 0.8:
                out.append(grounded("ParkedCar%03d" % k, cx, cz, _car(CARS[(k * 5) % 6]), rotation=(0, cyaw, 0)))
        if k % 4 == 0:
            (sx, _, sz), syaw = road.beside(d + 25, side * (half_width + 2.2))
            red = k % 8 == 0
            out.append(grounded("Sign%03d" % k, sx, sz, [
                shape("Cylinder", (0.1, 2.8, 0.1), (0, 1.4, 0), (0.6, 0.6, 0.62)),
                shape("Cylinder", (0.9, 0.06, 0.9), (0, 2.7, 0), (0.85, 0.1, 0.1) if red else (0.1, 0.3, 0.75),
                      rotation=[90, 0, 0]),
                shape("Box", (0.6, 0.14, 0.08), (0, 2.7, -0.05), (0.95, 0.95, 0.95))], rotation=(0, syaw, 0)))
        d += 30.0
        k += 1
    # Lane markings down the middle of the street (the street itself is the ground).
    d, k = 0.0, 0
    while d < road.length:
        (x, _, z), yaw = road.beside(d, 0)
        out.append(grounded("LaneMark%03d" % k, x, z, [shape("Box", (0.25, 0.04, 3.5), color=(0.92, 0.9, 0.8))],
                            lift=0.02, rotation=(0, yaw, 0)))
        d += 9.0
        k += 1
    # The clock tower on a corner half way round.
    (x, _, z), yaw = road.beside(0.5 * road.length, -(half_width + 16))
    if land.road_distance(x, z) > half_width + 8:
        avoid.append(lambda px, pz, cx=x, cz=z: math.hypot(px - cx, pz - cz) < 8)
        out.append(grounded("ClockTower", x, z, [
            comp("BoxCollider", center=[0, 14, 0], size=[7, 30, 7]),
            shape("Box", (7, 30, 7), (0, 14, 0), (0.7, 0.62, 0.5)),
            shape("Box", (8, 1, 8), (0, 29.5, 0), (0.5, 0.45, 0.4)),
            shape("Cone", (7.5, 8, 7.5), (0, 34, 0), (0.25, 0.4, 0.35)),
            shape("Cylinder", (4, 0.2, 4), (0, 24, -3.6), (0.98, 0.96, 0.85), rotation=[90, 0, 0], glow=True),
            shape("Box", (0.25, 1.6, 0.1), (0, 24.5, -3.75), (0.1, 0.1, 0.1)),
            shape("Box", (1.2, 0.25, 0.1), (0.5, 24, -3.75), (0.1, 0.1, 0.1))], rotation=(0, yaw, 0)))
    return (x, z)


def dress(theme, objects, road, land, half_width, rand, params, avoid):
    """Adds the place's own scenery and returns its landmark's (x, z), or None; `avoid`
    collects tests for spots that trees and rocks must keep clear of."""
    if theme == "meadow":
        return _meadow(objects, road, land, half_width, rand, avoid)
    if theme == "valley" and params.get("river"):
        return _valley(objects, road, land, half_width, rand, params["river"], avoid)
    if theme == "mountain":
        landmark = _mountain(objects, road, land, half_width, rand, avoid)
        if params.get("old_track"):
            params["lookout"] = old_track(objects, road, land, params["old_track"], avoid)
        return landmark
    if theme == "hilltown" and params.get("village"):
        stone_walls(objects, params.get("walls", ()), road, land, half_width)
        return _village(objects, params["village"], road, land, half_width, rand, avoid)
    if theme == "city" and params.get("city"):
        return _city(objects, params["city"], road, land, half_width, rand, avoid)
    return None


def _view(name, at, target, lift):
    """A camera standing `lift` metres over the ground at `at`, looking at `target` (both
    (x, y, z), y the road's height near them)."""
    dx, dy, dz = target[0] - at[0], target[1] - (at[1] + lift), target[2] - at[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return {"name": name, "tag": "MainCamera", "active": False, "position": [_r(at[0]), 0, _r(at[2])],
            "rotation": [_r(pitch), _r(yaw), 0],
            "components": [comp("GroundPlacement", lift=lift), comp("Camera", fieldOfView=62)]}


def views(road, landmark, theme=None, lookout=None):
    """Three cameras for pictures of the place, switched on by a script: behind the start
    line with the vehicle in view, half way round, and at the landmark (on the climb: from
    the summit, looking down the road that came up; or, where the climb has its old
    track, from the summit across the valley below to the track's hairpins, whose middle
    (x, z) is `lookout`)."""
    start, _, _ = road.at(road.length - 14)
    ahead, _, _ = road.at(30)
    mid, _, _ = road.at(road.length * 0.5 - 16)
    mid_ahead, _, _ = road.at(road.length * 0.5 + 30)
    out = [_view("ViewStart", start, ahead, 3.2), _view("ViewMid", mid, mid_ahead, 3.5)]
    if landmark:
        # From the road point nearest the landmark, backed off along the road and out to the side.
        best = min(range(0, int(road.length), 4),
                   key=lambda d: math.hypot(road.at(d)[0][0] - landmark[0], road.at(d)[0][2] - landmark[1]))
        p, _, _ = road.at(best - 40)
        q, _, _ = road.at(best)
        if theme == "mountain" and lookout:
            # From the summit across the valley of the road below to the old track's hairpins,
            # a little closer in than the other views.
            (ex, ez), (tx, tz) = landmark, lookout
            out.append({"name": "ViewLandmark", "tag": "MainCamera", "active": False, "position": [_r(ex), 0, _r(ez)],
                        "rotation": [3.0, _r(math.degrees(math.atan2(tx - ex, tz - ez))), 0],
                        "components": [comp("GroundPlacement", lift=9.0), comp("Camera", fieldOfView=40)]})
        elif theme == "mountain":
            below, _, _ = road.at(best - 260)
            out.append(_view("ViewLandmark", (landmark[0], q[1], landmark[1]), below, 9.0))
        else:
            out.append(_view("ViewLandmark", p, (landmark[0], q[1] + 4, landmark[1]), 5.0))
    return out

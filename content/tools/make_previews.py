#!/usr/bin/env python3
"""Takes the pictures the menu's course films are made of (content/previews/): each
phone course seen by the game itself, once from the chase camera with a vehicle riding
it and once through its landmark view, the 3D scene alone on the High preset.

Needs the built game (build/trailrider, or --game) and xvfb-run. Run it after changing a
course or how the courses look; previews.json records which scene file each course's
pictures were taken of, and a test fails when a scene file has changed since.

The game's screenshots are 1280x720; the pictures are made 480x270 by averaging the
pixels each one covers, and written as the game writes its own PNG files (stored
deflate blocks, unfiltered rows), which is what it reads back.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHOT = (1280, 720)
SIZE = (480, 270)
COURSES = 5
# The sturdy vehicle rides the valley's ford and the village's hills, as in their adverts.
STURDY = {2, 4}
# The chase camera a few seconds into an autopilot ride: under way, dust behind. On the
# rocky climb a little later, past the first jump's ramp.
RIDE_FRAMES = {3: 540}
RIDE_FRAME = 420

PICTURES = {
    "ride": (RIDE_FRAME, True, "0 pref int TopSpeed 76\n0 pref int Traction 1\n0 pref int NumerPojazdu {vehicle}\n"),
    "landmark": (30, False, "0 pref int TopSpeed 76\n1 activate IntroRig 0\n1 activate RideCamera 0\n"
                            "1 activate ViewLandmark 1\n"),
}


def fnv1a64(data):
    """The scene file's fingerprint, simple enough for the C++ test to work out too."""
    h = 0xcbf29ce484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def read_png(path):
    """8-bit RGB, as the game writes it: returns (width, height, rows of bytes)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("make_previews: %s is not a PNG file" % path)
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                sys.exit("make_previews: %s is not 8-bit RGB" % path)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3 + 1
    rows = []
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            sys.exit("make_previews: %s has filtered rows" % path)
        rows.append(row[1:])
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)


def taps(source, target):
    """For each target pixel, the source pixels it covers and how much of each."""
    ratio = source / target
    out = []
    for i in range(target):
        lo, hi = i * ratio, (i + 1) * ratio
        weights = []
        for s in range(int(lo), min(source, int(hi) + 1)):
            w = min(hi, s + 1) - max(lo, s)
            if w > 1e-9:
                weights.append((s, w / ratio))
        out.append(weights)
    return out


def shrink(width, height, rows, size):
    across, down = taps(width, size[0]), taps(height, size[1])
    narrow = []
    for row in rows:
        line = []
        for weights in across:
            r = g = b = 0.0
            for s, w in weights:
                r += row[3 * s] * w
                g += row[3 * s + 1] * w
                b += row[3 * s + 2] * w
            line += (r, g, b)
        narrow.append(line)
    out = []
    for weights in down:
        line = [0.0] * (size[0] * 3)
        for s, w in weights:
            src = narrow[s]
            for k in range(len(line)):
                line[k] += src[k] * w
        out.append([min(255, int(v + 0.5)) for v in line])
    return out


def take(game, course, name, folder):
    frame, autopilot, script = PICTURES[name]
    if autopilot:
        frame = RIDE_FRAMES.get(course, frame)
    data = os.path.join(folder, "data-%d-%s" % (course, name))
    os.makedirs(data)
    with open(os.path.join(data, "settings.ini"), "w") as f:
        f.write("[graphics]\npreset = high\n")
    scenario = os.path.join(folder, "%d-%s.scenario" % (course, name))
    with open(scenario, "w") as f:
        f.write(script.format(vehicle=1 if course in STURDY else 0))
    shot = os.path.join(folder, "%d-%s.png" % (course, name))
    env = dict(os.environ, ALSOFT_DRIVERS="null", TRAILRIDER_SCREENSHOT=shot, TRAILRIDER_SCREENSHOT_FRAME=str(frame),
               TRAILRIDER_SCREENSHOT_SCENERY="1")
    command = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % SHOT, game, "--size", "%dx%d" % SHOT,
               "--frame-dt", "0.0166666667", "--data-dir", data, "--scene", str(course), "--script", scenario]
    if autopilot:
        command.append("--autopilot")
    run = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(shot):
        sys.exit("make_previews: course %d %s: the game failed:\n%s" % (course, name, run.stderr))
    width, height, rows = read_png(shot)
    if (width, height) != SHOT:
        sys.exit("make_previews: course %d %s came out %dx%d, not %dx%d" % (course, name, width, height, *SHOT))
    return shrink(width, height, rows, SIZE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "trailrider"))
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "previews"))
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit("make_previews: no game at %s: build it first (make)" % args.game)
    os.makedirs(args.out, exist_ok=True)
    made = {}
    with tempfile.TemporaryDirectory() as folder:
        for course in range(1, COURSES + 1):
            for name in PICTURES:
                rows = take(args.game, course, name, folder)
                write_png(os.path.join(args.out, "course%d_%s.png" % (course, name)), SIZE[0], SIZE[1], rows)
                print("course %d: %s" % (course, name))
            scene = "course%d.json" % course
            with open(os.path.join(ROOT, "content", "scenes", scene), "rb") as f:
                made["course%d" % course] = {"scene": scene, "fnv1a64": fnv1a64(f.read())}
    with open(os.path.join(args.out, "previews.json"), "w") as f:
        json.dump({"madeBy": "content/tools/make_previews.py", "courses": made}, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()

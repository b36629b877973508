#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs (fuzz/corpus/TARGET) and dictionaries (fuzz/dict).

Seeds come from the game's own content and test fixtures and from small hand-written
cases; the settings databases are made here with the same schema the game writes.
Run it again after the content or the store's format changes, and commit the result.
"""

import json
import re
import sqlite3
import struct
from pathlib import Path

FUZZ = Path(__file__).resolve().parent.parent
ROOT = FUZZ.parent
CORPUS = FUZZ / "corpus"
DICT = FUZZ / "dict"
MAX_SCENE_SEED = 16384


def fresh(target):
    """Empties a target's seed folder, keeping the inputs fuzzing found (found-*)."""
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for f in folder.iterdir():
        if not f.name.startswith("found-"):
            f.unlink()
    return folder


def write(folder, name, data):
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


def write_dict(target, words):
    DICT.mkdir(exist_ok=True)
    lines = [f"# {target}: words the fuzzer splices in (made by tools/make_seeds.py)"]
    for w in sorted(set(words)):
        lines.append('"' + "".join(chr(b) if chr(b).isalnum() and b < 0x80 or chr(b) in " _-./@:{}[],#"
                                   else "\\x%02x" % b for b in w.encode("utf-8")) + '"')
    (DICT / f"{target}.dict").write_text("\n".join(lines) + "\n")


# ---- scene files ----------------------------------------------------------------

PREFAB = re.compile(r'"include": "[^"]*?prefabs/([^"/]+\.json)"')


def scene_words(doc, out):
    if isinstance(doc, dict):
        for k, v in doc.items():
            out.add(f'"{k}"')
            if k == "type" and isinstance(v, str):
                out.add(f'"{v}"')
            scene_words(v, out)
    elif isinstance(doc, list):
        for v in doc:
            scene_words(v, out)


def scene_seeds():
    folder = fresh("scene_file")
    words = {"{", "}", "[", "]", ":", ",", "null", "true", "false", "\"@", "/", ".", "-1", "0.5", "1e39",
             "2147483648", "\"/dev/zero\"", "\"\\u0000\"", "\"\\ud800\"", "\"\\n\""}
    sources = sorted((ROOT / "content" / "scenes").glob("*.json")) + sorted((ROOT / "content" / "prefabs").glob("*.json"))
    sources += sorted((ROOT / "tests" / "fixtures").glob("*/*.json"))
    seen = set()
    for src in sources:
        text = src.read_text()
        if '"scenes"' in text[:40]:
            continue  # a scene list
        scene_words(json.loads(text), words)
        if len(text) > MAX_SCENE_SEED:
            continue
        # The fuzzer reads its input as a file in content/scenes: point includes at the prefabs there.
        text = PREFAB.sub(r'"include": "../prefabs/\1"', text)
        if text in seen:
            continue
        seen.add(text)
        write(folder, f"{src.parent.name}-{src.stem}.json", text)
    hand = {
        "empty.json": '{"objects": []}',
        "placement.json": json.dumps({"name": "placement", "objects": [
            {"name": "Root", "tag": "Player", "active": False, "position": [1, 2, 3], "rotation": [0, 90, 0],
             "scale": [1, 1, 1]},
            {"name": "Child", "parent": "@Root", "position": [0, 0, 1]},
            {"name": "Grandchild", "parent": "Child", "parent_note": None}]}),
        "include.json": json.dumps({"name": "include", "objects": [
            {"name": "RideCamera"},
            {"include": "../prefabs/vehicle_nimble.json", "name": "Player", "tag": "Player", "active": True,
             "parent": None, "position": [0, 0.1, 0], "rotation": [0, 0, 0],
             "overrides": {"Player/CarController": {"kaaamera": "@RideCamera"}}}]}),
        "fields.json": json.dumps({"name": "fields", "objects": [
            {"name": "Label", "components": [{"type": "UiText", "fields": {"text": "Coins: 0"}}]},
            {"name": "Panel", "active": False},
            {"name": "Button", "components": [
                {"type": "PanelSwitch", "fields": {"target": "@Panel"}},
                {"type": "UiButton", "fields": {"onPress": ["Button/PanelSwitch.Show"], "onRelease": []}}]},
            {"name": "Box", "components": [{"type": "BoxCollider",
                                            "fields": {"center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": True}}]}]}),
        "include-device.json": json.dumps({"objects": [{"include": "/dev/zero", "name": "Zero"}]}),
        "include-folder.json": json.dumps({"objects": [{"include": "../prefabs", "name": "Folder"}]}),
        "huge-position.json": '{"objects": [{"name": "Far", "position": [1e39, 0, -1e300]}]}',
        "loop.json": json.dumps({"objects": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]}),
        "deep.json": "[" * 190 + "]" * 190,
        "escapes.json": '{"name": "\\u00e9\\ud83d\\ude00\\n", "objects": [{"name": "a\\tb"}]}',
    }
    for name, text in hand.items():
        write(folder, "hand-" + name, text)
    write_dict("scene_file", words)


# ---- scene lists ----------------------------------------------------------------

def list_seeds():
    folder = fresh("scene_list")
    cases = {
        "three.json": {"scenes": ["scenes/a.json", "scenes/b.json", "c.json"]},
        "repeat.json": {"scenes": ["c.json", "c.json", "scenes/../c.json"]},
        "one.json": {"scenes": ["scenes/b.json"]},
        "none.json": {"scenes": []},
        "missing.json": {"scenes": ["scenes/a.json", "nothere.json"]},
        "folder.json": {"scenes": ["scenes"]},
        "extra.json": {"scenes": ["c.json"], "flow": "phone"},
    }
    for name, doc in cases.items():
        write(folder, name, json.dumps(doc))
    write(folder, "bad.json", '{"scenes": ["c.json",]}')
    write_dict("scene_list", {'"scenes"', '"scenes/a.json"', '"scenes/b.json"', '"c.json"', "../", "./",
                              "[", "]", "{", "}", ","})


# ---- scenario scripts -------------------------------------------------------------

SCENARIO = """# every command once
0    pref int Coins 500                # a stored key
0    pref float kalorie 1.5
0    axis Horizontal -1
0    tilt 0.3 0 -0.25
10   keydown "joystick button 0"
11   keyup "joystick button 0"
20   press ThrottleButton
80   release ThrottleButton
90   call Player CarController Gaz
95   activate checkpoint1 0
96   set Timer/Timer Minutes 2
97   load 2
97   load menu
100  dump prefs
100  dump object "Check point"
100  dump field Player/CarController m_GearNum
100  dump text TimerText
100  dump scene
100  dump components Timer
5    dump scene
"""


def scenario_seeds():
    folder = fresh("scenario")
    for src in sorted(ROOT.glob("tests/**/*.scenario")):
        write(folder, f"{src.parent.name}-{src.name}", src.read_text())
    write(folder, "every-command.scenario", SCENARIO)
    write(folder, "crlf.scenario", SCENARIO.replace("\n", "\r\n"))
    errors = ["0 pref int Coins 1.5\n", "x dump prefs\n", "0 dump \"unclosed\n", "12\n", "-1 dump scene\n",
              "0 activate A 2\n", "0 dump field A B\n", "99999999999999999999 dump scene\n", "0 fly away\n"]
    for i, text in enumerate(errors):
        write(folder, f"error-{i}.scenario", text)
    verbs = ["pref", "int", "float", "axis", "tilt", "keydown", "keyup", "press", "release", "call", "activate",
             "set", "load", "dump", "prefs", "object", "field", "text", "scene", "components"]
    write_dict("scenario", verbs + ['"', "#", "\r", "\n", " 0 ", " 1 ", "/", "1e309", "nan", "inf",
                                    "9223372036854775807", "2147483648"])


# ---- settings databases -------------------------------------------------------------

def store_constants():
    header = (ROOT / "src" / "platform" / "store" / "store_schema.h").read_text()
    app_id = int(re.search(r"kStoreApplicationId = (0x[0-9A-Fa-f]+)", header).group(1), 16)
    fmt = int(re.search(r"kStoreFormat = (\d+)", header).group(1))
    return app_id, fmt


SCHEMA = ("CREATE TABLE prefs(key TEXT PRIMARY KEY,"
          " type TEXT NOT NULL CHECK(type IN ('int', 'float')), value NOT NULL)")


def database(path, app_id, fmt, schema=SCHEMA, rows=(), wal=False, extra=()):
    if path.exists():
        path.unlink()
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")  # small pages keep the seeds small
    db.execute(f"PRAGMA application_id = {app_id}")
    db.execute(f"PRAGMA user_version = {fmt}")
    if schema:
        db.execute(schema)
    for row in rows:
        db.execute("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?)", row)
    for sql in extra:
        db.execute(sql)
    db.commit()
    if wal:
        db.execute("PRAGMA journal_mode = WAL")
    db.close()
    data = path.read_bytes()
    path.unlink()
    return data


def store_seeds():
    folder = fresh("store_open")
    app_id, fmt = store_constants()
    app_id_signed = struct.unpack(">i", struct.pack(">I", app_id))[0]
    scratch = FUZZ / "tools" / "seed.sqlite"
    good_rows = [("Coins", "int", 500), ("kalorie", "float", 1.5), ("Music", "float", "nan"),
                 ("course2", "int", 1)]
    loose = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)"
    cases = {
        "ours.sqlite": dict(rows=good_rows, wal=True),
        "ours-rollback-journal-mode.sqlite": dict(rows=good_rows),
        "ours-empty.sqlite": dict(wal=True),
        "foreign-app.sqlite": dict(rows=good_rows, app_id=0x12345678),
        "newer.sqlite": dict(rows=good_rows, fmt=fmt + 1),
        "older.sqlite": dict(rows=good_rows, fmt=0),
        "no-table.sqlite": dict(schema=None),
        "view.sqlite": dict(schema="CREATE VIEW prefs AS SELECT 'Coins' AS key, 'int' AS type, 1 AS value"),
        "columns.sqlite": dict(schema="CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"),
        "bad-type.sqlite": dict(schema=loose, rows=[("Coins", "bool", 1)]),
        "bad-int.sqlite": dict(schema=loose, rows=[("Coins", "int", 1 << 40)]),
        "int-as-text.sqlite": dict(schema=loose, rows=[("Coins", "int", "500")]),
        "float-as-text.sqlite": dict(schema=loose, rows=[("kalorie", "float", "1.5")]),
        "huge-float.sqlite": dict(schema=loose, rows=[("kalorie", "float", 1e300)]),
        "null-key.sqlite": dict(schema=loose, rows=[(None, "int", 1)]),
        "blob-key.sqlite": dict(schema=loose, rows=[(b"Co\nins", "int", 1)]),
        "odd-key.sqlite": dict(rows=[("line\nbreak\x1b[31m", "int", 7)], wal=True),
        "trigger.sqlite": dict(rows=good_rows, extra=[
            "CREATE TABLE log(k)", "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN INSERT INTO log VALUES(new.key); END"]),
        "index.sqlite": dict(rows=good_rows, extra=["CREATE INDEX by_type ON prefs(type)"]),
    }
    for name, c in cases.items():
        data = database(scratch, c.get("app_id", app_id_signed), c.get("fmt", fmt), c.get("schema", SCHEMA),
                        c.get("rows", ()), c.get("wal", False), c.get("extra", ()))
        write(folder, name, data)
    ours = (folder / "ours.sqlite").read_bytes()
    write(folder, "truncated.sqlite", ours[: len(ours) // 2])
    write(folder, "header-only.sqlite", ours[:100])
    write(folder, "empty.sqlite", b"")
    write(folder, "text.sqlite", "Coins=500\n")
    write_dict("store_open", ["SQLite format 3\x00", "prefs", "key", "type", "value", "int", "float", "nan",
                              "TRRD", "CREATE TABLE", "PRIMARY KEY", "TEXT", "table", "index", "view", "trigger"])


# ---- the cabinet's bookkeeping ----------------------------------------------------------

def cabinet_constants():
    source = (ROOT / "src" / "platform" / "store" / "counter_file.cpp").read_text()
    app_id = int(re.search(r"kCounterApplicationId = (0x[0-9A-Fa-f]+)", source).group(1), 16)
    fmt = int(re.search(r"kCounterFormat = (\d+)", source).group(1))
    return struct.unpack(">i", struct.pack(">I", app_id))[0], fmt


COUNTERS = "CREATE TABLE counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID"
LOOSE_COUNTERS = "CREATE TABLE counters (name, value)"


def counter_database(path, app_id, fmt, schema=COUNTERS, rows=(), wal=False):
    if path.exists():
        path.unlink()
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")
    db.execute(f"PRAGMA application_id = {app_id}")
    db.execute(f"PRAGMA user_version = {fmt}")
    if schema:
        db.execute(schema)
    for row in rows:
        db.execute("INSERT INTO counters (name, value) VALUES (?, ?)", row)
    db.commit()
    if wal:
        db.execute("PRAGMA journal_mode = WAL")
    db.close()
    data = path.read_bytes()
    path.unlink()
    return data


def cabinet_seeds():
    folder = fresh("cabinet_book")
    app_id, fmt = cabinet_constants()
    scratch = FUZZ / "tools" / "seed-cabinet.sqlite"
    evening = [("coins", 5), ("coins_short", 1), ("coins_for_credits", 4), ("credits_given", 2),
               ("credits_used", 1), ("games_easy", 1), ("games_won", 1), ("ride_ms", 41230),
               ("since_reset.coins", 5), ("setting.coins_per_credit", 2), ("setting.free_play", 0),
               ("setting.attract_sound", 1), ("setting.first_difficulty", -1)]
    cases = {
        "evening.sqlite": dict(rows=evening, wal=True),
        "empty-book.sqlite": dict(wal=True),
        "unknown-row.sqlite": dict(rows=evening + [("next_year.thing", 7)], wal=True),
        "foreign-app.sqlite": dict(rows=evening, app_id=0x12345678),
        "newer.sqlite": dict(rows=evening, fmt=fmt + 1),
        "no-table.sqlite": dict(schema=None),
        "price-12.sqlite": dict(rows=[("setting.coins_per_credit", 12)]),
        "short-too-many.sqlite": dict(rows=[("setting.coins_per_credit", 2), ("coins_short", 2)]),
        "negative.sqlite": dict(rows=[("coins", -3)]),
        "used-more.sqlite": dict(rows=[("credits_given", 1), ("credits_used", 2)]),
        "text-value.sqlite": dict(schema=LOOSE_COUNTERS, rows=[("coins", "many")]),
        "real-value.sqlite": dict(schema=LOOSE_COUNTERS, rows=[("coins", 1.5)]),
        "blob-name.sqlite": dict(schema=LOOSE_COUNTERS, rows=[(b"co\nins", 1)]),
        "most.sqlite": dict(rows=[("coins", (1 << 63) - 1), ("coins_for_credits", (1 << 63) - 1)]),
    }
    for name, c in cases.items():
        write(folder, name, counter_database(scratch, c.get("app_id", app_id), c.get("fmt", fmt),
                                             c.get("schema", COUNTERS), c.get("rows", ()), c.get("wal", False)))
    ours = (folder / "evening.sqlite").read_bytes()
    write(folder, "truncated.sqlite", ours[: len(ours) // 2])
    write(folder, "header-only.sqlite", ours[:100])
    write(folder, "empty.sqlite", b"")
    write(folder, "text.sqlite", "coins = 5\n")
    write_dict("cabinet_book", ["SQLite format 3\x00", "counters", "name", "value", "coins", "credits_given",
                                "credits_used", "coins_short", "since_reset.", "setting.coins_per_credit", "TRCB",
                                "CREATE TABLE", "PRIMARY KEY", "WITHOUT ROWID", "INTEGER", "TEXT"])


# ---- the engine's settings file -------------------------------------------------------

SETTINGS = """# Trail Rider settings
[controls]
# free text
name = rider
dead_zone_percent = 15
sensitivity = 1.0
invert = false
tilt_source = keys
steer_left = Left, A

[adverts]
no_fill = true
"""


def settings_seeds():
    folder = fresh("settings_file")
    write(folder, "good.ini", SETTINGS)
    write(folder, "crlf.ini", SETTINGS.replace("\n", "\r\n"))
    cases = {
        "bad-values.ini": "[controls]\ndead_zone_percent = 101\nsensitivity = 1e40\ninvert = maybe\n"
                          "tilt_source = joystick\nsteer_left = Left,,A\n",
        "unknown.ini": "[sound]\nvolume = 3\n[controls]\ncolour = red\n",
        "shapes.ini": "no section = 1\n[controls\n[]\njust words\n= 5\n[controls]\nname =\n",
        "twice.ini": "[controls]\nname = a\nname = b\n[controls]\n",
        "odd-bytes.ini": "[controls]\nname = \x1b[31m\x00\nsensitivity = nan\n",
    }
    for name, text in cases.items():
        write(folder, name, text)
    write(folder, "empty.ini", "")
    write_dict("settings_file", ["[controls]", "[adverts]", "name", "dead_zone_percent", "sensitivity", "invert",
                                 "tilt_source", "steer_left", "no_fill", "=", "#", ",", "true", "false", "keys",
                                 "mouse", "sensor", "\n", "\r"])


if __name__ == "__main__":
    settings_seeds()
    scene_seeds()
    list_seeds()
    scenario_seeds()
    store_seeds()
    cabinet_seeds()

"""The player's options popup (sound, graphics, controls), shared by the main menu and the
courses' pause panel. One always-live object "Options" carries the OptionsScreen
component; its popup is a modal card with three pages of ordinary buttons, so the
mouse, touch, keys and a controller reach them alike. `opener(op)` gives the onPress
entry for a button elsewhere that opens a page ("OpenSound", "OpenGraphics",
"OpenControls").
"""
import ui_kit as k

HOLDER = "Options/OptionsScreen."
CARD = (820, 600)
ROW0, ROW_STEP = 150, 58


def opener(op):
    return HOLDER + op


def _button(name, op, text, parent, place, color=k.BLUE, size=24, **keys):
    """`keys`: how keys and pads treat it (focusFirst, cancel: see UiButton)."""
    fields = dict({"onPress": [HOLDER + op]}, **k.look(color))
    fields.update(keys)
    return k.obj(name, {"type": "UiButton", "fields": fields}, place, k.label(text, size), parent=parent)


def _text(name, parent, y, x=0, width=420, size=26, align="Center", color=k.WHITE):
    return k.obj(name, k.rect((0.5, 0), (width, 44), (x, y), pivot=(0.5, 0)), k.label("", size, align, color),
                 parent=parent)


def _stepper(prefix, parent, y, down, up):
    """ [-]  value  [+] on one row."""
    return [
        _button(prefix + "Down", down, "-", parent, k.rect((0.5, 0), (64, 48), (-270, y), pivot=(0.5, 0)), k.SLATE, 30),
        _text(prefix + "Text", parent, y + 2),
        _button(prefix + "Up", up, "+", parent, k.rect((0.5, 0), (64, 48), (270, y), pivot=(0.5, 0)), k.SLATE, 30),
    ]


def _choice(prefix, parent, y, op, caption):
    """ value  [CAPTION] on one row."""
    return [
        _text(prefix + "Text", parent, y + 2, x=-90),
        _button(prefix + "Button", op, caption, parent, k.rect((0.5, 0), (200, 48), (250, y), pivot=(0.5, 0))),
    ]


def _page(name):
    return k.obj(name, k.fill_rect(), parent="OptionsCard", active=False)


def objects():
    row = [ROW0 + i * ROW_STEP for i in range(7)]
    out = [
        k.obj("Options", {"type": "OptionsScreen", "fields": {
            "popup": "@OptionsPopup", "soundPage": "@SoundPage", "graphicsPage": "@GraphicsPage",
            "controlsPage": "@ControlsPage",
            "soundTab": "@SoundTab/UiButton", "graphicsTab": "@GraphicsTab/UiButton",
            "controlsTab": "@ControlsTab/UiButton", "tabColor": k.PURPLE, "openTabColor": k.ORANGE,
            "masterText": "@MasterText/UiText", "musicText": "@MusicVolumeText/UiText",
            "effectsText": "@EffectsText/UiText",
            "presetText": "@PresetText/UiText", "scaleText": "@ScaleText/UiText",
            "fullscreenText": "@FullscreenText/UiText", "vsyncText": "@VsyncText/UiText",
            "graphicsNote": "@GraphicsNote/UiText",
            "actionText": "@ActionText/UiText", "keyText": "@KeyText/UiText", "padText": "@PadText/UiText",
            "controlsNote": "@ControlsNote/UiText", "deadZoneText": "@DeadZoneText/UiText",
            "sensitivityText": "@SensitivityText/UiText", "stickText": "@StickText/UiText",
            "controllersText": "@ControllersText/UiText",
            "sample": "@Options/AudioSource", "sampleClip": "coin"}},
            {"type": "AudioSource", "fields": {"spatial": False}}),
        k.obj("OptionsPopup", k.fill_rect(), k.panel([0, 0, 0], 0.6, 0, 0, modal=True), active=False),
        k.obj("OptionsCard", k.rect((0.5, 0.5), CARD), k.panel(alpha=0.97), parent="OptionsPopup"),
        k.obj("OptionsTitle", k.rect((0.5, 0), (500, 56), (0, 12), pivot=(0.5, 0)),
              k.label("OPTIONS", 38, color=k.ACCENT), parent="OptionsCard"),
    ]
    for i, (name, op, text) in enumerate((("SoundTab", "OpenSound", "SOUND"), ("GraphicsTab", "OpenGraphics", "GRAPHICS"),
                                          ("ControlsTab", "OpenControls", "CONTROLS"))):
        out.append(_button(name, op, text, "OptionsCard", k.rect((0.5, 0), (220, 52), (-240 + i * 240, 74), pivot=(0.5, 0)),
                           k.PURPLE, 24, **({"focusFirst": True} if i == 0 else {})))

    out.append(_page("SoundPage"))
    out += _stepper("Master", "SoundPage", row[0], "MasterDown", "MasterUp")
    out += _stepper("MusicVolume", "SoundPage", row[1], "MusicDown", "MusicUp")
    out += _stepper("Effects", "SoundPage", row[2], "EffectsDown", "EffectsUp")
    out.append(k.obj("SoundHint", k.rect((0.5, 0), (700, 40), (0, row[4]), pivot=(0.5, 0)),
                     k.label("STEPS OF 5 %; THE MUSIC SWITCH IN SETTINGS STILL TURNS THE MUSIC OFF", 18),
                     parent="SoundPage"))

    out.append(_page("GraphicsPage"))
    out += _choice("Preset", "GraphicsPage", row[0], "PresetNext", "CHANGE")
    out += _stepper("Scale", "GraphicsPage", row[1], "ScaleDown", "ScaleUp")
    out += _choice("Fullscreen", "GraphicsPage", row[2], "FullscreenToggle", "SWITCH")
    out += _choice("Vsync", "GraphicsPage", row[3], "VsyncToggle", "SWITCH")
    out.append(_text("GraphicsNote", "GraphicsPage", row[5], width=740, size=20, color=k.ACCENT))

    out.append(_page("ControlsPage"))
    out += [
        _button("ActionPrevious", "ActionPrevious", "<", "ControlsPage",
                k.rect((0.5, 0), (64, 48), (-270, row[0]), pivot=(0.5, 0)), k.SLATE, 30),
        _text("ActionText", "ControlsPage", row[0] + 2, color=k.ACCENT),
        _button("ActionNext", "ActionNext", ">", "ControlsPage",
                k.rect((0.5, 0), (64, 48), (270, row[0]), pivot=(0.5, 0)), k.SLATE, 30),
    ]
    out += _choice("Key", "ControlsPage", row[1], "RebindKey", "SET KEY")
    out += _choice("Pad", "ControlsPage", row[2], "RebindButton", "SET BUTTON")
    out += _stepper("DeadZone", "ControlsPage", row[3], "DeadZoneDown", "DeadZoneUp")
    out += _stepper("Sensitivity", "ControlsPage", row[4], "SensitivityDown", "SensitivityUp")
    out += [
        _text("StickText", "ControlsPage", row[5] + 2, x=-200, width=300, size=22),
        _text("ControllersText", "ControlsPage", row[5] + 2, x=170, width=420, size=20),
        _text("ControlsNote", "ControlsPage", row[6] - 4, width=760, size=18, color=k.ACCENT),
        _button("ResetControls", "ResetControls", "RESET CONTROLS", "ControlsPage",
                k.rect((0, 1), (250, 56), (30, -22), pivot=(0, 1)), k.ORANGE, 22),
    ]
    out.append(_button("OptionsClose", "Close", "CLOSE", "OptionsCard",
                       k.rect((1, 1), (200, 56), (-30, -22), pivot=(1, 1)), k.SLATE, 26, cancel=True))
    return out

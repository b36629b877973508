"""Small builders for the interface parts of scene files, shared by the content tools.

Every rectangle is in reference pixels of a 720-pixel-high landscape screen; anchors
are fractions of the parent's rectangle (or of the window), y downwards. One palette
keeps the menus, the course screen and the cabinet in the same look.
"""

# The palette: dark translucent panels, bright buttons, a warm accent.
PANEL = [0.06, 0.09, 0.16]
PANEL_ALPHA = 0.84
ACCENT = [1.0, 0.8, 0.2]
WHITE = [1.0, 1.0, 1.0]
GOOD = [0.45, 0.95, 0.5]
BAD = [1.0, 0.45, 0.4]
BLUE = [0.16, 0.42, 0.78]
GREEN = [0.15, 0.62, 0.25]
ORANGE = [0.92, 0.5, 0.1]
PURPLE = [0.52, 0.26, 0.76]
RED = [0.76, 0.2, 0.2]
SLATE = [0.3, 0.36, 0.46]


def rect(anchor=(0.5, 0.5), size=(160, 40), offset=(0, 0), pivot=None, anchor_max=None):
    """A UiRect: both anchors at `anchor` unless `anchor_max` stretches it."""
    amin = list(anchor)
    amax = list(anchor_max) if anchor_max else list(anchor)
    return {"type": "UiRect", "fields": {"anchorMin": amin, "anchorMax": amax,
                                         "pivot": list(pivot) if pivot else list(anchor),
                                         "offset": list(offset), "size": list(size)}}


def fill_rect(margin=0):
    """Fills the parent, less `margin` all round."""
    return rect((0, 0), (-2 * margin, -2 * margin), pivot=(0.5, 0.5), anchor_max=(1, 1))


def label(value, size=24, align="Center", color=WHITE, alpha=1.0):
    return {"type": "UiText", "fields": {"text": value, "fontSize": size, "align": align, "color": list(color),
                                         "alpha": alpha}}


def panel(color=PANEL, alpha=PANEL_ALPHA, rounding=16, border=1.5, modal=False):
    fields = {"color": list(color), "alpha": alpha, "rounding": rounding, "border": border}
    if modal:
        fields["modal"] = True
    return {"type": "UiImage", "fields": fields}


def picture(name, color=WHITE, alpha=1.0, fill=None, method=None):
    fields = {"picture": name, "color": list(color), "alpha": alpha}
    if fill is not None:
        fields["fillAmount"] = fill
    if method:
        fields["fillMethod"] = method
    return {"type": "UiImage", "fields": fields}


def look(color=BLUE, icon=""):
    """Fields for a UiButton's look, to merge into its own fields."""
    fields = {"color": list(color)}
    if icon:
        fields["icon"] = icon
    return fields


def obj(name, *components, parent=None, active=True, tag=None, position=None, rotation=None):
    o = {"name": name, "active": active, "parent": parent, "components": list(components)}
    if tag:
        o["tag"] = tag
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def shape(kind, size, center=(0, 0, 0), color=(0.8, 0.8, 0.8), rotation=None, glow=False, alpha=1.0):
    fields = {"shape": kind, "size": list(size), "center": list(center), "color": list(color)}
    if rotation:
        fields["rotation"] = list(rotation)
    if glow:
        fields["glow"] = True
    if alpha != 1.0:
        fields["alpha"] = alpha
    return {"type": "MeshShape", "fields": fields}


def quad_bike(body, trim, heavy=False):
    """The MeshShapes of a parked four-wheeler, nose along +z, standing on y = 0."""
    w = 0.8 if heavy else 0.72
    wheel = [0.74, 0.42, 0.74] if heavy else [0.62, 0.36, 0.62]
    r = wheel[0] / 2
    parts = [
        shape("Box", [1.15 if heavy else 1.0, 0.42, 2.1], (0, r + 0.35, 0), body),
        shape("Box", [0.5, 0.22, 0.9], (0, r + 0.66, -0.25), [0.1, 0.1, 0.12]),
        shape("Wedge", [1.0 if heavy else 0.9, 0.3, 0.7], (0, r + 0.62, 0.7), trim),
        shape("Cylinder", [0.06, 0.6, 0.06], (0, r + 0.82, 0.62), [0.2, 0.2, 0.22], rotation=(-25, 0, 0)),
        shape("Cylinder", [0.05, 0.85, 0.05], (0, r + 1.08, 0.5), [0.15, 0.15, 0.17], rotation=(0, 0, 90)),
        shape("Box", [0.9, 0.08, 0.4], (0, r + 0.6, 1.0), trim),
        shape("Box", [0.9, 0.08, 0.4], (0, r + 0.6, -1.0), trim),
        shape("Sphere", [0.18, 0.12, 0.1], (0, r + 0.45, 1.08), [1.0, 0.95, 0.7], glow=True),
    ]
    for x in (-w, w):
        for z in (-1.15, 1.15):
            parts.append(shape("Cylinder", wheel, (x, r, z), [0.08, 0.08, 0.09], rotation=(0, 0, 90)))
            parts.append(shape("Cylinder", [wheel[0] * 0.5, wheel[1] + 0.02, wheel[2] * 0.5], (x, r, z),
                               [0.7, 0.7, 0.72], rotation=(0, 0, 90)))
    return parts


def tree(height=5.0, crown=(0.16, 0.45, 0.2)):
    """A fir: a trunk sunk well into the ground (hills may rise under it) and two cones."""
    return [
        shape("Cylinder", [0.35, height * 0.5 + 2, 0.35], (0, height * 0.25 - 1, 0), [0.36, 0.24, 0.12]),
        shape("Cone", [height * 0.55, height * 0.6, height * 0.55], (0, height * 0.5, 0), crown),
        shape("Cone", [height * 0.4, height * 0.45, height * 0.4], (0, height * 0.78, 0),
              [crown[0] * 1.2, crown[1] * 1.15, crown[2] * 1.2]),
    ]


def on_ground(lift=0.0):
    """Says that an object stands on the terrain: the game sets its height when it loads."""
    return {"type": "GroundPlacement", "fields": {"lift": lift}} if lift else {"type": "GroundPlacement"}

"""Where the board controls sit inside a pedal or effect unit (design units), following the
editor's placement rule, so that the printed labels land next to the live controls."""

SWITCH_ASPECT = 1.1777778
UNIT_Y, UNIT_H = 394, 746
SLOT_X = (30, 520, 1015, 1510)
SLOT_Y, SLOT_W, SLOT_H = 390, 490, 779
SHEET_Y = 430  # the sheets sit 40 units higher than the canvas


def place(X, Y, W, H, xp, yp, size, aspect=1.0, dx=0.0, dy=0.0):
    """(left, top, width, height) of a control, as the editor computes it at scale 1."""
    w = W * size / 100.0
    h = w * aspect
    cx = _round(X + W * xp / 100.0 + dx)
    cy = _round(Y + H * yp / 100.0 + dy)
    return (cx - _round(w / 2), cy - _round(h / 2), _round(w), _round(h))


def _round(v):
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def _grid(size):
    out = []
    for xp, yp in ((23, 18.5), (77, 18.5), (23, 50), (77, 50)):
        dx = -10 if xp >= 50 else 10
        dy = -30 if yp > 45 else 15
        out.append((xp, yp, size, 1.0, dx, dy))
    return out


def unit_controls(kind, knob_count, has_switch1):
    """Placement arguments (x%, y%, size%, aspect, dx, dy) of a unit's controls by layout kind."""
    a = SWITCH_ASPECT
    rule37 = knob_count < 4 or not has_switch1
    if kind in (0, 3):
        size = 37 if rule37 else 35.5
        knobs = _grid(size)[: min(4, knob_count)]
        if knob_count > 4:
            knobs.append((50, 34, 28, 1.0, 0, 0))
        c = {"knobs": knobs,
             "footswitch": (50, 84, 30 if rule37 else 27, 1.0, 0, 0),
             "lamp": (78, 84, 21 if rule37 else 19, 1.0, 0, 0)}
        if kind == 0:
            c["switch1"] = (19, 84, 28, a, 0, 0)
        else:
            c["switch1"] = (25.8, 67.3, 28, a, 0, 0)
            c["switch2"] = (74.6, 67.3, 28, a, 0, 0)
        return c
    if kind == 1:
        return {"knobs": [(18.1, 12.6, 27, 1, 0, 0), (49.5, 12.6, 27, 1, 0, 0), (81.4, 12.6, 27, 1, 0, 0)],
                "footswitch": (50, 84, 27, 1, 0, 0), "lamp": (21, 84, 19, 1, 0, 0)}
    if kind == 2:
        return {"knobs": [(19.7, 12.6, 27, 1, 0, 0), (79.9, 12.6, 27, 1, 0, 0), (19.7, 44.5, 27, 1, 0, 0), (79.8, 44.5, 27, 1, 0, 0)],
                "switch1": (49.6, 12.6, 28, a, 0, 0),
                "footswitch": (50, 84, 27, 1, 0, 0), "lamp": (21, 84, 19, 1, 0, 0)}
    if kind == 6:
        return {"knobs": _grid(37), "switch1": (49.35, 23.86, 28, a, 0, 0), "switch2": (49.35, 37.03, 28, a, 0, 0),
                "footswitch": (50, 84, 30, 1, 0, 0), "lamp": (78, 84, 21, 1, 0, 0)}
    if kind == 7:
        return {"knobs": _grid(37), "switch1": (50.78, 35.28, 28, a, 0, 0),
                "footswitch": (50, 84, 30, 1, 0, 0), "lamp": (78, 84, 21, 1, 0, 0)}
    if kind == "eq":
        return {"knobs": [], "footswitch": (50, 86, 21, 1, 0, 0), "lamp": (78, 86, 15, 1, 0, 0)}
    raise ValueError(kind)


def unit_rects(kind, knob_count, has_switch1, X, Y, W, H):
    """Rectangles of every control of a unit at (X, Y, W, H)."""
    c = unit_controls(kind, knob_count, has_switch1)
    out = {"knobs": [place(X, Y, W, H, *k) for k in c["knobs"]]}
    for key in ("switch1", "switch2", "footswitch", "lamp"):
        if key in c:
            out[key] = place(X, Y, W, H, *c[key])
    return out


def eq_faders(X, Y, W, H):
    fw, fh = _round(0.06 * W), _round(0.4 * H)
    top = _round(Y + 0.21 * H)
    out = []
    for i in range(10):
        cx = _round(X + W * (10.4 + 8.8 * i) / 100.0)
        out.append((cx - fw // 2, top, fw, fh))
    return out


def eq_panel(X, Y, W, H):
    return (X + int(0.04 * W), Y + int(0.155 * H), int(0.92 * W), int(0.535 * H))


# Pedals in pedal order: sheet, position on it, offset in the slot, width, layout kind, knob
# and switch parameters (for counts), as the board builds them.
PEDALS = [
    dict(key="scream", sheet="morvakpedals", sheet_x=30, offset=28, width=421, kind=0, knobs=4, switch1=True),
    dict(key="snarl", sheet="morvakpedals", sheet_x=520, offset=29, width=423, kind=0, knobs=4, switch1=True),
    dict(key="hyper", sheet="morvakpedals", sheet_x=1015, offset=27, width=422, kind=0, knobs=4, switch1=True),
    dict(key="chaos", sheet="morvakpedals", sheet_x=1510, offset=26, width=422, kind=0, knobs=5, switch1=True),
    dict(key="merciless", sheet="brenmorpedals", sheet_x=30, offset=28, width=421, kind=1, knobs=3, switch1=False),
    dict(key="odx", sheet="brenmorpedals", sheet_x=520, offset=29, width=423, kind=2, knobs=4, switch1=True),
    dict(key="swole", sheet="swolepedal", sheet_x=0, offset=28, width=423, kind=3, knobs=4, switch1=True),
]

EFFECTS = [
    dict(key="echo", rect=(197, 395, 383, 744), kind=6, knobs=4, switch1=True),
    dict(key="chamber", rect=(737, 395, 384, 744), kind=7, knobs=4, switch1=True),
    dict(key="contour", rect=(1274, 470, 540, 595), kind="eq", knobs=0, switch1=False),
]

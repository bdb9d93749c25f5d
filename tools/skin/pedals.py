"""Pedal and effect enclosures with their printed labels, and the sheets that hold them."""

import math
import random

import boardgeom as G
from art import (Ctx, SANS, SANS_NARROW, SERIF, centred_text, font, linear, mix, radial, rgb, rounded_rect,
                 screw, surface)

KNOB_FILL = 0.827  # visible knob radius / half the frame of the board knob strips
CHROME_FILL = 0.833

# Printed look of each pedal: body colour, print colour, accent, name font, labels.
STYLE = {
    "scream": dict(body="#2f8c4f", ink="#f3ecd6", accent="#1d5a33", name="SCREAM", sub="OVERDRIVE",
                   face=("DejaVu Serif", True, True), labels=["DRIVE", "TONE", "LEVEL", "MIX"], sw1="MODE"),
    "snarl": dict(body="#e0ad2c", ink="#1a1712", accent="#1a1712", name="SNARL", sub="DISTORTION",
                  face=(SANS, True, False), labels=["DIST", "TONE", "LEVEL", "MIX"], sw1="MODE"),
    "hyper": dict(body="#e26a2a", ink="#1c120c", accent="#8c3512", name="HYPER", sub="FUZZ",
                  face=("DejaVu Sans", True, True), labels=["FUZZ", "TONE", "BURN", "MIX"], sw1="MODE"),
    "chaos": dict(body="#1b1b1e", ink="#ff5a4e", accent="#c9302a", name="CHAOS", sub="METAL DISTORTION",
                  face=(SANS_NARROW, True, True), labels=["DIST", "LEVEL", "HIGH", "LOW", "MIX"], sw1="MODE"),
    "merciless": dict(body="#1e4a32", ink="#e4c06a", accent="#e4c06a", name="MERCILESS", sub="HOT OVERDRIVE",
                      face=(SERIF, True, False), labels=["LEVEL", "TONE", "DRIVE"], sw1=None),
    "odx": dict(body="#7d1e22", ink="#f1e6cc", accent="#f1e6cc", name="OD-X", sub="MODIFIED OVERDRIVE",
                face=(SANS, True, True), labels=["BASS", "TONE", "LEVEL", "DRIVE"], sw1="PUSH"),
    "swole": dict(body="#93a83a", ink="#1f240c", accent="#5d6b1d", name="SWOLE", sub="FUZZ",
                  face=("DejaVu Sans", True, False), labels=["LOUDNESS", "FILTER", "SUSTAIN", "MIX"], sw1="CRUNCH", sw2="SCOOP"),
    "echo": dict(body="#1d3a66", ink="#dfe6f0", accent="#8fb4e8", name="ECHO", sub="STEREO DELAY",
                 face=(SANS, True, False), labels=["TIME", "REPEATS", "TONE", "MIX"], sw1="SYNC", sw2="PING PONG"),
    "chamber": dict(body="#43245a", ink="#f0dff5", accent="#e58fd0", name="CHAMBER", sub="REVERB · SHIMMER",
                    face=(SERIF, True, False), labels=["DECAY", "TONE", "BLEND", "TYPE"], sw1="SHIMMER"),
    "contour": dict(body="#b9bcc1", ink="#17181a", accent="#17181a", name="CONTOUR", sub="10-BAND EQUALISER",
                    face=(SANS, True, False), labels=[], sw1=None),
}


def _enclosure(cr, x, y, w, h, body, r=30):
    """Die-cast box seen from above: soft shadow, bevelled rim, painted top."""
    for i in range(9, 0, -1):
        rounded_rect(cr, x - i * 0.6 + 4, y + i * 1.3 + 4, w + i * 1.2, h + i * 0.8, r + i)
        cr.set_source_rgba(0, 0, 0, 0.07)
        cr.fill()
    c = rgb(body)
    rounded_rect(cr, x, y, w, h, r)
    cr.set_source(linear(x, y, x + w * 0.3, y + h, [(0, mix(c, (1, 1, 1, 1), 0.28)), (0.5, c), (1, mix(c, (0, 0, 0, 1), 0.45))]))
    cr.fill()
    b = 9
    rounded_rect(cr, x + b, y + b, w - 2 * b, h - 2 * b, r - 6)
    cr.set_source(linear(x, y, x, y + h, [(0, mix(c, (1, 1, 1, 1), 0.08)), (1, mix(c, (0, 0, 0, 1), 0.18))]))
    cr.fill()
    rounded_rect(cr, x + b, y + b, w - 2 * b, h - 2 * b, r - 6)
    cr.set_line_width(1.5)
    cr.set_source(linear(x, y, x, y + h, [(0, (0, 0, 0, 0.35)), (1, (1, 1, 1, 0.18))]))
    cr.stroke()
    rounded_rect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r)
    cr.set_line_width(1.5)
    cr.set_source(linear(x, y, x, y + h, [(0, (1, 1, 1, 0.45)), (0.5, (1, 1, 1, 0.05)), (1, (0, 0, 0, 0.5))]))
    cr.stroke()
    for sx, sy in ((x + 22, y + 22), (x + w - 22, y + 22), (x + 22, y + h - 22), (x + w - 22, y + h - 22)):
        screw(cr, sx, sy, 6.5, 0.7 + sx * 0.013)


def _label(cr, text, cx, cy, ink, size=17, spacing=1.4):
    font(cr, size)
    centred_text(cr, text, cx, cy, rgb(ink), spacing)


def _centre(r):
    return r[0] + r[2] / 2, r[1] + r[3] / 2


def _name(cr, st, cx, cy, size, spacing=3.0, outline=None, shadow=True):
    fam, bold, italic = st["face"]
    font(cr, size, bold=bold, family=fam, italic=italic)
    sh = (2, 3, (0, 0, 0, 0.35)) if shadow else None
    centred_text(cr, st["name"], cx, cy, rgb(st["ink"]), spacing, shadow=sh, outline=outline)


def _decoration(cr, key, X, Y, W, H, st):
    """The artwork that sets each enclosure apart from the others."""
    accent, ink = rgb(st["accent"]), rgb(st["ink"])
    if key == "scream":
        rounded_rect(cr, X + 30, Y + 452, W - 60, 92, 12)
        cr.set_source(mix(rgb(st["body"]), (0, 0, 0, 1), 0.35))
        cr.fill()
        rounded_rect(cr, X + 30, Y + 452, W - 60, 92, 12)
        cr.set_line_width(2)
        cr.set_source_rgba(*ink[:3], 0.8)
        cr.stroke()
    elif key == "snarl":
        cr.move_to(X + 26, Y + 545)
        n = 14
        for i in range(n + 1):
            px = X + 26 + (W - 52) * i / n
            cr.line_to(px, Y + (530 if i % 2 else 548))
        cr.line_to(X + W - 26, Y + 556)
        cr.line_to(X + 26, Y + 556)
        cr.close_path()
        cr.set_source(accent)
        cr.fill()
    elif key == "hyper":
        cx, cy = X + W / 2, Y + 490
        cr.save()
        rounded_rect(cr, X + 20, Y + 440, W - 40, 104, 10)
        cr.clip()
        for i in range(24):
            a = math.pi * 2 * i / 24
            cr.move_to(cx, cy)
            cr.line_to(cx + 400 * math.cos(a - 0.06), cy + 400 * math.sin(a - 0.06))
            cr.line_to(cx + 400 * math.cos(a + 0.06), cy + 400 * math.sin(a + 0.06))
            cr.close_path()
        cr.set_source_rgba(*accent[:3], 0.55)
        cr.fill()
        cr.restore()
    elif key == "chaos":
        cr.rectangle(X + 9, Y + 462, W - 18, 70)
        cr.set_source(accent)
        cr.fill()
        cr.set_line_width(2.2)
        cr.set_source_rgba(*accent[:3], 0.6)
        for (x0, y0, pts) in ((X + 30, Y + 40, [(40, 25), (70, 10), (110, 40)]),
                              (X + W - 40, Y + 700, [(-40, -20), (-70, -5), (-120, -35)])):
            cr.move_to(x0, y0)
            for ddx, ddy in pts:
                cr.line_to(x0 + ddx, y0 + ddy)
            cr.stroke()
    elif key == "merciless":
        rounded_rect(cr, X + 22, Y + 190, W - 44, 290, 16)
        cr.set_line_width(2.5)
        cr.set_source(accent)
        cr.stroke()
        rounded_rect(cr, X + 30, Y + 198, W - 60, 274, 12)
        cr.set_line_width(1)
        cr.stroke()
    elif key == "odx":
        cx, cy = X + W / 2, Y + 232
        cr.arc(cx, cy, 54, 0, 2 * math.pi)
        cr.set_source(accent)
        cr.fill()
        cr.arc(cx, cy, 46, 0, 2 * math.pi)
        cr.set_source(rgb(st["body"]))
        cr.fill()
        font(cr, 58, family=SANS, italic=True)
        centred_text(cr, "X", cx, cy, accent)
    elif key == "swole":
        rnd = random.Random(77)
        rects = G.unit_rects(3, 4, True, X, Y, W, H)
        keep_out = rects["knobs"] + [rects["switch1"], rects["switch2"], rects["footswitch"], rects["lamp"],
                                     (X, Y, W, 95), (X, Y + 700, W, 46)]
        keep_out += [(r[0] - 10, r[1] + r[3] - 10, r[2] + 20, 50) for r in rects["knobs"]]
        keep_out += [(r[0], r[1] + r[3], r[2], 40) for r in (rects["switch1"], rects["switch2"])]
        placed = 0
        while placed < 22:
            bx = X + 30 + rnd.random() * (W - 60)
            by = Y + 30 + rnd.random() * (H - 60)
            r = 5 + rnd.random() * 9
            if any(q[0] - r < bx < q[0] + q[2] + r and q[1] - r < by < q[1] + q[3] + r for q in keep_out):
                continue
            placed += 1
            cr.arc(bx, by, r, 0, 2 * math.pi)
            cr.set_source(radial(bx, by, 0, r, [(0, mix(rgb(st["body"]), (1, 1, 1, 1), 0.25)), (1, mix(rgb(st["body"]), (0, 0, 0, 1), 0.25))], fx=bx - r * 0.3, fy=by - r * 0.3))
            cr.fill()
    elif key == "echo":
        for i, fx in enumerate((0.33, 0.67)):
            cx, cy = X + W * fx, Y + 470
            cr.arc(cx, cy, 30, 0, 2 * math.pi)
            cr.set_line_width(3)
            cr.set_source_rgba(*accent[:3], 0.7)
            cr.stroke()
            for k in range(3):
                a = k * 2 * math.pi / 3 + i
                cr.move_to(cx + 8 * math.cos(a), cy + 8 * math.sin(a))
                cr.line_to(cx + 26 * math.cos(a), cy + 26 * math.sin(a))
            cr.stroke()
        cr.move_to(X + W * 0.33, Y + 500)
        cr.line_to(X + W * 0.67, Y + 500)
        cr.stroke()
    elif key == "chamber":
        cx, cy = X + W / 2, Y + 470
        for i in range(5):
            cr.arc(cx, cy, 12 + i * 9, math.radians(200), math.radians(340))
            cr.set_line_width(2.5)
            cr.set_source_rgba(*accent[:3], 0.85 - i * 0.15)
            cr.stroke()
    elif key == "contour":
        cr.rectangle(X + 9, Y + 9, W - 18, 68)
        cr.set_source(linear(0, Y, 0, Y + 77, [(0, rgb("#d6d8dc")), (1, rgb("#a9acb1"))]))
        cr.fill()


def draw_unit(cr, key, X, Y, W, H, kind, knob_count, has_switch1, knob_fill=KNOB_FILL):
    """One enclosure at unit rectangle (X, Y, W, H) with the labels placed against its controls."""
    st = STYLE[key]
    _enclosure(cr, X, Y, W, H, st["body"])
    _decoration(cr, key, X, Y, W, H, st)
    rects = G.unit_rects(kind, knob_count, has_switch1, X, Y, W, H)
    ink = st["ink"]
    fx = key in ("echo", "chamber")
    for i, r in enumerate(rects["knobs"]):
        cx, cy = _centre(r)
        rv = r[2] / 2 * knob_fill
        if fx:
            _label(cr, st["labels"][i], cx, cy - rv - 15, ink, 16)
        else:
            _label(cr, st["labels"][i], cx, cy + rv + 17, ink, 16 if len(st["labels"][i]) < 8 else 14)
    if key in ("scream", "snarl", "hyper", "chaos"):
        _name(cr, st, X + W / 2, Y + 498, 62 if key != "chaos" else 70, 4)
        sx, sy = _centre(rects["switch1"])
        _label(cr, st["sw1"], sx, sy + 78, ink, 13)
        _label(cr, st["sub"], X + W / 2, Y + 722, ink, 12, 3)
    elif key == "merciless":
        _name(cr, st, X + W / 2, Y + 312, 43, 1.5)
        _label(cr, st["sub"], X + W / 2, Y + 380, ink, 15, 4)
        _label(cr, "· MADE TO HURT ·", X + W / 2, Y + 430, ink, 11, 3)
    elif key == "odx":
        sx, sy = _centre(rects["switch1"])
        _label(cr, st["sw1"], sx, sy + 80, ink, 13)
        _name(cr, st, X + W / 2, Y + 478, 84, 2)
        _label(cr, st["sub"], X + W / 2, Y + 540, ink, 13, 3)
    elif key == "swole":
        _name(cr, st, X + W / 2, Y + 52, 56, 6, outline=(6, mix(rgb(st["body"]), (1, 1, 1, 1), 0.45)), shadow=False)
        for k, text in (("switch1", st["sw1"]), ("switch2", st["sw2"])):
            sx, sy = _centre(rects[k])
            _label(cr, text, sx, sy + 82, ink, 13)
        _label(cr, "PICKLED FUZZ", X + W / 2, Y + 722, ink, 12, 3)
    elif key == "echo":
        s1x, s1y = _centre(rects["switch1"])
        s2x, s2y = _centre(rects["switch2"])
        _label(cr, st["sw1"], s1x, s1y - 58, ink, 11)
        _label(cr, "PING", s2x, s2y + 58, ink, 11)
        _label(cr, "PONG", s2x, s2y + 72, ink, 11)
        _name(cr, st, X + W / 2, Y + 540, 50, 6)
    elif key == "chamber":
        sx, sy = _centre(rects["switch1"])
        _label(cr, st["sw1"], sx, sy + 60, ink, 11)
        _name(cr, st, X + W / 2, Y + 530, 44, 4)
    elif key == "contour":
        _name(cr, st, X + 30 + 130, Y + 43, 36, 4, shadow=False)
        _label(cr, st["sub"], X + W - 150, Y + 43, ink, 13, 2)
        _label(cr, "BOOST / CUT  ±12 dB", X + W * 0.2, Y + H * 0.86, ink, 12, 1.5)
    return rects


def faceplate(key):
    """A 490 x 779 slot picture: the enclosure at its offset, transparent around it."""
    p = next(p for p in G.PEDALS if p["key"] == key)
    s = surface(G.SLOT_W, G.SLOT_H)
    cr = Ctx(s)
    fill = CHROME_FILL if key in ("merciless", "odx") else KNOB_FILL
    draw_unit(cr, key, p["offset"], G.UNIT_Y - G.SLOT_Y, p["width"], G.UNIT_H, p["kind"], p["knobs"], p["switch1"], fill)
    return s


def sheet(keys, width=2000, height=1348, chain_strip=False):
    """A pedal sheet: faceplates at their sheet positions (y 430), transparent elsewhere; the
    board's sheet also carries the plate under the chain readouts."""
    s = surface(width, height)
    cr = Ctx(s)
    if chain_strip:
        y = 1168 + 40
        rounded_rect(cr, 700, y, 600, 52, 14)
        cr.set_source_rgba(0, 0, 0, 0.6)
        cr.fill()
        rounded_rect(cr, 700.5, y + 0.5, 599, 51, 14)
        cr.set_line_width(1)
        cr.set_source_rgba(1, 1, 1, 0.08)
        cr.stroke()
        font(cr, 11)
        centred_text(cr, "SIGNAL CHAIN", 640, y + 26, rgb("#8c8f94"), spacing=2)
    for key in keys:
        p = next(p for p in G.PEDALS if p["key"] == key)
        cr.set_source_surface(faceplate(key), p["sheet_x"], G.SHEET_Y)
        cr.paint()
    return s


def fx_sheet():
    """The effects page sheet: three enclosures at their canvas positions (sheet y = canvas + 40)."""
    s = surface(2000, 1348)
    cr = Ctx(s)
    for fx in G.EFFECTS:
        X, Y, W, H = fx["rect"]
        draw_unit(cr, fx["key"], X, Y + 40, W, H, fx["kind"], fx["knobs"], fx["switch1"])
    return s

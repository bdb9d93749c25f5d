"""The large pictures: both editor backgrounds (top strip, preset bar, amplifier or board), the
cabinet bands, the grill glow, the cord and the information panel."""

import math

import cairo
import numpy as np

import layout_table as L
from art import (Ctx, SANS, centred_text, font, linear, mix, radial, rgb, rounded_rect, screw,
                 surface, surface_from_rgba, value_noise)

W, H = 2000, 1348
CREAM = rgb("#e9dfc6")
LABEL = rgb("#cfd1d4")

# Knob centres inside their frames (the strips are drawn for these).
TOP_KNOB_CENTRE = (73, 68)
TOP_KNOB_RADIUS = 46
AMP_KNOB_CENTRE = (80, 74)
AMP_KNOB_RADIUS = 54
PROFILE_ANGLES = [math.radians(-120 + 30 * i) for i in range(9)]

HEAD = (70, 318, 1860, 862)  # amplifier head, ends on the cabinet band
GRILL = (128, 366, 1744, 418)
PANEL = (110, 808, 1780, 250)


def _knob_centre(name, group, centre):
    e = L.find(name, group)
    return e["x"] + centre[0], e["y"] + centre[1]


def _scale_ticks(cr, cx, cy, r0, r1, count=11, colour=LABEL, dots=True):
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(count):
        a = math.radians(-135 + 270 * i / (count - 1))
        major = i in (0, count // 2, count - 1)
        cr.set_line_width(2.2 if major else 1.4)
        cr.set_source_rgba(*colour[:3], 0.9 if major else 0.6)
        rr = r1 + (3 if major else 0)
        cr.move_to(cx + r0 * math.sin(a), cy - r0 * math.cos(a))
        cr.line_to(cx + rr * math.sin(a), cy - rr * math.cos(a))
        cr.stroke()


def _brushed_band(h, w, seed, base, spread):
    """A brushed-metal texture: per-row brightness with slow horizontal drift (packs well)."""
    rng = np.random.RandomState(seed)
    rows = np.convolve(rng.randn(h + 8), np.ones(3) / 3, mode="same")[4 : 4 + h]
    drift = value_noise((1, w), 400, seed + 1, 2)[0] - 0.5
    lum = base + spread * (rows[:, None] * 0.6 + drift[None, :] * 0.8)
    return np.clip(lum, 0, 1)


def top_strip(cr):
    """The always-visible strip (y 0 to 200) and the preset bar under it."""
    lum = _brushed_band(200, W, 11, 0.105, 0.035)
    rgba = np.stack([lum * 1.0, lum * 1.01, lum * 1.05, np.ones_like(lum)], axis=2)
    cr.set_source_surface(surface_from_rgba(rgba), 0, 0)
    cr.paint()
    cr.rectangle(0, 0, W, 200)
    cr.set_source(linear(0, 0, 0, 200, [(0, (1, 1, 1, 0.06)), (0.08, (1, 1, 1, 0.0)), (0.92, (0, 0, 0, 0.0)), (1, (0, 0, 0, 0.35))]))
    cr.fill()
    cr.rectangle(0, 196, W, 1)
    cr.set_source_rgba(1, 1, 1, 0.10)
    cr.fill()
    for x in (34, W - 34):
        for y in (34, 166):
            screw(cr, x, y, 8, 0.5 + x * 0.01 + y * 0.02)
    # Meter wells with their scales.
    for (x0, label, side) in ((116, "IN", -1), (1800, "OUT", 1)):
        wx = x0 + 22
        rounded_rect(cr, wx, 6, 39, 182, 6)
        cr.set_source(linear(wx, 0, wx + 39, 0, [(0, rgb("#030303")), (0.5, rgb("#0b0b0c")), (1, rgb("#030303"))]))
        cr.fill()
        rounded_rect(cr, wx - 1, 5, 41, 184, 7)
        cr.set_line_width(1.0)
        cr.set_source_rgba(1, 1, 1, 0.12)
        cr.stroke()
        font(cr, 13)
        tx = wx - 14 if side < 0 else wx + 39 + 14
        cr.save()
        cr.translate(tx, 96)
        cr.rotate(-math.pi / 2)
        centred_text(cr, label, 0, 0, LABEL, spacing=2.5)
        cr.restore()
    # Top-strip knobs: scales and labels.
    for name, text in (("in", "INPUT"), ("gate", "GATE"), ("transpose", "TRANSPOSE"), ("out", "OUTPUT")):
        cx, cy = _knob_centre(name, "pedal knobs", TOP_KNOB_CENTRE)
        _scale_ticks(cr, cx, cy, TOP_KNOB_RADIUS + 6, TOP_KNOB_RADIUS + 11)
        font(cr, 15)
        centred_text(cr, text, cx, cy + 84, LABEL, spacing=1.6)
    cx, cy = _knob_centre("transpose", "pedal knobs", TOP_KNOB_CENTRE)
    font(cr, 12)
    for a, t in ((-135, "-12"), (135, "+12"), (0, "0")):
        r = TOP_KNOB_RADIUS + 22
        centred_text(cr, t, cx + r * math.sin(math.radians(a)), cy - r * math.cos(math.radians(a)) + (4 if a else -2), rgb("#9a9da1"))
    # Bypass switches of the gate and the transposition.
    for name in ("gate bypass", "transpose bypass"):
        e = L.find(name)
        cx = e["x"] + e["width"] / 2
        font(cr, 11)
        centred_text(cr, "BYPASS", cx, e["y"] - 6, rgb("#9a9da1"), spacing=1.2)
        centred_text(cr, "ACTIVE", cx, e["y"] + e["height"] + 8, rgb("#9a9da1"), spacing=1.2)
    # Recess behind the four page tabs.
    rounded_rect(cr, 638, 5, 726, 166, 26)
    cr.set_source(linear(0, 5, 0, 171, [(0, rgb("#060607")), (1, rgb("#111214"))]))
    cr.fill()
    rounded_rect(cr, 637.5, 4.5, 727, 167, 26)
    cr.set_line_width(1.0)
    cr.set_source(linear(0, 5, 0, 171, [(0, (0, 0, 0, 0.6)), (1, (1, 1, 1, 0.14))]))
    cr.stroke()
    preset_bar(cr)


def preset_bar(cr):
    cr.rectangle(0, 200, W, 68)
    cr.set_source(linear(0, 200, 0, 268, [(0, rgb("#1c1d20")), (0.5, rgb("#17181a")), (1, rgb("#0f1011"))]))
    cr.fill()
    cr.rectangle(0, 200, W, 2)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.fill()
    cr.rectangle(0, 267, W, 1)
    cr.set_source_rgba(1, 1, 1, 0.07)
    cr.fill()
    cr.rectangle(0, 268, W, 14)
    cr.set_source(linear(0, 268, 0, 282, [(0, (0, 0, 0, 0.55)), (1, (0, 0, 0, 0))]))
    cr.fill()
    # Tray behind the preset controls and the name display.
    rounded_rect(cr, 592, 208, 900, 52, 12)
    cr.set_source(rgb("#0d0e0f"))
    cr.fill()
    rounded_rect(cr, 592.5, 208.5, 899, 51, 12)
    cr.set_line_width(1)
    cr.set_source(linear(0, 208, 0, 260, [(0, (0, 0, 0, 0.7)), (1, (1, 1, 1, 0.10))]))
    cr.stroke()
    e = L.find("preset label box")
    rounded_rect(cr, e["x"] - 4, e["y"] - 3, e["width"] + 8, e["height"] + 6, 6)
    cr.set_source(linear(0, e["y"], 0, e["y"] + e["height"], [(0, rgb("#050606")), (1, rgb("#101213"))]))
    cr.fill()
    rounded_rect(cr, e["x"] - 4, e["y"] - 3, e["width"] + 8, e["height"] + 6, 6)
    cr.set_line_width(1)
    cr.set_source_rgba(1, 0.72, 0.3, 0.18)
    cr.stroke()
    font(cr, 11)
    cr.move_to(e["x"] + 10, e["y"] + e["height"] / 2 + 4)
    cr.set_source_rgba(1, 0.72, 0.3, 0.55)
    cr.show_text("PRESET")


def _wall(cr, seed, tint):
    """Dark studio wall behind the page, lit softly from above."""
    cr.rectangle(0, 268, W, H - 268)
    cr.set_source(linear(0, 268, 0, H, [(0, tint), (1, mix(tint, (0, 0, 0, 1), 0.6))]))
    cr.fill()
    cr.rectangle(0, 268, W, H - 268)
    cr.set_source(radial(W / 2, 260, 100, 1300, [(0, (1, 0.85, 0.6, 0.07)), (1, (0, 0, 0, 0))]))
    cr.fill()


def _grill_cloth(w, h, seed, dark, light):
    """Basket-weave grill cloth as an RGBA array; threads catch the light from above."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    cell = 6.0
    u, v = (x + y) / cell, (x - y) / cell
    weave = 0.5 + 0.5 * np.sin(u * math.pi) * np.sin(v * math.pi)
    band = ((np.floor(u) + np.floor(v)) % 2)
    thread = np.where(band > 0, weave, 1 - weave)
    t = 0.35 + 0.65 * thread ** 1.5
    shade = 1.0 - 0.35 * (y / h)
    out = np.empty((h, w, 4))
    for c in range(3):
        out[..., c] = (dark[c] + (light[c] - dark[c]) * t) * shade
    out[..., 3] = 1.0
    return out


def _pebble_tile(seed, size=48):
    """A seamless tile of embossed pebble grain for tolex (light from above)."""
    rng = np.random.RandomState(seed)
    grid = rng.rand(size // 3, size // 3)
    # Periodic bilinear upsampling, then a light from the top left on the height field.
    ys = np.arange(size) / 3.0
    y0 = ys.astype(int)
    f = (ys - y0)
    f = f * f * (3 - 2 * f)
    n = grid.shape[0]
    rows = grid[y0 % n] * (1 - f)[:, None] + grid[(y0 + 1) % n] * f[:, None]
    height = rows[:, y0 % n] * (1 - f)[None, :] + rows[:, (y0 + 1) % n] * f[None, :]
    shade = (np.roll(height, 1, axis=0) - height) + 0.6 * (np.roll(height, 1, axis=1) - height)
    rgba = np.zeros((size, size, 4))
    light = shade > 0
    rgba[..., 0:3] = np.where(light[..., None], 1.0, 0.0)
    rgba[..., 3] = np.clip(np.abs(shade) * 0.3, 0, 0.07)
    rgba[..., 3] = np.round(rgba[..., 3] * 40) / 40
    return surface_from_rgba(rgba)


def _tolex(cr, x, y, w, h, r, base="#161516"):
    rounded_rect(cr, x, y, w, h, r)
    cr.set_source(linear(0, y, 0, y + h, [(0, rgb("#2a2829")), (0.06, rgb(base)), (0.9, rgb(base)), (1, rgb("#0a0a0a"))]))
    cr.fill()
    tile = cairo.SurfacePattern(_pebble_tile(31))
    tile.set_extend(cairo.EXTEND_REPEAT)
    cr.save()
    rounded_rect(cr, x, y, w, h, r)
    cr.clip()
    cr.set_source(tile)
    cr.paint()
    cr.restore()
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, r - 1)
    cr.set_line_width(2)
    cr.set_source_rgba(1, 1, 1, 0.08)
    cr.stroke()


def amp_background():
    s = surface(W, H)
    cr = Ctx(s)
    _wall(cr, 3, rgb("#1d1a18"))
    hx, hy, hw, hh = HEAD
    # Shadow of the head on the wall.
    for i in range(8, 0, -1):
        rounded_rect(cr, hx - i * 3, hy - i * 2 + 10, hw + i * 6, hh + i * 3, 40)
        cr.set_source_rgba(0, 0, 0, 0.06)
        cr.fill()
    _tolex(cr, hx, hy, hw, hh, 30)
    # Carrying handle strap on top.
    rounded_rect(cr, W / 2 - 170, hy - 18, 340, 26, 12)
    cr.set_source(linear(0, hy - 18, 0, hy + 8, [(0, rgb("#3a3432")), (1, rgb("#0f0e0e"))]))
    cr.fill()
    for sx in (W / 2 - 190, W / 2 + 150):
        rounded_rect(cr, sx, hy - 10, 40, 22, 6)
        cr.set_source(linear(0, hy - 10, 0, hy + 12, [(0, rgb("#d9dbde")), (1, rgb("#55585d"))]))
        cr.fill()
    # Corner protectors.
    for (cx, cy, rot) in ((hx, hy, 0), (hx + hw, hy, 1), (hx, hy + hh, 3), (hx + hw, hy + hh, 2)):
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(rot * math.pi / 2)
        cr.move_to(0, 0)
        cr.line_to(64, 0)
        cr.curve_to(64, 24, 24, 64, 0, 64)
        cr.close_path()
        cr.set_source(linear(0, 0, 50, 50, [(0, rgb("#f0f1f3")), (0.5, rgb("#8d9095")), (1, rgb("#3b3d41"))]))
        cr.fill()
        cr.arc(20, 20, 4.5, 0, 2 * math.pi)
        cr.set_source(rgb("#2d2e31"))
        cr.fill()
        cr.restore()
    # Grill cloth with cream piping.
    gx, gy, gw, gh = GRILL
    cloth = _grill_cloth(gw, gh, 5, rgb("#0d0a08"), rgb("#4b3a29"))
    cr.save()
    rounded_rect(cr, gx, gy, gw, gh, 18)
    cr.clip()
    cr.set_source_surface(surface_from_rgba(cloth), gx, gy)
    cr.paint()
    cr.rectangle(gx, gy, gw, gh)
    cr.set_source(radial(gx + gw / 2, gy + gh * 0.55, 100, gw * 0.6, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.45))]))
    cr.fill()
    cr.restore()
    rounded_rect(cr, gx - 5, gy - 5, gw + 10, gh + 10, 22)
    cr.set_line_width(5)
    cr.set_source(CREAM)
    cr.stroke()
    rounded_rect(cr, gx - 2, gy - 2, gw + 4, gh + 4, 19)
    cr.set_line_width(1.5)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.stroke()
    # Control panel: black face with a brass trim and cream print.
    px, py, pw, ph = PANEL
    rounded_rect(cr, px, py, pw, ph, 14)
    cr.set_source(linear(0, py, 0, py + ph, [(0, rgb("#232223")), (0.5, rgb("#191819")), (1, rgb("#111011"))]))
    cr.fill()
    rounded_rect(cr, px + 3, py + 3, pw - 6, ph - 6, 12)
    cr.set_line_width(3)
    cr.set_source(linear(0, py, 0, py + ph, [(0, rgb("#e3c27a")), (0.5, rgb("#8d6d34")), (1, rgb("#5a431d"))]))
    cr.stroke()
    labels = (("in", "amp knobs", "GAIN"), ("ampSelect", "", "MODEL"), ("low", "", "LOW"), ("mid", "", "MID"),
              ("high", "", "HIGH"), ("tight", "", "TIGHT"), ("tame", "", "TAME"), ("presence", "", "PRESENCE"),
              ("depth", "", "DEPTH"))
    for name, group, text in labels:
        cx, cy = _knob_centre(name, group, AMP_KNOB_CENTRE)
        if name != "ampSelect":
            _scale_ticks(cr, cx, cy, AMP_KNOB_RADIUS + 5, AMP_KNOB_RADIUS + 10, colour=CREAM)
        font(cr, 17, family=SANS)
        centred_text(cr, text, cx, cy + 94, CREAM, spacing=2.0)
    cx, cy = _knob_centre("ampSelect", "", AMP_KNOB_CENTRE)
    font(cr, 12)
    for i, a in enumerate(PROFILE_ANGLES):
        r = AMP_KNOB_RADIUS + 27
        centred_text(cr, str(i + 1), cx + r * math.sin(a), cy - r * math.cos(a), CREAM)
    # Section dividers on the panel.
    for x in (1035, 1665):
        cr.rectangle(x, py + 30, 2, ph - 60)
        cr.set_source_rgba(*CREAM[:3], 0.25)
        cr.fill()
    font(cr, 11)
    centred_text(cr, "EQUALISATION", 834, py + 22, rgb("#b9ae95"), spacing=3)
    centred_text(cr, "VOICING", 1349, py + 22, rgb("#b9ae95"), spacing=3)
    # Input jack at the left end of the panel (the cord plugs in here).
    jx, jy = 150, 905
    cr.arc(jx, jy, 30, 0, 2 * math.pi)
    cr.set_source(linear(0, jy - 30, 0, jy + 30, [(0, rgb("#eceef0")), (0.5, rgb("#85888d")), (1, rgb("#35373a"))]))
    cr.fill()
    cr.arc(jx, jy, 14, 0, 2 * math.pi)
    cr.set_source(rgb("#050505"))
    cr.fill()
    font(cr, 14)
    centred_text(cr, "INPUT", jx, jy - 50, CREAM, spacing=2)
    # Pilot jewel under the head badge.
    jx, jy = 1750, 985
    cr.arc(jx, jy, 15, 0, 2 * math.pi)
    cr.set_source(linear(0, jy - 15, 0, jy + 15, [(0, rgb("#f0e2b8")), (0.5, rgb("#9a7a3c")), (1, rgb("#4a3716"))]))
    cr.fill()
    cr.arc(jx, jy, 10, 0, 2 * math.pi)
    cr.set_source(radial(jx, jy, 0, 10, [(0, rgb("#ffd0b0")), (0.4, rgb("#e2321c")), (1, rgb("#5a0b05"))], fx=jx - 3, fy=jy - 3))
    cr.fill()
    font(cr, 12)
    centred_text(cr, "POWER", jx, jy + 30, CREAM, spacing=2)
    # Foot of the head: a darker kick band.
    rounded_rect(cr, hx + 20, PANEL[1] + PANEL[3] + 24, hw - 40, 70, 10)
    cr.set_source(linear(0, 1080, 0, 1150, [(0, rgb("#121112")), (1, rgb("#0b0b0b"))]))
    cr.fill()
    font(cr, 13)
    centred_text(cr, "GRIMHALDE  ·  TWIN-STAGE NEURAL AMPLIFIER", W / 2, 1118, rgb("#6e6759"), spacing=3)
    top_strip(cr)
    return s


def board_background():
    """Backdrop of the pedal-board and effects pages: wall, floor and a metal rail board."""
    s = surface(W, H)
    cr = Ctx(s)
    _wall(cr, 7, rgb("#1a1b1d"))
    cr.rectangle(0, 1180, W, H - 1180)
    cr.set_source(linear(0, 1180, 0, H, [(0, rgb("#141414")), (1, rgb("#0a0a0a"))]))
    cr.fill()
    bx, by, bw, bh = 8, 318, W - 16, 936
    for i in range(10, 0, -1):
        rounded_rect(cr, bx - i * 2, by + i * 2 + 4, bw + i * 4, bh + i * 2, 28)
        cr.set_source_rgba(0, 0, 0, 0.05)
        cr.fill()
    rounded_rect(cr, bx, by, bw, bh, 24)
    cr.set_source(linear(0, by, 0, by + bh, [(0, rgb("#505358")), (0.02, rgb("#2c2e32")), (0.98, rgb("#222428")), (1, rgb("#0d0d0e"))]))
    cr.fill()
    # Rails: anodised slats with dark gaps between them.
    inner = (bx + 24, by + 20, bw - 48, bh - 40)
    cr.save()
    rounded_rect(cr, *inner, 12)
    cr.clip()
    cr.rectangle(*inner)
    cr.set_source(rgb("#050506"))
    cr.fill()
    y = inner[1] + 6
    pitch = 64
    while y < inner[1] + inner[3]:
        cr.rectangle(inner[0], y, inner[2], pitch - 12)
        cr.set_source(linear(0, y, 0, y + pitch - 12, [(0, rgb("#4a4d53")), (0.12, rgb("#35383d")), (0.8, rgb("#2a2c30")), (1, rgb("#17181a"))]))
        cr.fill()
        cr.rectangle(inner[0], y, inner[2], 1)
        cr.set_source_rgba(1, 1, 1, 0.16)
        cr.fill()
        y += pitch
    cr.rectangle(*inner)
    cr.set_source(radial(W / 2, 700, 200, 1200, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.35))]))
    cr.fill()
    cr.restore()
    # Side frame bolts.
    for x in (bx + 12, bx + bw - 12):
        for yy in (by + 60, by + bh / 2, by + bh - 60):
            screw(cr, x, yy, 6, 0.3 + yy * 0.01)
    top_strip(cr)
    return s


def cab_band(kind):
    """Top of the cabinet under the amplifier (y 1184 or 1185 to the bottom), or the bare floor."""
    h = 164 if kind in ("b", "c") else 163
    y0 = 1184 if h == 164 else 1185
    s = surface(W, h)
    cr = Ctx(s)
    cr.rectangle(0, 0, W, h)
    cr.set_source(linear(0, 0, 0, h, [(0, rgb("#0d0c0b")), (1, rgb("#080808"))]))
    cr.fill()
    top = 1187 - y0
    if kind == "off":
        cr.rectangle(0, 0, W, h)
        cr.set_source(radial(W / 2, -40, 50, 1100, [(0, (1, 0.85, 0.6, 0.05)), (1, (0, 0, 0, 0))]))
        cr.fill()
        cr.rectangle(70, 0, 1860, 20)
        cr.set_source(linear(0, 0, 0, 20, [(0, (0, 0, 0, 0.8)), (1, (0, 0, 0, 0))]))
        cr.fill()
        font(cr, 14)
        centred_text(cr, "NO CABINET", 330, 80, rgb("#4a4640"), spacing=4)
        centred_text(cr, "NO CABINET", 1670, 80, rgb("#4a4640"), spacing=4)
    else:
        style = {
            "a": ("#141314", rgb("#1b1b1d"), rgb("#8e9095"), "#cfd1d4", 90, 1840),
            "b": ("#2b1a14", rgb("#2a0c0c"), rgb("#8a2b27"), "#e9dfc6", 90, 1840),
            "c": ("wood", rgb("#0e0d0c"), rgb("#4a4540"), "#e9dfc6", 250, 1500),
        }[kind]
        base, dark, light, piping, cx0, cw = style
        if base == "wood":
            rounded_rect(cr, cx0, top, cw, h + 30, 16)
            grain = value_noise((1, cw), 9, 21, 3)[0]
            rgba = np.zeros((h + 30 - 0, cw, 4))
            yy = np.arange(h + 30)[:, None]
            t = 0.5 + 0.5 * np.sin((yy * 0.06 + grain[None, :] * 9.0))
            for c, (lo, hi) in enumerate(((0.33, 0.55), (0.19, 0.33), (0.09, 0.17))):
                rgba[..., c] = lo + (hi - lo) * t
            rgba[..., 3] = 1
            cr.save()
            cr.clip()
            cr.set_source_surface(surface_from_rgba(rgba), cx0, top)
            cr.paint()
            cr.rectangle(cx0, top, cw, 14)
            cr.set_source(linear(0, top, 0, top + 14, [(0, (1, 1, 1, 0.22)), (1, (1, 1, 1, 0))]))
            cr.fill()
            cr.restore()
        else:
            _tolex(cr, cx0, top, cw, h + 30, 26, base)
        gx, gy = cx0 + 44, top + 46
        gw = cw - 88
        cloth = _grill_cloth(gw, h - gy + 20, 9, dark, light)
        cr.save()
        rounded_rect(cr, gx, gy, gw, h, 14)
        cr.clip()
        cr.set_source_surface(surface_from_rgba(cloth), gx, gy)
        cr.paint()
        cr.restore()
        rounded_rect(cr, gx - 4, gy - 4, gw + 8, h + 8, 18)
        cr.set_line_width(4)
        cr.set_source(rgb(piping))
        cr.stroke()
        if base != "wood":
            for (x, rot) in ((cx0, 0), (cx0 + cw, 1)):
                cr.save()
                cr.translate(x, top)
                cr.rotate(rot * math.pi / 2)
                cr.move_to(0, 0)
                cr.line_to(60, 0)
                cr.curve_to(60, 22, 22, 60, 0, 60)
                cr.close_path()
                cr.set_source(linear(0, 0, 50, 50, [(0, rgb("#f0f1f3")), (0.5, rgb("#8d9095")), (1, rgb("#3b3d41"))]))
                cr.fill()
                cr.restore()
        # The head's shadow falls on the cabinet top.
        cr.rectangle(0, 0, W, 16)
        cr.set_source(linear(0, 0, 0, 16, [(0, (0, 0, 0, 0.75)), (1, (0, 0, 0, 0))]))
        cr.fill()
    # Plate behind the cabinet buttons (the same on every band, so the buttons stay put).
    rounded_rect(cr, 600, 1190 - y0, 800, 156, 20)
    cr.set_source(linear(0, 0, 0, h, [(0, rgb("#1f2023")), (1, rgb("#111214"))]))
    cr.fill()
    rounded_rect(cr, 600.5, 1190.5 - y0, 799, 155, 20)
    cr.set_line_width(1.2)
    cr.set_source(linear(0, 0, 0, h, [(0, (1, 1, 1, 0.18)), (1, (0, 0, 0, 0.6))]))
    cr.stroke()
    return s


def grill_glow():
    """Warm light behind the grill cloth; the editor fades it with the input level."""
    gx, gy, gw, gh = GRILL
    cloth = _grill_cloth(gw, gh, 5, (0, 0, 0), (1, 1, 1))[..., 0]
    y, x = np.mgrid[0:gh, 0:gw].astype(np.float64)
    glow = np.zeros((gh, gw))
    for fx in (0.2, 0.4, 0.6, 0.8):
        d2 = ((x - gw * fx) / (gw * 0.11)) ** 2 + ((y - gh * 0.8) / (gh * 0.42)) ** 2
        glow += np.exp(-d2)
    d2 = ((x - gw * 0.5) / (gw * 0.45)) ** 2 + ((y - gh * 0.75) / (gh * 0.8)) ** 2
    glow += 0.8 * np.exp(-d2)
    glow = np.clip(glow / glow.max(), 0, 1) ** 1.2
    edge = np.minimum.reduce([x, gw - 1 - x, y, gh - 1 - y]) / 18.0
    glow *= np.clip(edge, 0, 1)
    alpha = glow * (0.35 + 0.65 * cloth) * 0.9
    rgba = np.zeros((H, W, 4))
    rgba[gy : gy + gh, gx : gx + gw, 0] = 1.0
    rgba[gy : gy + gh, gx : gx + gw, 1] = 0.45 + 0.3 * glow
    rgba[gy : gy + gh, gx : gx + gw, 2] = 0.12 + 0.2 * glow
    rgba[gy : gy + gh, gx : gx + gw, 3] = alpha
    # Quantise the alpha to 64 steps: invisible at any fade level, and it packs far smaller.
    rgba[..., 3] = np.round(rgba[..., 3] * 63) / 63
    rgba[..., 1:3] = np.round(rgba[..., 1:3] * 63) / 63
    return surface_from_rgba(rgba)


def cord(w=238, h=478):
    """Guitar cable: a right-angle plug in the input jack, the lead falling off the bottom."""
    s = surface(w, h)
    cr = Ctx(s)
    jx, jy = 150 - 12, 905 - 870
    # Lead.
    def lead():
        cr.move_to(jx, jy + 40)
        cr.curve_to(jx - 10, 150, 40, 210, 55, 300)
        cr.curve_to(68, 380, 150, 410, 140, h + 30)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    lead()
    cr.set_source_rgba(0, 0, 0, 0.45)
    cr.set_line_width(26)
    cr.save()
    cr.translate(6, 8)
    cr.stroke()
    cr.restore()
    lead()
    cr.set_line_width(19)
    cr.set_source(rgb("#0b0b0c"))
    cr.stroke_preserve()
    cr.set_line_width(8)
    cr.set_source_rgba(1, 1, 1, 0.09)
    cr.save()
    cr.translate(-4, -1)
    cr.stroke()
    cr.restore()
    # Plug body (right angle): barrel over the jack, then the strain relief downwards.
    cr.arc(jx, jy, 30, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.fill()
    cr.arc(jx, jy - 2, 27, 0, 2 * math.pi)
    cr.set_source(radial(jx, jy - 2, 0, 27, [(0, rgb("#f5f6f8")), (0.6, rgb("#a5a9af")), (1, rgb("#45484d"))], fx=jx - 8, fy=jy - 12))
    cr.fill()
    cr.arc(jx, jy - 2, 16, 0, 2 * math.pi)
    cr.set_source(radial(jx, jy - 2, 0, 16, [(0, rgb("#3b3d41")), (1, rgb("#121314"))]))
    cr.fill()
    rounded_rect(cr, jx - 15, jy + 16, 30, 40, 8)
    cr.set_source(linear(jx - 15, 0, jx + 15, 0, [(0, rgb("#1a1a1b")), (0.4, rgb("#4a4b4e")), (1, rgb("#0e0e0f"))]))
    cr.fill()
    for i in range(4):
        cr.rectangle(jx - 15, jy + 22 + i * 8, 30, 2)
        cr.set_source_rgba(0, 0, 0, 0.6)
        cr.fill()
    return s


def info_background(w=1704, h=387):
    s = surface(w, h)
    cr = Ctx(s)
    rounded_rect(cr, 0, 0, w, h, 26)
    cr.set_source(linear(0, 0, 0, h, [(0, rgb("#242120")), (1, rgb("#121110"))]))
    cr.fill()
    rounded_rect(cr, 6, 6, w - 12, h - 12, 21)
    cr.set_line_width(2.5)
    cr.set_source(linear(0, 0, 0, h, [(0, rgb("#e3c27a")), (1, rgb("#5a431d"))]))
    cr.stroke()
    rounded_rect(cr, 14, 14, w - 28, h - 28, 16)
    cr.set_source(radial(w / 2, h * 0.3, 50, w * 0.6, [(0, (1, 0.75, 0.4, 0.07)), (1, (0, 0, 0, 0))]))
    cr.fill()
    for x in (34, w - 34):
        for y in (34, h - 34):
            screw(cr, x, y, 7, 0.4 + x * 0.01)
    return s

#!/usr/bin/python3
"""Composes editor mock-ups at 2000 x 1348 from the skin files and the layout description, the
way the editor stacks them: page 0 (pedal board), page 1 (amplifier), page 2 (effects), and
page 1 with the tuner shown.

    /usr/bin/python3 tools/skin/mockup.py [skin folder] [output folder]
    (defaults: resources/skin and tools/output/mockups)
"""

import json
import math
import os
import sys

import cairo
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boardgeom as G  # noqa: E402
from art import Ctx, centred_text, font, linear, paint_sub, rgb, rounded_rect  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Skin:
    def __init__(self, folder):
        self.folder = folder
        self.cache = {}
        with open(os.path.join(folder, "GRIMHALDE_GUI.json")) as f:
            self.layout = json.load(f)

    def img(self, name):
        if name not in self.cache:
            self.cache[name] = cairo.ImageSurface.create_from_png(os.path.join(self.folder, name))
        return self.cache[name]

    def el(self, name, group=""):
        for e in self.layout:
            if e["name"].strip().upper() == name.upper() and group.upper() in e["group"].upper():
                return (e["x"], e["y"], e["width"], e["height"])
        raise KeyError(name)


def draw(cr, image, rect, alpha=1.0, keep=False):
    """Whole picture into rect, stretched (or fitted and centred when keep)."""
    x, y, w, h = rect
    iw, ih = image.get_width(), image.get_height()
    if keep:
        s = min(w / iw, h / ih)
        nw, nh = iw * s, ih * s
        x, y, w, h = x + (w - nw) / 2, y + (h - nh) / 2, nw, nh
    paint_sub(cr, image, 0, 0, iw, ih, x, y, w, h, alpha)


def frame(cr, strip, frames, index, rect, alpha=1.0):
    fh = strip.get_height() // frames
    x, y, w, h = rect
    paint_sub(cr, strip, 0, index * fh, strip.get_width(), fh, x, y, w, h, alpha)


def knob_frame(frames, pos):
    return int(round((frames - 1) * min(max(pos, 0.0), 1.0)))


def top_strip(cr, skin, page, tuner_on=False):
    for name, pos in (("in", 0.62), ("gate", 0.35), ("transpose", 0.5), ("out", 0.7)):
        frame(cr, skin.img("Knob01_129.png"), 129, knob_frame(129, pos), skin.el(name, "pedal knobs"))
    draw(cr, skin.img("Switch_off.png"), skin.el("gate bypass"), keep=True)
    draw(cr, skin.img("Switch_on.png"), skin.el("transpose bypass"), keep=True)
    for i, (tab, cap) in enumerate((("PAGEPEDAL", "pedal"), ("PAGEAMP", "amp"), ("PAGEFX", "fx"), ("PAGETUNER", "tuner"))):
        r = skin.el(tab)
        active = (i == page) if i < 3 else tuner_on
        draw(cr, skin.img("panel_button_on.png" if active else "panel_button_off.png"), r, keep=True)
        c = skin.img(f"page_text_{cap}.png")
        cw, ch = c.get_width(), c.get_height()
        draw(cr, c, (r[0] + r[2] // 2 - cw // 2, r[1] + r[3] // 2 - ch // 2, cw, ch))
    meters = skin.img("meter12.png")
    for name, idx in (("meter in left", 8), ("meter in right", 7), ("meter out left", 6), ("meter out right", 6)):
        frame(cr, meters, 12, idx, skin.el(name, "meters"))
    for kind, state in (("open", ""), ("left", ""), ("right", "Hover"), ("save", ""), ("remove", ""), ("settings", "")):
        draw(cr, skin.img(f"{kind}{state}.png"), skin.el(kind))
    x, y, w, h = skin.el("preset label box")
    cr.save()
    font(cr, 30 * 0.62, bold=False)
    text = "Crushed Velvet  (Factory)"
    tw = cr.text_extents(text).x_advance
    cr.move_to(x + w - tw - 6, y + h / 2 + 7)
    cr.set_source_rgba(0.5, 0.5, 0.5, 1)
    cr.show_text(text)
    cr.restore()
    logo = skin.img("logo.png")
    lx, ly, lw, lh = skin.el("logo")
    hgt = max(1, int(logo.get_height() * lw / logo.get_width() + 0.5))
    draw(cr, logo, (lx, (lh - hgt) // 2 + ly - 3, lw, hgt))


def amp_page(skin, tuner_on=False, cab="cab_a"):
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, 2000, 1348)
    cr = Ctx(s)
    draw(cr, skin.img("background.png"), (0, 0, 2000, 1348))
    draw(cr, skin.img(f"{cab}.png"), skin.el(cab))
    draw(cr, skin.img("grill_glow.png"), skin.el("grill_glow"), alpha=0.85)
    top_strip(cr, skin, 1, tuner_on)
    positions = {"in": 0.55, "low": 0.6, "mid": 0.45, "high": 0.7, "tight": 0.3, "tame": 0.5, "presence": 0.62, "depth": 0.4}
    for name, pos in positions.items():
        rect = skin.el(name, "amp knobs") if name == "in" else skin.el(name)
        frame(cr, skin.img("Knob02_129.png"), 129, knob_frame(129, pos), rect)
    frame(cr, skin.img("knob_9.png"), 9, 4, skin.el("ampSelect"))
    logo = skin.img("logo.png")
    hx, hy, hw, hh = skin.el("head logo")
    hgt = max(1, int(logo.get_height() * hw / logo.get_width() + 0.5))
    draw(cr, logo, (hx, (hh - hgt) // 2 + hy, hw, hgt))
    ax, ay, aw, ah = skin.el("CABA")
    ox, oy, ow, oh = skin.el("CABOFF")
    span = ox + ow - aw - ax
    buttons = [(ax + int(round(k * span / 4)), ay, aw, ah) for k in range(5)]
    for k, b in enumerate(buttons):
        lit = ["cab_a", "cab_b", "cab_c", None, "no_cab"].index(cab) == k
        draw(cr, skin.img("cab_button_on.png" if lit else "cab_button_off.png"), b, keep=True)
    off = skin.el("CAB OFF")
    ir = skin.img("IR.png")
    captions = [("CAB A.png", skin.el("CAB A")), ("CAB B.png", skin.el("CAB B")), ("CAB C.png", skin.el("CAB C")),
                ("IR.png", (off[0], off[1], max(8, int(round(ir.get_width() / ir.get_height() * off[3]))), off[3])),
                ("CAB OFF.png", off)]
    for (name, r), b in zip(captions, buttons):
        draw(cr, skin.img(name), ((b[2] - r[2]) // 2 + b[0], r[1], r[2], r[3]))
    frame(cr, skin.img("led9.png"), 9, 4, skin.el("led9"))
    draw(cr, skin.img("cord.png"), skin.el("cord"))
    if tuner_on:
        tuner_overlay(cr, skin)
    return s


def readout(cr, r, text, highlighted, dimmed):
    x, y, w, h = r
    x, y, w, h = x + 0.5, y + 0.5, w - 1, h - 1
    fill = 96 if highlighted else (16 if dimmed else 40)
    rounded_rect(cr, x, y, w, h, 0.32 * h)
    cr.set_source_rgba(1, 1, 1, fill / 255)
    cr.fill_preserve()
    cr.set_source_rgba(0, 0, 0, 64 / 255)
    cr.set_line_width(1)
    cr.stroke()
    font(cr, h * (0.44 if dimmed else 0.52), family="DejaVu Sans")
    a = 242 if highlighted else (76 if dimmed else 184)
    centred_text(cr, text, x + w / 2, y + h / 2, (1, 1, 1, a / 255))


def knob_glows(cr, rects):
    for key, spread, drop in (("footswitch", 1.3, 0.1), ("lamp", 1.6, 0.12), ("switch1", 1.25, 0.12), ("switch2", 1.25, 0.12)):
        if key not in rects:
            continue
        x, y, w, h = rects[key]
        R = w / 2 * spread
        cx, cy = x + w / 2, y + h * (0.5 + drop)
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, R)
        g.add_color_stop_rgba(0, 0, 0, 0, 0.55)
        g.add_color_stop_rgba(0.55, 0, 0, 0, 0.28)
        g.add_color_stop_rgba(1, 0, 0, 0, 0)
        cr.save()
        cr.translate(cx, cy)
        cr.scale(1, 0.92)
        cr.arc(0, 0, R, 0, 2 * math.pi)
        cr.restore()
        cr.set_source(g)
        cr.fill()


def unit_controls(cr, skin, rects, knob_strip, frames, positions, switches, on, lamp):
    for r, pos in zip(rects["knobs"], positions):
        frame(cr, knob_strip, frames, knob_frame(frames, pos), r)
    for key, state in zip(("switch1", "switch2"), switches):
        if key in rects:
            draw(cr, skin.img("Switch_on.png" if state else "Switch_off.png"), rects[key], keep=True)
    draw(cr, skin.img("Footswitch ON 512x512.png" if on else "Footswitch OFF 512x512.png"), rects["footswitch"], keep=True)
    draw(cr, skin.img(f"led_{lamp}.png" if on else "LED OFF 256x256.png"), rects["lamp"])


LAMPS = ["green", "yellow", "orange", "red", "green", "red", "blue"]
NAMES = ["SCREAM", "SNARL", "HYPER", "CHAOS", "MERCILESS", "OD-X", "SWOLE"]


def board_page(skin, slots=(0, 6, 5, 3)):
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, 2000, 1348)
    cr = Ctx(s)
    draw(cr, skin.img("board_background.png"), (0, 0, 2000, 1348))
    sheet = skin.img("morvakpedals.png")
    cleared = cairo.ImageSurface(cairo.FORMAT_ARGB32, 2000, 1348)
    cc = cairo.Context(cleared)
    cc.set_source_surface(sheet, 0, 0)
    cc.paint()
    cc.set_operator(cairo.OPERATOR_CLEAR)
    for x in G.SLOT_X:
        cc.rectangle(x, G.SHEET_Y, G.SLOT_W, G.SLOT_H)
    cc.fill()
    draw(cr, cleared, (0, -40, 2000, 1348))
    sources = {0: ("morvakpedals.png", 30), 1: ("morvakpedals.png", 520), 2: ("morvakpedals.png", 1015),
               3: ("morvakpedals.png", 1510), 4: ("brenmorpedals.png", 30), 5: ("brenmorpedals.png", 520)}
    for j, p in enumerate(slots):
        rect = (G.SLOT_X[j], G.SLOT_Y, G.SLOT_W, G.SLOT_H)
        if p is None:
            x = G.SLOT_X[j]
            rounded_rect(cr, x + 20, 410, 450, 739, 0.03 * 739)
            cr.set_line_width(3)
            cr.set_source_rgba(1, 1, 1, 0x30 / 255)
            cr.stroke()
            for (bw, bh) in ((68, 6), (6, 68)):
                rounded_rect(cr, x + 245 - bw / 2, 779.5 - bh / 2, bw, bh, 3)
                cr.set_source_rgba(1, 1, 1, 89 / 255)
                cr.fill()
            continue
        if p == 6:
            draw(cr, skin.img("swolepedal.png"), rect)
        else:
            name, sx = sources[p]
            paint_sub(cr, skin.img(name), sx, G.SHEET_Y, G.SLOT_W, G.SLOT_H, *rect)
        # Handles: REPLACE and REMOVE above the pedal's right edge.
        ped = G.PEDALS[p]
        anchor = G.SLOT_X[j] + ped["offset"] + ped["width"]
        for h, right in enumerate((anchor - 46, anchor)):
            bx, by, b = right - 34, 344, 34
            cr.arc(bx + b / 2, by + b / 2, b / 2, 0, 2 * math.pi)
            cr.set_source_rgba(0x18 / 255, 0x18 / 255, 0x1b / 255, 0xb0 / 255)
            cr.fill()
            cr.arc(bx + b / 2, by + b / 2, b / 2 - 0.75, 0, 2 * math.pi)
            cr.set_line_width(1.5)
            cr.set_source_rgba(1, 1, 1, 89 / 255)
            cr.stroke()
            cx, cy, r, t = bx + b / 2, by + b / 2, 0.22 * b, max(0.075 * b, 1.5)
            cr.set_line_width(t)
            cr.set_source_rgba(1, 1, 1, 178 / 255)
            if h == 1:
                cr.move_to(cx - r, cy - r)
                cr.line_to(cx + r, cy + r)
                cr.move_to(cx - r, cy + r)
                cr.line_to(cx + r, cy - r)
                cr.stroke()
            else:
                for y0, x0, x1 in ((cy - 0.55 * r, cx - r, cx + r), (cy + 0.55 * r, cx + r, cx - r)):
                    cr.move_to(x0, y0)
                    cr.line_to(x1, y0)
                    cr.stroke()
                    d = 1 if x1 > x0 else -1
                    cr.move_to(x1 + d * t, y0)
                    cr.line_to(x1 - d * 2.4 * t, y0 - 1.4 * t)
                    cr.line_to(x1 - d * 2.4 * t, y0 + 1.4 * t)
                    cr.close_path()
                    cr.fill()
    for i in range(4):
        p = slots[i]
        readout(cr, (717 + 150 * i, 1177, 116, 34), NAMES[p] if p is not None else "EMPTY", False, p is None)
        if i < 3:
            font(cr, 0.55 * 34, bold=False, family="DejaVu Sans")
            centred_text(cr, "→", 717 + 150 * i + 116 + 17, 1194, (1, 1, 1, 115 / 255))
    all_rects = []
    for j, p in enumerate(slots):
        if p is None:
            continue
        ped = G.PEDALS[p]
        X = G.SLOT_X[j] + ped["offset"]
        rects = G.unit_rects(ped["kind"], ped["knobs"], ped["switch1"], X, G.UNIT_Y, ped["width"], G.UNIT_H)
        all_rects.append((p, rects))
        knob_glows(cr, rects)
    top_strip(cr, skin, 0)
    for p, rects in all_rects:
        brenmor = p in (4, 5)
        strip = skin.img("brenmorknob128.png" if brenmor else "orangeknob101.png")
        n = 128 if brenmor else 101
        positions = [0.65, 0.45, 0.55, 0.8, 0.5][: len(rects["knobs"])]
        unit_controls(cr, skin, rects, strip, n, positions, (True, False), p != 5, LAMPS[p])
    return s


def fader(cr, x, y, w, h, pos):
    """The contour equaliser's fader look, as the editor draws it."""
    cx = x + w / 2
    tw = max(0.17 * w, 3)
    tl = cx - tw / 2
    for n in (4, 3, 2, 1):
        m = 1.1 * n
        rounded_rect(cr, tl - m, y - m, tw + 2 * m, h + 2 * m, tw / 2 + m)
        cr.set_source_rgba(0, 0, 0, 26 / 255)
        cr.fill()
    rounded_rect(cr, tl, y, tw, h, tw / 2)
    cr.set_source(linear(0, y, 0, y + h, [(0, rgb("#000000")), (0.5, rgb("#0a0a0c")), (1, rgb("#1b1b1f"))]))
    cr.fill()
    for f, k, a in ((0, 0.44, 70), (0.25, 0.34, 45), (0.5, 0.52, 130), (0.75, 0.34, 45), (1, 0.44, 70)):
        L = k * w
        yy = y + f * h - 0.5
        cr.set_source_rgba(1, 1, 1, a / 255)
        cr.rectangle(cx - L, yy, L - 0.75 * tw, 1)
        cr.rectangle(cx + 0.75 * tw, yy, L - 0.75 * tw, 1)
        cr.fill()
    p = y + h * (1 - pos)
    ch = max(0.085 * h, 8)
    cw = 1.18 * w
    cl, ct, r = cx - cw / 2, p - ch / 2, 0.22 * max(0.085 * h, 8)
    for n in (5, 4, 3, 2, 1):
        rounded_rect(cr, cl - 0.6 * n, ct + 0.75 * n, cw + 1.2 * n, ch + 0.5 * n, r + 0.4 * n)
        cr.set_source_rgba(0, 0, 0, 33 / 255)
        cr.fill()
    rounded_rect(cr, cl, ct, cw, ch, r)
    cr.set_source(linear(0, ct, 0, ct + ch, [(0, rgb("#f6f6f8")), (0.18, rgb("#cfd0d4")), (0.46, rgb("#8e8f95")), (0.56, rgb("#6d6e73")), (1, rgb("#4c4d51"))]))
    cr.fill()
    cr.rectangle(cl + 0.06 * cw, p - 1, 0.88 * cw, 2)
    cr.set_source_rgba(0x0e / 255, 0x0e / 255, 0x10 / 255, 0xe6 / 255)
    cr.fill()


def halo_text(cr, text, cx, top, size):
    font(cr, size, family="DejaVu Sans")
    for ox in (-2, 0, 2):
        for oy in (-2, 0, 2):
            if ox or oy:
                centred_text(cr, text, cx + ox, top + 11 + oy, (0, 0, 0, 0xd0 / 255))
    centred_text(cr, text, cx, top + 11, (1, 1, 1, 1))


def fx_page(skin):
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, 2000, 1348)
    cr = Ctx(s)
    draw(cr, skin.img("board_background.png"), (0, 0, 2000, 1348))
    draw(cr, skin.img("morvakfx.png"), (0, -40, 2000, 1348))
    X, Y, W, H = G.EFFECTS[2]["rect"]
    px, py, pw, ph = G.eq_panel(X, Y, W, H)
    c = 0.06 * ph
    for n in (5, 4, 3, 2, 1):
        m = 1.4 * n
        rounded_rect(cr, px - m, py - m, pw + 2 * m, ph + 2 * m, c + m / 2)
        cr.set_source_rgba(0, 0, 0, 28 / 255)
        cr.fill()
    rounded_rect(cr, px, py, pw, ph, c)
    cr.set_source(linear(0, py, 0, py + ph, [(0, rgb("#101012", 0xf2 / 255)), (1, rgb("#1a1a1e", 0xf0 / 255))]))
    cr.fill()
    all_rects = []
    for fx in G.EFFECTS:
        X, Y, W, H = fx["rect"]
        rects = G.unit_rects(fx["kind"], fx["knobs"], fx["switch1"], X, Y, W, H)
        all_rects.append(rects)
        knob_glows(cr, rects)
    # Reverb type under the chamber's type knob; the echo is synced, so its division shows.
    X, Y, W, H = G.EFFECTS[1]["rect"]
    font(cr, 17.5)
    centred_text(cr, "HALL", round(X + 0.77 * W - 10), round(Y + 0.6 * H - 30) + 11, (1, 1, 1, 204 / 255))
    X, Y, W, H = G.EFFECTS[0]["rect"]
    centred_text(cr, "1/8D", round(X + 0.23 * W + 10), round(Y + 0.2952 * H) + 11, (1, 1, 1, 204 / 255))
    X, Y, W, H = G.EFFECTS[2]["rect"]
    for i, t in enumerate(("31", "62", "125", "250", "500", "1k", "2k", "4k", "8k", "16k")):
        halo_text(cr, t, round(X + W * (10.4 + 8.8 * i) / 100), round(Y + H * 0.64), 17.5)
    top_strip(cr, skin, 2)
    strip = skin.img("orangeknob101.png")
    unit_controls(cr, skin, all_rects[0], strip, 101, [0.55, 0.4, 0.6, 0.35], (True, False), True, "blue")
    unit_controls(cr, skin, all_rects[1], strip, 101, [0.7, 0.5, 0.45, 0.67], (False,), True, "pink")
    unit_controls(cr, skin, all_rects[2], strip, 101, [], (), True, "white")
    for i, r in enumerate(G.eq_faders(X, Y, W, H)):
        fader(cr, *r, 0.5 + 0.3 * math.sin(i * 0.9))
    for fx, sel in ((G.EFFECTS[0], 1), (G.EFFECTS[1], 0)):
        x = fx["rect"][0] + fx["rect"][2] // 2 - 133
        readout(cr, (x, 1177, 116, 34), "Mono", False, sel != 0)
        readout(cr, (x + 150, 1177, 116, 34), "Stereo", False, sel != 1)
    return s


class GlyphPath:
    """fontTools pen that draws a glyph into a cairo path at a position and size."""

    def __init__(self, cr, x, y, scale):
        self.cr, self.x, self.y, self.s = cr, x, y, scale

    def _p(self, pt):
        return self.x + pt[0] * self.s, self.y - pt[1] * self.s

    def moveTo(self, pt):
        self.cr.move_to(*self._p(pt))

    def lineTo(self, pt):
        self.cr.line_to(*self._p(pt))

    def qCurveTo(self, *pts):
        for pt in pts:
            self.cr.line_to(*self._p(pt))

    def curveTo(self, *pts):
        self.cr.curve_to(*[c for pt in pts for c in self._p(pt)])

    def closePath(self):
        self.cr.close_path()

    def endPath(self):
        pass


def seg_text(cr, face, text, rect, height, colour):
    """Text in the tuner typeface centred in rect, at a font height like the framework's."""
    gs = face.getGlyphSet()
    cmap = face.getBestCmap()
    asc, desc = face["hhea"].ascent, -face["hhea"].descent
    scale = height / (asc + desc)
    width = sum(face["hmtx"][cmap[ord(c)]][0] for c in text) * scale
    x, y, w, h = rect
    px = x + (w - width) / 2
    base = y + (h - height) / 2 + asc * scale
    cr.new_path()
    for c in text:
        g = cmap[ord(c)]
        gs[g].draw(GlyphPath(cr, px, base, scale))
        px += face["hmtx"][g][0] * scale
    cr.set_source(colour)
    cr.fill()


def tuner_overlay(cr, skin):
    cr.rectangle(0, 200, 2000, 1148)
    cr.set_source_rgba(0, 0, 0, 168 / 255)
    cr.fill()
    tx, ty, tw, th = 100, 520, 1800, 180
    paint_sub(cr, skin.img("tuner_faceplate.png"), 30, 230, 2112, 234, tx, ty, tw, th)
    face = TTFont(os.path.join(skin.folder, "tuner_display.ttf"))
    cr.save()
    cr.translate(tx, ty)
    for x in (340, 1460):
        cr.rectangle(x - 0.5, 42, 1, 98)
        cr.set_source(rgb("#777c7d"))
        cr.fill()
    lit = rgb("#f0f4f2")
    pos = 12
    for i in range(-50, 51):
        if i == pos:
            cr.rectangle(892 + 10 * i, 51, 16, 45)
            cr.set_source(lit[:3] + (26 / 255,))
            cr.fill()
            cr.rectangle(895 + 10 * i, 54, 10, 39)
            cr.set_source(lit[:3] + (46 / 255,))
            cr.fill()
        cr.rectangle(897 + 10 * i, 57, 6, 33)
        cr.set_source(lit if i == pos else rgb("#343a3c"))
        cr.fill()
    for k in range(-50, 51, 10):
        x = 900 + 10 * k
        cr.rectangle(x - 0.5, 99, 1, 13)
        cr.set_source(rgb("#a7acad"))
        cr.fill()
        seg_text(cr, face, ("+%d" % k) if k > 0 else str(k), (x - 30, 116, 60, 25), 22, rgb("#d8dddd"))
    seg_text(cr, face, "A", (184, 40, 84, 100), 106, lit)
    seg_text(cr, face, "#", (250, 45, 30, 33), 30, lit)
    seg_text(cr, face, "4", (266, 103, 30, 31), 30, lit)
    seg_text(cr, face, "+12", (1480, 49, 150, 50), 34, lit)
    seg_text(cr, face, "CENTS", (1480, 101, 150, 30), 22, lit)
    cr.restore()


def main(argv):
    skin_dir = argv[1] if len(argv) > 1 else os.path.join(REPO, "resources", "skin")
    out = argv[2] if len(argv) > 2 else os.path.join(REPO, "tools", "output", "mockups")
    os.makedirs(out, exist_ok=True)
    skin = Skin(skin_dir)
    for name, make in (("page0_board.png", lambda: board_page(skin)), ("page1_amp.png", lambda: amp_page(skin)),
                       ("page2_effects.png", lambda: fx_page(skin)), ("page1_tuner.png", lambda: amp_page(skin, True, "cab_c")),
                       ("page1_amp_cab_b.png", lambda: amp_page(skin, False, "cab_b")),
                       ("page1_amp_no_cab.png", lambda: amp_page(skin, False, "no_cab")),
                       ("page0_board_b.png", lambda: board_page(skin, (1, 2, None, 4)))):
        make().write_to_png(os.path.join(out, name))
        print(os.path.join(out, name))


if __name__ == "__main__":
    main(sys.argv)

"""The tuner's own data: its rack faceplate picture and its seven-segment display typeface."""

import math

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

from art import Ctx, centred_text, font, linear, radial, rgb, rounded_rect, screw, surface

# The tuner uses the section (30, 230, 2112, 234) of the picture, stretched over its 1800 x 180
# design canvas: note window left of x 340, LED row between 340 and 1460, cents right of 1460.
SECTION = (30, 230, 2112, 234)
DESIGN = (1800, 180)


def faceplate():
    s = surface(2172, 724)
    cr = Ctx(s)
    sx, sy, sw, sh = SECTION
    cr.translate(sx, sy)
    cr.scale(sw / DESIGN[0], sh / DESIGN[1])
    w, h = DESIGN
    rounded_rect(cr, 0, 0, w, h, 16)
    cr.set_source(linear(0, 0, 0, h, [(0, rgb("#3a3c40")), (0.06, rgb("#232427")), (0.94, rgb("#18191b")), (1, rgb("#09090a"))]))
    cr.fill()
    rounded_rect(cr, 1, 1, w - 2, h - 2, 15)
    cr.set_line_width(1.5)
    cr.set_source_rgba(1, 1, 1, 0.12)
    cr.stroke()
    # Rack ears with their slots.
    for x in (52, w - 52):
        for y in (40, h - 40):
            rounded_rect(cr, x - 16, y - 7, 32, 14, 7)
            cr.set_source(rgb("#060607"))
            cr.fill()
            screw(cr, x, y, 6, 0.4 + x * 0.001)
    for x in (106, w - 106):
        cr.rectangle(x - 1, 14, 2, h - 28)
        cr.set_source_rgba(0, 0, 0, 0.5)
        cr.fill()
        cr.rectangle(x + 1, 14, 1, h - 28)
        cr.set_source_rgba(1, 1, 1, 0.06)
        cr.fill()
    # Display glass: one recessed window, split by the tuner's own divider lines.
    gx, gy, gw, gh = 150, 26, 1500, 128
    rounded_rect(cr, gx - 4, gy - 4, gw + 8, gh + 8, 14)
    cr.set_source(linear(0, gy, 0, gy + gh, [(0, rgb("#050505")), (1, rgb("#3b3d41"))]))
    cr.fill()
    rounded_rect(cr, gx, gy, gw, gh, 11)
    cr.set_source(linear(0, gy, 0, gy + gh, [(0, rgb("#0c0f0f")), (1, rgb("#121616"))]))
    cr.fill()
    rounded_rect(cr, gx + 4, gy + 3, gw - 8, gh * 0.42, 9)
    cr.set_source(linear(0, gy, 0, gy + gh * 0.45, [(0, (1, 1, 1, 0.06)), (1, (1, 1, 1, 0))]))
    cr.fill()
    font(cr, 13)
    for text, cx in (("NOTE", 245), ("CENTS", 1555)):
        centred_text(cr, text, cx, 166, rgb("#8c9194"), spacing=3)
    centred_text(cr, "FLAT", 420, 166, rgb("#8c9194"), spacing=3)
    centred_text(cr, "SHARP", 1380, 166, rgb("#8c9194"), spacing=3)
    centred_text(cr, "▼", 900, 166, rgb("#25ef39", 0.8))
    font(cr, 12)
    cr.save()
    cr.translate(130, 90)
    cr.rotate(-math.pi / 2)
    centred_text(cr, "CHROMATIC TUNER", 0, 0, rgb("#c7cbce"), spacing=2.0)
    cr.restore()
    cx, cy = w - 75, 90
    cr.arc(cx, cy, 11, 0, 2 * math.pi)
    cr.set_source(linear(0, cy - 11, 0, cy + 11, [(0, rgb("#e8e9eb")), (1, rgb("#3b3d41"))]))
    cr.fill()
    cr.arc(cx, cy, 7, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, 7, [(0, rgb("#d6ffd9")), (0.5, rgb("#25ef39")), (1, rgb("#0b6a16"))]))
    cr.fill()
    return s


# Seven-segment glyphs: a top, b top right, c bottom right, d bottom, e bottom left, f top left,
# g middle.
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
    "7": "abc", "8": "abcdefg", "9": "abcdfg", "A": "abcefg", "B": "cdefg", "C": "adef", "D": "bcdeg",
    "E": "adefg", "F": "aefg", "G": "acdef", "N": "abcef", "T": "defg", "S": "acdfg", "-": "g",
}
UPM = 1000
ADVANCE = 660
LEFT, RIGHT, TOP, T, GAP = 80, 560, 720, 104, 12
SLANT = math.tan(math.radians(8))


def _poly(pen, pts):
    pts = [(round(x + y * SLANT), round(y)) for x, y in pts]
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def _horizontal(pen, x0, x1, yc):
    g, t = GAP, T / 2
    _poly(pen, [(x0 + g, yc), (x0 + g + t, yc + t), (x1 - g - t, yc + t), (x1 - g, yc), (x1 - g - t, yc - t), (x0 + g + t, yc - t)][::-1])


def _vertical(pen, xc, y0, y1):
    g, t = GAP, T / 2
    _poly(pen, [(xc, y0 + g), (xc + t, y0 + g + t), (xc + t, y1 - g - t), (xc, y1 - g), (xc - t, y1 - g - t), (xc - t, y0 + g + t)])


def _segment_glyph(segs):
    pen = TTGlyphPen(None)
    xl, xr = LEFT + T / 2, RIGHT - T / 2
    yb, ym, yt = T / 2, TOP / 2, TOP - T / 2
    draw = {
        "a": lambda: _horizontal(pen, xl, xr, yt), "g": lambda: _horizontal(pen, xl, xr, ym),
        "d": lambda: _horizontal(pen, xl, xr, yb), "f": lambda: _vertical(pen, xl, ym, yt),
        "b": lambda: _vertical(pen, xr, ym, yt), "e": lambda: _vertical(pen, xl, yb, ym),
        "c": lambda: _vertical(pen, xr, yb, ym),
    }
    for s in segs:
        draw[s]()
    return pen


def _rect(pen, x0, y0, x1, y1, skew=0.0):
    _poly(pen, [(x0 + skew * y0, y0), (x0 + skew * y1, y1), (x1 + skew * y1, y1), (x1 + skew * y0, y0)])


def _plus():
    pen = _segment_glyph("g")
    cx, ym = (LEFT + RIGHT) / 2, TOP / 2
    t = T / 2
    _poly(pen, [(cx, ym + t + GAP), (cx - t, ym + t + GAP + t), (cx - t, ym + 230), (cx, ym + 230 + t),
                (cx + t, ym + 230), (cx + t, ym + t + GAP + t)][::-1])
    _poly(pen, [(cx, ym - t - GAP), (cx + t, ym - t - GAP - t), (cx + t, ym - 230), (cx, ym - 230 - t),
                (cx - t, ym - 230), (cx - t, ym - t - GAP - t)][::-1])
    return pen


def _sharp():
    pen = TTGlyphPen(None)
    t = T * 0.8
    for x in (230, 410):
        _rect(pen, x - t / 2, 60, x + t / 2, 660, 0.12)
    for y in (250, 470):
        _rect(pen, 100, y - t / 2, 600, y + t / 2)
    return pen


def build_font(path):
    chars = list("0123456789ABCDEFGNTS") + ["-", "+", "#"]
    names = {c: ("uni%04X" % ord(c)) for c in chars}
    order = [".notdef", "space"] + [names[c] for c in chars]
    glyphs = {".notdef": TTGlyphPen(None), "space": TTGlyphPen(None)}
    nd = glyphs[".notdef"]
    _rect(nd, 80, 0, 560, 720)
    _rect(nd, 160, 80, 480, 640)
    for c in chars:
        if c == "+":
            glyphs[names[c]] = _plus()
        elif c == "#":
            glyphs[names[c]] = _sharp()
        else:
            glyphs[names[c]] = _segment_glyph(SEGMENTS[c])
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    cmap = {ord(" "): "space"}
    cmap.update({ord(c): names[c] for c in chars})
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({n: p.glyph() for n, p in glyphs.items()})
    metrics = {}
    glyf = fb.font["glyf"]
    for n in order:
        g = glyf[n]
        lsb = getattr(g, "xMin", 0) if g.numberOfContours else 0
        metrics[n] = (ADVANCE, lsb)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=820, descent=-180)
    fb.setupNameTable({"familyName": "Grimhalde Segment", "styleName": "Bold Italic",
                       "uniqueFontIdentifier": "Grimhalde Segment Bold Italic 1.0",
                       "fullName": "Grimhalde Segment Bold Italic", "psName": "GrimhaldeSegment-BoldItalic",
                       "version": "Version 1.000"})
    fb.setupOS2(sTypoAscender=820, sTypoDescender=-180, sTypoLineGap=0, usWinAscent=900, usWinDescent=200,
                sxHeight=360, sCapHeight=720, fsSelection=0x21, usWeightClass=700, achVendID="GRMH")
    fb.setupPost(italicAngle=-8)
    fb.font["head"].macStyle = 0x3
    fb.font["head"].created = fb.font["head"].modified = 3800000000  # fixed, so rebuilds match
    fb.save(path)

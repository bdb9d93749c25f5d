"""Drawing helpers shared by the skin generator and the mock-up tool (pycairo)."""

import math

import cairo
import numpy as np

SANS = "Liberation Sans"
SANS_NARROW = "Liberation Sans Narrow"
SERIF = "DejaVu Serif"


def surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))


def rgb(hexcode, a=1.0):
    hexcode = hexcode.lstrip("#")
    return tuple(int(hexcode[i : i + 2], 16) / 255.0 for i in (0, 2, 4)) + (a,)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def rounded_rect(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def linear(x0, y0, x1, y1, stops):
    p = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col in stops:
        p.add_color_stop_rgba(off, *col)
    return p


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    p = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, col in stops:
        p.add_color_stop_rgba(off, *col)
    return p


def conic(cx, cy, r, colour_at, segments=72):
    """Mesh pattern approximating a conical (angle-dependent) gradient over a disc of radius r;
    colour_at(angle) gives the colour at an angle in radians, 0 = up, clockwise."""
    mesh = cairo.MeshPattern()
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        p0 = (cx + r * math.sin(a0), cy - r * math.cos(a0))
        p1 = (cx + r * math.sin(a1), cy - r * math.cos(a1))
        k = 4 / 3 * math.tan((a1 - a0) / 4) * r
        c0 = (p0[0] + k * math.cos(a0), p0[1] + k * math.sin(a0))
        c1 = (p1[0] - k * math.cos(a1), p1[1] - k * math.sin(a1))
        mesh.begin_patch()
        mesh.move_to(cx, cy)
        mesh.line_to(*p0)
        mesh.curve_to(c0[0], c0[1], c1[0], c1[1], p1[0], p1[1])
        mesh.line_to(cx, cy)
        ca, cb = colour_at(a0), colour_at(a1)
        mesh.set_corner_color_rgba(0, *ca)
        mesh.set_corner_color_rgba(1, *ca)
        mesh.set_corner_color_rgba(2, *cb)
        mesh.set_corner_color_rgba(3, *cb)
        mesh.end_patch()
    return mesh


def font(cr, size, bold=True, family=SANS, italic=False):
    cr.select_font_face(
        family,
        cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL,
    )
    cr.set_font_size(size)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    cr.set_font_options(fo)


def text_width(cr, text, spacing=0.0):
    if spacing == 0:
        return cr.text_extents(text).x_advance
    return sum(cr.text_extents(ch).x_advance for ch in text) + spacing * (len(text) - 1)


def text_path(cr, text, x, y, spacing=0.0):
    """Adds the outline of text with its baseline starting at (x, y) to the path."""
    if spacing == 0:
        cr.move_to(x, y)
        cr.text_path(text)
        return
    for ch in text:
        cr.move_to(x, y)
        cr.text_path(ch)
        x += cr.text_extents(ch).x_advance + spacing


def centred_text(cr, text, cx, cy, colour, spacing=0.0, shadow=None, outline=None):
    """Text centred on (cx, cy) using the cap height for the vertical centre."""
    w = text_width(cr, text, spacing)
    cap = cr.text_extents("H").height
    x, y = cx - w / 2, cy + cap / 2
    if shadow:
        dx, dy, col = shadow
        cr.new_path()
        text_path(cr, text, x + dx, y + dy, spacing)
        cr.set_source_rgba(*col)
        cr.fill()
    cr.new_path()
    text_path(cr, text, x, y, spacing)
    if outline:
        width, col = outline
        cr.set_source_rgba(*col)
        cr.set_line_width(width)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke_preserve()
    cr.set_source_rgba(*colour)
    cr.fill()


def screw(cr, cx, cy, r, angle=0.6):
    cr.arc(cx, cy + 1, r + 1.5, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.45)
    cr.fill()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, r, [(0, rgb("#d8d9db")), (0.7, rgb("#9b9da1")), (1, rgb("#5a5c60"))],
                         fx=cx - r * 0.3, fy=cy - r * 0.3))
    cr.fill()
    cr.set_line_width(max(1.0, r * 0.28))
    cr.set_source_rgba(0.15, 0.15, 0.17, 0.9)
    dx, dy = math.cos(angle) * r * 0.75, math.sin(angle) * r * 0.75
    cr.move_to(cx - dx, cy - dy)
    cr.line_to(cx + dx, cy + dy)
    cr.stroke()


def value_noise(shape, scale, seed, octaves=3):
    """Smooth deterministic noise in 0..1 (bilinear value noise, several octaves)."""
    rng = np.random.RandomState(seed)
    h, w = shape
    total = np.zeros(shape)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        s = scale / (2 ** o)
        gh, gw = int(h / s) + 2, int(w / s) + 2
        grid = rng.rand(gh, gw)
        ys = np.arange(h) / s
        xs = np.arange(w) / s
        y0, x0 = ys.astype(int), xs.astype(int)
        fy, fx = (ys - y0)[:, None], (xs - x0)[None, :]
        fy, fx = fy * fy * (3 - 2 * fy), fx * fx * (3 - 2 * fx)
        a = grid[y0][:, x0]
        b = grid[y0][:, x0 + 1]
        c = grid[y0 + 1][:, x0]
        d = grid[y0 + 1][:, x0 + 1]
        total += amp * (a * (1 - fx) * (1 - fy) + b * fx * (1 - fy) + c * (1 - fx) * fy + d * fx * fy)
        norm += amp
        amp *= 0.5
    return total / norm


def surface_from_rgba(rgba):
    """An ARGB32 surface from a straight-alpha float or uint8 RGBA array (h, w, 4)."""
    arr = np.asarray(rgba, dtype=np.float64)
    if arr.max() > 1.0 + 1e-9:
        arr = arr / 255.0
    h, w, _ = arr.shape
    s = surface(w, h)
    stride = s.get_stride()
    a = arr[..., 3:4]
    pm = np.clip(np.rint(np.concatenate([arr[..., 2:3] * a, arr[..., 1:2] * a, arr[..., 0:1] * a, a], axis=2) * 255), 0, 255).astype(np.uint8)
    buf = np.frombuffer(s.get_data(), dtype=np.uint8).reshape(h, stride)
    buf[:, : w * 4] = pm.reshape(h, w * 4)
    s.mark_dirty()
    return s


def paint_sub(cr, src, sx, sy, sw, sh, x, y, w, h, alpha=1.0):
    """Draws the source rectangle (sx, sy, sw, sh) of src into (x, y, w, h), stretched."""
    cr.save()
    cr.rectangle(x, y, w, h)
    cr.clip()
    cr.translate(x, y)
    cr.scale(w / sw, h / sh)
    cr.set_source_surface(src, -sx, -sy)
    cr.get_source().set_filter(cairo.FILTER_GOOD)
    cr.paint_with_alpha(alpha)
    cr.restore()


class Ctx(cairo.Context):
    """cairo.Context that also takes a plain (r, g, b, a) tuple as its source."""

    def set_source(self, source):
        if isinstance(source, tuple):
            self.set_source_rgba(*source)
        else:
            super().set_source(source)

"""Buttons, captions, icons, meters, LED strips and the logo."""

import math

import cairo

from art import Ctx, centred_text, font, linear, mix, radial, rgb, rounded_rect, surface, text_width

CREAM = rgb("#efe6cf")
ICON_STATES = {
    "normal": (rgb("#a9abae"), None, 0.0),
    "hover": (rgb("#ffffff"), rgb("#ffb347", 0.55), 0.0),
    "clicked": (rgb("#ffb347"), rgb("#ff8a1f", 0.75), 1.0),
}


def caption(text, height, colour=CREAM, size=None, spacing=1.0, lines=None, width=None):
    """A caption picture at its design size: light text with a dark halo, transparent around."""
    lines = lines or [text]
    probe = Ctx(surface(1, 1))
    size = size or height * 0.78
    font(probe, size)
    w = width or int(math.ceil(max(text_width(probe, t, spacing) for t in lines) + 6))
    s = surface(w, height)
    cr = Ctx(s)
    font(cr, size)
    n = len(lines)
    for i, t in enumerate(lines):
        cy = height * (i + 0.5) / n
        centred_text(cr, t, w / 2, cy, colour, spacing, outline=(2.2, (0, 0, 0, 0.55)))
    return s


def panel_button(w, h, on):
    """Square push button with a chrome bezel; lit, its inner ring and face glow amber."""
    s = surface(w, h)
    cr = Ctx(s)
    k = w / 148.0
    m = 8 * k
    rounded_rect(cr, m, m + 4 * k, w - 2 * m, h - 2 * m, 24 * k)
    cr.set_source_rgba(0, 0, 0, 0.55)
    cr.fill()
    rounded_rect(cr, m, m, w - 2 * m, h - 2 * m, 24 * k)
    cr.set_source(linear(0, m, 0, h - m, [(0, rgb("#d7d9dc")), (0.5, rgb("#6d7075")), (1, rgb("#2a2b2e"))]))
    cr.fill()
    i = m + 7 * k
    rounded_rect(cr, i, i, w - 2 * i, h - 2 * i, 18 * k)
    cr.set_source(linear(0, i, 0, h - i, [(0, rgb("#0b0b0c")), (1, rgb("#2a2b2e"))]))
    cr.fill()
    f = i + 4 * k
    rounded_rect(cr, f, f, w - 2 * f, h - 2 * f, 15 * k)
    if on:
        cr.set_source(radial(w / 2, h / 2, 0, w * 0.55, [(0, rgb("#5a3612")), (0.6, rgb("#35210d")), (1, rgb("#1d1309"))]))
    else:
        cr.set_source(linear(0, f, 0, h - f, [(0, rgb("#2c2d30")), (0.5, rgb("#1d1e20")), (1, rgb("#141516"))]))
    cr.fill()
    # Lamp bar under the caption.
    bw, bh = 56 * k, 7 * k
    bx, by = (w - bw) / 2, h * 0.72
    if on:
        rounded_rect(cr, bx - 10 * k, by - 8 * k, bw + 20 * k, bh + 16 * k, 10 * k)
        cr.set_source(radial(w / 2, by + bh / 2, 0, bw * 0.7, [(0, rgb("#ffb347", 0.55)), (1, rgb("#ffb347", 0.0))]))
        cr.fill()
    rounded_rect(cr, bx, by, bw, bh, bh / 2)
    cr.set_source(linear(0, by, 0, by + bh, [(0, rgb("#fff1d6")), (1, rgb("#ffa23a"))]) if on else rgb("#3a2a1c"))
    cr.fill()
    # Glass highlight.
    rounded_rect(cr, f + 3 * k, f + 3 * k, w - 2 * f - 6 * k, (h - 2 * f) * 0.38, 12 * k)
    cr.set_source(linear(0, f, 0, f + (h - 2 * f) * 0.4, [(0, (1, 1, 1, 0.10 if on else 0.07)), (1, (1, 1, 1, 0))]))
    cr.fill()
    if on:
        rounded_rect(cr, f, f, w - 2 * f, h - 2 * f, 15 * k)
        cr.set_line_width(2.5 * k)
        cr.set_source_rgba(1.0, 0.7, 0.28, 0.85)
        cr.stroke()
    return s


def cab_button(w, h, on):
    """Round chrome push button; lit, an amber ring glows around its dark face."""
    s = surface(w, h)
    cr = Ctx(s)
    cx, cy = w / 2, h / 2
    r = min(w, h) / 2 - 6
    cr.arc(cx, cy + 4, r, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.55)
    cr.fill()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(linear(0, cy - r, 0, cy + r, [(0, rgb("#e2e4e7")), (0.5, rgb("#777a80")), (1, rgb("#2b2c2f"))]))
    cr.fill()
    ring = r - 7
    cr.arc(cx, cy, ring, 0, 2 * math.pi)
    cr.set_source(rgb("#0a0a0b"))
    cr.fill()
    if on:
        cr.arc(cx, cy, ring - 2, 0, 2 * math.pi)
        cr.set_source(radial(cx, cy, ring * 0.6, ring, [(0, rgb("#ff9d2e", 0.0)), (0.7, rgb("#ff9d2e", 0.7)), (0.9, rgb("#ffd18a", 1.0)), (1, rgb("#ff9d2e", 0.4))]))
        cr.fill()
    else:
        cr.arc(cx, cy, ring - 3, 0, 2 * math.pi)
        cr.set_line_width(4)
        cr.set_source(rgb("#2e241a"))
        cr.stroke()
    face = ring - 9
    cr.arc(cx, cy, face, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, face, [(0, rgb("#34302c" if on else "#26272a")), (1, rgb("#161514" if on else "#111213"))], fx=cx, fy=cy - face * 0.4))
    cr.fill()
    cr.arc(cx, cy, face, math.radians(200), math.radians(340))
    cr.set_line_width(2)
    cr.set_source_rgba(1, 1, 1, 0.12)
    cr.stroke()
    return s


def meter_strip(frame_w, frame_h, frames, column_x, column_w):
    """Vertical LED bar: frame k lights the k lowest of (frames - 1) segments."""
    segs = frames - 1
    s = surface(frame_w, frame_h * frames)
    cr = Ctx(s)
    top, bottom = 12.0, frame_h - 10.0
    pitch = (bottom - top) / segs
    for f in range(frames):
        for i in range(segs):
            y1 = f * frame_h + bottom - i * pitch
            y0 = y1 - pitch + 3
            colour = rgb("#52e35a") if i < segs - 3 else (rgb("#ffd23f") if i < segs - 1 else rgb("#ff4a3a"))
            lit = i < f
            rounded_rect(cr, column_x, y0, column_w, y1 - y0, 2)
            if lit:
                cr.set_source(linear(column_x, 0, column_x + column_w, 0, [(0, mix(colour, (1, 1, 1, 1), 0.15)), (0.5, mix(colour, (1, 1, 1, 1), 0.45)), (1, colour)]))
            else:
                cr.set_source(mix(colour, (0.05, 0.05, 0.05, 1), 0.82))
            cr.fill()
    return s


def led_ring(frame_w, frame_h, frames, cx, cy, radius, angles, colour=rgb("#ff4a2a")):
    """Ring of LEDs around a selector; frame k lights LED k."""
    s = surface(frame_w, frame_h * frames)
    cr = Ctx(s)
    for f in range(frames):
        oy = f * frame_h
        for i, a in enumerate(angles):
            x = cx + radius * math.sin(a)
            y = oy + cy - radius * math.cos(a)
            if i == f:
                cr.arc(x, y, 11, 0, 2 * math.pi)
                cr.set_source(radial(x, y, 0, 11, [(0, colour[:3] + (0.7,)), (1, colour[:3] + (0,))]))
                cr.fill()
            cr.arc(x, y, 4.6, 0, 2 * math.pi)
            cr.set_source_rgba(0, 0, 0, 0.7)
            cr.fill()
            cr.arc(x, y, 3.6, 0, 2 * math.pi)
            if i == f:
                cr.set_source(radial(x, y, 0, 3.6, [(0, rgb("#fff3e8")), (0.5, mix(colour, (1, 1, 1, 1), 0.3)), (1, colour)], fx=x - 1, fy=y - 1))
            else:
                cr.set_source(rgb("#3a1510"))
            cr.fill()
    return s


def led_row(frame_w, frame_h, frames, colour=rgb("#ffb347")):
    """A row of four lamps; frame k lights lamp k."""
    s = surface(frame_w, frame_h * frames)
    cr = Ctx(s)
    for f in range(frames):
        for i in range(frames):
            x = frame_w * (i + 0.5) / frames
            y = f * frame_h + frame_h / 2
            cr.arc(x, y, 9, 0, 2 * math.pi)
            cr.set_source(radial(x, y, 0, 9, [(0, mix(colour, (1, 1, 1, 1), 0.6)), (1, colour)]) if i == f else rgb("#3a2a1c"))
            cr.fill()
    return s


def _icon_shape(cr, kind, w, h):
    """Adds the icon's outline to the path, in a w x h box (design units)."""
    if kind == "remove":  # waste bin
        cr.rectangle(w * 0.12, h * 0.14, w * 0.76, h * 0.1)
        cr.rectangle(w * 0.36, h * 0.04, w * 0.28, h * 0.12)
        cr.move_to(w * 0.2, h * 0.28)
        cr.line_to(w * 0.8, h * 0.28)
        cr.line_to(w * 0.73, h * 0.96)
        cr.line_to(w * 0.27, h * 0.96)
        cr.close_path()
    elif kind == "save":  # disk
        cr.move_to(w * 0.08, h * 0.1)
        cr.line_to(w * 0.74, h * 0.1)
        cr.line_to(w * 0.92, h * 0.26)
        cr.line_to(w * 0.92, h * 0.92)
        cr.line_to(w * 0.08, h * 0.92)
        cr.close_path()
    elif kind == "left":
        cr.move_to(w * 0.82, h * 0.08)
        cr.line_to(w * 0.18, h * 0.5)
        cr.line_to(w * 0.82, h * 0.92)
        cr.line_to(w * 0.82, h * 0.72)
        cr.line_to(w * 0.5, h * 0.5)
        cr.line_to(w * 0.82, h * 0.28)
        cr.close_path()
    elif kind == "right":
        cr.move_to(w * 0.18, h * 0.08)
        cr.line_to(w * 0.82, h * 0.5)
        cr.line_to(w * 0.18, h * 0.92)
        cr.line_to(w * 0.18, h * 0.72)
        cr.line_to(w * 0.5, h * 0.5)
        cr.line_to(w * 0.18, h * 0.28)
        cr.close_path()
    elif kind == "open":  # list with a drop arrow: the preset menu
        for i in range(3):
            cr.rectangle(w * 0.06, h * (0.12 + 0.3 * i), w * 0.5, h * 0.16)
        cr.move_to(w * 0.64, h * 0.34)
        cr.line_to(w * 0.96, h * 0.34)
        cr.line_to(w * 0.8, h * 0.74)
        cr.close_path()
    elif kind == "settings":  # gear
        cx, cy = w / 2, h / 2
        teeth = 8
        ro, ri = w * 0.46, w * 0.34
        for i in range(teeth * 2):
            a0 = math.pi * 2 * i / (teeth * 2)
            r = ro if i % 2 == 0 else ri
            for j, a in enumerate((a0 - 0.16, a0 + 0.16)):
                x, y = cx + r * math.cos(a), cy + r * math.sin(a)
                if i == 0 and j == 0:
                    cr.move_to(x, y)
                else:
                    cr.line_to(x, y)
        cr.close_path()
        cr.new_sub_path()
        cr.arc_negative(cx, cy, w * 0.15, 2 * math.pi, 0)
        cr.close_path()


def _icon_detail(cr, kind, w, h, bg):
    """Cut-outs drawn in the background colour over the filled shape."""
    cr.set_source_rgba(*bg)
    if kind == "remove":
        cr.set_line_width(max(1.2, w * 0.07))
        for fx in (0.38, 0.5, 0.62):
            cr.move_to(w * fx, h * 0.4)
            cr.line_to(w * fx, h * 0.84)
        cr.stroke()
    elif kind == "save":
        cr.rectangle(w * 0.24, h * 0.1, w * 0.44, h * 0.26)
        cr.fill()
        cr.rectangle(w * 0.2, h * 0.52, w * 0.6, h * 0.32)
        cr.fill()


def icon(kind, w, h, state, scale=2):
    """Preset-strip icon at twice its design size; hover brightens it, pressed turns it amber
    and drops it one unit."""
    colour, glow, drop = ICON_STATES[state]
    s = surface(w * scale, h * scale)
    cr = Ctx(s)
    cr.scale(scale, scale)
    # The shape keeps a margin so that the hover glow fades out inside the picture.
    inset = 0.8
    cr.translate(w * (1 - inset) / 2, h * (1 - inset) / 2)
    cr.scale(inset, inset)
    if glow is not None:
        for i in range(4, 0, -1):
            cr.save()
            cr.translate(w / 2, h / 2 + drop)
            f = 1 + 0.06 * i
            cr.scale(f, f)
            cr.translate(-w / 2, -h / 2)
            _icon_shape(cr, kind, w, h)
            cr.set_source_rgba(glow[0], glow[1], glow[2], glow[3] * 0.18)
            cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
            cr.fill()
            cr.restore()
    cr.save()
    cr.translate(0, drop)
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cr.save()
    cr.translate(0, 1)
    _icon_shape(cr, kind, w, h)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.fill()
    cr.restore()
    _icon_shape(cr, kind, w, h)
    cr.set_source_rgba(*colour)
    cr.fill()
    _icon_detail(cr, kind, w, h, rgb("#141517"))
    cr.restore()
    return s


def logo(w, h, state):
    """The product badge: a dark enamel plate with a chrome rim and the name; hover lights the
    rim and letters, pressed turns them amber."""
    s = surface(w, h)
    cr = Ctx(s)
    k = w / 296.0
    rim_hi = {"normal": "#c9ccd1", "hover": "#ffffff", "clicked": "#ffc36e"}[state]
    letter = {"normal": rgb("#e9e1cc"), "hover": rgb("#fff6e0"), "clicked": rgb("#ffb347")}[state]
    m = 6 * k
    rounded_rect(cr, m, m + 5 * k, w - 2 * m, h - 2 * m, 30 * k)
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.fill()
    rounded_rect(cr, m, m, w - 2 * m, h - 2 * m, 30 * k)
    cr.set_source(linear(0, m, 0, h - m, [(0, rgb(rim_hi)), (0.5, rgb("#6a6d72")), (1, rgb("#2c2d30"))]))
    cr.fill()
    i = m + 7 * k
    rounded_rect(cr, i, i, w - 2 * i, h - 2 * i, 24 * k)
    cr.set_source(linear(0, i, 0, h - i, [(0, rgb("#2b1612")), (1, rgb("#120908"))]))
    cr.fill()
    if state != "normal":
        rounded_rect(cr, i, i, w - 2 * i, h - 2 * i, 24 * k)
        cr.set_source(radial(w / 2, h / 2, 0, w * 0.5, [(0, rgb("#ff8a1f", 0.28 if state == "hover" else 0.4)), (1, rgb("#ff8a1f", 0))]))
        cr.fill()
    # Emblem: a pointed shield with a lightning split.
    ex, ey = w / 2, h * 0.33
    cr.move_to(ex - 22 * k, ey - 24 * k)
    cr.line_to(ex + 22 * k, ey - 24 * k)
    cr.line_to(ex + 22 * k, ey + 4 * k)
    cr.line_to(ex, ey + 26 * k)
    cr.line_to(ex - 22 * k, ey + 4 * k)
    cr.close_path()
    cr.set_source(linear(0, ey - 24 * k, 0, ey + 26 * k, [(0, letter), (1, mix(letter, (0.3, 0.2, 0.1, 1), 0.45))]))
    cr.fill()
    cr.move_to(ex + 4 * k, ey - 20 * k)
    cr.line_to(ex - 9 * k, ey + 2 * k)
    cr.line_to(ex + 1 * k, ey + 2 * k)
    cr.line_to(ex - 5 * k, ey + 20 * k)
    cr.line_to(ex + 10 * k, ey - 4 * k)
    cr.line_to(ex, ey - 4 * k)
    cr.close_path()
    cr.set_source(rgb("#1b0e0b"))
    cr.fill()
    font(cr, 33 * k, family="DejaVu Serif")
    centred_text(cr, "GRIMHALDE", w / 2, h * 0.72, letter, spacing=1.5 * k, shadow=(0, 2 * k, (0, 0, 0, 0.8)))
    return s

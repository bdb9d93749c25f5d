"""Knob, switch, lamp and footswitch pictures. Film strips stack their frames vertically,
frame 0 at the top being the control's minimum."""

import math

import cairo

from art import Ctx, conic, linear, mix, radial, rgb, surface

SWEEP = math.radians(270)
START = -SWEEP / 2  # 0 is straight up, clockwise positive


def strip(frame_w, frame_h, frames, draw_frame, angles=None):
    """A film strip: draw_frame(cr, w, h, angle) paints one frame at the pointer angle."""
    s = surface(frame_w, frame_h * frames)
    cr = Ctx(s)
    for i in range(frames):
        a = angles[i] if angles else START + SWEEP * i / (frames - 1)
        cr.save()
        cr.rectangle(0, i * frame_h, frame_w, frame_h)
        cr.clip()
        cr.translate(0, i * frame_h)
        draw_frame(cr, frame_w, frame_h, a)
        cr.restore()
    return s


def _drop_shadow(cr, cx, cy, r, strength=0.55, dy=None):
    dy = r * 0.09 if dy is None else dy
    cr.arc(cx, cy + dy, r * 1.16, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy + dy, r * 0.8, r * 1.16, [(0, (0, 0, 0, strength)), (1, (0, 0, 0, 0))]))
    cr.fill()


def _pointer_line(cr, cx, cy, angle, r0, r1, width, colour, cap=cairo.LINE_CAP_ROUND):
    sx, sy = math.sin(angle), -math.cos(angle)
    cr.set_line_cap(cap)
    cr.set_line_width(width)
    cr.set_source_rgba(*colour)
    cr.move_to(cx + sx * r0, cy + sy * r0)
    cr.line_to(cx + sx * r1, cy + sy * r1)
    cr.stroke()


def metal_knob(cr, cx, cy, r, angle, pointer=rgb("#f4f1ea")):
    """Machined aluminium cap on a black fluted skirt (top-strip knobs)."""
    _drop_shadow(cr, cx, cy, r)
    # Skirt with flutes that turn with the knob.
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, r * 0.6, r, [(0, rgb("#2a2b2e")), (0.85, rgb("#17181a")), (1, rgb("#0b0b0c"))]))
    cr.fill()
    flutes = 28
    for i in range(flutes):
        a = angle + 2 * math.pi * (i + 0.5) / flutes
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(a)
        cr.move_to(-r * 0.045, -r * 0.985)
        cr.line_to(r * 0.045, -r * 0.985)
        cr.line_to(r * 0.03, -r * 0.8)
        cr.line_to(-r * 0.03, -r * 0.8)
        cr.close_path()
        light = 0.5 + 0.5 * math.cos(a + 0.7)
        cr.set_source_rgba(1, 1, 1, 0.05 + 0.10 * light)
        cr.fill()
        cr.restore()
    cr.arc(cx, cy, r - 0.6, 0, 2 * math.pi)
    cr.set_line_width(1.2)
    cr.set_source(linear(cx, cy - r, cx, cy + r, [(0, (1, 1, 1, 0.35)), (0.5, (1, 1, 1, 0.05)), (1, (0, 0, 0, 0.4))]))
    cr.stroke()
    # Bevel ring and cap.
    rc = r * 0.74
    cr.arc(cx, cy, rc + r * 0.05, 0, 2 * math.pi)
    cr.set_source(linear(cx, cy - rc, cx, cy + rc, [(0, rgb("#e9eaec")), (0.5, rgb("#6f7175")), (1, rgb("#2b2c2f"))]))
    cr.fill()

    def sheen(a):
        t = 0.5 + 0.25 * math.cos(2 * (a - 0.6)) + 0.12 * math.cos(4 * a + 1.1)
        return mix(rgb("#7d8086"), rgb("#f1f2f4"), max(0.0, min(1.0, t)))

    cr.arc(cx, cy, rc, 0, 2 * math.pi)
    cr.set_source(conic(cx, cy, rc + 1, sheen, segments=64))
    cr.fill()
    cr.arc(cx, cy, rc, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, rc, [(0, (1, 1, 1, 0.18)), (0.25, (1, 1, 1, 0.0)), (0.9, (0, 0, 0, 0.0)), (1, (0, 0, 0, 0.25))]))
    cr.fill()
    # Engraved pointer on the cap, continued as a notch in the skirt.
    _pointer_line(cr, cx, cy, angle, rc * 0.28, r * 0.96, max(2.0, r * 0.085), (0, 0, 0, 0.55))
    _pointer_line(cr, cx, cy, angle, rc * 0.3, r * 0.93, max(1.5, r * 0.055), pointer)


def cream_knob(cr, cx, cy, r, angle):
    """Ivory amplifier knob: black skirt with a bright index line, cream cap."""
    _drop_shadow(cr, cx, cy, r, 0.6)
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, r * 0.5, r, [(0, rgb("#262426")), (0.9, rgb("#121112")), (1, rgb("#060606"))]))
    cr.fill()
    cr.arc(cx, cy, r - 0.7, 0, 2 * math.pi)
    cr.set_line_width(1.4)
    cr.set_source(linear(cx, cy - r, cx, cy + r, [(0, (1, 1, 1, 0.30)), (0.45, (1, 1, 1, 0.04)), (1, (0, 0, 0, 0.5))]))
    cr.stroke()
    # Index line on the skirt.
    _pointer_line(cr, cx, cy, angle, r * 0.72, r * 0.97, max(2.0, r * 0.07), rgb("#f3ead2"), cairo.LINE_CAP_BUTT)
    # Cap: a short cylinder seen from above, lit from the top left.
    rc = r * 0.7
    cr.arc(cx, cy + r * 0.04, rc + r * 0.02, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.fill()
    cr.arc(cx, cy, rc, 0, 2 * math.pi)
    cr.set_source(linear(cx - rc, cy - rc, cx + rc, cy + rc,
                         [(0, rgb("#fbf4df")), (0.55, rgb("#e6d8b4")), (1, rgb("#b9a57c"))]))
    cr.fill()
    rt = rc * 0.86
    cr.arc(cx, cy, rt, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, rt, [(0, rgb("#f8eed4")), (0.8, rgb("#efe2c0")), (1, rgb("#dccb9f"))],
                         fx=cx - rt * 0.35, fy=cy - rt * 0.45))
    cr.fill()
    # Pointer groove on the cap.
    _pointer_line(cr, cx, cy, angle, rt * 0.18, rt * 0.97, max(2.0, r * 0.075), rgb("#3a2f22"))


def chicken_head(cr, cx, cy, r, angle, body=rgb("#1d1b1a"), line=rgb("#f3ead2")):
    """Pointer knob with a tapered bar (the profile selector)."""
    _drop_shadow(cr, cx, cy, r, 0.55)
    cr.arc(cx, cy, r * 0.78, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, r * 0.3, r * 0.78, [(0, rgb("#2c2927")), (1, rgb("#0d0c0c"))]))
    cr.fill()
    cr.arc(cx, cy, r * 0.78 - 0.7, 0, 2 * math.pi)
    cr.set_line_width(1.3)
    cr.set_source(linear(cx, cy - r, cx, cy + r, [(0, (1, 1, 1, 0.28)), (1, (0, 0, 0, 0.5))]))
    cr.stroke()
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)

    def bar():
        cr.move_to(0, -r * 1.0)
        cr.curve_to(r * 0.16, -r * 1.0, r * 0.36, -r * 0.2, r * 0.34, r * 0.35)
        cr.curve_to(r * 0.3, r * 0.62, -r * 0.3, r * 0.62, -r * 0.34, r * 0.35)
        cr.curve_to(-r * 0.36, -r * 0.2, -r * 0.16, -r * 1.0, 0, -r * 1.0)
        cr.close_path()

    cr.save()
    cr.translate(r * 0.03, r * 0.07)
    bar()
    cr.set_source_rgba(0, 0, 0, 0.55)
    cr.fill()
    cr.restore()
    bar()
    cr.set_source(linear(-r * 0.35, 0, r * 0.35, 0, [(0, mix(body, (1, 1, 1, 1), 0.16)), (0.5, body), (1, mix(body, (0, 0, 0, 1), 0.5))]))
    cr.fill_preserve()
    cr.set_line_width(1.0)
    cr.set_source_rgba(1, 1, 1, 0.18)
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(max(2.0, r * 0.07))
    cr.set_source_rgba(*line)
    cr.move_to(0, -r * 0.9)
    cr.line_to(0, -r * 0.2)
    cr.stroke()
    cr.restore()


def pedal_knob(cr, cx, cy, r, angle, cap=rgb("#141414"), line=rgb("#ff8a1f")):
    """Stompbox knob: black knurled body with a bevelled top and an orange index stripe."""
    _drop_shadow(cr, cx, cy, r, 0.65, r * 0.12)
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, r * 0.6, r, [(0, rgb("#2b2b2d")), (1, rgb("#0a0a0b"))]))
    cr.fill()
    teeth = 36
    cr.set_line_width(max(1.0, r * 0.035))
    for i in range(teeth):
        a = angle + 2 * math.pi * i / teeth
        light = 0.5 + 0.5 * math.cos(a + 0.8)
        cr.set_source_rgba(1, 1, 1, 0.06 + 0.16 * light)
        cr.move_to(cx + math.sin(a) * r * 0.84, cy - math.cos(a) * r * 0.84)
        cr.line_to(cx + math.sin(a) * r * 0.98, cy - math.cos(a) * r * 0.98)
        cr.stroke()
    rt = r * 0.8
    cr.arc(cx, cy, rt, 0, 2 * math.pi)
    cr.set_source(linear(cx, cy - rt, cx, cy + rt, [(0, rgb("#5a5a5e")), (0.5, rgb("#1f1f21")), (1, rgb("#0c0c0d"))]))
    cr.fill()
    rf = r * 0.66
    cr.arc(cx, cy, rf, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, rf, [(0, mix(cap, (1, 1, 1, 1), 0.10)), (1, cap)], fx=cx - rf * 0.3, fy=cy - rf * 0.4))
    cr.fill()
    _pointer_line(cr, cx, cy, angle, r * 0.12, r * 0.97, max(2.5, r * 0.1), line)


def chrome_knob(cr, cx, cy, r, angle):
    """Small amp-style knob with a chrome dome and a black skirt (the Merciless family)."""
    _drop_shadow(cr, cx, cy, r, 0.6)
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, r * 0.5, r, [(0, rgb("#202022")), (1, rgb("#060607"))]))
    cr.fill()
    for i in range(11):
        a = START + SWEEP * i / 10
        cr.set_line_width(max(1.0, r * 0.03))
        cr.set_source_rgba(1, 1, 1, 0.55)
        cr.move_to(cx + math.sin(a) * r * 0.86, cy - math.cos(a) * r * 0.86)
        cr.line_to(cx + math.sin(a) * r * 0.97, cy - math.cos(a) * r * 0.97)
        cr.stroke()
    rc = r * 0.72

    def shine(a):
        t = 0.5 + 0.4 * math.cos(2 * (a + 0.5))
        return mix(rgb("#5c6066"), rgb("#ffffff"), t)

    cr.arc(cx, cy, rc, 0, 2 * math.pi)
    cr.set_source(conic(cx, cy, rc + 1, shine, segments=48))
    cr.fill()
    cr.arc(cx, cy, rc, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, rc, [(0, (1, 1, 1, 0.45)), (0.3, (1, 1, 1, 0)), (1, (0, 0, 0, 0.35))], fx=cx - rc * 0.3, fy=cy - rc * 0.35))
    cr.fill()
    _pointer_line(cr, cx, cy, angle, r * 0.74, r * 0.98, max(2.5, r * 0.09), rgb("#ffffff"), cairo.LINE_CAP_BUTT)
    _pointer_line(cr, cx, cy, angle, rc * 0.2, rc * 0.9, max(2.0, r * 0.06), (0.1, 0.1, 0.12, 0.85))


def toggle_switch(cr, w, h, up):
    """Mini toggle: chrome hex nut with a bat lever pointing up (on) or down (off)."""
    cx, cy = w / 2, h / 2
    s = w / 135.0
    # Shadow and washer.
    cr.arc(cx, cy + 4 * s, 34 * s, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy + 4 * s, 20 * s, 36 * s, [(0, (0, 0, 0, 0.6)), (1, (0, 0, 0, 0))]))
    cr.fill()
    cr.arc(cx, cy, 29 * s, 0, 2 * math.pi)
    cr.set_source(linear(cx, cy - 29 * s, cx, cy + 29 * s, [(0, rgb("#e4e5e8")), (0.5, rgb("#8d9096")), (1, rgb("#3d3f43"))]))
    cr.fill()
    # Hex nut.
    cr.save()
    cr.translate(cx, cy)
    cr.move_to(24 * s, 0)
    for k in range(1, 6):
        a = k * math.pi / 3
        cr.line_to(24 * s * math.cos(a), 24 * s * math.sin(a))
    cr.close_path()
    cr.set_source(linear(-20 * s, -22 * s, 20 * s, 22 * s, [(0, rgb("#f4f5f7")), (0.45, rgb("#a9acb2")), (1, rgb("#4a4c51"))]))
    cr.fill_preserve()
    cr.set_source_rgba(0, 0, 0, 0.45)
    cr.set_line_width(1.0 * s)
    cr.stroke()
    cr.restore()
    cr.arc(cx, cy, 13 * s, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 2 * s, 13 * s, [(0, rgb("#2a2b2e")), (1, rgb("#0f1011"))]))
    cr.fill()
    # Bat lever, seen foreshortened from the front.
    d = -1 if up else 1
    tip_y = cy + d * 52 * s
    cr.save()
    cr.move_to(cx - 7 * s, cy)
    cr.line_to(cx - 10 * s, tip_y - d * 8 * s)
    cr.line_to(cx + 10 * s, tip_y - d * 8 * s)
    cr.line_to(cx + 7 * s, cy)
    cr.close_path()
    cr.set_source(linear(cx - 10 * s, 0, cx + 10 * s, 0, [(0, rgb("#7c7f85")), (0.35, rgb("#f7f8fa")), (0.6, rgb("#b9bcc2")), (1, rgb("#505257"))]))
    cr.fill()
    cr.restore()
    cr.arc(cx, tip_y - d * 6 * s, 12 * s, 0, 2 * math.pi)
    cr.set_source(radial(cx, tip_y - d * 6 * s, 0, 12 * s, [(0, rgb("#ffffff")), (0.5, rgb("#c6c9ce")), (1, rgb("#55585d"))],
                         fx=cx - 4 * s, fy=tip_y - d * 6 * s - 4 * s))
    cr.fill()
    cr.arc(cx, cy, 7 * s, 0, 2 * math.pi)
    cr.set_source(radial(cx, cy, 0, 7 * s, [(0, rgb("#d9dbdf")), (1, rgb("#5d6065"))]))
    cr.fill()


def footswitch(cr, size, pressed):
    """Top view of a chrome stomp switch; pressed sits lower, smaller and darker."""
    c = size / 2
    s = size / 512.0
    cr.arc(c, c + 14 * s, 212 * s, 0, 2 * math.pi)
    cr.set_source(radial(c, c + 14 * s, 150 * s, 222 * s, [(0, (0, 0, 0, 0.65)), (1, (0, 0, 0, 0))]))
    cr.fill()
    # Threaded bushing nut (hexagon) and washer ring.
    cr.save()
    cr.translate(c, c)
    cr.move_to(190 * s, 0)
    for k in range(1, 6):
        a = k * math.pi / 3
        cr.line_to(190 * s * math.cos(a), 190 * s * math.sin(a))
    cr.close_path()
    cr.set_source(linear(-160 * s, -170 * s, 160 * s, 170 * s, [(0, rgb("#eef0f3")), (0.45, rgb("#9a9ea5")), (1, rgb("#3b3d41"))]))
    cr.fill_preserve()
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.set_line_width(3 * s)
    cr.stroke()
    for k in range(6):
        a = k * math.pi / 3 + math.pi / 6
        cr.move_to(0, 0)
        cr.line_to(170 * s * math.cos(a), 170 * s * math.sin(a))
    cr.restore()
    cr.arc(c, c, 140 * s, 0, 2 * math.pi)
    cr.set_source(linear(c, c - 140 * s, c, c + 140 * s, [(0, rgb("#3c3e42")), (1, rgb("#c9ccd1"))]))
    cr.fill()
    # Domed cap.
    rc = (104 if pressed else 116) * s
    oy = (10 if pressed else 0) * s
    cr.arc(c, c + oy + 8 * s, rc + 6 * s, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.55 if not pressed else 0.3)
    cr.fill()
    hi = "#ffffff" if not pressed else "#cfd2d7"
    lo = "#4b4e53" if not pressed else "#2e3034"
    cr.arc(c, c + oy, rc, 0, 2 * math.pi)
    cr.set_source(radial(c, c + oy, 0, rc, [(0, rgb(hi)), (0.55, rgb("#b4b8be" if not pressed else "#8b8f95")), (1, rgb(lo))],
                         fx=c - rc * 0.35, fy=c + oy - rc * 0.4))
    cr.fill()
    cr.arc(c, c + oy, rc - 3 * s, 0, 2 * math.pi)
    cr.set_line_width(4 * s)
    cr.set_source_rgba(1, 1, 1, 0.25 if not pressed else 0.12)
    cr.stroke()
    # Specular arc.
    cr.arc(c - rc * 0.12, c + oy - rc * 0.12, rc * 0.62, math.radians(200), math.radians(290))
    cr.set_line_width(16 * s)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgba(1, 1, 1, 0.55 if not pressed else 0.25)
    cr.stroke()


def lamp(cr, size, colour=None):
    """Jewel lamp in a chrome bezel; colour None draws the dark lens."""
    c = size / 2
    s = size / 256.0
    if colour is not None:
        cr.arc(c, c, 126 * s, 0, 2 * math.pi)
        cr.set_source(radial(c, c, 30 * s, 127 * s, [(0, colour[:3] + (0.75,)), (0.45, colour[:3] + (0.28,)), (1, colour[:3] + (0.0,))]))
        cr.fill()
    cr.arc(c, c + 5 * s, 64 * s, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.fill()
    cr.arc(c, c, 60 * s, 0, 2 * math.pi)
    cr.set_source(linear(c, c - 60 * s, c, c + 60 * s, [(0, rgb("#f3f4f6")), (0.5, rgb("#8e9197")), (1, rgb("#3a3c40"))]))
    cr.fill()
    cr.arc(c, c, 46 * s, 0, 2 * math.pi)
    cr.set_source(linear(c, c - 46 * s, c, c + 46 * s, [(0, rgb("#2f3033")), (1, rgb("#d0d3d8"))]))
    cr.fill()
    r = 41 * s
    if colour is None:
        stops = [(0, rgb("#4a3838")), (0.7, rgb("#241b1b")), (1, rgb("#120d0d"))]
    else:
        stops = [(0, mix(colour, (1, 1, 1, 1), 0.85)), (0.35, mix(colour, (1, 1, 1, 1), 0.35)), (0.8, colour), (1, mix(colour, (0, 0, 0, 1), 0.45))]
    cr.arc(c, c, r, 0, 2 * math.pi)
    cr.set_source(radial(c, c, 0, r, stops, fx=c - r * 0.2, fy=c - r * 0.25))
    cr.fill()
    cr.arc(c - r * 0.3, c - r * 0.35, r * 0.28, 0, 2 * math.pi)
    cr.set_source(radial(c - r * 0.3, c - r * 0.35, 0, r * 0.28, [(0, (1, 1, 1, 0.7 if colour is None else 0.9)), (1, (1, 1, 1, 0))]))
    cr.fill()

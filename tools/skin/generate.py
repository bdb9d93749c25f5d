#!/usr/bin/python3
"""Draws GRIMHALDE's skin: every picture the editor embeds, the tuner's faceplate and typeface,
and the layout description. Deterministic: the same files on every run.

    /usr/bin/python3 tools/skin/generate.py [output folder]   (default: resources/skin)
    /usr/bin/python3 tools/skin/generate.py --only NAME...    (just these files)
"""

import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import knobs  # noqa: E402
import layout_table  # noqa: E402
import pages  # noqa: E402
import pedals  # noqa: E402
import pngout  # noqa: E402
import tuner  # noqa: E402
import widgets  # noqa: E402
from art import Ctx, rgb, surface  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LED_COLOURS = {"green": "#3cff5a", "yellow": "#ffe03a", "orange": "#ff8a1f", "red": "#ff3b2f",
               "blue": "#3aa8ff", "pink": "#ff5ac8", "white": "#f4f8ff"}


def _frame(fn, *args):
    return lambda cr, w, h, a: fn(cr, *args, a)


def _single(draw, w, h):
    s = surface(w, h)
    draw(Ctx(s))
    return s


def _knob_single(fn, size, *args):
    return _single(lambda cr: fn(cr, size / 2, size / 2, size * 0.4, *args), size, size)


def pictures():
    """(file name, drawing function, palette allowed), in a fixed order."""
    tc, tr = pages.TOP_KNOB_CENTRE, pages.TOP_KNOB_RADIUS
    ac, ar = pages.AMP_KNOB_CENTRE, pages.AMP_KNOB_RADIUS
    led9 = layout_table.find("led9")
    sel = layout_table.find("ampSelect")
    ring_centre = (sel["x"] + ac[0] - led9["x"], sel["y"] + ac[1] - led9["y"])
    p = []
    add = lambda name, fn, pal=False: p.append((name, fn, pal))
    # Backgrounds and bands.
    add("background.png", pages.amp_background)
    add("board_background.png", pages.board_background)
    for k in ("a", "b", "c"):
        add(f"cab_{k}.png", lambda k=k: pages.cab_band(k))
    add("no_cab.png", lambda: pages.cab_band("off"))
    add("grill_glow.png", pages.grill_glow, True)
    add("cord.png", pages.cord)
    add("info_background.png", pages.info_background)
    # Film strips.
    add("Knob01_129.png", lambda: knobs.strip(146, 163, 129, _frame(knobs.metal_knob, tc[0], tc[1], tr)), True)
    add("Knob02_129.png", lambda: knobs.strip(160, 186, 129, _frame(knobs.cream_knob, ac[0], ac[1], ar)), True)
    add("Knob03_129.png", lambda: knobs.strip(160, 186, 129, _frame(knobs.chicken_head, ac[0], ac[1], ar)), True)
    add("knob_9.png", lambda: knobs.strip(160, 186, 9, _frame(knobs.chicken_head, ac[0], ac[1], ar), pages.PROFILE_ANGLES), True)
    add("knob_4f.png", lambda: knobs.strip(80, 80, 4, _frame(knobs.chicken_head, 40, 40, 30), [math.radians(-90 + 60 * i) for i in range(4)]), True)
    add("orangeknob101.png", lambda: knobs.strip(150, 150, 101, _frame(knobs.pedal_knob, 75, 75, 62)), True)
    add("brenmorknob128.png", lambda: knobs.strip(120, 120, 128, _frame(knobs.chrome_knob, 60, 60, 50)), True)
    add("meter12.png", lambda: widgets.meter_strip(69, 192, 12, 29, 12), True)
    add("led9.png", lambda: widgets.led_ring(led9["width"], led9["height"], 9, ring_centre[0], ring_centre[1], ar + 13, pages.PROFILE_ANGLES), True)
    add("led4.png", lambda: widgets.led_row(155, 76, 4), True)
    # Switches, footswitches and lamps.
    add("Switch_on.png", lambda: _single(lambda cr: knobs.toggle_switch(cr, 135, 159, True), 135, 159))
    add("Switch_off.png", lambda: _single(lambda cr: knobs.toggle_switch(cr, 135, 159, False), 135, 159))
    add("Footswitch ON 512x512.png", lambda: _single(lambda cr: knobs.footswitch(cr, 512, True), 512, 512), True)
    add("Footswitch OFF 512x512.png", lambda: _single(lambda cr: knobs.footswitch(cr, 512, False), 512, 512), True)
    add("LED OFF 256x256.png", lambda: _single(lambda cr: knobs.lamp(cr, 256, None), 256, 256), True)
    for name, hexcode in LED_COLOURS.items():
        add(f"led_{name}.png", lambda h=hexcode: _single(lambda cr: knobs.lamp(cr, 256, rgb(h)), 256, 256), True)
    # Buttons and captions.
    add("panel_button_on.png", lambda: widgets.panel_button(148, 148, True))
    add("panel_button_off.png", lambda: widgets.panel_button(148, 148, False))
    add("cab_button_on.png", lambda: widgets.cab_button(146, 147, True))
    add("cab_button_off.png", lambda: widgets.cab_button(146, 147, False))
    for name, text in (("pedal", "PEDALS"), ("amp", "AMP"), ("fx", "EFFECTS"), ("tuner", "TUNER")):
        add(f"page_text_{name}.png", lambda t=text: widgets.caption(t, 22, spacing=2.0))
    for name in ("A", "B", "C"):
        e = layout_table.find(f"CAB {name}")
        add(f"CAB {name}.png", lambda n=name, e=e: widgets.caption(f"CAB {n}", e["height"], size=15, width=e["width"], spacing=1.5))
    off = layout_table.find("CAB OFF")
    add("CAB OFF.png", lambda: widgets.caption("", off["height"], size=15, width=off["width"], lines=["CAB", "OFF"], spacing=1.5))
    add("IR.png", lambda: widgets.caption("", off["height"], size=15, width=off["width"], lines=["USER", "IR"], spacing=1.5))
    for kind, el in (("open", "open"), ("left", "left"), ("right", "right"), ("save", "save"), ("remove", "remove"), ("settings", "settings")):
        e = layout_table.find(el)
        for state, suffix in (("normal", ""), ("hover", "Hover"), ("clicked", "Clicked")):
            add(f"{kind}{suffix}.png", lambda k=kind, e=e, st=state: widgets.icon(k, e["width"], e["height"], st))
    for state, suffix in (("normal", ""), ("hover", "_hover"), ("clicked", "_clicked")):
        add(f"logo{suffix}.png", lambda st=state: widgets.logo(296, 148, st))
    # Board and effect sheets.
    add("morvakpedals.png", lambda: pedals.sheet(["scream", "snarl", "hyper", "chaos"], chain_strip=True))
    add("brenmorpedals.png", lambda: pedals.sheet(["merciless", "odx"]))
    add("swolepedal.png", lambda: pedals.faceplate("swole"))
    add("morvakfx.png", pedals.fx_sheet)
    # Embedded for completeness; the editor draws none of these.
    add("BYPASS.png", lambda: widgets.caption("BYPASS", 16, spacing=1.0))
    add("STEREO.png", lambda: widgets.caption("STEREO", 16, spacing=1.0))
    add("TUNER.png", lambda: widgets.caption("TUNER", 16, spacing=1.0))
    add("cream_hexa.png", lambda: _knob_single(knobs.cream_knob, 48, 0.0), True)
    add("metal_knob.png", lambda: _knob_single(knobs.metal_knob, 48, 0.0), True)
    add("main_core.png", lambda: _knob_single(knobs.chrome_knob, 32, 0.0), True)
    add("parallel_core.png", lambda: _knob_single(knobs.pedal_knob, 32, 0.0), True)
    add("needle.png", lambda: _single(lambda cr: (cr.rectangle(5, 0, 3, 67), cr.set_source_rgb(1, 0.35, 0.2), cr.fill()), 13, 67))
    add("tunerBackground.png", lambda: _single(lambda cr: (cr.set_source_rgb(0.07, 0.08, 0.08), cr.paint()), 46, 29))
    add("tunerFrames.png", lambda: _single(lambda cr: (cr.set_source_rgb(0.2, 0.21, 0.22), cr.paint()), 34, 13))
    # The tuner's own faceplate.
    add("tuner_faceplate.png", tuner.faceplate)
    return p


def main(argv):
    only = None
    if "--only" in argv:
        i = argv.index("--only")
        only = set(argv[i + 1 :])
        argv = argv[:i]
    out = argv[1] if len(argv) > 1 else os.path.join(REPO, "resources", "skin")
    os.makedirs(out, exist_ok=True)
    total = 0
    for name, fn, palette in pictures():
        if only and name not in only:
            continue
        t = time.time()
        size = pngout.write(os.path.join(out, name), fn(), palette=palette,
                            force_alpha=name == "tuner_faceplate.png")
        total += size
        print(f"{name:32s} {size:9d} bytes  {time.time() - t:5.1f} s", flush=True)
    if not only or "tuner_display.ttf" in only:
        tuner.build_font(os.path.join(out, "tuner_display.ttf"))
        print("tuner_display.ttf", os.path.getsize(os.path.join(out, "tuner_display.ttf")))
    if not only or "GRIMHALDE_GUI.json" in only:
        with open(os.path.join(out, "GRIMHALDE_GUI.json"), "w", newline="\n") as f:
            f.write(layout_table.layout_json() + "\n")
        print("GRIMHALDE_GUI.json", os.path.getsize(os.path.join(out, "GRIMHALDE_GUI.json")))
    print("pictures total", total)


if __name__ == "__main__":
    main(sys.argv)

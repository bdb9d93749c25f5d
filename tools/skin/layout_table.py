"""The editor's layout description: named rectangles on the 2000 x 1348 design canvas.

Every picture of the skin is drawn for these rectangles, so the generator, the mock-up tool and
the layout file all read them from here.
"""

import json

# name, group, type, style, x, y, width, height, in file order.
ELEMENTS = [
    ("Rectangle 1 copy", "tuner", "unknown", "", 1654, 29, 4, 124),
    ("info_background", "tuner", "unknown", "", 147, 415, 1704, 387),
    ("needle", "tuner", "unknown", "", 996, 649, 13, 67),
    ("tunerfames", "tuner", "unknown", "", 829, 563, 340, 130),
    ("tunerBackground", "tuner", "unknown", "", 770, 483, 459, 290),
    ("remove", "preset manager", "unknown", "", 607, 218, 30, 36),
    ("save", "preset manager", "unknown", "", 659, 215, 31, 39),
    ("open", "preset manager", "unknown", "", 1349, 225, 41, 25),
    ("right", "preset manager", "unknown", "", 754, 220, 20, 32),
    ("left", "preset manager", "unknown", "", 712, 220, 20, 32),
    ("settings", "preset manager", "unknown", "", 1433, 213, 43, 43),
    ("preset label box", "preset manager", "unknown", "", 786, 221, 550, 32),
    ("CAB A", "buttons text", "unknown", "", 660, 1260, 81, 17),
    ("CAB B", "buttons text", "unknown", "", 861, 1257, 80, 17),
    ("CAB C", "buttons text", "unknown", "", 1062, 1257, 80, 17),
    ("CAB OFF", "buttons text", "unknown", "", 1276, 1246, 52, 44),
    ("meter out right", "meters", "unknown", "", 1814, 0, 69, 192),
    (" meter out left", "meters", "unknown", "", 1800, 0, 69, 192),
    ("meter in right", "meters", "unknown", "", 130, 0, 69, 192),
    (" meter in left", "meters", "unknown", "", 116, 0, 69, 192),
    ("pedal bypass", "Switches", "switch", "", 829, 29, 90, 105),
    ("gate bypass", "Switches", "switch", "", 509, 35, 90, 105),
    ("transpose bypass", "Switches", "switch", "", 1550, 35, 90, 105),
    ("in", "pedal knobs/knob01_129", "knob", "pedal", 186, 19, 146, 163),
    ("pedal select", "pedal knobs/knob01_129", "knob", "pedal", 356, 19, 146, 163),
    ("Layer 1", "pedal knobs/knob01_129", "knob", "pedal", 356, 19, 146, 163),
    ("mix", "pedal knobs/knob01_129", "knob", "pedal", 521, 19, 146, 163),
    ("tone", "pedal knobs/knob01_129", "knob", "pedal", 686, 19, 146, 163),
    ("gate", "pedal knobs/knob01_129", "knob", "pedal", 376, 19, 146, 163),
    ("transpose", "pedal knobs/knob01_129", "knob", "pedal", 1408, 19, 146, 163),
    ("out", "pedal knobs/knob01_129", "knob", "pedal", 1668, 19, 146, 163),
    ("bypass_button", "panel Buttons", "unknown", "", 1492, 13, 148, 148),
    ("tuner_button", "panel Buttons", "unknown", "", 1344, 13, 148, 148),
    ("stereo_button", "panel Buttons", "unknown", "", 1198, 14, 146, 147),
    ("in", "amp knobs/knob01_129", "knob", "", 298, 831, 160, 186),
    ("ampSelect", "amp knobs/knob03_129", "knob", "", 469, 831, 160, 186),
    ("low", "amp knobs/knob04_129", "knob", "", 609, 831, 160, 186),
    ("mid", "amp knobs/knob04_129", "knob", "", 749, 831, 159, 185),
    ("high", "amp knobs/knob04_129", "knob", "", 889, 830, 160, 186),
    ("tight", "amp knobs/knob04_129", "knob", "", 1059, 831, 160, 186),
    ("tame", "amp knobs/knob04_129", "knob", "", 1199, 830, 160, 186),
    ("presence", "amp knobs/knob04_129", "knob", "", 1339, 831, 160, 186),
    ("depth", "amp knobs/knob04_129", "knob", "", 1478, 830, 160, 187),
    ("CABA", "cab buttons", "unknown", "", 626, 1194, 146, 147),
    ("CABOFF", "cab buttons", "unknown", "", 1228, 1196, 148, 148),
    ("CABC", "cab buttons", "unknown", "", 1028, 1194, 148, 148),
    ("CABB", "cab buttons", "unknown", "", 827, 1194, 148, 148),
    ("led4", "led select", "unknown", "", 354, 13, 155, 76),
    ("led9", "led select", "unknown", "", 468, 819, 165, 153),
    ("logo", "logo", "unknown", "", 1790, 215, 148, 114),
    ("head logo", "logo", "unknown", "", 1685, 840, 129, 99),
    ("cord", "backgrounds", "unknown", "", 12, 870, 238, 478),
    ("background", "backgrounds", "unknown", "", 0, 0, 2000, 1348),
    ("grill_glow", "backgrounds", "unknown", "", 0, 0, 2000, 1348),
    ("no_cab", "backgrounds", "unknown", "", 0, 1185, 2000, 163),
    ("cab_b", "backgrounds", "unknown", "", 0, 1184, 2000, 164),
    ("cab_a", "backgrounds", "unknown", "", 0, 1185, 2000, 163),
    ("cab_c", "backgrounds", "unknown", "", 0, 1184, 2000, 164),
    ("PAGEPEDAL", "page Buttons", "button", "", 649, 13, 148, 148),
    ("PAGEAMP", "page Buttons", "button", "", 834, 13, 148, 148),
    ("PAGEFX", "page Buttons", "button", "", 1019, 13, 148, 148),
    ("PAGETUNER", "page Buttons", "button", "", 1204, 13, 148, 148),
]

KEYS = ("name", "group", "type", "style", "x", "y", "width", "height")


def layout_json():
    """The layout file's text: an array of objects, keys in the fixed order, four-space indent."""
    return json.dumps([dict(zip(KEYS, e)) for e in ELEMENTS], indent=4)


def find(name, group=""):
    """First element whose trimmed name matches (ignoring case) and whose group contains group."""
    for e in ELEMENTS:
        if e[0].strip().upper() == name.strip().upper() and group.upper() in e[1].upper():
            return dict(zip(KEYS, e))
    raise KeyError(name)

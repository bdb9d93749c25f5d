"""Guitar phrases from modal synthesis: the validation signal and the reference phrase.

A generator of its own, unlike the training signal's (signals.py: Karplus-Strong strings,
time-warped for pitch changes, plus sweeps and noise): every string here is a sum of decaying
partials with the stiffness of a real string (partial k at k f0 sqrt(1 + B k^2)), amplitudes set
by the picking position and pick hardness, decay growing with frequency, and one pitch contour
shared by all partials (bends, vibrato, slides). Phrases are riffs with palm mutes, strummed
chords (down and up strokes), lead lines with bends and vibrato, on a neck or bridge pickup
(a resonant low-pass), at dynamics from very soft to hard picking. Fixed seeds make every phrase
reproducible.
"""
import numpy as np
from scipy import signal

SAMPLE_RATE = 48000
OPEN_STRINGS = [40, 45, 50, 55, 59, 64]
MINOR_PENTATONIC = [0, 3, 5, 7, 10]
TOP_PARTIAL_HZ = 14000.0

VALIDATION_SEED = 7177
VALIDATION_SECONDS = 30.0
REFERENCE_SEED = 8088
REFERENCE_SECONDS = 8.0


def midi_to_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def modal_string(rng, note, seconds, hardness, position, muted, contour_cents=None):
    """One plucked string: partials with stiffness, pick-position comb and frequency-dependent decay.

    contour_cents (per output sample) bends the pitch of all partials together."""
    n = int(seconds * SAMPLE_RATE)
    t = np.arange(n) / SAMPLE_RATE
    f0 = midi_to_hz(note)
    stiffness = rng.uniform(0.5e-4, 3e-4) * (1.5 if note < 52 else 1.0)
    ratio = np.ones(n) if contour_cents is None else 2.0 ** (contour_cents / 1200.0)
    # Palm muting damps the whole string and the upper partials hardest.
    base_decay = rng.uniform(6.0, 14.0) if muted else rng.uniform(0.4, 1.6)
    high_decay = (6e-6 if muted else 1.2e-6) * rng.uniform(0.6, 1.6)
    out = np.zeros(n)
    for k in range(1, 60):
        fk = k * f0 * np.sqrt(1.0 + stiffness * k * k)
        if fk * ratio.max() > TOP_PARTIAL_HZ:
            break
        amplitude = abs(np.sin(np.pi * k * position)) / k ** (1.6 - 0.8 * hardness)
        if muted:
            amplitude /= 1.0 + (fk / 700.0) ** 2
        decay = base_decay + high_decay * fk * fk
        phase = 2.0 * np.pi * np.cumsum(fk * ratio) / SAMPLE_RATE + rng.uniform(0, 2 * np.pi)
        out += amplitude * np.exp(-decay * t) * np.sin(phase)
    attack = min(n, int(rng.uniform(0.0005, 0.003) * SAMPLE_RATE))
    out[:attack] *= np.linspace(0.0, 1.0, attack)
    release = min(n, int(0.01 * SAMPLE_RATE))
    out[n - release:] *= np.linspace(1.0, 0.0, release)
    peak = np.max(np.abs(out))
    return out / peak if peak > 0 else out


def pickup(x, rng):
    """Pickup and cable: a resonant second-order low-pass (a neck or a bridge pickup)."""
    frequency = rng.uniform(2200.0, 5500.0)
    q = rng.uniform(1.2, 3.5)
    w = 2 * np.pi * frequency / SAMPLE_RATE
    alpha = np.sin(w) / (2 * q)
    b = np.array([(1 - np.cos(w)) / 2, 1 - np.cos(w), (1 - np.cos(w)) / 2])
    a = np.array([1 + alpha, -2 * np.cos(w), 1 - alpha])
    y = signal.lfilter(b / a[0], a / a[0], x)
    return y / max(1e-12, np.max(np.abs(y))) * np.max(np.abs(x))


def lead_contour(rng, n):
    """Pitch contour of a lead note: a bend up (and maybe back), vibrato, or a slide into it."""
    t = np.arange(n) / SAMPLE_RATE
    cents = np.zeros(n)
    kind = rng.choice(["bend", "vibrato", "slide", "bend_vibrato", "plain"])
    if kind in ("bend", "bend_vibrato"):
        start, rise = rng.uniform(0.02, 0.15), rng.uniform(0.06, 0.25)
        depth = rng.choice([100.0, 200.0, 300.0]) * rng.uniform(0.9, 1.02)
        cents += depth * np.clip((t - start) / rise, 0.0, 1.0) ** 1.5
        if rng.random() < 0.4:
            back = start + rise + rng.uniform(0.1, 0.4)
            cents -= depth * np.clip((t - back) / rise, 0.0, 1.0)
    if kind in ("vibrato", "bend_vibrato"):
        rate, depth = rng.uniform(4.5, 6.5), rng.uniform(15.0, 50.0)
        onset = np.clip((t - rng.uniform(0.1, 0.3)) / 0.2, 0.0, 1.0)
        cents += depth * onset * np.sin(2 * np.pi * rate * t)
    if kind == "slide":
        distance = rng.choice([-1, 1]) * rng.integers(2, 6) * 100.0
        length = rng.uniform(0.05, 0.2)
        cents += distance * (1.0 - np.clip(t / length, 0.0, 1.0))
    return cents


def place(out, sound, start):
    if start >= len(out):
        return
    end = min(len(out), start + len(sound))
    out[start:end] += sound[:end - start]


def riff_section(rng, out, start, end, beat, level_db):
    """Eighth-note riff on the low strings, palm-muted with accents, like a rhythm part."""
    root = rng.choice([40, 42, 45, 47])
    position = start
    while position < end:
        degree = rng.choice(MINOR_PENTATONIC + [0, 0, 12])
        muted = rng.random() < 0.6
        accent = rng.uniform(-6.0, 0.0) + (0.0 if muted else 2.0)
        tone = modal_string(rng, root + degree, beat * rng.choice([0.5, 0.5, 1.0, 2.0]),
                            rng.uniform(0.4, 1.0), rng.uniform(0.08, 0.2), muted)
        if rng.random() < 0.5:  # power chord: the fifth on the next string
            tone += 0.8 * modal_string(rng, root + degree + 7, len(tone) / SAMPLE_RATE,
                                       rng.uniform(0.4, 1.0), rng.uniform(0.08, 0.2), muted)
            tone /= np.max(np.abs(tone))
        place(out, tone * db_to_gain(level_db + accent), position)
        position += int(beat * 0.5 * SAMPLE_RATE)


def chord_section(rng, out, start, end, beat, level_db):
    """Strummed open and barre chords, down and up strokes, let ring or choked."""
    shapes = [[0, 2, 2, 1, 0, 0], [0, 2, 2, 0, 0, 0], [None, 0, 2, 2, 2, 0], [0, 0, 2, 2, 3, 2],
              [None, 0, 2, 2, 1, 0], [3, 2, 0, 0, 0, 3]]
    position = start
    while position < end:
        shape = shapes[rng.integers(len(shapes))]
        fret = rng.integers(0, 8)
        up = rng.random() < 0.35
        gap = rng.uniform(0.004, 0.025)
        seconds = beat * rng.choice([1.0, 2.0, 4.0])
        hardness = rng.uniform(0.3, 1.0)
        strum = np.zeros(int((seconds + 0.2) * SAMPLE_RATE))
        order = range(5, -1, -1) if up else range(6)
        for index, string in enumerate(order):
            if shape[string] is None:
                continue
            tone = modal_string(rng, OPEN_STRINGS[string] + fret + shape[string], seconds,
                                hardness, rng.uniform(0.1, 0.3), False)
            place(strum, tone * rng.uniform(0.5, 1.0) * (0.7 if up else 1.0),
                  int(index * gap * SAMPLE_RATE))
        strum /= max(1e-12, np.max(np.abs(strum)))
        place(out, strum * db_to_gain(level_db + rng.uniform(-4.0, 0.0)), position)
        position += int(seconds * SAMPLE_RATE)


def lead_section(rng, out, start, end, beat, level_db):
    """A lead line on the high strings with bends, vibrato and slides."""
    root = rng.choice([57, 59, 62, 64])
    position = start
    while position < end:
        note = root + rng.choice(MINOR_PENTATONIC) + 12 * rng.integers(0, 2)
        seconds = beat * rng.choice([0.5, 1.0, 1.0, 2.0, 3.0])
        n = int(seconds * SAMPLE_RATE)
        tone = modal_string(rng, note, seconds, rng.uniform(0.3, 1.0), rng.uniform(0.1, 0.35),
                            False, lead_contour(rng, n))
        place(out, tone * db_to_gain(level_db + rng.uniform(-5.0, 0.0)), position)
        position += n


SECTIONS = [riff_section, chord_section, lead_section]


def phrase(seed, seconds):
    """Sections of riffs, chords and leads, each at its own dynamics from very soft to hard."""
    rng = np.random.default_rng(seed)
    out = np.zeros(int(seconds * SAMPLE_RATE))
    position = int(0.1 * SAMPLE_RATE)
    while position < len(out):
        length = int(rng.uniform(2.0, 5.0) * SAMPLE_RATE)
        beat = 60.0 / rng.uniform(80.0, 160.0)
        level = rng.choice([rng.uniform(-42.0, -28.0), rng.uniform(-28.0, -12.0),
                            rng.uniform(-12.0, -2.0)], p=[0.25, 0.4, 0.35])
        section = np.zeros(length + SAMPLE_RATE)
        SECTIONS[rng.integers(len(SECTIONS))](rng, section, 0, length, beat, level)
        section = pickup(section, rng)
        place(out, section, position)
        position += length + int(rng.uniform(0.0, 0.4) * SAMPLE_RATE)
    peak = np.max(np.abs(out))
    return out * (0.95 / peak) if peak > 0.95 else out


def validation_signal():
    return phrase(VALIDATION_SEED, VALIDATION_SECONDS)


def reference_phrase():
    """The phrase that sets the models' loudness: played at guitar level, soft to hard (-6 dBFS peak)."""
    out = phrase(REFERENCE_SEED, REFERENCE_SECONDS)
    return out * (db_to_gain(-6.0) / np.max(np.abs(out)))

#!/usr/bin/python3
"""Designs the embedded guitar-cabinet impulse responses and writes them as 24-bit WAV files.

Each response is built as a magnitude curve on a dense frequency grid (speaker resonance, the
cabinet's low end, cone break-up, the speaker's top-end roll-off, cabinet and microphone colouring),
turned into a minimum-phase impulse response through the real cepstrum, cut to its length with a
short fade, freed of DC and peak normalised. The two channels of a stereo response are two
microphone positions on the same speaker, so they differ slightly in break-up and presence.

Every random detail comes from fixed seeds: running the tool again writes the same files.

    /usr/bin/python3 tools/cabinets/design_cabinets.py            # writes resources/cabinets/*.wav
    /usr/bin/python3 tools/cabinets/design_cabinets.py --plot     # also tools/output/cabinets/*.png
"""

import argparse
import math
import pathlib
import struct

import numpy as np

SAMPLE_RATE = 48000
GRID_SIZE = 1 << 17  # FFT length of the design grid (2.7 s): far longer than any response
FULL_SCALE_24 = 8388607

REPO = pathlib.Path(__file__).resolve().parents[2]
OUTPUT_WAV_DIR = REPO / "resources" / "cabinets"
OUTPUT_PLOT_DIR = REPO / "tools" / "output" / "cabinets"


# ----------------------------------------------------------------------------------------------
# Magnitude building blocks, all in dB on the grid frequencies f (Hz)

def db_of(gain):
    return 20.0 * np.log10(np.maximum(gain, 1e-12))


def high_pass_2(f, corner, q):
    """Second-order high-pass magnitude: the sealed speaker's low end with its resonance peak."""
    s = 1j * f / corner
    return db_of(np.abs(s * s / (s * s + s / q + 1.0)))


def low_pass_butterworth(f, corner, order):
    return db_of(1.0 / np.sqrt(1.0 + (f / corner) ** (2 * order)))


def peak(f, centre, q, gain_db):
    """Bell on a logarithmic frequency axis (a constant-Q bump or dip)."""
    octaves = np.log2(np.maximum(f, 1e-3) / centre)
    width = 1.0 / (2.0 * q)  # half-width in octaves at the bell's shoulders
    return gain_db * np.exp(-0.5 * (octaves / width) ** 2)


def shelf(f, corner, gain_db, octaves_wide=1.0):
    """Smooth shelf: 0 dB far below the corner, gain_db far above it."""
    x = np.log2(np.maximum(f, 1e-3) / corner) / octaves_wide
    return gain_db * 0.5 * (1.0 + np.tanh(2.0 * x))


def breakup(f, rng, low, high, count, depth_db):
    """Cone break-up: a cluster of narrow peaks and dips of random place, width and depth."""
    out = np.zeros_like(f)
    centres = np.exp(rng.uniform(math.log(low), math.log(high), count))
    for c in centres:
        q = rng.uniform(4.0, 12.0)
        g = rng.uniform(-depth_db, depth_db * 0.8)
        out += peak(f, c, q, g)
    return out


def ripple(f, rng, low, high, depth_db, spacing_octaves):
    """Gentle smooth ripple (box and room colouring) between two frequencies."""
    octaves = np.log2(np.maximum(f, 1e-3) / low)
    span = math.log2(high / low)
    count = int(span / spacing_octaves) + 2
    knots = rng.uniform(-depth_db, depth_db, count)
    values = np.interp(octaves, np.linspace(0.0, span, count), knots)
    taper = np.clip(octaves / 0.5, 0.0, 1.0) * np.clip((span - octaves) / 0.5, 0.0, 1.0)
    return values * taper


# ----------------------------------------------------------------------------------------------
# The voices

def voice_closed_412(f, rng, mic):
    """Closed-back 4x12: a firm resonance near 95 Hz, thick low mids, a scooped 700 Hz, a strong
    presence peak at 2-3 kHz from the cones' break-up, and a hard cut above 5 kHz."""
    db = high_pass_2(f, 78.0, 1.6)
    db += peak(f, 95.0, 2.2, 4.0)  # speaker resonance, stiffened by the sealed box
    db += peak(f, 230.0, 1.0, 3.0)  # box thump and low-mid weight
    db += peak(f, 700.0, 0.9, -5.0)  # the mid scoop of big closed cabinets
    db += peak(f, 2500.0, 1.6, 6.0 + mic)  # cone break-up presence
    db += breakup(f, rng, 1500.0, 5000.0, 10, 5.0)
    db += ripple(f, rng, 120.0, 1500.0, 1.2, 0.4)
    db += peak(f, 4200.0, 3.0, 3.0 - mic)  # microphone presence
    db += low_pass_butterworth(f, 5200.0, 8)
    db += shelf(f, 7500.0, -18.0, 1.2)
    return db


def voice_open_212(f, rng, mic):
    """Open-back 2x12: the rear wave cancels the deep bass under a looser 110 Hz resonance, even
    low mids, a forward 1.2 kHz, break-up higher up at 3-4 kHz and more top end."""
    db = high_pass_2(f, 100.0, 0.9)
    db += peak(f, 115.0, 2.0, 2.5)  # speaker resonance, damped by the open back
    db += peak(f, 60.0, 1.0, -6.0)  # open-back cancellation under the resonance
    db += ripple(f, rng, 150.0, 900.0, 2.0, 0.3)  # front/back interference in the low mids
    db += peak(f, 1200.0, 1.1, 4.0)
    db += peak(f, 3500.0, 1.4, 5.0 + mic)  # cone break-up presence
    db += breakup(f, rng, 2000.0, 6500.0, 10, 4.5)
    db += peak(f, 5800.0, 2.5, 2.0 - 0.5 * mic)  # microphone presence
    db += low_pass_butterworth(f, 6500.0, 6)
    db += shelf(f, 9000.0, -16.0, 1.2)
    return db


def voice_small_112(f, rng, mic):
    """Small 1x12 combo: a high resonance near 140 Hz and little deep bass, a boxy, nasal
    600 Hz-1 kHz, break-up at 1.8 kHz and an early roll-off above 3.5 kHz."""
    db = high_pass_2(f, 130.0, 1.5)
    db += peak(f, 140.0, 2.0, 3.0)  # speaker resonance of the small box
    db += peak(f, 800.0, 1.0, 6.0)  # boxy, nasal upper mids
    db += peak(f, 300.0, 1.5, -3.0)
    db += peak(f, 1800.0, 1.6, 4.0 + mic)  # cone break-up presence
    db += breakup(f, rng, 1200.0, 4500.0, 9, 4.5)
    db += ripple(f, rng, 150.0, 1300.0, 1.2, 0.4)
    db += low_pass_butterworth(f, 3800.0, 6)
    db += shelf(f, 6000.0, -20.0, 1.2)
    return db


def voice_vintage_212(f, rng, mic):
    """A 2x12 of darker, vintage-style speakers, heard from a little way off in a room: a deep,
    round 85 Hz resonance, a warm 400 Hz, a narrow break-up peak at 1.6 kHz with a notch above it,
    and a soft top that falls from 3 kHz."""
    db = high_pass_2(f, 70.0, 1.3)
    db += peak(f, 85.0, 1.6, 3.5)  # speaker resonance
    db += peak(f, 400.0, 0.8, 4.0)  # warm low mids, room gain
    db += peak(f, 1600.0, 2.5, 5.0 + mic)  # narrow break-up peak
    db += peak(f, 2300.0, 3.0, -7.0)  # the cone's notch above it
    db += breakup(f, rng, 1000.0, 4000.0, 9, 4.0)
    db += ripple(f, rng, 100.0, 2000.0, 1.5, 0.3)
    db += low_pass_butterworth(f, 3200.0, 4)
    db += shelf(f, 5500.0, -18.0, 1.2)
    return db


# ----------------------------------------------------------------------------------------------
# From magnitude to a minimum-phase response

def minimum_phase(magnitude_db):
    """Minimum-phase impulse response of a magnitude given on the rfft grid, by the real cepstrum."""
    log_mag = np.log(10.0 ** (np.maximum(magnitude_db, -140.0) / 20.0))
    cepstrum = np.fft.irfft(log_mag, GRID_SIZE)
    fold = np.zeros(GRID_SIZE)
    fold[0] = 1.0
    fold[1:GRID_SIZE // 2] = 2.0
    fold[GRID_SIZE // 2] = 1.0
    spectrum = np.exp(np.fft.rfft(cepstrum * fold))
    return np.fft.irfft(spectrum, GRID_SIZE)


def cut_and_clean(response, length):
    """Cuts a response to length with a half-cosine fade over its last quarter and removes DC.

    DC is taken out with a smooth bump over the response's first part (not a constant offset), so
    the correction itself adds no step and stays far below the audible band."""
    x = response[:length].copy()
    fade = max(16, length // 4)
    x[length - fade:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, math.pi, fade))
    bump_length = min(length, 2048)
    bump = np.zeros(length)
    bump[:bump_length] = np.hanning(bump_length)
    x -= bump * (x.sum() / bump.sum())
    return x


def room_tail(rng, length, cabinet, start, decay_seconds, level):
    """A faint diffuse room behind the cabinet: decaying noise coloured by the cabinet itself."""
    t = np.arange(length) / SAMPLE_RATE
    noise = rng.standard_normal(length) * np.exp(-t / decay_seconds)
    noise[:start] = 0.0
    noise[start:start + 256] *= np.linspace(0.0, 1.0, 256)
    coloured = np.convolve(noise, cabinet)[:length]
    return coloured * level / max(np.max(np.abs(coloured)), 1e-12)


# ----------------------------------------------------------------------------------------------
# Output

def write_wav_24(path, channels):
    """Writes PCM 24-bit little-endian WAV: channels is a list of equal-length float arrays."""
    frames = len(channels[0])
    count = len(channels)
    ints = np.stack([np.clip(np.round(c * FULL_SCALE_24), -FULL_SCALE_24, FULL_SCALE_24)
                     for c in channels], axis=1).astype(np.int32).reshape(-1)
    packed = bytearray()
    for v in ints.tolist():
        packed += struct.pack("<i", v)[:3]
    block_align = 3 * count
    header = b"RIFF" + struct.pack("<I", 36 + len(packed)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, count, SAMPLE_RATE,
                                    SAMPLE_RATE * block_align, block_align, 24)
    header += b"data" + struct.pack("<I", len(packed))
    assert len(packed) == frames * block_align
    path.write_bytes(header + bytes(packed))


def normalise_peak(channels):
    scale = 1.0 / max(np.max(np.abs(c)) for c in channels)
    return [c * scale for c in channels]


def magnitude_db_of(x, size=1 << 16):
    return db_of(np.abs(np.fft.rfft(x, size)))


def plot_magnitudes(path, title, channels, labels=None):
    """Plots the magnitude of each response from 20 Hz to 20 kHz (log axis) with pycairo,
    0 dB at the loudest point of any of them between 100 Hz and 4 kHz."""
    import cairo

    width, height = 1000, 560
    left, right, top, bottom = 70, 20, 40, 50
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    cr = cairo.Context(surface)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()

    f_low, f_high, db_top, db_bottom = 20.0, 20000.0, 6.0, -90.0

    def px(freq):
        return left + (width - left - right) * math.log(freq / f_low) / math.log(f_high / f_low)

    def py(level):
        return top + (height - top - bottom) * (db_top - level) / (db_top - db_bottom)

    cr.set_line_width(1.0)
    cr.select_font_face("sans")
    cr.set_font_size(12)
    for freq in (20, 50, 100, 200, 500, 1000, 2000, 4000, 5000, 6000, 10000, 20000):
        cr.set_source_rgb(0.85, 0.85, 0.85)
        cr.move_to(px(freq), py(db_top))
        cr.line_to(px(freq), py(db_bottom))
        cr.stroke()
        cr.set_source_rgb(0.2, 0.2, 0.2)
        cr.move_to(px(freq) - 12, height - bottom + 18)
        cr.show_text(f"{freq // 1000}k" if freq >= 1000 else str(freq))
    for level in range(int(db_top), int(db_bottom) - 1, -6):
        cr.set_source_rgb(0.85, 0.85, 0.85)
        cr.move_to(left, py(level))
        cr.line_to(width - right, py(level))
        cr.stroke()
        cr.set_source_rgb(0.2, 0.2, 0.2)
        cr.move_to(20, py(level) + 4)
        cr.show_text(f"{level} dB")
    cr.set_font_size(16)
    cr.move_to(left, 26)
    cr.show_text(title)

    size = 1 << 16
    freqs = np.fft.rfftfreq(size, 1.0 / SAMPLE_RATE)
    mags = [magnitude_db_of(c, size) for c in channels]
    reference = max(np.max(m[(freqs > 100) & (freqs < 4000)]) for m in mags)
    colours = [(0.1, 0.3, 0.8), (0.85, 0.25, 0.1), (0.1, 0.6, 0.2), (0.55, 0.2, 0.65)]
    cr.set_line_width(1.6)
    for index, m in enumerate(mags):
        cr.set_source_rgb(*colours[index % len(colours)])
        if labels:
            cr.set_font_size(13)
            cr.move_to(width - right - 200, top + 22 + 18 * index)
            cr.show_text(labels[index])
        first = True
        for freq, level in zip(freqs, m - reference):
            if freq < f_low or freq > f_high:
                continue
            x, y = px(freq), py(max(min(level, db_top), db_bottom))
            if first:
                cr.move_to(x, y)
                first = False
            else:
                cr.line_to(x, y)
        cr.stroke()
    surface.write_to_png(str(path))


def describe(name, channels):
    """Prints the figures that show whether a response looks like a guitar cabinet."""
    size = 1 << 16
    freqs = np.fft.rfftfreq(size, 1.0 / SAMPLE_RATE)
    for index, c in enumerate(channels):
        m = magnitude_db_of(c, size)
        band = (freqs >= 100) & (freqs <= 4000)
        ref = np.median(m[band])

        def at(freq):
            return m[np.argmin(np.abs(freqs - freq))] - ref

        resonance = freqs[(freqs >= 60) & (freqs <= 200)][np.argmax(m[(freqs >= 60) & (freqs <= 200)])]
        print(f"{name} ch{index}: band 100 Hz-4 kHz {np.min(m[band]) - ref:+.1f}..{np.max(m[band]) - ref:+.1f} dB,"
              f" resonance {resonance:.0f} Hz, 6 kHz {at(6000):+.1f}, 8 kHz {at(8000):+.1f},"
              f" 12 kHz {at(12000):+.1f} dB, DC {db_of(abs(c.sum())) - ref:+.0f} dB,"
              f" peak {np.max(np.abs(c)):.4f}")


def band_distance_db(a, b, low=80.0, high=5000.0, count=200):
    """RMS difference in dB of two responses' magnitudes, each taken relative to its own mean
    level in the band, on count points spaced evenly on a logarithmic axis from low to high."""
    frequencies = np.geomspace(low, high, count)

    def level(h):
        spectrum = np.fft.rfft(h, 1 << 16)
        bins = np.fft.rfftfreq(1 << 16, 1.0 / SAMPLE_RATE)
        db = np.interp(frequencies, bins, db_of(np.abs(spectrum)))
        return db - np.mean(db)

    return float(np.sqrt(np.mean((level(a) - level(b)) ** 2)))


def print_distances(responses):
    """The pairwise distances of the responses (first channels), 80 Hz to 5 kHz, as a table."""
    names = list(responses)
    print("| 80 Hz-5 kHz, dB RMS | " + " | ".join(names) + " |")
    print("|---" * (len(names) + 1) + "|")
    for a in names:
        row = [f"{band_distance_db(responses[a][1][0], responses[b][1][0]):.1f}" if a != b else "-"
               for b in names]
        print(f"| {a} | " + " | ".join(row) + " |")


def design_stereo(voice, seed, length):
    """Two microphone positions on one speaker: same cabinet, slightly different mic colour."""
    f = np.fft.rfftfreq(GRID_SIZE, 1.0 / SAMPLE_RATE)
    channels = []
    for side, mic in enumerate((0.0, 1.0)):
        # The cabinet's own details are shared; the break-up seen by each mic shifts slightly.
        rng = np.random.default_rng(seed)
        magnitude = voice(f, rng, mic)
        side_rng = np.random.default_rng(seed * 100 + side)
        magnitude += ripple(f, side_rng, 1200.0, 6000.0, 0.9, 0.25)
        channels.append(cut_and_clean(minimum_phase(magnitude), length))
    return normalise_peak(channels)


def design_room_212(seed, length):
    """A longer mono response: the vintage-style 2x12 with the room behind it."""
    f = np.fft.rfftfreq(GRID_SIZE, 1.0 / SAMPLE_RATE)
    rng = np.random.default_rng(seed)
    cabinet = minimum_phase(voice_vintage_212(f, rng, 0.5))[:4096]
    tail = room_tail(np.random.default_rng(seed + 1), length, cabinet, start=480,
                     decay_seconds=0.08, level=0.03)
    direct = np.zeros(length)
    direct[:4096] = cabinet
    direct += tail * np.max(np.abs(cabinet))
    return normalise_peak([cut_and_clean(direct, length)])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--plot", action="store_true", help="also plot the magnitudes to PNG")
    args = parser.parse_args()

    responses = {
        "CAB1.wav": ("closed 4x12", design_stereo(voice_closed_412, 4121, 3361)),
        "CAB2.wav": ("open 2x12", design_stereo(voice_open_212, 2122, 3361)),
        "CAB3.wav": ("small 1x12", design_stereo(voice_small_112, 1123, 1536)),
        "IR212.wav": ("2x12 with room", design_room_212(2124, 24050)),
    }

    OUTPUT_WAV_DIR.mkdir(parents=True, exist_ok=True)
    if args.plot:
        OUTPUT_PLOT_DIR.mkdir(parents=True, exist_ok=True)
    for name, (voice, channels) in responses.items():
        write_wav_24(OUTPUT_WAV_DIR / name, channels)
        describe(name, channels)
        if args.plot:
            plot_magnitudes(OUTPUT_PLOT_DIR / (pathlib.Path(name).stem + ".png"),
                            f"{name}: {voice} (magnitude, 0 dB = loudest point 100 Hz-4 kHz)", channels)
    print_distances(responses)
    if args.plot:
        plot_magnitudes(pathlib.Path(__file__).resolve().parent / "cabinets.png",
                        "The four cabinets (first channel; 0 dB = loudest point 100 Hz-4 kHz)",
                        [channels[0] for _, channels in responses.values()],
                        [f"{name}: {voice}" for name, (voice, _) in responses.items()])


if __name__ == "__main__":
    main()

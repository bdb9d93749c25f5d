"""Dry excitation signals for capturing amplifier and pedal targets.

Everything here is synthesised from fixed seeds, so the training, validation and
test material can be regenerated bit for bit.
"""
import numpy as np
from scipy import signal

SAMPLE_RATE = 48000

# Open-string fundamentals of a six-string guitar in standard tuning, low to high (MIDI notes).
OPEN_STRINGS = [40, 45, 50, 55, 59, 64]
LOWEST_NOTE = 40   # low E
HIGHEST_NOTE = 88  # 24th fret of the high E string


def midi_to_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def plucked_string(rng, frequency, seconds, brightness, pluck_position, decay_seconds):
    """Karplus-Strong string: a filtered noise burst circulating in a damped delay loop."""
    length = int(seconds * SAMPLE_RATE)
    period = SAMPLE_RATE / frequency
    delay = max(2, int(round(period)))
    excitation = rng.uniform(-1.0, 1.0, delay)
    # A darker pick (low brightness) is a smoother excitation.
    b, a = signal.butter(1, min(0.99, 0.05 + 0.9 * brightness))
    excitation = signal.lfilter(b, a, excitation)
    # Picking at a fraction of the string length notches the harmonics at multiples of 1/position.
    notch = max(1, int(round(delay * pluck_position)))
    excitation = excitation - np.concatenate([np.zeros(notch), excitation[:-notch]])
    drive = np.zeros(length)
    drive[:delay] = excitation
    # Loop gain per period chosen so the note falls by 60 dB in decay_seconds.
    loop_gain = 10.0 ** (-3.0 * period / (decay_seconds * SAMPLE_RATE))
    denominator = np.zeros(delay + 2)
    denominator[0] = 1.0
    denominator[delay] = -0.5 * loop_gain
    denominator[delay + 1] = -0.5 * loop_gain
    tone = signal.lfilter([1.0], denominator, drive)
    peak = np.max(np.abs(tone))
    return tone / peak if peak > 0 else tone


def fade(x, seconds=0.005):
    n = min(len(x) // 2, int(seconds * SAMPLE_RATE))
    if n > 0:
        ramp = np.linspace(0.0, 1.0, n)
        x[:n] *= ramp
        x[-n:] *= ramp[::-1]
    return x


def note_event(rng, level_db):
    note = rng.integers(LOWEST_NOTE, HIGHEST_NOTE + 1)
    seconds = rng.uniform(0.15, 2.5)
    # Short decays stand in for palm-muted notes, long ones for let-ring notes.
    decay = rng.choice([rng.uniform(0.08, 0.3), rng.uniform(0.8, 4.0)])
    tone = plucked_string(rng, midi_to_hz(note), seconds, rng.uniform(0.1, 1.0),
                          rng.uniform(0.08, 0.5), decay)
    return fade(tone) * db_to_gain(level_db)


def chord_event(rng, level_db):
    seconds = rng.uniform(0.4, 3.0)
    length = int(seconds * SAMPLE_RATE)
    root_fret = rng.integers(0, 12)
    shape = rng.choice([[0, 2, 2, 1, 0, 0], [0, 2, 2, 0, 0, 0], [0, 2, 2, 0, None, None],
                        [None, 0, 2, 2, 2, 0], [0, 0, 2, 2, 3, 2], [None, 0, 2, 2, None, None]])
    strum_gap = rng.uniform(0.002, 0.03)
    upstroke = rng.random() < 0.3
    out = np.zeros(length)
    order = range(5, -1, -1) if upstroke else range(6)
    for position, string in enumerate(order):
        fret = shape[string]
        if fret is None:
            continue
        start = int(position * strum_gap * SAMPLE_RATE)
        if start >= length:
            break
        tone = plucked_string(rng, midi_to_hz(OPEN_STRINGS[string] + root_fret + fret),
                              (length - start) / SAMPLE_RATE, rng.uniform(0.2, 1.0),
                              rng.uniform(0.08, 0.4), rng.uniform(0.5, 3.5))
        out[start:start + len(tone)] += tone * rng.uniform(0.6, 1.0)
    out /= max(1e-9, np.max(np.abs(out)))
    return fade(out) * db_to_gain(level_db)


def sweep_event(rng, level_db):
    seconds = rng.uniform(1.0, 3.0)
    t = np.arange(int(seconds * SAMPLE_RATE)) / SAMPLE_RATE
    low, high = 40.0, rng.uniform(4000.0, 16000.0)
    rate = np.log(high / low) / seconds
    phase = 2 * np.pi * low * (np.exp(rate * t) - 1.0) / rate
    sweep = np.sin(phase)
    if rng.random() < 0.5:
        sweep = sweep[::-1].copy()
    return fade(sweep, 0.02) * db_to_gain(level_db)


def noise_event(rng, level_db):
    seconds = rng.uniform(0.05, 0.8)
    noise = rng.standard_normal(int(seconds * SAMPLE_RATE))
    low = rng.uniform(60.0, 1000.0)
    high = rng.uniform(2 * low, 15000.0)
    sos = signal.butter(2, [low, high], btype="band", fs=SAMPLE_RATE, output="sos")
    noise = signal.sosfilt(sos, noise)
    noise /= max(1e-9, np.max(np.abs(noise)))
    return fade(noise) * db_to_gain(level_db)


def silence_event(rng, _level_db):
    return np.zeros(int(rng.uniform(0.05, 1.0) * SAMPLE_RATE))


EVENTS = [(note_event, 0.38), (chord_event, 0.30), (sweep_event, 0.08),
          (noise_event, 0.12), (silence_event, 0.12)]


def capture_signal(seed, seconds):
    """A sequence of notes, chords, sweeps, noise bursts and silences at levels from -45 to -1 dBFS."""
    rng = np.random.default_rng(seed)
    makers = [m for m, _ in EVENTS]
    weights = np.array([w for _, w in EVENTS])
    weights /= weights.sum()
    total = int(seconds * SAMPLE_RATE)
    out = np.zeros(total + 4 * SAMPLE_RATE)
    position = int(0.2 * SAMPLE_RATE)
    while position < total:
        maker = makers[rng.choice(len(makers), p=weights)]
        # Most guitar material sits between -30 and -3 dBFS; some very quiet and very hot parts.
        level = rng.choice([rng.uniform(-45.0, -30.0), rng.uniform(-30.0, -3.0),
                            rng.uniform(-12.0, -1.0)], p=[0.15, 0.6, 0.25])
        event = maker(rng, level)
        end = min(len(out), position + len(event))
        out[position:end] += event[:end - position]
        # Events overlap a little sometimes, like notes ringing into the next one.
        position += int(len(event) * rng.uniform(0.7, 1.0)) if len(event) else 1
    out = out[:total]
    peak = np.max(np.abs(out))
    if peak > 0.95:
        out *= 0.95 / peak
    return out


def dry_phrase():
    """A short guitar-like phrase for listening checks: a riff, a strummed chord and a lead line."""
    rng = np.random.default_rng(2024)
    out = np.zeros(int(4.0 * SAMPLE_RATE))
    riff = [(0.0, 40, 0.2), (0.2, 40, 0.2), (0.4, 43, 0.3), (0.65, 45, 0.3), (0.9, 40, 0.2),
            (1.1, 47, 0.25), (1.3, 45, 0.5)]
    for start, note, decay in riff:
        tone = plucked_string(rng, midi_to_hz(note), 0.25, 0.6, 0.2, decay)
        tone += 0.8 * plucked_string(rng, midi_to_hz(note + 7), 0.25, 0.6, 0.2, decay)
        begin = int(start * SAMPLE_RATE)
        out[begin:begin + len(tone)] += 0.2 * fade(tone)
    chord = chord_event(np.random.default_rng(7), -8.0)[:int(1.1 * SAMPLE_RATE)]
    begin = int(1.7 * SAMPLE_RATE)
    out[begin:begin + len(chord)] += fade(chord)
    for index, note in enumerate([64, 67, 69, 71, 74, 76, 74, 71]):
        tone = plucked_string(rng, midi_to_hz(note), 0.4, 0.8, 0.15, 1.5)
        begin = int((2.85 + 0.14 * index) * SAMPLE_RATE)
        end = min(len(out), begin + len(tone))
        out[begin:end] += 0.25 * fade(tone)[:end - begin]
    return out * (0.7 / np.max(np.abs(out)))


def test_vector_input():
    """Input of the exported test vectors: a loud chord attack, then a quiet noise burst."""
    rng = np.random.default_rng(TEST_VECTOR_SEED)
    out = np.zeros(TEST_VECTOR_SAMPLES)
    chord = chord_event(rng, -4.0)
    out[64:1536] = chord[:1472]
    burst = noise_event(rng, -30.0)
    n = min(len(burst), TEST_VECTOR_SAMPLES - 1600)
    out[1600:1600 + n] += burst[:n]
    return out


def click_signal(level=0.01, seconds=1.0, position=4800):
    """A single low-level impulse, quiet enough to stay in the targets' near-linear range."""
    out = np.zeros(int(seconds * SAMPLE_RATE))
    out[position] = level
    return out, position


TRAINING_SEED = 1001
VALIDATION_SEED = 2002
TEST_VECTOR_SEED = 3003
TRAINING_SECONDS = 180.0
VALIDATION_SECONDS = 30.0
TEST_VECTOR_SAMPLES = 2048

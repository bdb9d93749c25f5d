"""Dry excitation signals for capturing amplifier and pedal targets: the training signal.

Karplus-Strong strings (time-warped for bends, vibrato and slides; palm-muted or ringing; through
a random pickup resonance), strummed chords, sweeps, noise bursts and silences, at dynamics from
very soft to hard, then a part of continuous rhythm playing (palm-muted riffs and power chords).
The validation signal comes from another generator (phrases.py), so it shows
how the models do on playing they never saw. Everything is synthesised from fixed seeds, so the
material can be regenerated bit for bit.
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


def warp_pitch(tone, cents):
    """Reads tone at a varying speed, so its pitch follows cents (one value per output sample)."""
    read = np.concatenate([[0.0], np.cumsum(2.0 ** (cents[:-1] / 1200.0))])
    read = read[read < len(tone) - 1]
    return np.interp(read, np.arange(len(tone)), tone)


def pitch_contour(rng, n):
    """Bends (up, up and back), vibrato, or a slide: pitch in cents for n samples."""
    t = np.arange(n) / SAMPLE_RATE
    kind = rng.integers(4)
    if kind == 0:  # bend up by a half, whole or one and a half tones
        start, rise = rng.uniform(0.0, 0.3), rng.uniform(0.05, 0.3)
        cents = rng.choice([100.0, 200.0, 300.0]) * np.clip((t - start) / rise, 0.0, 1.0)
    elif kind == 1:  # bend and release
        start, rise = rng.uniform(0.0, 0.2), rng.uniform(0.05, 0.2)
        hold = start + rise + rng.uniform(0.05, 0.5)
        depth = rng.choice([100.0, 200.0])
        cents = depth * (np.clip((t - start) / rise, 0.0, 1.0) - np.clip((t - hold) / rise, 0.0, 1.0))
    elif kind == 2:  # vibrato, widening
        cents = (rng.uniform(10.0, 60.0) * np.clip(t / rng.uniform(0.1, 0.6), 0.0, 1.0)
                 * np.sin(2 * np.pi * rng.uniform(4.0, 7.0) * t))
    else:  # slide from a few frets away
        cents = rng.choice([-1, 1]) * rng.uniform(200.0, 700.0) * np.clip(
            1.0 - t / rng.uniform(0.05, 0.4), 0.0, 1.0)
    return cents


def pickup_resonance(rng, x):
    """A guitar pickup and its cable: a resonant second-order low-pass at 2 to 6 kHz."""
    q = rng.uniform(0.7, 4.0)
    w = 2 * np.pi * rng.uniform(2000.0, 6000.0) / SAMPLE_RATE
    alpha = np.sin(w) / (2 * q)
    b = np.array([(1 - np.cos(w)) / 2, 1 - np.cos(w), (1 - np.cos(w)) / 2])
    a = np.array([1 + alpha, -2 * np.cos(w), 1 - alpha])
    y = signal.lfilter(b / a[0], a / a[0], x)
    return y * (np.max(np.abs(x)) / max(1e-12, np.max(np.abs(y))))


def bent_note_event(rng, level_db):
    """A note whose pitch moves: bent, vibrato or slid, sometimes palm-muted."""
    note = rng.integers(LOWEST_NOTE, HIGHEST_NOTE - 3)
    seconds = rng.uniform(0.3, 2.5)
    muted = rng.random() < 0.25
    decay = rng.uniform(0.08, 0.3) if muted else rng.uniform(0.8, 4.0)
    tone = plucked_string(rng, midi_to_hz(note), seconds * 1.6, rng.uniform(0.1, 1.0),
                          rng.uniform(0.08, 0.5), decay)
    if muted:
        tone = signal.lfilter(*signal.butter(1, rng.uniform(400.0, 1500.0), fs=SAMPLE_RATE), tone)
    n = int(seconds * SAMPLE_RATE)
    tone = warp_pitch(tone, pitch_contour(rng, n))[:n]
    tone /= max(1e-12, np.max(np.abs(tone)))
    return fade(tone) * db_to_gain(level_db)


def with_pickup(maker):
    def event(rng, level_db):
        return pickup_resonance(rng, maker(rng, level_db))
    return event


EVENTS = [(with_pickup(note_event), 0.26), (with_pickup(bent_note_event), 0.18),
          (with_pickup(chord_event), 0.28), (sweep_event, 0.07),
          (noise_event, 0.10), (silence_event, 0.11)]


def capture_signal(seed, seconds):
    """A sequence of notes, chords, sweeps, noise bursts and silences at levels from -55 to -1 dBFS."""
    rng = np.random.default_rng(seed)
    makers = [m for m, _ in EVENTS]
    weights = np.array([w for _, w in EVENTS])
    weights /= weights.sum()
    total = int(seconds * SAMPLE_RATE)
    out = np.zeros(total + 4 * SAMPLE_RATE)
    position = int(0.2 * SAMPLE_RATE)
    while position < total:
        maker = makers[rng.choice(len(makers), p=weights)]
        # Most guitar material sits between -30 and -3 dBFS; very soft playing, where a clean
        # amplifier is still a little nonlinear, gets a fair share too, and so does hot picking.
        level = rng.choice([rng.uniform(-55.0, -30.0), rng.uniform(-30.0, -3.0),
                            rng.uniform(-12.0, -1.0)], p=[0.22, 0.53, 0.25])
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


def rhythm_event(rng, level_db):
    """A bar or two of rhythm playing on the low strings: eighth or sixteenth notes, single notes
    and power chords (root, fifth, sometimes the octave), mostly palm-muted with accents; a ringing
    hit sounds on under the next ones, as in continuous playing where the amplifier never rests."""
    beat = 60.0 / rng.uniform(80.0, 180.0)
    step = beat * rng.choice([0.5, 0.5, 0.25])
    hits = int(rng.integers(6, 24))
    root = OPEN_STRINGS[rng.integers(0, 2)] + rng.integers(0, 8)
    mute_share = rng.uniform(0.3, 0.9)
    length = int((hits * step + 0.5) * SAMPLE_RATE)
    out = np.zeros(length)
    for hit in range(hits):
        note = root + rng.choice([0, 0, 0, 3, 5, 7, 10, 12])
        muted = rng.random() < mute_share
        seconds = step * (1.0 if muted else rng.uniform(1.0, 4.0)) + 0.05
        decay = rng.uniform(0.15, 0.5) if muted else rng.uniform(1.0, 4.0)
        brightness, position = rng.uniform(0.3, 1.0), rng.uniform(0.08, 0.3)
        tone = plucked_string(rng, midi_to_hz(note), seconds, brightness, position, decay)
        if rng.random() < 0.6:
            tone = tone + 0.8 * plucked_string(rng, midi_to_hz(note + 7), seconds, brightness,
                                               position, decay)
            if rng.random() < 0.4:
                tone = tone + 0.6 * plucked_string(rng, midi_to_hz(note + 12), seconds,
                                                   brightness, position, decay)
        if muted:
            tone = signal.lfilter(*signal.butter(1, rng.uniform(500.0, 2000.0), fs=SAMPLE_RATE), tone)
        # Hits are levelled by their loudness over one step, not by their attack's peak: a bright
        # pick's first samples are spiky and would leave the body of the riff soft.
        body = np.sqrt(np.mean(tone[:int(step * SAMPLE_RATE)] ** 2))
        tone = fade(tone / max(1e-12, body)) * db_to_gain(rng.uniform(-6.0, 0.0))
        start = int(hit * step * SAMPLE_RATE)
        end = min(length, start + len(tone))
        out[start:end] += tone[:end - start]
    out /= max(1e-9, np.max(np.abs(out)))
    return out * db_to_gain(level_db)


def rhythm_part(seed, seconds):
    """Rhythm playing one bar after another with hardly a pause, from soft to hard."""
    rng = np.random.default_rng(seed)
    event = with_pickup(rhythm_event)
    total = int(seconds * SAMPLE_RATE)
    out = np.zeros(total + 8 * SAMPLE_RATE)
    position = int(0.2 * SAMPLE_RATE)
    while position < total:
        # A riff's attacks stand 20 dB above its body, so its peaks are set hotter than the
        # capture signal's: the body of the hard bars plays as loud as hard strumming does.
        level = rng.choice([rng.uniform(-50.0, -24.0), rng.uniform(-24.0, -3.0),
                            rng.uniform(-6.0, -0.5)], p=[0.1, 0.4, 0.5])
        bar = event(rng, level)
        end = min(len(out), position + len(bar))
        out[position:end] += bar[:end - position]
        position += int((len(bar) / SAMPLE_RATE - rng.uniform(0.2, 0.5)) * SAMPLE_RATE)
    out = out[:total]
    peak = np.max(np.abs(out))
    return out * (0.95 / peak) if peak > 0.95 else out


def training_signal():
    """The capture signal, then the rhythm part (appended, so the first part stays as it was)."""
    return np.concatenate([capture_signal(TRAINING_SEED, TRAINING_SECONDS),
                           rhythm_part(RHYTHM_SEED, RHYTHM_SECONDS)])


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
TEST_VECTOR_SEED = 3003
TRAINING_SECONDS = 240.0
RHYTHM_SEED = 1002
RHYTHM_SECONDS = 60.0
TEST_VECTOR_SAMPLES = 2048

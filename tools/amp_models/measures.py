"""What a player hears in a profile, as numbers: loudness, gain, compression, tone and soft-playing THD.

Every measure takes a function that plays a dry signal through the voice (a rendered target or a
model), so targets and models are measured the same way.
"""
import numpy as np
from scipy import signal

SAMPLE_RATE = 48000
SPAN_FREQUENCY = 220.0
SPAN_LEVELS_DB = (-27.0, -3.0)   # two picking strengths 24 dB apart
THD_LEVEL_DB = -30.0
THIRD_OCTAVE_LOW, THIRD_OCTAVE_HIGH = 63.0, 10000.0


def rms_db(y):
    return 20.0 * np.log10(max(1e-12, float(np.sqrt(np.mean(np.square(y))))))


def nonlinear_fraction(x, y):
    """Share of the output power that no linear filter of the input explains (from the
    coherence of input and output): 0 for a clean, linear profile, growing with distortion."""
    _, cross = signal.csd(x, y, SAMPLE_RATE, nperseg=8192)
    _, input_power = signal.welch(x, SAMPLE_RATE, nperseg=8192)
    _, output_power = signal.welch(y, SAMPLE_RATE, nperseg=8192)
    linear = np.sum(np.abs(cross) ** 2 / np.maximum(input_power, 1e-30))
    return float(np.clip(1.0 - linear / np.sum(output_power), 0.0, 1.0))


def sine(level_db, frequency=SPAN_FREQUENCY, seconds=1.0):
    t = np.arange(int(seconds * SAMPLE_RATE)) / SAMPLE_RATE
    x = 10.0 ** (level_db / 20.0) * np.sin(2 * np.pi * frequency * t)
    ramp = int(0.01 * SAMPLE_RATE)
    x[:ramp] *= np.linspace(0.0, 1.0, ramp)
    return x


def steady(y):
    """The second half of a one-second tone: past the attack and any slow settling."""
    return y[len(y) // 2:]


def span_db(play):
    """Output level difference for a 220 Hz tone played 24 dB softer and louder (smaller = more gain)."""
    soft, hard = (rms_db(steady(play(sine(level)))) for level in SPAN_LEVELS_DB)
    return hard - soft


def thd_db(play, level_db=THD_LEVEL_DB, frequency=SPAN_FREQUENCY):
    """Harmonics 2 to 10 against the fundamental of a steady sine, in dB (Blackman-Harris window)."""
    y = steady(play(sine(level_db, frequency, 2.0)))
    y = y - np.mean(y)
    window = signal.windows.blackmanharris(len(y))
    spectrum = np.abs(np.fft.rfft(y * window))
    bin_hz = SAMPLE_RATE / len(y)

    def power(f):
        centre = int(round(f / bin_hz))
        return float(np.sum(spectrum[max(0, centre - 4):centre + 5] ** 2))

    fundamental = power(frequency)
    harmonics = sum(power(k * frequency) for k in range(2, 11) if k * frequency < SAMPLE_RATE / 2)
    return 10.0 * np.log10(max(harmonics, 1e-30) / max(fundamental, 1e-30))


def third_octave_bands():
    centres = 1000.0 * 2.0 ** (np.arange(-12, 11) / 3.0)
    return centres[(centres >= THIRD_OCTAVE_LOW * 0.99) & (centres <= THIRD_OCTAVE_HIGH * 1.01)]


def third_octave_db(y):
    """Power in each 1/3-octave band, 63 Hz to 10 kHz, normalised to equal total power (mean 0 dB)."""
    f, p = signal.welch(y, SAMPLE_RATE, nperseg=16384)
    levels = []
    for centre in third_octave_bands():
        band = (f >= centre * 2 ** (-1 / 6)) & (f < centre * 2 ** (1 / 6))
        levels.append(10.0 * np.log10(max(1e-30, float(np.sum(p[band])))))
    levels = np.array(levels)
    total = 10.0 * np.log10(np.sum(10.0 ** (levels / 10.0)))
    return levels - total


def shape_distance_db(a, b):
    """RMS difference of two 1/3-octave spectra taken at equal power."""
    return float(np.sqrt(np.mean((third_octave_db(a) - third_octave_db(b)) ** 2)))


def band_response_distance_db(a, b, low, high, count=200):
    """RMS difference in dB of two magnitude responses (impulse responses a and b), each
    normalised to its mean level in the band, on count log-spaced points from low to high."""
    frequencies = np.geomspace(low, high, count)

    def level(h):
        _, response = signal.freqz(h, worN=frequencies, fs=SAMPLE_RATE)
        db = 20.0 * np.log10(np.maximum(np.abs(response), 1e-12))
        return db - np.mean(db)

    return float(np.sqrt(np.mean((level(a) - level(b)) ** 2)))

"""The level a profile's model must have, so every profile plays equally loud in the plug-in.

The processor gives each amplifier profile its own gain after the model: the level compensation
after the post-amplifier equaliser and the cabinet stage's trim along the profile (both tables
below mirror the processor's; the processor's level test checks the result). A model's loudness is
the RMS of its output for the reference phrase (phrases.reference_phrase) as the plug-in plays it
at its start-up settings with cabinet A: through the post-amplifier equaliser at its start-up
values (the tight high-pass at 84 Hz matters most) and cabinet A, normalised as the plug-in's
convolution normalises a response. export.py scales each model so that
its loudness plus its profile's gain is the same for all nine.
"""
import os

import numpy as np
from scipy import signal
from scipy.io import wavfile

import measures

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CABINET_A = os.path.join(ROOT, "resources", "cabinets", "CAB1.wav")

# Level compensation (11 points over profiles 1..9, plus 11 dB, plus the per-profile trim).
LEVEL_TABLE_DB = [0.83, -0.52, -1.88, -0.62, -0.82, -0.93, -0.98, -2.07, -1.94, -2.54, -2.46]
LEVEL_TRIM_DB = [-2, -2, 0, 0, 0, 0, 0, 0, 0]
LEVEL_OFFSET_DB = 11.0
# The cabinet stage's trim along the profile (11 points over profiles 1..9).
CABINET_TRIM_DB = [-4.31, -5.11, -5.92, -4.79, -4.88, -5.2, -4.42, -5.71, -5.2, -5.07, -4.89]

# Loudness plus profile gain that every model is brought to, in dB. Chosen so the loudest-peaking
# profile (the cleanest, with the most dynamics) stays below -1 dBFS at the plug-in's output with
# the default settings, the others at the same RMS.
TARGET_SUM_DB = -36.5


def eleven_point(table, profile):
    position = (profile - 1) * 1.25
    lower = min(10, int(np.floor(position)))
    upper = min(lower + 1, 10)
    return table[lower] + (table[upper] - table[lower]) * (position - lower)


def profile_gain_db(profile):
    """Gain the processor applies after the model of a profile (1..9), cabinet stage included."""
    return (eleven_point(LEVEL_TABLE_DB, profile) + LEVEL_OFFSET_DB + LEVEL_TRIM_DB[profile - 1]
            + eleven_point(CABINET_TRIM_DB, profile))


# The equaliser's start-up values: "eq_low", "eq_mid", "eq_high", "tight", "tame", "presence",
# "depth" (the processor's start-up state).
STARTUP_EQ = {"eq_low": 1.06, "eq_mid": -1.06, "eq_high": 0.48, "tight": 0.2, "tame": 0.252,
              "presence": 0.58, "depth": 0.496}


def _biquad(b, a):
    return np.array(b) / a[0], np.array(a) / a[0]


def _shelf(fs, frequency, q, gain_factor, high):
    a_ = np.sqrt(gain_factor)
    w = 2 * np.pi * frequency / fs
    alpha = np.sin(w) / (2 * q)
    c = np.cos(w)
    sign = -1.0 if high else 1.0
    b = [a_ * ((a_ + 1) - sign * (a_ - 1) * c + 2 * np.sqrt(a_) * alpha),
         sign * 2 * a_ * ((a_ - 1) - sign * (a_ + 1) * c),
         a_ * ((a_ + 1) - sign * (a_ - 1) * c - 2 * np.sqrt(a_) * alpha)]
    a = [(a_ + 1) + sign * (a_ - 1) * c + 2 * np.sqrt(a_) * alpha,
         -sign * 2 * ((a_ - 1) + sign * (a_ + 1) * c),
         (a_ + 1) + sign * (a_ - 1) * c - 2 * np.sqrt(a_) * alpha]
    return _biquad(b, a)


def _peak(fs, frequency, q, gain_factor):
    a_ = np.sqrt(max(gain_factor, 1e-15))
    w = 2 * np.pi * frequency / fs
    alpha = np.sin(w) / (2 * q)
    return _biquad([1 + alpha * a_, -2 * np.cos(w), 1 - alpha * a_],
                   [1 + alpha / a_, -2 * np.cos(w), 1 - alpha / a_])


def _pass(fs, frequency, q, high):
    w = 2 * np.pi * frequency / fs
    alpha = np.sin(w) / (2 * q)
    c = np.cos(w)
    b = [(1 + c) / 2, -(1 + c), (1 + c) / 2] if high else [(1 - c) / 2, 1 - c, (1 - c) / 2]
    return _biquad(b, [1 + alpha, -2 * c, 1 - alpha])


def startup_equaliser(x, fs=measures.SAMPLE_RATE):
    """The post-amplifier equaliser at its start-up values (its loudness compensation is the
    same for every profile, so it is left out)."""
    eq = STARTUP_EQ
    gain = lambda db: 10.0 ** (db / 20.0)  # noqa: E731
    u = eq["depth"] - 0.5
    mid_q = float(np.clip(0.17 * 6.0 ** (2 * u), 0.15, 2.0))
    presence_db = eq["presence"] * (0.8333333 if eq["presence"] >= 0 else 0.5)
    tame = fs / 2 - (fs / 2 - 2500.0) * eq["tame"]
    stages = [_pass(fs, 270.0 * eq["tight"] + 30.0, 0.7, True),
              _shelf(fs, 190.0, 0.65, gain(eq["eq_low"] / 2), False),
              _peak(fs, 630.0, mid_q, gain(eq["eq_mid"] / 2)),
              _peak(fs, 5000.0, 0.39, gain(presence_db)),
              _shelf(fs, 850.0, 0.707, gain(eq["eq_high"] / 2), True),
              _pass(fs, min(tame, 0.49 * fs), 0.7, False)]
    for b, a in stages:
        x = signal.lfilter(b, a, x)
    return x


def cabinet_a():
    """Both channels of cabinet A, scaled as the plug-in's convolution normalises a response."""
    _, pcm = wavfile.read(CABINET_A)
    response = pcm.astype(np.float64)
    response = response.reshape(len(response), -1)
    response /= np.max(np.abs(response))
    return (response * 0.125 / np.sqrt(np.max(np.sum(response ** 2, axis=0)))).T


def loudness_db(output):
    """A model's loudness: the RMS of its output for the reference phrase as the plug-in plays
    it at start-up with cabinet A (both channels' power)."""
    equalised = startup_equaliser(output)
    power = [np.mean(signal.fftconvolve(equalised, channel)[:len(output)] ** 2)
             for channel in cabinet_a()]
    return 10.0 * np.log10(max(1e-24, float(np.mean(power))))


def wanted_loudness_db(profile):
    return TARGET_SUM_DB - profile_gain_db(profile)

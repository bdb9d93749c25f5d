"""The level a profile's model must have, so every profile plays equally loud in the plug-in on
every built-in cabinet and with the cabinet off.

The processor gives each amplifier profile its own gain after the model: the level compensation
after the post-amplifier equaliser and the cabinet stage's trim, which depends on the cabinet and,
with a cabinet, on the profile (the tables below mirror the processor's; the processor's level test
checks the result). Its trims are the same for every profile on a given cabinet, so a profile's
spectrum decides how loud it plays through each cabinet: a model cannot meet one level on all of
them. Instead each model is centred on the cabinets' own levels (CABINET_LEVEL_DB): scaled so that
its largest and smallest difference from them, over cabinets A, B, C and no cabinet, are equal and
opposite. A level here is the RMS of the plug-in's output for the reference phrase
(phrases.reference_phrase) at its start-up settings with that cabinet: the model's output through
the post-amplifier equaliser at its start-up values (the tight high-pass at 84 Hz matters most),
the cabinet, normalised as the plug-in's convolution normalises a response, and the gains.
"""
import os

import numpy as np
from scipy import signal
from scipy.io import wavfile

import measures

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CABINETS = os.path.join(ROOT, "resources", "cabinets")

# The roads after the model: "irChoice" 1 to 3 (cabinets A, B, C; C is the start-up choice) and
# 0 for the cabinet off.
CHOICES = (1, 2, 3, 0)
CHOICE_NAMES = {1: "cabinet A", 2: "cabinet B", 3: "cabinet C", 0: "no cabinet"}

# Level compensation (11 points over profiles 1..9, plus 11 dB, plus the per-profile trim).
LEVEL_TABLE_DB = [0.83, -0.52, -1.88, -0.62, -0.82, -0.93, -0.98, -2.07, -1.94, -2.54, -2.46]
LEVEL_TRIM_DB = [-2, -2, 0, 0, 0, 0, 0, 0, 0]
LEVEL_OFFSET_DB = 11.0
# The cabinet stage's trim along the profile (11 points over profiles 1..9), with a cabinet only.
CABINET_TRIM_DB = [-4.31, -5.11, -5.92, -4.79, -4.88, -5.2, -4.42, -5.71, -5.2, -5.07, -4.89]
# The cabinet stage's trim by choice 0 (none) to 3 with the amplifier: its trim gain (10^0.2105,
# 10^0.0363, 10^0.0102, 1) and offset, and, for no cabinet, the 10^-0.55 of the unconvolved road.
CHOICE_TRIM_DB = [20 * 0.2105 - 5.15 - 11.0, 20 * 0.0363 + 3.84, 20 * 0.0102 + 4.1, 3.89]
# The output stage's offset ("output" at 0 dB).
OUTPUT_OFFSET_DB = 4.542

# The level every profile is brought to on cabinet A, in dBFS. Chosen so the loudest-peaking
# profile (the cleanest, with the most dynamics) stays below -1 dBFS on every cabinet with the
# default settings.
TARGET_LEVEL_DB = -27.4
# Each road's own level against cabinet A's, in dB: the cabinets' trims give the nine profiles,
# on average, these levels (fitted on the shipped models: with them as targets, centring each
# model brings every road's nine levels closest together).
CABINET_LEVEL_DB = {1: 0.0, 2: -1.44, 3: 1.02, 0: 1.28}


def eleven_point(table, profile):
    position = (profile - 1) * 1.25
    lower = min(10, int(np.floor(position)))
    upper = min(lower + 1, 10)
    return table[lower] + (table[upper] - table[lower]) * (position - lower)


def road_gain_db(profile, choice):
    """Gain the processor applies after the model of a profile (1..9) on a cabinet choice
    (0 none, 1..3), the output stage included."""
    gain = (eleven_point(LEVEL_TABLE_DB, profile) + LEVEL_OFFSET_DB + LEVEL_TRIM_DB[profile - 1]
            + CHOICE_TRIM_DB[choice] + OUTPUT_OFFSET_DB)
    if choice != 0:
        gain += eleven_point(CABINET_TRIM_DB, profile)
    return gain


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


def cabinet(choice):
    """Both channels of a built-in cabinet (1..3), scaled as the plug-in's convolution normalises
    a response."""
    _, pcm = wavfile.read(os.path.join(CABINETS, f"CAB{choice}.wav"))
    response = pcm.astype(np.float64)
    response = response.reshape(len(response), -1)
    response /= np.max(np.abs(response))
    return (response * 0.125 / np.sqrt(np.max(np.sum(response ** 2, axis=0)))).T


def road_outputs(output, choice):
    """A model's output for the reference phrase as the plug-in's channels carry it after the
    cabinet stage, before the gains: equalised, then through the cabinet (both channels) or not."""
    equalised = startup_equaliser(output)
    if choice == 0:
        return [equalised]
    return [signal.fftconvolve(equalised, channel)[:len(output)] for channel in cabinet(choice)]


def road_levels(output, profile):
    """The plug-in's RMS and peak (dBFS) for the reference phrase, per road (choice): a model's
    output for it, played with the profile's gains."""
    result = {}
    for choice in CHOICES:
        channels = road_outputs(output, choice)
        power = np.mean([np.mean(channel ** 2) for channel in channels])
        peak = max(np.max(np.abs(channel)) for channel in channels)
        gain = road_gain_db(profile, choice)
        result[choice] = (10.0 * np.log10(max(1e-24, float(power))) + gain,
                          20.0 * np.log10(max(1e-12, float(peak))) + gain)
    return result


def wanted_level_db(choice):
    return TARGET_LEVEL_DB + CABINET_LEVEL_DB[choice]


def level_change_db(output, profile):
    """The gain that centres a model's levels on the roads' own: its largest and smallest
    difference from them become equal and opposite."""
    differences = [rms - wanted_level_db(choice) for choice, (rms, _) in road_levels(output, profile).items()]
    return -0.5 * (max(differences) + min(differences))

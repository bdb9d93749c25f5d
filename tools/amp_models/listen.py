"""Listening check: the committed dry phrase through every exported profile.

Usage: /usr/bin/python3 listen.py [OUTPUT_DIR]   (default: build/listening in the repository)

Runs our trainer's forward pass of each resources/models/*.nam on dry_phrase.wav and writes
NAME.wav (32-bit float, mono, no cabinet). If resources/cabinets/CAB1.wav exists, it also
writes NAME_CAB1.wav, the amplifier output convolved with that response (stereo). Prints the
RMS and peak of each file.
"""
import os
import sys

import numpy as np
from scipy import signal
from scipy.io import wavfile

import wavenet
from export import MODELS, ROOT, run
from targets import TARGETS

CABINET = os.path.join(ROOT, "resources", "cabinets", "CAB1.wav")
DRY_PHRASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dry_phrase.wav")


def read_dry_phrase():
    _, pcm = wavfile.read(DRY_PHRASE)
    return pcm.astype(np.float64) / 32768.0


def read_response(path):
    rate, data = wavfile.read(path)
    if rate != 48000:
        raise RuntimeError(f"{path}: sample rate {rate}")
    if data.dtype.kind == "i":
        data = data.astype(np.float64) / float(np.iinfo(data.dtype).max + 1)
    elif data.dtype == np.uint8:
        data = (data.astype(np.float64) - 128.0) / 128.0
    return data.reshape(len(data), -1)


def describe(path, y):
    peak = float(np.max(np.abs(y)))
    rms = float(np.sqrt(np.mean(y ** 2)))
    print(f"{os.path.basename(path):18s} RMS {20 * np.log10(max(rms, 1e-12)):7.1f} dBFS   "
          f"peak {20 * np.log10(max(peak, 1e-12)):6.1f} dBFS")


def main(output):
    os.makedirs(output, exist_ok=True)
    phrase = read_dry_phrase()
    cabinet = read_response(CABINET) if os.path.exists(CABINET) else None
    for target in TARGETS:
        model, _ = wavenet.load_nam(os.path.join(MODELS, f"{target.name}.nam"))
        y = run(model.double(), phrase)
        path = os.path.join(output, f"{target.name}.wav")
        wavfile.write(path, 48000, y.astype(np.float32))
        describe(path, y)
        if cabinet is not None and target.name.startswith("amp"):
            stereo = np.stack([signal.fftconvolve(y, cabinet[:, c])[:len(y)]
                               for c in range(cabinet.shape[1])], axis=1)
            path = os.path.join(output, f"{target.name}_CAB1.wav")
            wavfile.write(path, 48000, stereo.astype(np.float32))
            describe(path, stereo)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "listening"))

"""Render the dry signals through every capture target and prepare aligned training pairs.

Usage: /usr/bin/python3 render.py [NAME ...]   (all targets when no name is given)

Writes into tools/output/amp_models/ (not committed):
  input_train.wav, input_validation.wav    16-bit PCM dry signals fed to the targets
  data/x_train.npy, data/x_validation.npy  the same as float32 (the model's input)
  data/NAME_train.npy, data/NAME_validation.npy  aligned float32 targets
  data/NAME_render.json                    latency, polarity, peak, DC and clipping report
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal
from scipy.io import wavfile

import phrases
import signals
from targets import TARGETS, BY_NAME

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "output", "amp_models")
DATA = os.path.join(OUTPUT, "data")
PRE_ROLL = 3 * signals.SAMPLE_RATE  # silence before the material, so start-up transients and DC settle
# Safety margin kept when removing a target's latency: a target that leads the input by even one
# sample cannot be learned by a causal model, a few samples of residual delay cost nothing.
LATENCY_MARGIN = 2
CLIP_LEVEL = 32767 / 32768


def to_pcm16(x):
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype(np.int16)


def read_pcm(path):
    rate, data = wavfile.read(path)
    if rate != signals.SAMPLE_RATE:
        raise RuntimeError(f"{path}: sample rate {rate}")
    if data.dtype != np.int16:
        raise RuntimeError(f"{path}: expected 16-bit PCM, got {data.dtype}")
    if data.ndim > 1:
        data = data[:, 0]
    return data.astype(np.float64) / 32768.0


def run_target(target, dry, workdir, label):
    """Feed dry (float, |x| < 1) through the target after a second of silence; return its output."""
    source = os.path.join(workdir, f"{label}_in.wav")
    rendered = os.path.join(workdir, f"{label}_out.wav")
    wavfile.write(source, signals.SAMPLE_RATE, to_pcm16(np.concatenate([np.zeros(PRE_ROLL), dry])))
    command = ["lv2file", "-i", source, "-o", rendered, "--ignore-clipping"]
    for port, value in target.ports.items():
        command += ["-p", f"{port}:{value}"]
    command.append(target.uri)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0 or not os.path.exists(rendered) or os.path.getsize(rendered) < 100:
        raise RuntimeError(f"{target.name}: render failed ({result.returncode}): {result.stderr[-500:]}")
    out = read_pcm(rendered)
    if len(out) < PRE_ROLL + len(dry):
        raise RuntimeError(f"{target.name}: short render ({len(out)} of {PRE_ROLL + len(dry)} frames)")
    return out[PRE_ROLL:PRE_ROLL + len(dry)], out[:PRE_ROLL]


def measure_latency(target, workdir):
    """Latency and polarity from a low-level click, which stays in the near-linear range.

    Cross-correlating distorted material gives unreliable lags, so the onset of the click
    response is used: the first sample above 2 % of the response peak.
    """
    click, position = signals.click_signal()
    response, _ = run_target(target, click, workdir, "click")
    # Relative to the sample before the click: some targets still drift slowly towards their bias.
    tail = response[position - 200:] - response[position - 1]
    peak = np.max(np.abs(tail))
    if peak < 1e-4:
        raise RuntimeError(f"{target.name}: no click response")
    onset = int(np.argmax(np.abs(tail) > 0.02 * peak)) - 200
    # Polarity in the range of the guitar's fundamentals: the sign of the low-passed response peak.
    sos = signal.butter(2, 1000.0, fs=signals.SAMPLE_RATE, output="sos")
    low = signal.sosfilt(sos, tail)
    polarity = 1 if low[np.argmax(np.abs(low))] > 0 else -1
    return onset, polarity


def dc_block(x):
    """First-order 5 Hz high-pass: removes a target's DC offset without touching the audio band."""
    b, a = signal.butter(1, 5.0, btype="high", fs=signals.SAMPLE_RATE)
    return signal.lfilter(b, a, x)


def prepare_target(target, dry_train, dry_validation):
    with tempfile.TemporaryDirectory() as workdir:
        onset, polarity = measure_latency(target, workdir)
        shift = max(0, onset - LATENCY_MARGIN)
        report = {"name": target.name, "onset_samples": onset, "shift_samples": shift,
                  "delay_samples": target.delay_samples, "polarity": polarity}
        for label, dry in (("train", dry_train), ("validation", dry_validation)):
            # Render shift extra samples of silence so the shifted target keeps its full length.
            out, pre_roll = run_target(target, np.concatenate([dry, np.zeros(shift)]), workdir, label)
            report[f"{label}_peak"] = float(np.max(np.abs(out)))
            report[f"{label}_clipped_samples"] = int(np.sum(np.abs(out) >= CLIP_LEVEL))
            report[f"{label}_dc"] = float(np.mean(out))
            report[f"{label}_pre_roll_dc"] = float(np.mean(pre_roll[-PRE_ROLL // 4:]))
            aligned = polarity * out[shift:shift + len(dry)]
            aligned = np.concatenate([np.zeros(target.delay_samples), aligned])[:len(dry)]
            aligned = dc_block(aligned)
            save_atomically(os.path.join(DATA, f"{target.name}_{label}.npy"), aligned.astype(np.float32))
    problems = []
    if report["train_clipped_samples"] or report["validation_clipped_samples"]:
        problems.append("output reaches full scale")
    if abs(report["train_dc"]) > 0.01:
        problems.append("DC offset above 1 % (removed by the DC blocker)")
    if onset < 0:
        problems.append("click response starts before the click")
    report["problems"] = problems
    with open(os.path.join(DATA, f"{target.name}_render.json"), "w") as f:
        json.dump(report, f, indent=1)
    return report


def save_atomically(path, array):
    """Writes an array so that a training process reading it meanwhile never sees half a file."""
    with open(path + ".tmp", "wb") as f:
        np.save(f, array)
    os.replace(path + ".tmp", path)


def make_inputs():
    os.makedirs(DATA, exist_ok=True)
    inputs = {}
    for label, dry in (("train", signals.training_signal()),
                       ("validation", phrases.validation_signal())):
        pcm = to_pcm16(dry)
        wavfile.write(os.path.join(OUTPUT, f"input_{label}.wav"), signals.SAMPLE_RATE, pcm)
        dry = pcm.astype(np.float64) / 32768.0
        save_atomically(os.path.join(DATA, f"x_{label}.npy"), dry.astype(np.float32))
        inputs[label] = dry
    return inputs["train"], inputs["validation"]


def main(names):
    selected = [BY_NAME[n] for n in names] if names else TARGETS
    dry_train, dry_validation = make_inputs()
    failed = False
    for target in selected:
        report = prepare_target(target, dry_train, dry_validation)
        print(f"{target.name}: latency {report['onset_samples']} (shift {report['shift_samples']}), "
              f"polarity {report['polarity']:+d}, peak {report['train_peak']:.3f}, "
              f"DC {report['train_dc']:+.4f}, clipped {report['train_clipped_samples']}"
              + (f"  PROBLEMS: {'; '.join(report['problems'])}" if report["problems"] else ""),
              flush=True)
        failed |= "output reaches full scale" in report["problems"]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

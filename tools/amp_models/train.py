"""Train one profile's WaveNet for a slice of time, resuming from and saving its checkpoint.

Usage: /usr/bin/python3 train.py NAME --slice-seconds S --budget-seconds B [--threads N]
                                 [--pre-emphasis-weight W] [--soft-weight W] [--checkpoint PATH]
                                 [--init-from FILE.nam] [--peak-rate R] [--final-rate R]
                                 [--seed N] [--train-seconds S]

The learning rate follows a cosine over the model's whole budget of training time, so a
model trained in many slices (see run_all.py) gets one continuous schedule. The checkpoint
keeps the model with the best validation ESR seen so far; export.py writes that one.

A warm start from a shipped .nam file first takes out the level gain the export gave it: the
head is scaled by the least-squares gain from the model's output to the training target, so the
first steps fit the sound, not the level.
"""
import argparse
import math
import os
import time

import numpy as np
import torch

import wavenet
from render import DATA, OUTPUT
from signals import SAMPLE_RATE

CHECKPOINTS = os.path.join(OUTPUT, "checkpoints")
SEGMENT = 16384          # output samples per segment; each also needs the receptive field before it
BATCH = 8
PEAK_RATE = 4e-3
WARM_PEAK_RATE = 1e-3    # a warm start keeps what it knows: a gentler schedule
FINAL_RATE = 1e-4
WARMUP_STEPS = 100
PRE_EMPHASIS = 0.85
SEED = 4242


def pre_emphasis(y):
    return y[..., 1:] - PRE_EMPHASIS * y[..., :-1]


def esr(prediction, target):
    return torch.sum((prediction - target) ** 2, -1).sum() / (torch.sum(target ** 2, -1).sum() + 1e-10)


# Energy floor of a segment in the per-segment ESR: a segment quieter than -50 dBFS RMS counts as
# that loud, so near-silent segments cannot dominate the loss.
SEGMENT_FLOOR = SEGMENT * 1e-5


def segment_esr(prediction, target):
    """Mean of each segment's own ESR: soft passages count as much as loud ones."""
    return torch.mean(torch.sum((prediction - target) ** 2, -1)
                      / (torch.sum(target ** 2, -1) + SEGMENT_FLOOR))


# Log-magnitude spectra of each segment: harmonics 40 dB under the fundamental count as much as
# the fundamental, whatever their phase. A waveform ESR cannot see soft playing's faint distortion
# (a fuzz at -30 dBFS puts 0.03 % of the energy into harmonics), and a piecewise-linear network
# that gets it slightly wrong scores worse than one that stays linear.
SPECTRUM_SIZE = 2048
SPECTRUM_HOP = 512
# Magnitude floor, about a -80 dBFS sine: bins below it are noise to both signals.
SPECTRUM_FLOOR = 1e-4 * SPECTRUM_SIZE / 4


def log_spectral_distance(prediction, target):
    window = torch.hann_window(SPECTRUM_SIZE, dtype=prediction.dtype)

    def log_magnitude(y):
        spectrum = torch.stft(y, SPECTRUM_SIZE, SPECTRUM_HOP, window=window, return_complex=True)
        return torch.log(spectrum.abs() + SPECTRUM_FLOOR)

    return torch.mean(torch.abs(log_magnitude(prediction) - log_magnitude(target)))


def loss_function(prediction, target, pre_emphasis_weight=1.0, soft_weight=0.0,
                  spectral_weight=0.0):
    """ESR of the pre-emphasised signals (weights the top end distortion adds) plus plain ESR.
    A smaller pre-emphasis weight shifts the fit toward the low and mid range that dominates
    plain ESR; a soft weight adds the per-segment ESR, so the soft-playing distortion of a
    target is fitted too, not only its loud passages; a spectral weight adds the log-spectral
    distance, which rewards the faint harmonics of soft playing where the ESR does not."""
    loss = (pre_emphasis_weight * esr(pre_emphasis(prediction), pre_emphasis(target))
            + esr(prediction, target))
    if soft_weight > 0.0:
        loss = loss + soft_weight * segment_esr(prediction, target)
    if spectral_weight > 0.0:
        loss = loss + spectral_weight * log_spectral_distance(prediction, target)
    return loss


def load_pair(name, label):
    x = np.load(os.path.join(DATA, f"x_{label}.npy"))
    y = np.load(os.path.join(DATA, f"{name}_{label}.npy"))
    return torch.from_numpy(x), torch.from_numpy(y)


@torch.no_grad()
def predict(model, x):
    """The model's output for every sample of x (silence before it), computed in chunks."""
    model.eval()
    context = wavenet.RECEPTIVE_FIELD - 1
    padded = torch.nn.functional.pad(x, (context, 0))
    chunk = 1 << 17
    outputs = [model(padded[None, start:start + chunk + context])[0]
               for start in range(0, len(x), chunk)]
    model.train()
    return torch.cat(outputs)[:len(x)]


@torch.no_grad()
def match_level(model, x, y):
    """Scales the head so that the output has the least-squares level against y; returns the gain."""
    prediction = predict(model, x).double()
    gain = float(torch.dot(prediction, y.double()) / torch.dot(prediction, prediction))
    model.head.weight *= gain
    model.head.bias *= gain
    return gain


@torch.no_grad()
def lower_kinks(model, factor):
    """Divides every bias by factor. The network is piecewise linear and positively homogeneous
    in its input and biases, so every kink of its transfer curve moves factor times lower in
    level: a model that stays linear when played softly starts to distort there, and the
    level-matched loud playing changes far less (it is compressed already)."""
    for layer in model.layers:
        layer.conv.bias /= factor
        layer.layer1x1.bias /= factor
    model.head.bias /= factor


@torch.no_grad()
def validation_esr(model, x, y):
    """Plain ESR of the whole validation signal, computed in chunks."""
    prediction = predict(model, x)[:len(y)]
    return float(esr(prediction, y)), float(esr(pre_emphasis(prediction), pre_emphasis(y)))


def learning_rate(step, elapsed, budget, peak_rate=PEAK_RATE, final_rate=FINAL_RATE):
    if step < WARMUP_STEPS:
        return peak_rate * (step + 1) / WARMUP_STEPS
    progress = min(1.0, elapsed / budget)
    return final_rate + 0.5 * (peak_rate - final_rate) * (1.0 + math.cos(math.pi * progress))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("name")
    parser.add_argument("--slice-seconds", type=float, required=True)
    parser.add_argument("--budget-seconds", type=float, required=True)
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--pre-emphasis-weight", type=float, default=1.0,
                        help="weight of the pre-emphasised ESR in the loss")
    parser.add_argument("--soft-weight", type=float, default=0.05,
                        help="weight of the per-segment ESR in the loss")
    parser.add_argument("--spectral-weight", type=float, default=0.0,
                        help="weight of the log-spectral distance in the loss")
    parser.add_argument("--checkpoint", help="checkpoint to resume from and save to "
                        "(default: checkpoints/NAME.pt), e.g. a copy for a variant run")
    parser.add_argument("--init-from", help="a .nam file whose weights start a model that has "
                        "no checkpoint yet (a warm start from a related profile)")
    parser.add_argument("--lower-kinks", type=float, default=1.0,
                        help="with --init-from: divide the biases by this factor, so the model "
                        "starts to distort that much softer (a warm start for a model too linear "
                        "when played softly)")
    parser.add_argument("--peak-rate", type=float, help="peak learning rate of a new schedule "
                        f"(default {PEAK_RATE:g}, {WARM_PEAK_RATE:g} for a warm start)")
    parser.add_argument("--final-rate", type=float, help="learning rate at the end of a new "
                        f"schedule (default {FINAL_RATE:g}); lower for a last fine cycle")
    parser.add_argument("--seed", type=int, default=SEED,
                        help="seed of the initial weights and of the choice of segments")
    parser.add_argument("--train-seconds", type=float,
                        help="train on the first S seconds of the training signal only (a target "
                        "that answers its rhythm part unlike the rest: amp07 trains on 240 s)")
    args = parser.parse_args()
    torch.set_num_threads(args.threads)
    path = args.checkpoint or os.path.join(CHECKPOINTS, f"{args.name}.pt")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)

    torch.manual_seed(args.seed)
    model = wavenet.WaveNet()
    optimizer = torch.optim.Adam(model.parameters(), lr=PEAK_RATE)
    state = {"step": 0, "elapsed": 0.0, "best_esr": float("inf"), "best_model": None, "history": []}
    if os.path.exists(path):
        saved = torch.load(path)
        model.load_state_dict(saved["model"])
        optimizer.load_state_dict(saved["optimizer"])
        state = saved["state"]
    x_train, y_train = load_pair(args.name, "train")
    if args.train_seconds:
        length = int(args.train_seconds * SAMPLE_RATE)
        x_train, y_train = x_train[:length], y_train[:length]
    x_validation, y_validation = load_pair(args.name, "validation")
    if not os.path.exists(path):
        if args.init_from:
            model.load_flat_weights(wavenet.load_nam(args.init_from)[1]["weights"])
            lower_kinks(model, args.lower_kinks)
            gain = match_level(model, x_train, y_train)
            print(f"{args.name}: warm start from {args.init_from}, level gain {gain:.4f}", flush=True)
            state["peak_rate"] = WARM_PEAK_RATE
        if args.peak_rate:
            state["peak_rate"] = args.peak_rate
        if args.final_rate:
            state["final_rate"] = args.final_rate
        # The starting point counts as a candidate, so a variant can only improve on it.
        state["best_esr"] = validation_esr(model, x_validation, y_validation)[0]
        state["best_model"] = {k: v.clone() for k, v in model.state_dict().items()}
        print(f"{args.name}: validation ESR {state['best_esr']:.4f} before training", flush=True)
    context = wavenet.RECEPTIVE_FIELD - 1
    rng = np.random.default_rng(args.seed + state["step"])
    slice_start = time.time()
    start_elapsed = state["elapsed"]
    running = []
    while time.time() - slice_start < args.slice_seconds:
        starts = rng.integers(0, len(x_train) - SEGMENT - context, BATCH)
        x = torch.stack([x_train[s:s + SEGMENT + context] for s in starts])
        y = torch.stack([y_train[s + context:s + context + SEGMENT] for s in starts])
        for group in optimizer.param_groups:
            group["lr"] = learning_rate(state["step"], state["elapsed"], args.budget_seconds,
                                        state.get("peak_rate", PEAK_RATE),
                                        state.get("final_rate", FINAL_RATE))
        loss = loss_function(model(x), y, args.pre_emphasis_weight, args.soft_weight,
                             args.spectral_weight)
        optimizer.zero_grad()
        loss.backward()
        torch.nn.utils.clip_grad_norm_(model.parameters(), 1.0)
        optimizer.step()
        state["step"] += 1
        state["elapsed"] = start_elapsed + time.time() - slice_start
        running.append(float(loss))
    step_seconds = (time.time() - slice_start) / max(1, len(running))

    plain, emphasised = validation_esr(model, x_validation, y_validation)
    if plain < state["best_esr"]:
        state["best_esr"] = plain
        state["best_model"] = {k: v.clone() for k, v in model.state_dict().items()}
    state["history"].append({"step": state["step"], "elapsed": state["elapsed"],
                             "train_loss": float(np.mean(running)) if running else None,
                             "validation_esr": plain, "validation_esr_pre_emphasis": emphasised})
    torch.save({"model": model.state_dict(), "optimizer": optimizer.state_dict(), "state": state},
               path + ".tmp")
    os.replace(path + ".tmp", path)
    print(f"{args.name}: step {state['step']} elapsed {state['elapsed']:.0f}s "
          f"train loss {np.mean(running) if running else float('nan'):.4f} "
          f"validation ESR {plain:.4f} (pre-emphasised {emphasised:.4f}) best {state['best_esr']:.4f} "
          f"({step_seconds:.2f} s a step, validation {time.time() - slice_start - args.slice_seconds:.0f} s)",
          flush=True)


if __name__ == "__main__":
    main()

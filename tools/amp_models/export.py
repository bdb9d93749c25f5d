"""Export each trained profile to a .nam file, with test vectors of its forward pass.

Usage: /usr/bin/python3 export.py [NAME ...]   (all targets when no name is given)

Writes resources/models/NAME.nam (the checkpoint with the best validation ESR) and
tests/data/trained_models/NAME.f32: the model's output on tests/data/trained_models/input.f32
(raw little-endian float32, one channel, 48 kHz), as the runtime gives it after a reset with
prewarm, so a C++ test can compare our runtime with the trainer. Prints the validation ESR table.
"""
import json
import os
import sys

import numpy as np
import torch
from scipy import signal

import reference
import signals
import wavenet
from targets import TARGETS, BY_NAME
from train import CHECKPOINTS, load_pair, validation_esr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MODELS = os.path.join(ROOT, "resources", "models")
VECTORS = os.path.join(ROOT, "tests", "data", "trained_models")
DRY_PHRASE = os.path.join(HERE, "dry_phrase.wav")
ESR_TABLE = os.path.join(HERE, "validation_esr.json")


def read_dry_phrase():
    from scipy.io import wavfile
    _, pcm = wavfile.read(DRY_PHRASE)
    return pcm.astype(np.float64) / 32768.0


@torch.no_grad()
def run(model, x):
    return model.process(torch.as_tensor(x, dtype=torch.float64)[None])[0].numpy()


def rms_db(y):
    return 20.0 * np.log10(max(1e-12, float(np.sqrt(np.mean(y ** 2)))))


def nonlinear_fraction(x, y):
    """Share of the output power that no linear filter of the input explains (from the
    coherence of input and output): 0 for a clean, linear profile, growing with distortion."""
    _, cross = signal.csd(x, y, signals.SAMPLE_RATE, nperseg=8192)
    _, input_power = signal.welch(x, signals.SAMPLE_RATE, nperseg=8192)
    _, output_power = signal.welch(y, signals.SAMPLE_RATE, nperseg=8192)
    linear = np.sum(np.abs(cross) ** 2 / np.maximum(input_power, 1e-30))
    return float(np.clip(1.0 - linear / np.sum(output_power), 0.0, 1.0))


def export(target):
    saved = torch.load(os.path.join(CHECKPOINTS, f"{target.name}.pt"))
    state = saved["state"]
    model = wavenet.WaveNet()
    model.load_state_dict(state["best_model"])
    # Round-trip through the file, so the vectors come from exactly the weights that are shipped.
    draft = wavenet.nam_document(model, {})
    shipped = wavenet.WaveNet()
    shipped.load_flat_weights(draft["weights"])
    shipped = shipped.double().eval()
    x_validation, y_validation = load_pair(target.name, "validation")
    metadata = {
        "loudness": rms_db(run(shipped, read_dry_phrase())),
        "gain": nonlinear_fraction(x_validation.numpy(), run(shipped, x_validation.numpy())),
        "gear_type": target.gear_type,
        "tone_type": target.tone_type,
    }
    document = wavenet.nam_document(shipped.float(), metadata)
    os.makedirs(MODELS, exist_ok=True)
    with open(os.path.join(MODELS, f"{target.name}.nam"), "w") as f:
        json.dump(document, f, separators=(",", ":"))
    reloaded, _ = wavenet.load_nam(os.path.join(MODELS, f"{target.name}.nam"))
    reloaded = reloaded.double()
    x = signals.test_vector_input().astype(np.float32)
    expected = run(reloaded, x.astype(np.float64)).astype(np.float32)
    independent = reference.forward(document["weights"], x)
    if np.max(np.abs(independent - expected)) > 1e-6:
        raise RuntimeError(f"{target.name}: module and plain reading of the weights disagree")
    single = reloaded.float()
    with torch.no_grad():
        float_output = single.process(torch.from_numpy(x)[None])[0].numpy()
    os.makedirs(VECTORS, exist_ok=True)
    x.astype("<f4").tofile(os.path.join(VECTORS, "input.f32"))
    expected.astype("<f4").tofile(os.path.join(VECTORS, f"{target.name}.f32"))
    plain, emphasised = validation_esr(single, x_validation, y_validation)
    return {"name": target.name, "voice": target.voice, "tone_type": target.tone_type,
            "validation_esr": plain, "validation_esr_pre_emphasis": emphasised,
            "bar": target.esr_bar, "met": plain <= target.esr_bar, "steps": state["step"],
            "training_seconds": round(state["elapsed"]), "loudness": metadata["loudness"],
            "gain": metadata["gain"],
            "target_nonlinear_fraction": nonlinear_fraction(x_validation.numpy(), y_validation.numpy()),
            "float32_vs_float64": float(np.max(np.abs(float_output - expected)))}


def markdown_table(rows):
    """The validation table as it appears in README.md."""
    lines = ["| model | voice | tone type | target nonlinear fraction | validation ESR | bar | met | "
             "steps | gain (model) | loudness (dB) |",
             "|---|---|---|---|---|---|---|---|---|---|"]
    for row in rows:
        lines.append(f"| {row['name']} | {row['voice']} | {row['tone_type']} | "
                     f"{row['target_nonlinear_fraction']:.3f} | "
                     f"{row['validation_esr']:.4f} | {row['bar']:.2f} | {'yes' if row['met'] else 'no'} | "
                     f"{row['steps']} | {row['gain']:.2f} | {row['loudness']:.1f} |")
    return "\n".join(lines)


def main(names):
    selected = [BY_NAME[n] for n in names] if names else TARGETS
    table = {}
    if os.path.exists(ESR_TABLE):
        with open(ESR_TABLE) as f:
            table = {row["name"]: row for row in json.load(f)}
    for target in selected:
        row = export(target)
        table[row["name"]] = row
        print(f"{row['name']}: validation ESR {row['validation_esr']:.4f} (bar {row['bar']:.2f}, "
              f"{'met' if row['met'] else 'NOT met'}), {row['steps']} steps, loudness "
              f"{row['loudness']:.1f} dB, gain {row['gain']:.2f}, float32 deviation "
              f"{row['float32_vs_float64']:.2e}", flush=True)
    rows = [table[t.name] for t in TARGETS if t.name in table]
    with open(ESR_TABLE, "w") as f:
        json.dump(rows, f, indent=1)
    print(markdown_table(rows))


if __name__ == "__main__":
    main(sys.argv[1:])

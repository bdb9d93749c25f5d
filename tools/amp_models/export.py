"""Export each trained profile to a .nam file, with test vectors of its forward pass and its figures.

Usage: /usr/bin/python3 export.py [--jobs N] [NAME ...]   (all targets when no name is given;
                                                         N models in parallel processes, default 6)

For each model (the checkpoint with the best validation ESR, or the shipped .nam file when there
is no checkpoint):
- takes out its idle DC: the head's bias is moved so that silence in gives exactly silence out;
- brings an amplifier to its level (levels.py): the head is scaled so that the plug-in plays the
  reference phrase through this profile as loud as through the others, as nearly as one gain
  can on cabinets A, B, C and with the cabinet off;
- writes resources/models/NAME.nam and tests/data/trained_models/NAME.f32: the model's output on
  tests/data/trained_models/input.f32 (raw little-endian float32, one channel, 48 kHz), as the
  runtime gives it after a reset with prewarm, so a C++ test can compare our runtime with it;
- measures model and target (validation ESR on the phrase validation signal, nonlinear fraction,
  220 Hz span, THD at -30 dBFS, idle DC) into validation_esr.json.
Then writes tests/data/reference_phrase.wav, the plots spectra.png and notes.png, and prints the
README tables.
"""
import argparse
import json
import multiprocessing
import os
import tempfile

import numpy as np
import torch
from scipy.io import wavfile

import levels
import measures
import phrases
import plots
import reference
import signals
import wavenet
from render import DATA, run_target
from targets import TARGETS, BY_NAME
from train import CHECKPOINTS, load_pair, validation_esr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MODELS = os.path.join(ROOT, "resources", "models")
VECTORS = os.path.join(ROOT, "tests", "data", "trained_models")
REFERENCE_PHRASE = os.path.join(ROOT, "tests", "data", "reference_phrase.wav")
ESR_TABLE = os.path.join(HERE, "validation_esr.json")
NOTE_PLOT_MODEL = "amp05"


def write_reference_phrase():
    """The reference phrase as 16-bit PCM (what the processor's level test plays); returns the
    samples as they are read back."""
    pcm = np.clip(np.round(phrases.reference_phrase() * 32767.0), -32768, 32767).astype(np.int16)
    wavfile.write(REFERENCE_PHRASE, signals.SAMPLE_RATE, pcm)
    return pcm.astype(np.float64) / 32768.0


@torch.no_grad()
def run(model, x):
    return model.process(torch.as_tensor(x, dtype=torch.float64)[None])[0].numpy()


def idle_output(model):
    """The output for silence once the receptive field is full of it."""
    return float(run(model, np.zeros(256))[-1])


def profile_number(name):
    return int(name[3:]) if name.startswith("amp") else None


def trained_weights(name):
    """The best checkpoint's weights, or the shipped model's when there is no checkpoint."""
    path = os.path.join(CHECKPOINTS, f"{name}.pt")
    model = wavenet.WaveNet()
    if os.path.exists(path):
        saved = torch.load(path)
        model.load_state_dict(saved["state"]["best_model"])
        return model, saved["state"]
    shipped, _ = wavenet.load_nam(os.path.join(MODELS, f"{name}.nam"))
    return shipped, None


@torch.no_grad()
def normalise(model, phrase, profile):
    """Takes out the idle DC and, for an amplifier profile, brings the loudness to its level.
    Returns the model and the gain its output was scaled by."""
    model = model.double().eval()
    model.head.bias -= idle_output(model) / model.head_scale
    gain = 1.0
    if profile is not None:
        change = levels.level_change_db(run(model, phrase), profile)
        gain = 10.0 ** (change / 20.0)
        model.head.weight *= gain
        model.head.bias *= gain
    return model, gain


def target_player(target, workdir, level_gain):
    """Plays a signal through the target, aligned as its training data is (render.py's latency,
    polarity and delay) and at the model's level."""
    with open(os.path.join(DATA, f"{target.name}_render.json")) as f:
        report = json.load(f)
    shift, polarity = report["shift_samples"], report["polarity"]

    def play(x):
        out = run_target(target, np.concatenate([x, np.zeros(shift)]), workdir, "measure")[0]
        aligned = np.concatenate([np.zeros(target.delay_samples), out[shift:shift + len(x)]])
        return polarity * level_gain * aligned[:len(x)]
    return play


def export(target, phrase):
    trained, state = trained_weights(target.name)
    profile = profile_number(target.name)
    normalised, level_gain = normalise(trained, phrase, profile)
    # Round-trip through the file, so the vectors come from exactly the weights that are shipped.
    draft = wavenet.nam_document(normalised.float(), {})
    shipped = wavenet.WaveNet()
    shipped.load_flat_weights(draft["weights"])
    shipped = shipped.double().eval()
    x_validation, y_validation = load_pair(target.name, "validation")
    # The target at the model's new level, for the ESR.
    y_validation = y_validation * level_gain
    metadata = {
        "loudness": measures.rms_db(run(shipped, phrase)),
        "gain": measures.nonlinear_fraction(x_validation.numpy(), run(shipped, x_validation.numpy())),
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
    single = wavenet.load_nam(os.path.join(MODELS, f"{target.name}.nam"))[0].float()
    with torch.no_grad():
        float_output = single.process(torch.from_numpy(x)[None])[0].numpy()
    os.makedirs(VECTORS, exist_ok=True)
    x.astype("<f4").tofile(os.path.join(VECTORS, "input.f32"))
    expected.astype("<f4").tofile(os.path.join(VECTORS, f"{target.name}.f32"))
    plain, emphasised = validation_esr(single, x_validation, y_validation)

    def play_model(signal_in):
        return run(reloaded, signal_in)

    with tempfile.TemporaryDirectory() as workdir:
        play_target = target_player(target, workdir, level_gain)
        target_span = measures.span_db(play_target)
        target_thd = measures.thd_db(play_target)
        if target.name == NOTE_PLOT_MODEL:
            plots.notes(os.path.join(HERE, "notes.png"), target.name, play_model, play_target)
    row = {"name": target.name, "voice": target.voice, "tone_type": target.tone_type,
           "validation_esr": plain, "validation_esr_pre_emphasis": emphasised,
           "bar": target.esr_bar, "met": plain <= target.esr_bar,
           "steps": state["step"] if state else None,
           "training_seconds": round(state["elapsed"]) if state else None,
           "loudness": metadata["loudness"], "gain": metadata["gain"],
           "target_nonlinear_fraction": measures.nonlinear_fraction(x_validation.numpy(),
                                                                    y_validation.numpy()),
           "span_db": measures.span_db(play_model), "target_span_db": target_span,
           "thd_db": measures.thd_db(play_model), "target_thd_db": target_thd,
           "idle_dc": idle_output(reloaded),
           "float32_vs_float64": float(np.max(np.abs(float_output - expected)))}
    if profile is not None:
        row["road_levels"] = {levels.CHOICE_NAMES[choice]: level
                              for choice, level in levels.road_levels(play_model(phrase), profile).items()}
    return row


def markdown_tables(rows, phrase):
    lines = ["| model | voice | tone type | validation ESR | bar | met | steps | "
             "nonlinear fraction (model / target) | span dB (model / target) | "
             "THD -30 dBFS, dB (model / target) | idle DC |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    for row in rows:
        lines.append(
            f"| {row['name']} | {row['voice']} | {row['tone_type']} | {row['validation_esr']:.4f} | "
            f"{row['bar']:.2f} | {'yes' if row['met'] else 'no'} | {row['steps'] or '-'} | "
            f"{row['gain']:.3f} / {row['target_nonlinear_fraction']:.3f} | "
            f"{row['span_db']:.1f} / {row['target_span_db']:.1f} | "
            f"{row['thd_db']:.1f} / {row['target_thd_db']:.1f} | {row['idle_dc']:.1e} |")
    amps = [row for row in rows if row["name"].startswith("amp")]
    lines += ["", "| plug-in RMS / peak, dBFS | " + " | ".join(row["name"] for row in amps)
              + " | spread of the RMS |", "|---" * (len(amps) + 2) + "|"]
    for choice in levels.CHOICES:
        road = levels.CHOICE_NAMES[choice]
        rms = [row["road_levels"][road][0] for row in amps]
        cells = [f"{level:.1f} / {peak:.1f}" for level, peak in (row["road_levels"][road] for row in amps)]
        lines.append(f"| {road} | " + " | ".join(cells) + f" | {max(rms) - min(rms):.2f} |")
    return "\n".join(lines)


def shape_table(outputs):
    names = list(outputs)
    lines = ["| 1/3-octave shape distance, dB RMS | " + " | ".join(names) + " |",
             "|---" * (len(names) + 1) + "|"]
    for a in names:
        cells = ["-" if a == b else f"{measures.shape_distance_db(outputs[a], outputs[b]):.1f}"
                 for b in names]
        lines.append(f"| {a} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def export_one(name):
    torch.set_num_threads(1)
    return export(BY_NAME[name], read_reference_phrase())


def read_reference_phrase():
    _, pcm = wavfile.read(REFERENCE_PHRASE)
    return pcm.astype(np.float64) / 32768.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    selected = [BY_NAME[n] for n in args.names] if args.names else TARGETS
    phrase = write_reference_phrase()
    table = {}
    if os.path.exists(ESR_TABLE):
        with open(ESR_TABLE) as f:
            table = {row["name"]: row for row in json.load(f)}
    with multiprocessing.Pool(args.jobs) as pool:
        exported = pool.map(export_one, [t.name for t in selected], chunksize=1)
    for row in exported:
        table[row["name"]] = row
        print(f"{row['name']}: validation ESR {row['validation_esr']:.4f} (bar {row['bar']:.2f}, "
              f"{'met' if row['met'] else 'NOT met'}), loudness {row['loudness']:.1f} dB, "
              f"gain {row['gain']:.3f}, span {row['span_db']:.1f} dB, THD {row['thd_db']:.1f} dB, "
              f"idle DC {row['idle_dc']:.1e}, float32 deviation {row['float32_vs_float64']:.2e}",
              flush=True)
    rows = [table[t.name] for t in TARGETS if t.name in table]
    with open(ESR_TABLE, "w") as f:
        json.dump(rows, f, indent=1)
    outputs = {}
    for target in TARGETS:
        if target.name.startswith("amp"):
            model, _ = wavenet.load_nam(os.path.join(MODELS, f"{target.name}.nam"))
            outputs[target.name] = run(model.double().eval(), phrase)
    plots.spectra(os.path.join(HERE, "spectra.png"), outputs)
    print(markdown_tables(rows, phrase))
    print()
    print(shape_table(outputs))


if __name__ == "__main__":
    main()

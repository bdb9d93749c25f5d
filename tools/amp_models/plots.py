"""The figures of the README, drawn with matplotlib: the voices' spectra and a model on two notes."""
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from scipy import signal  # noqa: E402

import measures  # noqa: E402
import phrases  # noqa: E402

SOFT_DB, HARD_DB = -30.0, -6.0


def spectra(path, outputs):
    """1/3-octave spectra of the voices' outputs for the reference phrase, at equal power, and
    each one's difference from the mean of all."""
    bands = measures.third_octave_bands()
    levels = {name: measures.third_octave_db(y) for name, y in outputs.items()}
    mean = np.mean(list(levels.values()), axis=0)
    figure, (top, bottom) = plt.subplots(2, 1, figsize=(10, 8), sharex=True)
    colours = plt.cm.tab10(np.arange(len(outputs)))
    for colour, (name, level) in zip(colours, levels.items()):
        top.semilogx(bands, level, marker="o", markersize=3, color=colour, label=name)
        bottom.semilogx(bands, level - mean, marker="o", markersize=3, color=colour, label=name)
    top.set_ylabel("band power at equal total power (dB)")
    top.set_title("The nine amplifier profiles on the reference phrase, at equal loudness")
    bottom.set_ylabel("difference from the nine's mean (dB)")
    bottom.set_xlabel("1/3-octave band (Hz)")
    bottom.set_xticks([63, 125, 250, 500, 1000, 2000, 4000, 8000])
    bottom.set_xticklabels(["63", "125", "250", "500", "1k", "2k", "4k", "8k"])
    for axes in (top, bottom):
        axes.grid(True, which="both", alpha=0.3)
    top.legend(ncol=3, fontsize=9)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def plucked_note(level_db):
    """A 220 Hz plucked string (modal synthesis) with its peak at level_db."""
    rng = np.random.default_rng(57)
    tone = phrases.modal_string(rng, 57, 1.0, 0.8, 0.15, False)
    return tone * 10.0 ** (level_db / 20.0)


def notes(path, name, play_model, play_target):
    """A model against its target on a soft and a hard note: waveforms and spectra."""
    figure, axes = plt.subplots(2, 2, figsize=(11, 6.5))
    for column, level in enumerate((SOFT_DB, HARD_DB)):
        x = plucked_note(level)
        model, target = play_model(x), play_target(x)
        start = int(0.2 * measures.SAMPLE_RATE)
        window = slice(start, start + int(0.02 * measures.SAMPLE_RATE))
        t = np.arange(window.stop - window.start) / measures.SAMPLE_RATE * 1000.0
        axes[0, column].plot(t, target[window], color="black", linewidth=1.6, label="target")
        axes[0, column].plot(t, model[window], color="tab:orange", linewidth=1.0, label="model")
        axes[0, column].set_title(f"{name}: 220 Hz note peaking at {level:.0f} dBFS")
        axes[0, column].set_xlabel("ms")
        axes[0, column].legend(fontsize=9)
        for y, colour, label in ((target, "black", "target"), (model, "tab:orange", "model")):
            f, p = signal.welch(y[:int(0.6 * measures.SAMPLE_RATE)], measures.SAMPLE_RATE,
                                nperseg=8192)
            reference = 10.0 * np.log10(np.max(signal.welch(target[:int(0.6 * measures.SAMPLE_RATE)],
                                                            measures.SAMPLE_RATE, nperseg=8192)[1]))
            axes[1, column].semilogx(f[1:], 10.0 * np.log10(np.maximum(p[1:], 1e-30)) - reference,
                                     color=colour, linewidth=1.0, label=label)
        axes[1, column].set_xlim(50, 20000)
        axes[1, column].set_ylim(-110, 5)
        axes[1, column].set_xlabel("Hz")
        axes[1, column].set_ylabel("dB")
        axes[1, column].grid(True, which="both", alpha=0.3)
        axes[1, column].legend(fontsize=9)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)

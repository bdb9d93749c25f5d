"""Measure capture targets (or candidate settings) before training: gain, compression, tone, THD.

Usage: /usr/bin/python3 screen.py [NAME ...]           the targets of targets.py
       /usr/bin/python3 screen.py --candidates FILE    candidates: a Python file defining CANDIDATES,
                                                       a list of targets.Target
Prints, per target: nonlinear fraction on the validation phrase, the 220 Hz span (smaller = more
compression), THD at -30 dBFS, and the 1/3-octave shape distance to every other target.
"""
import argparse
import os
import runpy
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import measures
import phrases
from render import run_target
from targets import TARGETS, BY_NAME


def profile(target, dry):
    with tempfile.TemporaryDirectory() as workdir:
        def play(x):
            return run_target(target, x, workdir, "screen")[0]
        y = play(dry)
        return {"name": target.name, "output": y,
                "nonlinear_fraction": measures.nonlinear_fraction(dry, y),
                "span_db": measures.span_db(play), "thd_db": measures.thd_db(play),
                "rms_db": measures.rms_db(y), "peak": float(np.max(np.abs(y)))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--candidates")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    if args.candidates:
        selected = runpy.run_path(args.candidates)["CANDIDATES"]
    else:
        selected = [BY_NAME[n] for n in args.names] if args.names else TARGETS
    dry = phrases.phrase(phrases.VALIDATION_SEED, 12.0)
    with ThreadPoolExecutor(4) as pool:
        rows = list(pool.map(lambda t: profile(t, dry), selected))
    for row in rows:
        print(f"{row['name']:>10}: nonlinear {row['nonlinear_fraction']:.3f}  span {row['span_db']:5.1f} dB"
              f"  THD(-30) {row['thd_db']:6.1f} dB  rms {row['rms_db']:6.1f}  peak {row['peak']:.3f}")
    names = [r["name"] for r in rows]
    print("shape distances (dB):")
    print(" " * 11 + "".join(f"{n[-6:]:>7}" for n in names))
    for a in rows:
        print(f"{a['name']:>10} " + "".join(
            f"{measures.shape_distance_db(a['output'], b['output']):7.1f}" for b in rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())

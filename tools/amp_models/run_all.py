"""Train all profiles in parallel worker processes until a deadline.

Usage: /usr/bin/python3 run_all.py --minutes M [--workers W] [--slice-minutes S]
                                   [--init-from NAME=FILE.nam ...] [NAME ...]

Each model trains in slices of a few minutes (one process, one thread per slice); whenever a
worker is free it takes the model with the least training so far, so all models share the CPU
evenly, and a stopped run loses at most one slice per worker.
"""
import argparse
import os
import subprocess
import sys
import time

from targets import TARGETS

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, required=True, help="wall-clock time for the run")
    parser.add_argument("--workers", type=int, default=6)
    parser.add_argument("--slice-minutes", type=float, default=6.0)
    parser.add_argument("--init-from", action="append", default=[],
                        help="NAME=FILE.nam: warm start of a model without a checkpoint")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    names = args.names or [t.name for t in TARGETS]
    deadline = time.time() + args.minutes * 60.0
    # Per-model share of the workers' time, for each model's learning-rate schedule.
    budget = args.minutes * 60.0 * min(args.workers, len(names)) / len(names)
    trained = {name: 0.0 for name in names}
    initial = dict(item.split("=", 1) for item in args.init_from)
    running = {}
    while True:
        for name, process in list(running.items()):
            if process.poll() is not None:
                del running[name]
                if process.returncode != 0:
                    print(f"{name}: slice failed with {process.returncode}", flush=True)
        remaining = deadline - time.time()
        idle = [n for n in names if n not in running]
        if remaining > 60.0 and idle and len(running) < args.workers:
            name = min(idle, key=lambda n: trained[n])
            seconds = min(args.slice_minutes * 60.0, remaining - 30.0)
            trained[name] += seconds
            command = [sys.executable, os.path.join(HERE, "train.py"), name,
                       "--slice-seconds", str(seconds), "--budget-seconds", str(budget)]
            if name in initial:
                command += ["--init-from", initial[name]]
            running[name] = subprocess.Popen(command)
            continue
        if not running and remaining <= 60.0:
            break
        time.sleep(2.0)


if __name__ == "__main__":
    main()

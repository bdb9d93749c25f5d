#!/usr/bin/env bash
# CPU time of the standalone program with its editor open while a phrase plays (meters and grill
# glow moving), over 20 seconds: the whole process and its message thread (the main thread, which
# runs the whole editor). Runs as the measurement hook of the JACK round trip:
#
#   GRIMHALDE_WHILE_PLAYING=bench/editor/editor_cpu_while_playing.sh \
#     tests/host/run_jack_roundtrip.sh build/wrappers/GRIMHALDE_artefacts/RelWithDebInfo/Standalone/GRIMHALDE \
#     build/tests/host/grimhalde_jack_client 1
set -eu
pid="$1"
seconds="${GRIMHALDE_MEASURE_SECONDS:-20}"
ticks=$(getconf CLK_TCK)

# utime + stime (fields 14 and 15) of a /proc stat file; the command name may hold spaces.
cpu_ticks() { sed 's/^.*) //' "$1" | awk '{ print $12 + $13 }'; }

process_before=$(cpu_ticks "/proc/$pid/stat")
thread_before=$(cpu_ticks "/proc/$pid/task/$pid/stat")
sleep "$seconds"
process_after=$(cpu_ticks "/proc/$pid/stat")
thread_after=$(cpu_ticks "/proc/$pid/task/$pid/stat")

awk -v p=$((process_after - process_before)) -v t=$((thread_after - thread_before)) -v hz="$ticks" -v s="$seconds" \
  'BEGIN { printf "editor open, phrase playing, %d s: process %.2f%% of one core, message thread %.2f%%\n", s, 100 * p / hz / s, 100 * t / hz / s }'

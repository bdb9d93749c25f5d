#!/usr/bin/env bash
# Counts the JACK server's xruns while the standalone program plays for a minute with every
# section on, at 128 and at 64 frames per period (48 kHz, dummy back end, no real-time
# scheduling). A figure to report, not a test: run it on a quiet machine.
#
#   bench/jack/count_xruns.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-60}"
standalone="$build/wrappers/GRIMHALDE_artefacts/RelWithDebInfo/Standalone/GRIMHALDE"
client="$build/tests/host/grimhalde_jack_client"
state=$(mktemp)
trap 'rm -f "$state"' EXIT

"$build/bench/grimhalde_every_section_on_state" >"$state"
for period in 128 64; do
  "$root/tests/host/run_jack_roundtrip.sh" "$standalone" "$client" "$seconds" "$period" "$state" |
    sed -n 's/.*xruns=\([0-9]*\).*/'"$period"' frames: \1 xruns in '"$seconds"' s/p'
done

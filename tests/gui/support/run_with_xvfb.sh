#!/usr/bin/env bash
# Runs a command against a virtual X display of its own: Xvfb picks a free display number itself
# (-displayfd), so any number of these can run in parallel without clashing, and the server is
# stopped when the command ends.
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is missing (scripts/setup installs it)"
  exit 1
fi

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$display_file"' EXIT

for _ in $(seq 1 100); do
  [[ -s "$display_file" ]] && break
  sleep 0.05
done

if [[ ! -s "$display_file" ]]; then
  echo "Xvfb did not start"
  exit 1
fi

DISPLAY=":$(head -n 1 "$display_file")" "$@"

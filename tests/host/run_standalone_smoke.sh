#!/usr/bin/env bash
# Starts the standalone program under a virtual display with no audio device, checks that it is
# still running after a few seconds, then ends it with SIGTERM and checks it did not crash.
set -u
program="$1"
seconds="${2:-4}"

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (scripts/setup installs it)"
  exit 1
fi

settings_home=$(mktemp -d)
trap 'rm -rf "$settings_home"' EXIT

HOME="$settings_home" XDG_CONFIG_HOME="$settings_home/.config" \
  xvfb-run -a -s "-screen 0 1600x1200x24" "$program" >"$settings_home/out.log" 2>&1 &
runner=$!

sleep "$seconds"

if ! kill -0 "$runner" 2>/dev/null; then
  echo "the standalone program ended early:"
  cat "$settings_home/out.log"
  exit 1
fi

pid=$(pgrep -P "$runner" -f "$program" || true)
if [[ -z "$pid" ]]; then
  # xvfb-run starts the program as a child of its shell.
  pid=$(pgrep -f "^$program" | head -n 1 || true)
fi

if [[ -z "$pid" ]]; then
  echo "could not find the standalone process"
  kill "$runner" 2>/dev/null
  exit 1
fi

kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done

if kill -0 "$pid" 2>/dev/null; then
  echo "the standalone program did not end on SIGTERM"
  kill -KILL "$pid"
  exit 1
fi

wait "$runner"
status=$?
# A crash shows as a signal status (128 + n) other than SIGTERM's 143.
if (( status > 128 && status != 143 )); then
  echo "the standalone program ended with status $status:"
  cat "$settings_home/out.log"
  exit 1
fi

echo "standalone ran ${seconds}s and ended cleanly (status $status)"
exit 0

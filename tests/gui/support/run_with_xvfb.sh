#!/usr/bin/env bash
# Runs a command against a virtual X display of its own, stopped when the command ends. The
# display number is drawn at random from 100 up (never :0, where the framework looks when
# DISPLAY is unset), and another is drawn when that one is taken.
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is missing (scripts/setup installs it)"
  exit 1
fi

server=""
trap '[[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null' EXIT

for _ in $(seq 1 20); do
  number=$((100 + RANDOM % 30000))
  [[ -e "/tmp/.X${number}-lock" ]] && continue
  Xvfb ":${number}" -screen 0 2560x1600x24 -nolisten tcp 2>/dev/null &
  server=$!
  for _ in $(seq 1 100); do
    [[ -S "/tmp/.X11-unix/X${number}" ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -S "/tmp/.X11-unix/X${number}" ]] && kill -0 "$server" 2>/dev/null; then
    DISPLAY=":${number}" "$@"
    exit $?
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=""
done

echo "could not start Xvfb"
exit 1

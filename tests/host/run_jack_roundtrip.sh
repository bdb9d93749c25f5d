#!/usr/bin/env bash
# Plays a phrase through the standalone program on a JACK server, as a guitarist would:
#   1. starts a JACK server of its own on the dummy back end (no sound card needed),
#   2. starts our JACK client, whose ports stand in for the guitar interface,
#   3. starts the built standalone program under a virtual display, set up to use JACK with that
#      client as its input and output device,
#   4. unmutes the input the way a user does: "Settings..." on the muted-input banner, then the
#      "Mute audio input" switch of the audio settings dialog, which it then closes,
#   5. lets the client record the program's output and judge it, then stops everything.
#
#   run_jack_roundtrip.sh STANDALONE CLIENT [SECONDS] [PERIOD] [FILTER_STATE_FILE]
#
# Exits 77 (skipped) when no JACK server can be started here, 0 when the program's output was
# the processed phrase, 1 otherwise. FILTER_STATE_FILE, when given, holds the program state to
# start with (the standalone's saved "filterState" value).
set -u
program="$1"
client="$2"
seconds="${3:-5}"
period="${4:-128}"
state_file="${5:-}"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; show_logs; exit 1; }

for tool in jackd Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (scripts/setup installs it)"
done

work=$(mktemp -d)
server="grimhalde-$$"
client_name="guitar$$"
display=":$((200 + $$ % 700))"
pids=()

show_logs() {
  for log in "$work"/*.log; do
    [[ -s "$log" ]] || continue
    echo "--- $(basename "$log")"
    tail -n 20 "$log"
  done
}

cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
    kill -TERM "${pids[i]}" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  [[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT

export JACK_DEFAULT_SERVER="$server" JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -n "$server" -d dummy -r 48000 -p "$period" -C 2 -P 2 >"$work/jackd.log" 2>&1 &
pids+=($!)

started=0
for _ in $(seq 1 50); do
  if jack_lsp >/dev/null 2>&1; then started=1; break; fi
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
((started)) || skip "no JACK server could be started on this machine: $(tail -n 3 "$work/jackd.log" | tr '\n' ' ')"

"$client" "$client_name" "$seconds" >"$work/client.out" 2>"$work/client.log" &
client_pid=$!
pids+=("$client_pid")
for _ in $(seq 1 50); do
  grep -q ready "$work/client.out" 2>/dev/null && break
  kill -0 "$client_pid" 2>/dev/null || fail "the JACK client did not start"
  sleep 0.1
done

# The standalone program reads its device setup from its settings file: JACK, with our client's
# ports as input and output, at the server's rate and period.
mkdir -p "$work/home/.config"
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<PROPERTIES>'
  echo '  <VALUE name="audioSetup">'
  echo "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"$client_name\" audioInputDeviceName=\"$client_name\""
  echo "                 audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"$period\" audioDeviceInChans=\"11\" audioDeviceOutChans=\"11\"/>"
  echo '  </VALUE>'
  echo '  <VALUE name="shouldMuteInput" val="1"/>'
  if [[ -n "$state_file" ]]; then
    echo "  <VALUE name=\"filterState\" val=\"$(cat "$state_file")\"/>"
  fi
  echo '</PROPERTIES>'
} >"$work/home/.config/GRIMHALDE.settings"

Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 1 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$program" >"$work/standalone.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^GRIMHALDE$' 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the standalone program ended early"
  sleep 0.1
done
[[ -n "$window" ]] || fail "the standalone program's window did not appear"
sleep 1

# Without a window manager the framework draws the window's frame itself: a 4-pixel border and
# a 26-pixel title bar. The muted-input banner (30 pixels high) runs below them; its
# "Settings..." button sits at its right end, 70 pixels wide and 5 pixels in from the edges.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 4 - 5 - 35)) $((4 + 26 + 15)) click 1

dialog=""
for _ in $(seq 1 50); do
  dialog=$(xdotool search --onlyvisible --name '^Audio/MIDI Settings$' 2>/dev/null | head -n 1)
  [[ -n "$dialog" ]] && break
  sleep 0.1
done
[[ -n "$dialog" ]] || fail "the audio settings dialog did not open"
sleep 0.5

# The "Mute audio input" switch heads the dialog: from 35 % of its width, 12 pixels down.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH * 35 / 100 + 12)) 24 click 1
sleep 0.5

# Then closes the dialog with Escape, as a user does once the input is on: from here on only the
# editor is open (no window manager runs, so the key goes to the window under the pointer).
xdotool key Escape
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Audio/MIDI Settings$' >/dev/null 2>&1 || break
  sleep 0.1
done
! xdotool search --onlyvisible --name '^Audio/MIDI Settings$' >/dev/null 2>&1 || fail "the audio settings dialog did not close"

if [[ -n "${GRIMHALDE_SCREENSHOT_DIR:-}" ]] && command -v import >/dev/null 2>&1; then
  import -window root "$GRIMHALDE_SCREENSHOT_DIR/jack_roundtrip.png" 2>/dev/null
fi

# Let the program's first second (amplifier warm-up, cabinet fade-in) pass, then record.
sleep 1
# A measurement may run while the phrase plays, before the recording (it gets the program's pid).
if [[ -n "${GRIMHALDE_WHILE_PLAYING:-}" ]]; then
  "$GRIMHALDE_WHILE_PLAYING" "$program_pid" || fail "the measurement while playing failed"
fi
kill -USR1 "$client_pid"

wait "$client_pid"
verdict=$?
figures=$(cat "$work/client.out" | grep -v '^ready')
echo "JACK round trip at 48000 Hz, $period frames: $figures"
(( verdict == 0 )) || fail "the output was not the processed phrase"
kill -0 "$program_pid" 2>/dev/null || fail "the standalone program ended during the run"
exit 0

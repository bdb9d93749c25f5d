#!/usr/bin/env bash
# The standalone program's editor in a real window on a virtual display, driven with xdotool:
# it shows the amplifier page at the start size, a drag turns the input knob, and the editor's
# settings button opens the audio and MIDI settings dialog. Screenshots go to the folder given.
#   run_standalone_editor.sh <standalone program> <screenshot folder>
set -u
program="$1"
shots="$2"
mkdir -p "$shots"

[[ -n "${DISPLAY:-}" ]] || { echo "no X display (run through tests/gui/support/run_with_xvfb.sh)"; exit 1; }
for tool in xdotool import compare xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done

work=$(mktemp -d)
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

HOME="$work" XDG_CONFIG_HOME="$work/.config" "$program" >"$work/out.log" 2>&1 &
program_pid=$!

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^GRIMHALDE$' 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "no GRIMHALDE window appeared"; cat "$work/out.log"; exit 1; }
sleep 2

eval "$(xdotool getwindowgeometry --shell "$window")"
# The editor (1024 x 690 at the start) sits at the bottom of the window, centred in its width,
# inside a 4-pixel border; above it are the title bar and the muted-input banner.
editor_x=$((X + (WIDTH - 1024) / 2))
editor_y=$((Y + HEIGHT - 4 - 690))
scale=0.51186943
to_screen() { # design x y -> screen x y
  awk -v x="$1" -v y="$2" -v s="$scale" -v ex="$editor_x" -v ey="$editor_y" \
    'BEGIN { printf "%d %d\n", ex + int(x * s + 0.5), ey + int(y * s + 0.5) }'
}

failures=0
import -window root "$shots/standalone_start.png"
import -window root -crop "1024x690+${editor_x}+${editor_y}" "$shots/standalone_amplifier_page.png"

# The input knob: design rectangle (186, 19, 146, 163).
read -r knob_x knob_y < <(to_screen 259 100)
import -window root -crop "80x80+$((knob_x - 40))+$((knob_y - 40))" "$work/knob_before.png"
xdotool mousemove "$knob_x" "$knob_y"; sleep 0.2
xdotool mousedown 1; sleep 0.1
for step in $(seq 1 10); do xdotool mousemove "$knob_x" $((knob_y - 6 * step)); sleep 0.03; done
xdotool mouseup 1; sleep 0.5
import -window root -crop "80x80+$((knob_x - 40))+$((knob_y - 40))" "$work/knob_after.png"
changed=$(compare -metric AE "$work/knob_before.png" "$work/knob_after.png" null: 2>&1)
if [[ "${changed%% *}" -lt 50 ]]; then
  echo "dragging the input knob changed only ${changed} pixels of it"
  failures=$((failures + 1))
fi
import -window root -crop "1024x690+${editor_x}+${editor_y}" "$shots/standalone_after_knob_drag.png"

# The settings button: design rectangle (1433, 213, 43, 43).
read -r settings_x settings_y < <(to_screen 1454 234)
xdotool mousemove "$settings_x" "$settings_y"; sleep 0.2
xdotool click 1; sleep 1.5
import -window root "$shots/standalone_settings_dialog.png"
if ! xwininfo -root -tree | grep -q '"Audio/MIDI Settings"'; then
  echo "the settings button did not open the audio settings dialog"
  xwininfo -root -tree | grep '"' | head
  failures=$((failures + 1))
fi

if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "the standalone program ended:"
  cat "$work/out.log"
  program_pid=""
  exit 1
fi

((failures == 0)) && echo "standalone editor: amplifier page shown, knob turned, settings dialog opened"
exit $((failures > 0))

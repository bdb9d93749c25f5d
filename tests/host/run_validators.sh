#!/usr/bin/env bash
# Runs a standard VST3 validator on the built bundle and fails on any failure it reports.
#   run_validators.sh pluginval|sdk <bundle.vst3> <validators folder>
# "pluginval" runs pluginval at strictness 10 with the SDK's validator inside it (under a virtual
# display, for the editor tests); "sdk" runs the SDK's validator alone. Skips (exit 77) with a
# message when the validators folder is absent.
set -uo pipefail

mode="$1"
bundle="$2"
validators="$3"

if [[ ! -x "$validators/validator" || ( "$mode" == pluginval && ! -x "$validators/pluginval" ) ]]; then
  echo "SKIPPED: no validators in $validators"
  exit 77
fi

# Settings files of earlier runs must not leak in.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
log="$home/validator.log"

case "$mode" in
  pluginval)
    HOME="$home" xvfb-run -a "$validators/pluginval" --strictness-level 10 --random-seed 0x1234 \
      --vst3validator "$validators/validator" --validate "$bundle" >"$log" 2>&1
    status=$?
    cat "$log"
    if grep -q '!!! Test .* failed' "$log"; then
      echo "FAILED: pluginval reported failures:"
      grep '!!! Test .* failed' "$log"
      exit 1
    fi
    ;;
  sdk)
    HOME="$home" "$validators/validator" "$bundle" >"$log" 2>&1
    status=$?
    cat "$log"
    if ! grep -q 'tests passed, 0 tests failed' "$log"; then
      echo "FAILED: the SDK validator reported failures:"
      grep -E 'tests failed|\[Failed\]|ERROR' "$log"
      exit 1
    fi
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac

if [[ $status -ne 0 ]]; then
  echo "FAILED: the validator exited with $status"
  exit 1
fi
echo "PASSED: $mode"

#!/usr/bin/env bash
# End-to-end: the built editor opens a CP932 file in a real X server, takes
# typed keys at the start of line 1 and the end of line 2, saves through the
# File menu reached by its mnemonics (Alt+F, S), and the file holds exactly
# the expected bytes.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

run_in_own_x_server "$@"
use_scratch_directory
cd "$work"

# Lines mixing ASCII with double-byte characters: 日本 (93FA 967B) and
# 日本語 (93FA 967B 8CEA).
printf 'abc \x93\xfa\x96\x7b def\r\n\x93\xfa\x96\x7b\x8c\xea xyz\r\nend\r\n' >doc.txt
cp doc.txt original.txt
# Saving writes CR LF after every line and one closing 0x1A byte.
printf 'XYabc \x93\xfa\x96\x7b def\r\n\x93\xfa\x96\x7b\x8c\xea xyz!Z\r\nend\r\n\x1a' >expected.txt

title="Tessera - doc.txt"
marker=" (更新要)"

fail() {
  echo "FAIL: $*" >&2
  show_windows_and_file doc.txt
  echo "expected:" >&2
  od -c expected.txt >&2
  exit 1
}

window_titled() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
visible_frame() { window="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)" && [ -n "$window" ]; }
file_changed() { ! cmp -s doc.txt original.txt; }
editor_ended() { ! kill -0 "$pid" 2>/dev/null; }

"$tqe" doc.txt &
pid=$!

window=""
wait_for 20 visible_frame || fail "no visible window titled '$title' appeared"
# No window manager runs, so the focus is given straight to the frame.
timeout 10 xdotool windowfocus --sync "$window" || fail "window $window did not take the focus"

# Only the first key marks the title: once it shows, the edit window has
# the keyboard and the rest can be typed without waiting.
xdotool type --delay 20 "X"
wait_for 10 window_titled "${title}${marker}" || fail "the first typed key did not mark the title modified"
xdotool type --delay 20 "Y"
xdotool key --delay 20 Down End
xdotool type --delay 20 "!Z"
xdotool key --delay 50 alt+f s

wait_for 10 file_changed || fail "doc.txt did not change after Alt+F, S"
cmp doc.txt expected.txt || fail "the saved bytes differ"
# The save goes through a new file renamed over the old one: none may be left.
left="$(ls -A | tr '\n' ' ')"
[ "$left" = "doc.txt expected.txt original.txt run " ] || fail "the save left other files behind: $left"
# A save rebuilds the title without the marker.
wait_for 10 window_titled "$title" || fail "the title still shows the text as modified after saving"

kill -TERM "$pid"
wait_for 10 editor_ended || fail "editor did not end on SIGTERM"
status=0
wait "$pid" || status=$?
pid=""
if [ "$status" -ne $((128 + 15)) ]; then
  fail "editor ended with $status, expected $((128 + 15))"
fi

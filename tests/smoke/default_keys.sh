#!/usr/bin/env bash
# End-to-end: a fresh program folder (the program, its libraries, the help
# library and the default KEY.CFG, nothing of the user's) in a real X
# server.  With the default keys, Ctrl+S saves a typed CP932 line (bytes
# compared exactly), Alt+Backspace takes the typing back, and a key macro
# recorded with Ctrl+Shift+R replays a typed word three times with
# Ctrl+Shift+P.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

run_in_own_x_server "$@"
# Keys of their own for 日, 本 and 語, before the editor reads the keyboard
# map: xdotool would otherwise remap a spare key for each character and give
# it back, which a busy machine lets the editor see too late.
xmodmap -e "keycode 250 = U65E5" -e "keycode 251 = U672C" -e "keycode 252 = U8A9E"
build="$(dirname "$tqe")"
use_scratch_directory

mkdir "$work/program" "$work/text"
cp "$tqe" "$build/libtqelib.so" "$build/libtqeplatform.so" "$build/TQE.HLP" "$build/KEY.CFG" "$work/program/"
cd "$work/text"
printf 'first\r\nsecond\r\n' >doc.txt

title="Tessera - doc.txt"
marker=" (更新要)"

fail() {
  echo "FAIL: $*" >&2
  echo "doc.txt now:" >&2
  od -c doc.txt >&2 || true
  exit 1
}

window_titled() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
visible_frame() { window="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)" && [ -n "$window" ]; }
file_holds() { printf "$1" | cmp -s - doc.txt; }
# Saves with Ctrl+S and waits for the bytes; the title loses its marker.
save_and_expect() {
  xdotool key --delay 50 ctrl+s
  wait_for 10 file_holds "$1" || { printf "$1" >expected.txt; od -c expected.txt >&2; fail "$2"; }
  wait_for 10 window_titled "$title" || fail "the title still shows the text as modified after Ctrl+S"
}

"$work/program/tqe" doc.txt &
pid=$!
window=""
wait_for 20 visible_frame || fail "no visible window titled '$title' appeared"
timeout 10 xdotool windowfocus --sync "$window" || fail "window $window did not take the focus"

# 日本語 is 93FA 967B 8CEA in CP932.
xdotool type --delay 20 "x"
wait_for 10 window_titled "${title}${marker}" || fail "the first typed key did not mark the title modified"
xdotool type --delay 40 "日本語 "
save_and_expect 'x\x93\xfa\x96\x7b\x8c\xea first\r\nsecond\r\n\x1a' "Ctrl+S did not save the typed CP932 line"

xdotool key --delay 50 alt+BackSpace
wait_for 10 window_titled "${title}${marker}" || fail "Alt+Backspace changed nothing"
save_and_expect 'first\r\nsecond\r\n\x1a' "Alt+Backspace did not take the typing back"

xdotool key --delay 50 Down Home
xdotool key --delay 50 ctrl+shift+r
xdotool type --delay 40 "go "
xdotool key --delay 50 ctrl+shift+r
xdotool key --delay 80 ctrl+shift+p ctrl+shift+p ctrl+shift+p
save_and_expect 'first\r\ngo go go go second\r\n\x1a' "the key macro did not replay the word three times"

kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
pid=""

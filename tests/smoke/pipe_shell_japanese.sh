#!/usr/bin/env bash
# End-to-end: in a real X server a toolbar button (set up by the start
# directory's TBAR.CFG) opens the pipe shell; a printf typed there runs in
# tqe-cmd and its Japanese line lands in the text as CP932; Esc closes the
# shell, Ctrl+S saves, and the file holds exactly the expected bytes.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

run_in_own_x_server "$@"
use_scratch_directory

# The program runs from a copy of its folder, so that its settings file
# starts absent (the toolbar hidden) and is written nowhere else.
bin="$(dirname "$tqe")"
mkdir "$work/bin" "$work/text"
cp "$bin/tqe" "$bin/tqe-cmd" "$bin"/libtqe*.so "$bin"/*.bmp "$bin"/*.ico "$work/bin/"
cp "$bin/KEY.CFG" "$bin/TQE.HLP" "$work/bin/" 2>/dev/null || true
cd "$work/text"

printf 'one\r\ntwo\r\n' >doc.txt
cp doc.txt original.txt
# Button 1 opens the pipe shell: kind 2036, dialog command 2310.
printf '\xf4\x07\x06\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >TBAR.CFG
# 日本語 in UTF-8, written as octal escapes so that only ASCII is typed.
command="printf '\\346\\227\\245\\346\\234\\254\\350\\252\\236\\n'"
prompt="$work/text>"
# The prompt and the echoed line, the output in CP932 (93FA 967B 8CEA), the
# echoed EXIT, the empty line the shell left the cursor on, then the text.
{
  printf '%s%s\r\n' "$prompt" "$command"
  printf '\x93\xfa\x96\x7b\x8c\xea\r\n'
  printf '%sEXIT\r\n' "$prompt"
  printf '\r\n'
  printf 'one\r\ntwo\r\n\x1a'
} >expected.txt

fail() {
  echo "FAIL: $*" >&2
  show_windows_and_file doc.txt
  echo "expected:" >&2
  od -c expected.txt >&2
  exit 1
}

title="Tessera - doc.txt"
visible_frame() { window="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)" && [ -n "$window" ]; }
shell_open() { shell="$(xdotool search --onlyvisible --name "^パイプシェル\$" 2>/dev/null | head -n 1)" && [ -n "$shell" ]; }
shell_closed() { ! shell_open; }
file_changed() { ! cmp -s doc.txt original.txt; }
toolbar_shown() {
  # The first button's picture (the plain default one: light grey) lies
  # under the menu bar once the toolbar shows.
  local colour
  colour="$(import -window "$window" -crop 1x1+12+31 -depth 8 txt:- 2>/dev/null | tail -n 1)"
  [[ "$colour" != *"#FFFFFF"* ]]
}

"$work/bin/tqe" doc.txt &
pid=$!
window=""
wait_for 20 visible_frame || fail "no visible window titled '$title' appeared"
timeout 10 xdotool windowfocus --sync "$window" || fail "window $window did not take the focus"

# Options, Toolbar, Show.
xdotool key alt+o
sleep 0.3
xdotool key t
sleep 0.3
xdotool key Return
sleep 0.5
geometry="$(xdotool getwindowgeometry --shell "$window")"
eval "$geometry"
shell=""
for _ in 1 2 3 4 5; do
  # The first toolbar button sits under the menu bar at the left.
  xdotool mousemove --window "$window" 12 31 click 1
  wait_for 3 shell_open && break
done
shell_open || fail "the toolbar button did not open the pipe shell"
timeout 10 xdotool windowfocus --sync "$shell" || true
sleep 0.3
xdotool type --delay 20 "$command"
xdotool key Return
sleep 1
xdotool key Escape
wait_for 10 shell_closed || fail "Esc did not close the pipe shell"
timeout 10 xdotool windowfocus --sync "$window" || true
xdotool key ctrl+s
wait_for 10 file_changed || fail "doc.txt did not change after Ctrl+S"
sleep 0.3
cmp doc.txt expected.txt || fail "the saved bytes differ"
echo ok

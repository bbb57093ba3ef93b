#!/usr/bin/env bash
# End-to-end: in a real X server the built editor shows its toolbar through
# the Options menu (Alt+O, T, Enter), its second button opens the search
# dialog under a mouse click, a typed backslash and Enter list the lines that
# hold one (never the second byte of 表 or ソ), the typed replacement goes
# into every line after select all and replace, and Alt+F, S saves exactly
# the expected bytes.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

run_in_own_x_server "$@"
use_scratch_directory
artefacts="$(cd "$(dirname "$tqe")/.." && pwd)/test-artefacts"
# The history file lies beside the program: a copy of it in the scratch
# directory keeps the build tree clean.
cp "$tqe" "$work/tqe"
for part in "$(dirname "$tqe")"/lib*.so* "$(dirname "$tqe")"/TQE.HLP; do cp "$part" "$work/"; done
tqe="$work/tqe"
cd "$work"

# 表 is 95 5C and ソ is 83 5C: their second bytes are backslashes.
printf 'abc \x95\x5c\\x\r\n\x83\x5c\\ def\r\n\x95\x5c\x83\x5c\r\nend\r\n' >doc.txt
cp doc.txt original.txt
printf 'abc \x95\x5c/x\r\n\x83\x5c/ def\r\n\x95\x5c\x83\x5c\r\nend\r\n\x1a' >expected.txt

title="Tessera - doc.txt"
dialog_title="検索、置換"

fail() {
  echo "FAIL: $*" >&2
  show_windows_and_file doc.txt
  exit 1
}

visible_frame() { window="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)" && [ -n "$window" ]; }
search_dialog() { dialog="$(xdotool search --onlyvisible --name "^${dialog_title}\$" 2>/dev/null | head -n 1)" && [ -n "$dialog" ]; }
file_changed() { ! cmp -s doc.txt original.txt; }

# A click at a point of the search dialog's template, in dialog units
# (300 x 186, origin bottom left), whatever size its font gives it.
click_dialog_at() {
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove --window "$dialog" $(($1 * WIDTH / 300)) $(((186 - $2) * HEIGHT / 186)) click 1
}

"$tqe" doc.txt &
pid=$!
window=""
wait_for 20 visible_frame || fail "no visible window titled '$title' appeared"
timeout 10 xdotool windowfocus --sync "$window" || fail "window $window did not take the focus"

# Options, Toolbar, its first item: show.
xdotool key --delay 150 alt+o t Return
sleep 0.3
# The second of the toolbar's buttons (22 pixels apart) lies under the menu
# bar, whose height the font decides: the click goes down the row until the
# dialog comes.
dialog=""
for y in $(seq 22 4 62); do
  xdotool mousemove --window "$window" 33 "$y" click 1
  if wait_for 1 search_dialog; then
    break
  fi
done
[ -n "$dialog" ] || fail "the toolbar's second button opened no search dialog"
timeout 10 xdotool windowfocus --sync "$dialog" || fail "the search dialog did not take the focus"

# The search field has the focus: a backslash and Enter search.
xdotool type --delay 50 '\'
xdotool key Return
sleep 0.3
click_dialog_at 176 158   # the replacement field
xdotool type --delay 50 '/'
click_dialog_at 139 13    # select all
click_dialog_at 85 13     # replace
sleep 0.3
if command -v import >/dev/null && mkdir -p "$artefacts"; then
  import -window root "$artefacts/search_and_replace_x.png" 2>/dev/null || true
fi
click_dialog_at 269 13    # Cancel
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^${dialog_title}\$' >/dev/null" ||
  fail "Cancel did not close the search dialog"

timeout 10 xdotool windowfocus --sync "$window" || fail "the frame did not take the focus back"
xdotool key --delay 80 alt+f s
wait_for 10 file_changed || fail "doc.txt did not change after Alt+F, S"
cmp doc.txt expected.txt || fail "the saved bytes differ"

#!/usr/bin/env bash
# End-to-end: a modified text is not lost when the session ends under the
# editor.  For SIGTERM, SIGHUP and the X server going away, also while the
# save question or a dialog is open (then within a second), the built
# editor with a typed key in its text ends, leaves the whole text in
# doc.txt.tqe-rescue, says so on standard error, and doc.txt stays as it
# was.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

export QT_QPA_PLATFORM=xcb
work="$(mktemp -d)"
pid=""
xpid=""
end_all() {
  for p in "$pid" "$xpid"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then
      kill -9 "$p" 2>/dev/null || true
      wait "$p" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap end_all EXIT
export TQE_PLATFORM_RUNTIME_DIR="$work/run"
cd "$work"

fail() {
  echo "FAIL ($how): $*" >&2
  echo "stderr of the editor:" >&2
  cat "$work/stderr" >&2 || true
  ls -la "$work" >&2
  exit 1
}

start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" 2>/dev/null &
  xpid=$!
  wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

title="Tessera - doc.txt"
marker=" (更新要)"
window=""
visible_frame() { window="$(xdotool search --onlyvisible --name "^${title}" 2>/dev/null | head -n 1)" && [ -n "$window" ]; }
window_titled() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
editor_ended() { ! kill -0 "$pid" 2>/dev/null; }
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# open KEY TITLE: opens what KEY brings up and waits until it stands titled
# TITLE; "-" opens nothing.
open() {
  [ "$1" = "-" ] && return 0
  xdotool key "$1"
  wait_for 10 shown "$2" || fail "'$2' did not open"
}
printf 'Xone\r\ntwo\r\n\x1a' >expected.txt

# signal, what is open when it comes (key, title), how long the ending may take
cases=(
  "TERM - - 5"
  "HUP - - 5"
  "display - - 5"
  "TERM ctrl+q 更新情報 1"
  "HUP ctrl+q 更新情報 1"
  "INT ctrl+g ジャンプ 1"
)
for entry in "${cases[@]}"; do
  read -r how key dialog limit <<<"$entry"
  printf 'one\r\ntwo\r\n' >doc.txt
  cp doc.txt original.txt
  rm -f doc.txt.tqe-rescue
  start_x
  "$tqe" doc.txt 2>"$work/stderr" &
  pid=$!
  wait_for 20 visible_frame || fail "no window titled '$title' appeared"
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
  xdotool type --delay 20 "X"
  wait_for 10 window_titled "${title}${marker}" || fail "the typed key did not mark the text modified"
  open "$key" "$dialog"
  case "$how" in
    display) kill -TERM "$xpid" ;;
    *) kill -"$how" "$pid" ;;
  esac
  wait_for "$limit" editor_ended || fail "the editor did not end within $limit s with '$dialog' open"
  wait "$pid" 2>/dev/null || true
  pid=""
  cmp doc.txt.tqe-rescue expected.txt || fail "the rescue file does not hold the text"
  cmp doc.txt original.txt || fail "doc.txt changed"
  grep -q "doc.txt.tqe-rescue" "$work/stderr" || fail "standard error does not name the rescue file"
  if kill -0 "$xpid" 2>/dev/null; then
    kill -TERM "$xpid"
  fi
  wait "$xpid" 2>/dev/null || true
  xpid=""
done
echo "PASS: the text was rescued after SIGTERM, SIGHUP, SIGINT and the loss of the display, also with the save question or a dialog open"

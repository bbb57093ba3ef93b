#!/usr/bin/env bash
# End-to-end: in a real X server, the cursor on a compiler message in one
# copy and the tag-jump key (Ctrl+]) start a new copy of the editor on the
# file the message names, whose path holds a blank and shell characters;
# the new copy's title names the file, and nothing ran it through a shell.
# A second jump to the same file moves that copy instead of starting another.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

run_in_own_x_server "$@"
work="$(mktemp -d)"
pid=""
end_editors() {
  # The copies this test started: the first and any it started itself.
  for copy in $(pgrep -f "^$tqe" 2>/dev/null); do
    if [ "$(readlink "/proc/$copy/cwd" 2>/dev/null)" = "$work" ]; then
      kill -9 "$copy" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap end_editors EXIT
export TQE_PLATFORM_RUNTIME_DIR="$work/run"
cd "$work"

mkdir "src dir"
target_name='a;touch pwned;.c'
printf 'int a;\r\nint b;\r\nint c;\r\nint d;\r\n' >"src dir/$target_name"
printf 'src dir/%s:3:5: error: something\r\n' "$target_name" >build.log

fail() {
  echo "FAIL: $*" >&2
  for found in $(xdotool search --name . 2>/dev/null); do
    echo "  window $found: '$(xdotool getwindowname "$found" 2>/dev/null)'" >&2
  done
  exit 1
}

first_window() { window="$(xdotool search --onlyvisible --name '^Tessera - build.log$' 2>/dev/null | head -n 1)" && [ -n "$window" ]; }
target_windows() { xdotool search --onlyvisible --name "^Tessera - .*src dir/${target_name}\$" 2>/dev/null | wc -l; }
one_target_window() { [ "$(target_windows)" -eq 1 ]; }

"$tqe" build.log &
pid=$!
window=""
wait_for 20 first_window || fail "the first copy's window did not appear"
timeout 10 xdotool windowfocus --sync "$window" || fail "the first copy did not take the focus"

xdotool key --delay 50 ctrl+bracketright
wait_for 20 one_target_window || fail "no new copy titled with '$target_name' appeared"
[ ! -e pwned ] && [ ! -e "src dir/pwned" ] || fail "the file name went through a shell"

# The same jump again finds the copy that edits the file: no third window.
timeout 10 xdotool windowfocus --sync "$window" || fail "the first copy did not take the focus back"
xdotool key --delay 50 ctrl+bracketright
sleep 1
one_target_window || fail "a second jump started another copy ($(target_windows) windows)"
echo "tag jump started one copy on the named file"

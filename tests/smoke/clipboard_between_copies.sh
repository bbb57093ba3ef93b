#!/usr/bin/env bash
# End-to-end: a line holding NEC and IBM duplicates, bytes without a
# character and a NUL is copied in one running copy of the editor and pasted
# in a second one through the real X clipboard; the second copy saves exactly
# the bytes of the first.  Other programs are offered the text as Unicode.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

run_in_own_x_server "$@"
work="$(mktemp -d)"
pids=()
end_editors() {
  for pid in "${pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap end_editors EXIT
cd "$work"

line='\x87\x54\x87\x82\xed\x40\xee\xf9\xfa\x4a\xfa\x5cx\x80y\xa0z\xfdw\xfe\xff\x82 e\x00nd\x82'
printf "${line}\r\n" >a.txt
printf 'end\r\n' >b.txt
cp b.txt original.txt
printf "${line}\r\n" >own.expected
printf "${line}\r\nend\r\n\x1a" >b.expected
# Up to the NUL, each byte without a character shown as the middle dot.
printf 'Ⅰ№纊￢Ⅰ纊x・・z・・・e' >unicode.expected

fail() {
  echo "FAIL: $*" >&2
  for name in b.txt b.expected; do
    echo "$name:" >&2
    od -c "$name" >&2 || true
  done
  exit 1
}

window=""
visible_frame() { window="$(xdotool search --onlyvisible --name "^Tessera - $1\$" 2>/dev/null | head -n 1)" && [ -n "$window" ]; }
offers_own_form() { xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx 'application/x-tessera-cp932'; }
file_changed() { ! cmp -s b.txt original.txt; }

# Each copy has a runtime directory of its own, so the second does not hand
# its file to the first: they share only the X clipboard.
start_copy() {
  TQE_PLATFORM_RUNTIME_DIR="$work/run-$1" "$tqe" "$1" &
  pids+=($!)
  wait_for 20 visible_frame "$1" || fail "no window for $1"
  timeout 10 xdotool windowfocus --sync "$window" || fail "window for $1 did not take the focus"
}

start_copy a.txt
xdotool key --delay 50 shift+Down ctrl+Insert
wait_for 10 offers_own_form || fail "the clipboard does not offer the editor's own form"
xclip -selection clipboard -o -t application/x-tessera-cp932 >own.got
cmp own.got own.expected || fail "the own form differs from the copied bytes"
xclip -selection clipboard -o -t UTF8_STRING >unicode.got
cmp unicode.got unicode.expected || fail "the Unicode text differs: $(cat unicode.got)"

start_copy b.txt
xdotool key --delay 50 shift+Insert alt+f s
wait_for 10 file_changed || fail "b.txt was not saved"
cmp b.txt b.expected || fail "the pasted bytes differ"

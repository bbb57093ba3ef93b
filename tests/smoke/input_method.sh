#!/usr/bin/env bash
# End-to-end with a real Japanese input method: fcitx5 with Mozc types into
# the built editor under Xvfb, in both display modes (the conversion strip,
# where the editor's popup shows the unconfirmed text, and inline
# conversion, where the text shows it):
# - romaji "nihongo" + Space + Return commits 日本語, "kana" + Return かな,
#   "a" + Return あ (without an alarm);
# - Mozc's candidate window opens at the cursor, and in strip mode it never
#   covers the popup with the unconfirmed text;
# - "vu" + Return commits ゔ, which CP932 cannot hold: it is refused with
#   the alarm (an X bell) and nothing reaches the text;
# - Alt+F S saves, and the bytes on disk are compared.
# Usage: input_method.sh BIN_DIR    (BIN_DIR holds the built tqe)
# The screenshots and logs stay when it fails, or with TQE_IME_KEEP=1.
# mozc_server refuses to run as root: as root the script prepares its folder
# and runs the rest as "nobody".  It leaves no process behind.
set -euo pipefail
bin=${1:?usage: input_method.sh BIN_DIR}

if [ -z "${TQE_IME_INNER:-}" ]; then
  work="$(mktemp -d /tmp/tqe-ime.XXXXXX)"
  chmod 755 "$work"
  mkdir -p "$work/program" "$work/home/.config/fcitx5" "$work/run" "$work/doc" "$work/shots"
  chmod 700 "$work/run"
  # The program folder: the program and what it finds beside itself.
  cp -a "$bin"/tqe "$bin"/*.so "$bin"/TQE.HLP "$work/program/"
  [ -f "$bin/KEY.CFG" ] && cp -a "$bin/KEY.CFG" "$work/program/"
  # Input methods: keyboard-us (off), then mozc; Ctrl+Space switches.
  printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=mozc\nLayout=\n\n[GroupOrder]\n0=Default\n' \
    >"$work/home/.config/fcitx5/profile"
  printf '[Hotkey/TriggerKeys]\n0=Control+space\n' >"$work/home/.config/fcitx5/config"
  drop=()
  if [ "$(id -u)" = 0 ]; then
    chown -R nobody: "$work"
    drop=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  fi
  status=0
  "${drop[@]}" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TQE_IME_INNER="$work" bash "$0" "$bin" || status=$?
  if [ "$status" -ne 0 ] || [ -n "${TQE_IME_KEEP:-}" ]; then
    echo "screenshots and logs: $work" >&2
  else
    rm -rf "$work"
  fi
  exit "$status"
fi

work="$TQE_IME_INNER"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus" \
  QT_QPA_PLATFORM=xcb QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx TQE_PLATFORM_RUNTIME_DIR="$work/run/tqe"
cd "$work/doc"

# wait_for SECONDS COMMAND...: polls every 50 ms.
wait_for() {
  local n=$(($1 * 20))
  shift
  until "$@" >/dev/null 2>&1; do
    n=$((n - 1))
    [ $n -gt 0 ] || return 1
    sleep 0.05
  done
}
xvfb="" dbus="" fcitx="" evd="" tqe=""
stop() { # pid: asks it to end, ends it after 5 s, and waits
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  local n=100
  while kill -0 "$1" 2>/dev/null && [ $n -gt 0 ]; do
    n=$((n - 1))
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
finish() {
  set +e
  stop "$tqe"
  if [ -n "$fcitx" ]; then # mozc_server is fcitx5's child and outlives it
    local kids
    kids=$(ps -o pid= --ppid "$fcitx")
    stop "$fcitx"
    for c in $kids; do kill "$c" 2>/dev/null; done
  fi
  stop "$evd"
  stop "$dbus"
  stop "$xvfb"
  return 0
}
trap finish EXIT
mode=""
shot() { import -window root "$work/shots/$mode-$1.png" 2>/dev/null || true; }
fail() {
  echo "FAIL($mode): $*" >&2
  shot fail
  tail -5 "$work/fcitx5.log" >&2 2>/dev/null || true
  exit 1
}

# The X server picks a free display itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
wait_for 10 xdotool getdisplaygeometry || fail "Xvfb does not answer"

# Bells are counted by xkbevd: one line per alarm.
printf 'Bell() shell "echo bell >> %s/bells"\n' "$work" >"$work/evd.cf"
: >"$work/bells"
xkbevd -cfg "$work/evd.cf" >"$work/xkbevd.log" 2>&1 &
evd=$!
bells() { wc -l <"$work/bells"; }
# Other clients ring now and then while the input method works: wait until
# 300 ms pass without a bell (5 s at most).
quiet_bells() {
  local last=-1 n=0
  while [ "$last" != "$(bells)" ] && [ $n -lt 16 ]; do
    last=$(bells)
    n=$((n + 1))
    sleep 0.3
  done
}

# A session bus without service files, so nothing starts a second fcitx5.
printf '<busconfig><type>session</type><listen>%s</listen><auth>EXTERNAL</auth><policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n' \
  "$DBUS_SESSION_BUS_ADDRESS" >"$work/bus.conf"
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$work/dbus.log" 2>&1 &
dbus=$!
wait_for 10 test -S "$work/run/bus" || fail "no D-Bus session"
fcitx5 -D --disable=wayland,waylandim,kimpanel,notificationitem,xim,ibusfrontend,fcitx4frontend >"$work/fcitx5.log" 2>&1 &
fcitx=$!
wait_for 15 fcitx5-remote -n || fail "fcitx5 did not come up"

state_is() { [ "$(fcitx5-remote 2>/dev/null)" = "$1" ]; } # 0 no input context, 1 off, 2 on
title_is() { [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ]; }
# Geometry of a window as "x y w h".
geometry() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}'; }
# The editor's preedit popup: its second visible window of class tqe.
popup_window() { xdotool search --onlyvisible --class '^tqe$' | grep -vx "$win" | head -n 1; }
popup_shown() { [ -n "$(popup_window)" ]; }
# Mozc's candidate window, drawn by fcitx5.
candidates_window() { xdotool search --onlyvisible --class '^fcitx' 2>/dev/null | head -n 1; }
candidates_shown() { [ -n "$(candidates_window)" ]; }
# Inline, the editor draws the unconfirmed text black on cyan: its box.
cyan_box() {
  import -window root "$work/probe.png" &&
    convert "$work/probe.png" -fill black +opaque '#00ffff' -trim -format '%X %Y %w %h' info: | tr -d '+'
}
inline_shown() { [ "$(cyan_box | awk '{print $3}')" -gt 1 ]; }
# overlap "x y w h" "x y w h": the two rectangles share a pixel.
overlap() {
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] && [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}
# below_at "x y w h" of the candidates, "x y w h" of the cursor line's
# unconfirmed text: the candidates open under that line, at its left end.
below_at() {
  read -r cx cy _ _ <<<"$1"
  read -r tx ty tw th <<<"$2"
  [ "$cy" -ge $((ty + th - 2)) ] && [ "$cy" -le $((ty + th + 40)) ] && [ "$cx" -ge $((tx - 20)) ] && [ "$cx" -le $((tx + tw)) ]
}

run_mode() {
  mode="$1"
  # TQE.INI as the editor writes it by default (500x500 frame at 0,0); the
  # switch word at offset 104: 0x2f0, + 3 for the conversion at the cursor
  # and inline conversion.
  local sw='\xf0'
  [ "$mode" = inline ] && sw='\xf3'
  printf "\x38\0\0\0\0\0\0\0IPAGothi\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x13\0\0\0\x08\0\0\0\0\0\x02\0\0\0\0\0\0\0\0\0\0\0\0\0\x08\0\0\0\xf4\x01\0\0\xf4\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0${sw}\x02\0\0" \
    >"$work/program/TQE.INI"
  printf 'abc\r\n\x93\xfa\x96\x7b\r\n' >doc.txt
  cp doc.txt orig.txt
  # 日本語かなあ before abc; ゔ refused.
  printf '\x93\xfa\x96\x7b\x8c\xea\x82\xa9\x82\xc8\x82\xa0abc\r\n\x93\xfa\x96\x7b\r\n\x1a' >expected.txt
  local title="Tessera - doc.txt"
  "$work/program/tqe" doc.txt >"$work/tqe-$mode.log" 2>&1 &
  tqe=$!
  win=""
  wait_for 20 eval 'win=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1); [ -n "$win" ]' ||
    fail "no editor window"
  timeout 10 xdotool windowfocus --sync "$win" || fail "no focus"
  # The trigger key reaches the editor as a plain key before fcitx5 has
  # its input context.
  wait_for 10 state_is 1 || fail "fcitx5 has no input context for the editor"
  xdotool key ctrl+space
  wait_for 5 state_is 2 || fail "Ctrl+Space did not switch the input method on"
  [ "$(fcitx5-remote -n)" = mozc ] || fail "the input method on is $(fcitx5-remote -n), not mozc"

  xdotool type --delay 40 nihongo
  local text
  if [ "$mode" = strip ]; then
    wait_for 10 popup_shown || fail "no preedit popup"
  else
    wait_for 10 inline_shown || fail "no inline preedit"
    ! popup_shown || fail "a popup in inline mode"
  fi
  # Mozc's suggestions open at the cursor, clear of the unconfirmed text.
  wait_for 10 candidates_shown || fail "no candidate window"
  shot 1-suggestions
  local candidates
  candidates="$(geometry "$(candidates_window)")"
  if [ "$mode" = strip ]; then
    text="$(geometry "$(popup_window)")"
    ! overlap "$text" "$candidates" || fail "the candidates ($candidates) cover the unconfirmed text ($text)"
    # The popup stands on the cursor line's top; the line is one popup high.
    read -r px py pw ph <<<"$text"
    below_at "$candidates" "$px $((py + ph)) $pw $ph" || fail "the candidates ($candidates) are not under the cursor line below $text"
  else
    text="$(cyan_box)"
    below_at "$candidates" "$text" || fail "the candidates ($candidates) are not under the unconfirmed text ($text)"
  fi

  xdotool key space Return
  wait_for 10 title_is "$title (更新要)" || fail "the commit did not reach the text"
  xdotool type --delay 40 kana
  xdotool key Return
  # あ is taken without a sound; ゔ, which has no CP932 form, is refused
  # with the alarm.
  quiet_bells
  local before
  before=$(bells)
  xdotool type --delay 40 a
  xdotool key Return
  quiet_bells
  [ "$(bells)" = "$before" ] || fail "an alarm for a character CP932 holds"
  xdotool type --delay 40 vu
  xdotool key Return
  wait_for 10 eval '[ "$(bells)" -gt "$before" ]' || fail "no alarm for a character without a CP932 form"
  shot 2-committed
  xdotool key ctrl+space
  wait_for 5 state_is 1 || fail "Ctrl+Space did not switch the input method off"
  xdotool key --delay 50 alt+f s
  wait_for 10 eval '! cmp -s doc.txt orig.txt' || fail "Alt+F S did not save"
  wait_for 5 cmp -s doc.txt expected.txt || fail "saved bytes differ: $(od -An -tx1 doc.txt | tr -s ' \n' ' ')"
  stop "$tqe"
  tqe=""
  echo "PASS($mode): $(od -An -tx1 doc.txt | tr -s ' \n' ' ')"
}

run_mode strip
run_mode inline

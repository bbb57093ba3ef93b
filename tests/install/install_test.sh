#!/usr/bin/env bash
# The installed editor: cmake --install into a scratch prefix lays out the
# program folder, bin/tqe starts the installed program on a file (in a real
# X server, where its title shows the file), the menu entry is valid, the
# icon and both manual pages are there; cpack builds a Debian package of the
# same layout under /usr.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"

if [ -z "${TQE_INSTALL_INNER:-}" ]; then
  export TQE_INSTALL_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/lib/tessera"

for f in tqe tqe-view libtqelib.so libtqeplatform.so TQE.HLP KEY.CFG EPMKWHLP.NDX dflt.bmp; do
  [ -f "$program/$f" ] || fail "$f is not in the program folder"
done
[ -x "$program/tqe" ] || fail "the program is not executable"
ls "$program"/help-pictures/*.png >/dev/null 2>&1 || fail "the help panels' pictures are not beside the help library"
for f in "$program"/*; do
  case "$(basename "$f")" in
    tests_* | *_bench | *_peer | *_generator | TQE.INI | TBAR.CFG | '$FINDLST.TQE') fail "$(basename "$f") was installed" ;;
  esac
done

# The menu entry.
entry="$prefix/share/applications/tessera.desktop"
desktop-file-validate "$entry" || fail "the menu entry is not valid"
grep -qx 'Exec=tqe %f' "$entry" || fail "the menu entry does not start tqe on a file"
grep -q '^Name\[ja\]=' "$entry" || fail "the menu entry has no Japanese name"
grep -q '^MimeType=.*text/x-csrc' "$entry" || fail "the menu entry does not take C sources"

# The icon the entry names, in the hicolor theme.
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
for size in 16 32 48 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$png")"
done

# The manual pages, English and Japanese.
page_has() { # page, text...
  local page="$1" text
  shift
  local out
  out="$(LANG=C.UTF-8 MANWIDTH=100 man -l "$page" 2>"$work/man.err")" || fail "man -l $page failed"
  [ ! -s "$work/man.err" ] || fail "man -l $page: $(head -3 "$work/man.err")"
  for text in "$@"; do
    grep -qF -- "$text" <<<"$out" || fail "$page does not say '$text'"
  done
}
page_has "$prefix/share/man/man1/tqe.1" "tqe [FILE [LINE:COL]]" "TQE.INI" "XDG_CONFIG_HOME" "HELP, PATH" "NAME.tqe-rescue"
page_has "$prefix/share/man/ja/man1/tqe.1" "tqe [ファイル [行:桁]]" "TQE.INI" "XDG_CONFIG_HOME" "名前.tqe-rescue"

# The installed program, started through bin/tqe on a file.
cd "$work"
printf 'abc\r\n\x93\xfa\x96\x7b\r\n' >doc.txt
export QT_QPA_PLATFORM=xcb TQE_PLATFORM_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
"$prefix/bin/tqe" doc.txt &
pid=$!
title="Tessera - doc.txt"
timeout 20 xdotool search --sync --name "^${title}\$" >/dev/null || fail "no window titled '$title'"
grep -q "$program/libtqeplatform.so" "/proc/$pid/maps" || fail "the installed program did not load its own layer library"
grep -q "$program/libtqelib.so" "/proc/$pid/maps" || fail "the installed program did not load its own TQELIB"
kill -TERM "$pid"
timeout 10 tail --pid="$pid" -f /dev/null || fail "the installed program did not end on SIGTERM"
wait "$pid" 2>/dev/null || true
pid=""

# The Debian package: the same layout under /usr.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null || fail "cpack failed"
deb="$(ls "$work"/package/*.deb)"
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/lib/tessera/tqe ./usr/lib/tessera/TQE.HLP ./usr/bin/tqe ./usr/share/applications/tessera.desktop \
  ./usr/share/icons/hicolor/48x48/apps/tessera.png ./usr/share/man/man1/tqe.1 ./usr/share/man/ja/man1/tqe.1; do
  grep -qF " $f" <<<"$contents" || fail "the package has no $f"
done
if grep -qE 'tests_|_bench' <<<"$contents"; then fail "the package holds test programs"; fi
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt: $(dpkg-deb -f "$deb" Depends)"
echo "installed and packaged: $(basename "$deb")"

#!/bin/sh
# The program needs the launcher library at load time, finds it beside
# itself, and the library exports its two entry points and nothing else.
set -eu
program=$1
library=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
readelf -d "$program" | grep -q 'NEEDED.*\[libtqelib\.so\]' || fail "tqe does not need libtqelib.so"
readelf -d "$program" | grep -Eq '(RUNPATH|RPATH).*\$ORIGIN' || fail "tqe does not look beside itself"
exports=$(nm -D --defined-only "$library" | awk '{print $3}' | sort | tr '\n' ' ')
[ "$exports" = "GETBITMAP STARTSESSION " ] || fail "exports are: $exports"
echo ok

#!/usr/bin/env bash
# bench/run.sh [MB]: times the text store on a generated CP932 text of MB
# megabytes (default 256) against cat, wc -l and cp on the same file, and
# prints one "name: value" line per figure with the times beside it, the
# search and navigation figures against grep -c on the same file; then
# the typing latency on a text of 10,000,000 lines and a 1,000,000-line paste;
# then `seq 1 1000000` through the pipe shell against loading the same lines.
# Builds a release tree in build-bench, or in $TESSERA_BENCH_BUILD.
set -euo pipefail
megabytes=${1:-256}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSERA_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSERA_BENCH=ON >/dev/null
cmake --build "$build" --target store_bench view_bench search_bench typing_bench pipe_bench tqe-cmd -j"$(nproc)" >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/tqe-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bin/store_bench" generate "$work/text.txt" "$megabytes"
"$build/bin/store_bench" measure "$work/text.txt"
QT_QPA_PLATFORM=offscreen "$build/bin/view_bench" "$work/text.txt"
QT_QPA_PLATFORM=offscreen "$build/bin/search_bench" "$work/text.txt"
rm -f "$work/text.txt"
QT_QPA_PLATFORM=offscreen "$build/bin/typing_bench" "$work"
QT_QPA_PLATFORM=offscreen "$build/bin/pipe_bench" "$work"

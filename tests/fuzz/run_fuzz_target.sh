#!/bin/sh
# Runs a libFuzzer target for a fixed number of inputs, starting from the
# seed files in SEEDS; new inputs it finds go to a scratch directory.
set -eu
target=$1
seeds=$2
runs=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$target" -runs="$runs" -seed=1 -max_len=4096 "$scratch" "$seeds"

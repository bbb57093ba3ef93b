#!/usr/bin/env bash
# End-to-end: the built editor starts in a real X server, shows its frame
# titled with the untitled name, and ends cleanly on SIGTERM.
set -euo pipefail
tqe="$1"
. "$(dirname "$0")/wait_for.sh"

run_in_own_x_server "$@"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$tqe" &
pid=$!

title="Tessera - 無題"
if ! window="$(timeout 20 xdotool search --sync --name "^${title}\$" | head -n 1)"; then
  echo "no window titled '$title' appeared" >&2
  kill -9 "$pid" 2>/dev/null || true
  exit 1
fi
echo "window $window: $(xdotool getwindowname "$window")"

kill -TERM "$pid"
status=0
timeout 10 tail --pid="$pid" -f /dev/null || { echo "editor did not end on SIGTERM" >&2; kill -9 "$pid"; exit 1; }
wait "$pid" || status=$?
if [ "$status" -ne $((128 + 15)) ]; then
  echo "editor ended with $status, expected $((128 + 15))" >&2
  exit 1
fi

#!/usr/bin/env bash
# The layering check passes on the tree as it is and fails, naming the
# place, when a folder includes one above it.
set -euo pipefail
check="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$check" "$src"

expect_refused() {
  local file="$1" include="$2" said
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  printf '#include "%s"\n' "$include" >>"$work/src/$file"
  if said="$("$check" "$work/src" 2>&1)"; then
    echo "an include of $include from $file was not refused" >&2
    exit 1
  fi
  grep -q "^$file:" <<<"$said" || { echo "the refusal does not name $file: $said" >&2; exit 1; }
}

expect_refused store/line_index.cpp view/painting.h
expect_refused core/editor_state.h app/startup.h
expect_refused platform/win.h core/messages.h
expect_refused launcher/tqelib.h core/editor_state.h
expect_refused editing/blocks.cpp commands/command_registry.h
echo "layering check: passes on the tree, refuses upward includes"

#!/usr/bin/env bash
# Checks that no folder of src/ includes a folder above it.
#   scripts/check_layering.sh [SRC_DIR]
# Prints every offending include and exits 1 when there is one.
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"

# Bottom to top; a folder may include itself and the folders before it.
# The launcher is a library of its own on the platform and the resources.
order="platform resources launcher core store view editing commands search tools app"

cd "$src"
grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' -- * 2>/dev/null |
  awk -v order="$order" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
      split($0, part, ":")            # file, line, the include up to its folder
      file = part[1]; line = part[2]
      split(file, path, "/"); folder = path[1]
      included = part[3]; sub(/.*"/, "", included); sub(/\/$/, "", included)
      if ((folder in rank) && (included in rank) && rank[included] > rank[folder]) {
        printf "%s:%s: %s includes %s, which is above it\n", file, line, folder, included > "/dev/stderr"
        bad = 1
      }
    }
    END { exit bad }'

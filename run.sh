#!/usr/bin/env bash
# Sets up, builds a Release tree in build/ and starts the editor:
#   ./run.sh [FILE [LINE:COL]]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=OFF >/dev/null
cmake --build "$here/build" --parallel "$(nproc)" --target tqe
exec "$here/build/bin/tqe" "$@"

#!/usr/bin/env bash
# Sets up, builds with the tests in build-test/ and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build-test" -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=ON >/dev/null
cmake --build "$here/build-test" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build-test" --parallel "$(nproc)" --output-on-failure "$@"

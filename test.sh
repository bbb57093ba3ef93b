#!/usr/bin/env bash
# Sets up, builds with the tests in build-test/ and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build-test" -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=ON >/dev/null
cmake --build "$here/build-test" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# A test that fails is run once more before it counts as failed: the
# end-to-end tests drive a real X server, and on a fully loaded machine a
# window can miss its time limit.  Every failure is still printed.
ctest --test-dir "$here/build-test" --parallel "$(nproc)" --output-on-failure --repeat until-pass:2 "$@"

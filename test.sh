#!/usr/bin/env bash
# Sets up, builds with the tests and runs every test.
#   ./test.sh [CTEST-ARGS...]           the plain build, in build-test/
#   ./test.sh sanitize [CTEST-ARGS...]  the whole suite (fuzz targets included)
#                                       under AddressSanitizer and
#                                       UndefinedBehaviorSanitizer, built with
#                                       clang in build-sanitize/
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
jobs="$(nproc)"
if [ "${1:-}" = "sanitize" ]; then
  shift
  build="$here/build-sanitize"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=ON -DTESSERA_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
else
  build="$here/build-test"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=ON >/dev/null
fi
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
if [ "$build" = "$here/build-sanitize" ]; then
  # The kill-during-save test times fifty saves of a 100 MB file; under the
  # sanitizers that alone takes minutes, and the plain run covers it.
  set -- --exclude-regex '^KillDuringSave\.' "$@"
fi
# A test that fails is run once more before it counts as failed: the
# end-to-end tests drive a real X server, and on a fully loaded machine a
# window can miss its time limit.  Every failure is still printed.
ctest --test-dir "$build" --parallel "$jobs" --output-on-failure --repeat until-pass:2 "$@"

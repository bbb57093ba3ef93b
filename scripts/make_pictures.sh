#!/usr/bin/env bash
# Draws the pictures of the README and of the help panels again: the tests
# that save them run the real program under Qt's offscreen platform and
# keep them in build-test/test-artefacts/; this copies docs/pictures/editor.png
# and every picture a help panel names (".picture" lines) into place.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build-test" -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=ON >/dev/null
cmake --build "$here/build-test" --parallel "$(nproc)"
artefacts="$here/build-test/test-artefacts"
rm -rf "$artefacts"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$here/build-test" --parallel "$(nproc)" -E '^(smoke|install|layering)\.' >/dev/null
place() { # picture, destination folder
  [ -f "$artefacts/$1" ] || { echo "no test drew $1" >&2; exit 1; }
  cp "$artefacts/$1" "$2/$1"
  echo "$2/$1"
}
mkdir -p "$here/docs/pictures" "$here/src/resources/help/pictures"
place editor.png "$here/docs/pictures"
for picture in $(sed -n 's/^\.picture[[:space:]]*//p' "$here"/src/resources/help/*.txt | sort -u); do
  place "$picture" "$here/src/resources/help/pictures"
done

#!/usr/bin/env bash
# Installs what building, running and testing Tessera needs on Debian 12,
# only when something is missing, so a second run costs a second.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins
  qt6-translations-l10n  # Qt's own texts in Japanese: the entry fields' context menu
  libgtest-dev libbenchmark-dev
  fonts-ipafont-gothic
  xvfb xdotool x11-utils
  x11-xserver-utils  # xmodmap: end-to-end tests give Japanese characters keys of their own
  xclip  # reads the X clipboard's forms in the clipboard end-to-end test
  man-db manpages-dev  # keyword help shows the system's manual pages; the tests read printf(3)
  universal-ctags  # writes the tag file that the function reference reads; tested against it
  clang  # builds the libFuzzer targets and the sanitizer suite (./test.sh sanitize)
  libclang-rt-dev  # clang's sanitizer and libFuzzer runtimes, only recommended by clang
  librsvg2-bin  # rsvg-convert: the icon's PNG sizes, made from its SVG at build time
  desktop-file-utils  # desktop-file-validate checks the installed menu entry
  # man-db (above) also reads the installed manual pages in the install test (man -l)
  dpkg-dev  # cpack -G DEB builds the Debian package
  fcitx5 fcitx5-mozc fcitx5-frontend-qt6  # a real Japanese input method in the end-to-end test
  dbus-daemon  # the input method's private session bus in that test
  x11-xkb-utils  # xkbevd counts the alarms (X bells) in that test
  imagemagick  # import and convert: screenshots and pixel checks in the end-to-end tests
  procps  # ps: the input method's children are ended with it
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

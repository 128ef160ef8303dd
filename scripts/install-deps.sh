#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, on Debian 12, whatever the build, the tests and the screenshots need and is
# not there yet. Safe to run again: packages already present are left alone.
set -euo pipefail

# fonts-liberation (1.x) also carries Liberation Sans Narrow, the font of the result boxes;
# libxcb1-dev lets the About and help windows ask X11 for no taskbar entry; libfontconfig-dev
# lets both programs read the font configuration while Qt starts; libtomlplusplus-dev reads and
# checks the case files; poppler-utils reads the calculation sheet's PDF back in the tests (its
# text, its pages, its pages rendered).
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6test6 libqt6concurrent6 libgl-dev libxcb1-dev libfontconfig-dev help2man
  qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  fonts-liberation fontconfig locales
  xvfb xauth openbox imagemagick x11-utils xdotool
  desktop-file-utils appstream
  libboost-dev libsundials-dev qt6-translations-l10n
  libtomlplusplus-dev
  poppler-utils
)
# The format check of the test command.
if [ "${ZEPHRAN_TEST_TOOLS:-0}" = 1 ]; then
  packages+=(clang-format parallel)
fi
# Extra tools for the sanitizer and fuzzing builds, the benchmarks (GNU time for their peak
# memory) and the plots of docs/validation.md (gnuplot).
if [ "${ZEPHRAN_DEV_TOOLS:-0}" = 1 ]; then
  packages+=(clang-14 libclang-rt-14-dev libbenchmark-dev valgrind gnuplot-nox time)
fi

SUDO=
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
fi

# The locales the tests run under, made when missing: a decimal-comma one for the regional
# number forms, and one with an 8-bit character set for the bytes of the report's texts.
# Each is its line in /etc/locale.gen and the name `locale -a` lists it by (a grep pattern).
test_locales=(
  'de_DE.UTF-8 UTF-8' 'de_DE\.utf-\?8'
  'en_US ISO-8859-1' 'en_US\.iso-\?8859-\?1'
)
ensure_test_locale() {
  [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null || return 0
  local generate=0 i line name
  for ((i = 0; i < ${#test_locales[@]}; i += 2)); do
    line=${test_locales[i]}
    name=${test_locales[i + 1]}
    if ! locale -a 2>/dev/null | grep -qi "^$name\$"; then
      $SUDO sed -i "s/^# *$line\$/$line/" /etc/locale.gen
      grep -q "^$line\$" /etc/locale.gen || echo "$line" | $SUDO tee -a /etc/locale.gen >/dev/null
      generate=1
    fi
  done
  if [ $generate = 1 ]; then
    $SUDO locale-gen >/dev/null
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_test_locale

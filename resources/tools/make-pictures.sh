#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's pictures again into resources/: builds the generator, runs it, and turns
# the illustration into the GIF that the windows show (Qt cannot write GIF; ImageMagick can).
# The results are committed; the program's build does not run this (it compiles the GIF and the
# icons into arrays of pixels: resources/pictures.cmake).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
res="$(dirname "$here")"
build="${TMPDIR:-/tmp}/zephran-pictures-build"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/drawpictures" "$res"

# 256 colours at most in a GIF: an adaptive palette with error diffusion keeps the sky smooth.
convert "$res/images/city.png" -dither FloydSteinberg -colors 256 "$res/images/city.gif"
echo "$res/images/city.gif"

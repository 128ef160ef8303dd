#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, stripped, as a user would into ~/.local, and
# checks what lands there: the programs (stripped), the desktop entry and the AppStream file
# (each clean for its validator), the icons and the man pages.
# Usage: check-install.sh <build dir> <app id>. Exit 77 (skipped) without the validators.
set -euo pipefail
build=$1
id=$2
for tool in desktop-file-validate appstreamcli readelf man; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

fail=0
expect() { [ -e "$prefix/$1" ] || { echo "missing: $1"; fail=1; }; }

for p in ZEPHRAN MEZURIX zephran-cli; do
  expect "bin/$p"
  if readelf -S "$prefix/bin/$p" | grep -q '\.symtab\|\.debug_'; then
    echo "not stripped: bin/$p"; fail=1
  fi
  expect "share/man/man1/$p.1"
  if [ -e "$prefix/share/man/man1/$p.1" ]; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$p.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "man page $p.1: $warnings"; fail=1; }
  fi
done
# The lower-case command names and their man pages link to the programs of the same name.
for pair in ZEPHRAN:zephran MEZURIX:mezurix; do
  upper=${pair%%:*} lower=${pair##*:}
  [ "$(readlink "$prefix/bin/$lower")" = "$upper" ] || { echo "bin/$lower does not link to $upper"; fail=1; }
  [ "$(readlink "$prefix/share/man/man1/$lower.1")" = "$upper.1" ] || {
    echo "man1/$lower.1 does not link to $upper.1"; fail=1; }
done
for s in 16 32 48 64 128; do expect "share/icons/hicolor/${s}x$s/apps/zephran.png"; done
expect share/icons/hicolor/scalable/apps/zephran.svg
expect share/doc/ZEPHRAN/LICENSE

desktop="$prefix/share/applications/$id.desktop"
expect "share/applications/$id.desktop"
if [ -e "$desktop" ]; then
  desktop-file-validate "$desktop" || fail=1
  grep -qx "Exec=\"$prefix/bin/zephran\"" "$desktop" || { echo "Exec does not name the installed program"; fail=1; }
  # The shell matches a window to its entry by the Wayland app id, which the program sets to
  # the entry's file name, and on X11 by the window's class.
  grep -q -a -F "$id" "$prefix/bin/ZEPHRAN" || { echo "the program does not name $id as its desktop file"; fail=1; }
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  if command -v Xvfb >/dev/null && command -v xprop >/dev/null && command -v xdotool >/dev/null; then
    display=:$(( 200 + RANDOM % 200 ))
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$prefix XDG_RUNTIME_DIR=$prefix "$prefix/bin/zephran" >/dev/null 2>&1 &
    app=$!
    class=
    for _ in $(seq 50); do
      window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
      if [ -n "$window" ]; then
        class=$(DISPLAY=$display xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
        break
      fi
      sleep 0.1
    done
    kill "$app" "$xvfb" 2>/dev/null || true
    wait "$app" "$xvfb" 2>/dev/null || true
    [ -n "$class" ] && [ "$class" = "$wmclass" ] || {
      echo "StartupWMClass '$wmclass' is not the window's class '$class'"; fail=1; }
  fi
  # Exactly one of the freedesktop main categories.
  mains=$(grep '^Categories=' "$desktop" | tr ';=' '\n\n' |
          grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)
  [ "$mains" = 1 ] || { echo "main categories: $mains"; fail=1; }
fi

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
expect "share/metainfo/$id.metainfo.xml"
if [ -e "$metainfo" ]; then
  appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || {
    appstreamcli validate --no-net --pedantic "$metainfo"; fail=1; }
  grep -q '<screenshot type="default">' "$metainfo" || { echo "no screenshot"; fail=1; }
fi

[ "$fail" = 0 ] && echo "installed layout checked in $prefix"
exit "$fail"

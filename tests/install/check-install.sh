#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, stripped, as a user would into ~/.local, and
# checks what lands there: the programs (stripped), the desktop entry and the AppStream file
# (each clean for its validator), the icons, the man pages and the documentation (every link
# of its pages found); on Xvfb, the window's class and where DETAILED REPORT writes (the
# documents folder when installed, beside a copy of the program in a folder of its own).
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
# zephran-cli's sheet program, in the install's libexec folder, found there by zephran-cli.
sheet=libexec/zephran/zephran-cli-sheet
expect "$sheet"
if [ -e "$prefix/$sheet" ]; then
  if readelf -S "$prefix/$sheet" | grep -q '\.symtab\|\.debug_'; then
    echo "not stripped: $sheet"; fail=1
  fi
  HOME=$prefix XDG_RUNTIME_DIR=$prefix "$prefix/bin/zephran-cli" vessel --k 1.4 --hole 1 \
    --volume 10 --pressure 10 --temperature 30 --molecular-weight 28 \
    --sheet "$prefix/sheet.pdf" >/dev/null || { echo "zephran-cli --sheet failed as installed"; fail=1; }
  head -c 5 "$prefix/sheet.pdf" 2>/dev/null | grep -q '^%PDF-' || {
    echo "zephran-cli --sheet wrote no PDF as installed"; fail=1; }
fi
for s in 16 32 48 64 128; do expect "share/icons/hicolor/${s}x$s/apps/zephran.png"; done
expect share/icons/hicolor/scalable/apps/zephran.svg
expect share/doc/ZEPHRAN/LICENSE

# The README and the pages it links to, with their pictures: every relative link of an
# installed page (to a page, a picture or a heading of a page) finds its target there.
doc=share/doc/ZEPHRAN
for page in README.md DESIGN.md docs/release-rate.md docs/vessel-model.md docs/validation.md \
  docs/benchmarks.md docs/case-file.md; do
  expect "$doc/$page"
done
# A heading's anchor as the pages are read: lower case, punctuation dropped, blanks as hyphens.
anchors() { sed -n 's/^#\{1,6\} //p' "$1" | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'; }
for page in "$prefix/$doc"/*.md "$prefix/$doc"/docs/*.md; do
  [ -e "$page" ] || continue
  while IFS= read -r link; do
    case $link in http://* | https://* | mailto:*) continue ;; esac
    target=${link%%#*}
    anchor=
    [ "$target" = "$link" ] || anchor=${link#*#}
    file=$page
    [ -z "$target" ] || file=$(dirname "$page")/$target
    if [ ! -e "$file" ]; then
      echo "${page#"$prefix/"}: the link $link finds no file"; fail=1
    elif [ -n "$anchor" ] && ! anchors "$file" | grep -qxF -- "$anchor"; then
      echo "${page#"$prefix/"}: the link $link finds no heading"; fail=1
    fi
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](//; s/)$//')
done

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
    # The first visible window of a program started with the user's folders in the prefix.
    start() {
      DISPLAY=$display QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 HOME=$prefix XDG_RUNTIME_DIR=$prefix \
        XDG_CONFIG_HOME=$prefix/config "$1" >/dev/null 2>&1 &
      app=$!
      window=
      for _ in $(seq 50); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.1
      done
    }
    stop() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; }
    start "$prefix/bin/zephran"
    class=
    [ -z "$window" ] || class=$(DISPLAY=$display xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
    stop
    [ -n "$class" ] && [ "$class" = "$wmclass" ] || {
      echo "StartupWMClass '$wmclass' is not the window's class '$class'"; fail=1; }

    # DETAILED REPORT of the worked example, typed as a user types it: PROCEED, the seven
    # boxes in screen order, Alt+T. Prints where the report landed. Keys typed into a busy
    # X server can go astray, so a run without a report is tried again, twice at most.
    report_of() {
      for _ in 1 2 3; do
        where=$(report_once "$1")
        [ "$where" = "(no report)" ] || break
      done
      echo "$where"
    }
    report_once() {
      rm -f "$prefix/Documents/ZEPHRANRESULTS.TXT" "$(dirname "$1")/ZEPHRANRESULTS.TXT"
      start "$1"
      if [ -n "$window" ]; then
        DISPLAY=$display xdotool windowfocus --sync "$window" key Return
        # The main window, once the start window has given way to it.
        main=
        for _ in $(seq 100); do
          main=$(DISPLAY=$display xdotool search --onlyvisible --pid "$app" 2>/dev/null |
                 grep -vx "$window" | head -n 1) || true
          [ -n "$main" ] && break
          sleep 0.1
        done
        sleep 0.3
        DISPLAY=$display xdotool windowfocus --sync "$main"
        for v in 1.4 1 10 10 30 28 2; do
          DISPLAY=$display xdotool type "$v"
          DISPLAY=$display xdotool key Tab
        done
        DISPLAY=$display xdotool key alt+t
        for _ in $(seq 150); do
          for f in "$prefix/Documents/ZEPHRANRESULTS.TXT" "$(dirname "$1")/ZEPHRANRESULTS.TXT"; do
            [ -s "$f" ] && { stop; echo "$f"; return; }
          done
          sleep 0.1
        done
      fi
      stop
      echo "(no report)"
    }
    # Installed: into the documents folder, not into bin/.
    where=$(report_of "$prefix/bin/ZEPHRAN")
    [ "$where" = "$prefix/Documents/ZEPHRANRESULTS.TXT" ] || {
      echo "the installed program wrote its report to $where"; fail=1; }
    [ ! -e "$prefix/bin/ZEPHRANRESULTS.TXT" ] || { echo "a report in bin/"; fail=1; }
    # A copy in a folder of its own, also one beside bin/ in the prefix: beside itself.
    for own in "$prefix/own" "$prefix/home/tools"; do
      mkdir -p "$own"
      cp "$prefix/bin/ZEPHRAN" "$own/ZEPHRAN"
      where=$(report_of "$own/ZEPHRAN")
      [ "$where" = "$own/ZEPHRANRESULTS.TXT" ] || {
        echo "the copy in $own wrote its report to $where"; fail=1; }
      rm -rf "$own"
    done
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  # The install's marker, by which the installed program sends its report into the documents
  # folder (the report's run above shows that the program finds it).
  expect share/zephran/installed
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

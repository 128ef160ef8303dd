#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a real X server: a fresh Xvfb on a display of its own choosing,
# with the openbox window manager, so that maximising, activation and focus are those of
# a desktop. Exits with the program's status; 77 (skipped) when Xvfb or openbox is missing.
set -u

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
    echo "run-on-xvfb: needs Xvfb and openbox (scripts/install-deps.sh installs them)" >&2
    exit 77
fi

work=$(mktemp -d)
xvfb=
wm=
stop_display() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    wm=
    xvfb=
}
cleanup() {
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One try at a display: a fresh Xvfb, which picks a free display itself and writes its number
# once it accepts clients, and openbox on it. Fails, leaving nothing running, when either
# does not come up.
start_display() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    tries=0
    while [ ! -s "$work/display" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
            echo "run-on-xvfb: Xvfb did not start" >&2
            cat "$work/xvfb.log" >&2
            stop_display
            return 1
        fi
        sleep 0.05
    done
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY

    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    # The window manager is up once it has announced itself on the root window.
    tries=0
    if command -v xprop >/dev/null 2>&1; then
        until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
            tries=$((tries + 1))
            if [ "$tries" -gt 200 ] || ! kill -0 "$wm" 2>/dev/null; then
                echo "run-on-xvfb: openbox did not start on $DISPLAY" >&2
                cat "$work/openbox.log" >&2
                stop_display
                return 1
            fi
            sleep 0.05
        done
    else
        sleep 1
    fi
}

# A display another server took over at the same moment, or a window manager that could not
# connect: tried afresh a few times.
attempt=0
until start_display; do
    attempt=$((attempt + 1))
    if [ "$attempt" -ge 5 ]; then
        echo "run-on-xvfb: no display after $attempt tries" >&2
        exit 1
    fi
    echo "run-on-xvfb: trying again" >&2
    sleep 0.5
done

QT_QPA_PLATFORM=xcb "$@"

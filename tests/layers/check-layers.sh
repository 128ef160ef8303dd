#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the file and the line, when a source file includes a header of a layer above
# its own (DESIGN.md, "Layers"): each folder of src/ may include only the folders listed for
# it here. A folder that is not listed fails too, so that a new one is given its place.
# usage: check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}/src"

declare -A may
may[model]="model"
may[vessel]="model vessel"
may[output/forms]="output/forms"
may[output/files]="model output/files"
may[output/commands]="model output/forms output/files output/commands"
may[output/vesselview]="model vessel output/forms output/commands output/vesselview"
# The case file: above the vessel model and the window's form, below the programs.
may[casefile]="model vessel output/vesselview casefile"
may[cli]="model vessel output/forms output/files output/commands output/vesselview casefile cli"
# zephran-cli's sheet program: zephran-cli's commands with the sheet's painter (QtGui).
may[cli/sheet]="model vessel output/forms output/files output/commands output/vesselview casefile cli
                ui/sheet cli/sheet"
may[common]="common"
may[ui/widgets]="model common output/forms ui/widgets"
may[ui/sheet]="model vessel output/forms output/vesselview ui/sheet"
may[ui/curves]="model common output/forms output/files output/commands ui/widgets ui/curves"
may[ui/vessel]="model vessel common output/forms output/files output/commands output/vesselview
                casefile ui/widgets ui/curves ui/sheet ui/vessel"
may[ui/windows]="model vessel common output/forms output/files output/commands
                 output/vesselview casefile ui/widgets ui/curves ui/sheet ui/vessel ui/windows"
may[app]="model vessel common output/forms output/files output/commands output/vesselview
          casefile ui/widgets ui/curves ui/sheet ui/vessel ui/windows app"
# MEZURIX: its own folder, the shared picture table and the start-up pieces of both programs.
may[converter]="converter common app"

bad=0
while IFS= read -r file; do
    dir=$(dirname "$file")
    layer=
    for candidate in "$dir" "${dir%/*}"; do
        if [ -n "${may[$candidate]+set}" ]; then
            layer=$candidate
            break
        fi
    done
    if [ -z "$layer" ]; then
        echo "check-layers: src/$dir has no layer in tests/layers/check-layers.sh" >&2
        bad=1
        continue
    fi
    while IFS=: read -r line header; do
        target=$(dirname "$header")
        if [ "$target" = . ]; then
            # A header made at build time is named alone; a header of src/ is named by its folder.
            if [ -n "$(find . -name "$header" -print -quit)" ]; then
                echo "check-layers: src/$file:$line includes \"$header\" without its folder" >&2
                bad=1
            fi
            continue
        fi
        ok=0
        for allowed in ${may[$layer]}; do
            case "$target" in "$allowed" | "$allowed"/*) ok=1 ;; esac
        done
        if [ $ok = 0 ]; then
            echo "check-layers: src/$file:$line includes \"$header\", above its layer ($layer)" >&2
            bad=1
        fi
    done < <(grep -n -oE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" |
             sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)
if [ $bad = 0 ]; then
    echo "check-layers: every include keeps to its layer"
fi
exit $bad

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include rules of src/ (docs/HACKING.md): which folder may include which, besides itself.
# core is plain C++ with no Qt and no OpenAL and includes no other folder; ui sits on Qt (and
# may use core); the handler folders game, menu and scores have no headers, so nothing else
# includes them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../../src"

declare -A allowed=(
    [core]="core"
    [ui]="ui core"
    [app]="app core ui sound"
    [game]="game app core ui"
    [menu]="menu app core ui"
    [scores]="scores app core ui"
    [sound]="sound app core ui"
)

status=0
for folder in */; do
    folder=${folder%/}
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "src/$folder: a folder without include rules (add it to this script and the guide)"
        status=1
        continue
    fi
    while IFS=: read -r file line text; do
        target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$text")
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "src/$file:$line: $folder may not include $target/: $text"
            status=1
        fi
    done < <(grep -Hn '^#include "[a-z]*/' "$folder"/* || true)
done
if grep -Hn -E '^#include <(Q|AL/)' core/*; then
    echo "src/core: the rules are plain C++ (no Qt, no OpenAL)"
    status=1
fi
if [ $status -eq 0 ]; then
    echo "include rules hold"
fi
exit $status

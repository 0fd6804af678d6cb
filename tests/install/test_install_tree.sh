#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An install into a temporary prefix holds every file of the game, and its desktop entry and
# AppStream metadata pass their validators.
#   test_install_tree.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/common.sh"
source_dir="$1"
build_dir="$2"
prefix="$tmp/prefix"
install_into "$build_dir" "$prefix"
id=org.teskra.TeskraEarth

expected=(
    bin/TeskraEarth
    bin/teskra-earth
    share/teskra-earth/snd.sdl
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/doc/teskra-earth/copyright
    share/doc/teskra-earth/CREDITS
    share/doc/teskra-earth/picture-credits.txt
    share/doc/teskra-earth/LiberationFonts-OFL-1.1.txt
    share/doc/teskra-earth/ComicNeue-OFL-1.1.txt
    share/doc/teskra-earth/KaushanScript-OFL-1.1.txt
)
for size in 32 48 64 128 256 512; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
# The 2x and 3x pictures, when the build could draw them.
if [ -f "$build_dir/TeskraEarth-hidpi.rcc" ]; then
    expected+=(share/teskra-earth/TeskraEarth-hidpi.rcc)
fi
for file in "${expected[@]}"; do
    check "installed: $file" test -s "$prefix/$file"
done
for file in bin/TeskraEarth bin/teskra-earth; do
    check "executable: $file" test -x "$prefix/$file"
done
check "the launcher is a POSIX sh script" sh -n "$prefix/bin/teskra-earth"
check "snd.sdl is the game's" cmp -s "$source_dir/assets/snd.sdl" "$prefix/share/teskra-earth/snd.sdl"

# Each icon is a PNG of its folder's size.
for size in 32 48 64 128 256 512; do
    check "icon ${size}x${size} has that size" \
        grep -q "PNG image data, $size x $size" <(file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
done

# Nothing else is installed (a stray file would end up in the package too).
unexpected="$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort |
    comm -23 - <(printf '%s\n' "${expected[@]}" | sort))"
check "no other files are installed${unexpected:+: $unexpected}" test -z "$unexpected"

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
check "desktop-file-validate" desktop-file-validate "$desktop"
check "appstreamcli validate --no-net" appstreamcli validate --no-net --no-color "$metainfo"
for line in "Exec=teskra-earth" "Icon=$id" "Categories=Game;BoardGame;" "Type=Application"; do
    check "desktop entry: $line" grep -qx "$line" "$desktop"
done
check "desktop entry: Keywords" grep -q '^Keywords=.' "$desktop"
check "desktop entry: Comment" grep -q '^Comment=.' "$desktop"
check "metainfo: launchable is the desktop entry" \
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "metainfo: OARS content rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"
check "metainfo: a release with a date" grep -Eq '<release version="[^"]+" date="[0-9]{4}-[0-9]{2}-[0-9]{2}"' "$metainfo"
check "metainfo: no placeholder left" bash -c "! grep -q '@' '$metainfo'"
# Every screenshot the metadata names is one committed with the game.
while read -r image; do
    check "metainfo screenshot $image is committed" test -s "$source_dir/packaging/screenshots/$image"
done < <(grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's|</image>||; s|.*/||')
check "metainfo names two screenshots" test "$(grep -c '<image' "$metainfo")" -eq 2
finish

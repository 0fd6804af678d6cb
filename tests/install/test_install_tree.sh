#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An install into a temporary prefix holds every file of the game, and its desktop entry and
# AppStream metadata pass their validators; the manual page, the changelog and the program's
# --help and --version agree with the build's version and release date.
#   test_install_tree.sh SOURCE_DIR BUILD_DIR VERSION RELEASE_DATE
source "$(dirname "$0")/common.sh"
source_dir="$1"
build_dir="$2"
version="${3:-}"
release_date="${4:-}"
prefix="$tmp/prefix"
install_into "$build_dir" "$prefix"
id=org.teskra.TeskraEarth

expected=(
    bin/TeskraEarth
    bin/teskra-earth
    share/teskra-earth/snd.sdl
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/man/man6/teskra-earth.6.gz
    share/doc/teskra-earth/copyright
    share/doc/teskra-earth/changelog.gz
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

# The version and release date as the build has them (the test's arguments).
check "the build has a version ($version) and a release date ($release_date)" \
    test -n "$version" -a -n "$release_date"

# --help and --version answer and exit 0 without a screen, from the program and through the
# launcher; a write error is a failure.
program="$prefix/bin/TeskraEarth"
for run in "$program" "$prefix/bin/teskra-earth"; do
    out="$(cd / && env -i PATH="$PATH" HOME="$tmp/home" "$run" --version 2>&1)"
    check "$(basename "$run") --version exits 0" test $? -eq 0
    check "$(basename "$run") --version prints the version" test "$(head -1 <<<"$out")" = "Teskra Earth $version"
    out="$(cd / && env -i PATH="$PATH" HOME="$tmp/home" "$run" --scale=2 --help 2>&1)"
    check "$(basename "$run") --help exits 0" test $? -eq 0
    check "$(basename "$run") --help prints the usage" grep -q '^Usage: teskra-earth \[--scale=F\]$' <<<"$out"
done
check "--version onto a full disk fails" bash -c "! '$program' --version >/dev/full 2>/dev/null"

# The manual page: compressed as Debian wants (gzip -9, no name or time), TeskraEarth(6) a link
# to it, and it renders without a warning from man with the build's version and date.
man_page="$prefix/share/man/man6/teskra-earth.6.gz"
check "TeskraEarth.6.gz links to teskra-earth.6.gz" \
    test "$(readlink "$prefix/share/man/man6/TeskraEarth.6.gz")" = teskra-earth.6.gz
for gz in "$man_page" "$prefix/share/doc/teskra-earth/changelog.gz"; do
    check "$(basename "$gz"): gzip without name or time, best compression" \
        test "$(od -An -tx1 -j3 -N6 "$gz" | tr -d ' ')" = "000000000002"
done
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)"
check "man renders the page without a warning${warnings:+: $warnings}" test -z "$warnings"
page="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man_page" 2>/dev/null)"
check "the manual page names both programs" grep -q 'teskra-earth, TeskraEarth - ' <<<"$page"
for word in "Teskra Earth $version" "$release_date" --scale=F --help --version \
    '$XDG_DATA_HOME/teskra-earth' snd.sdl teskra.qwe; do
    check "the manual page says $word" grep -qF -- "$word" <<<"$page"
done

# The changelog: Debian's format, this version, the release date.
changelog="$tmp/changelog"
gzip -dc "$prefix/share/doc/teskra-earth/changelog.gz" >"$changelog"
check "the changelog is this version" \
    test "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version"
check "the changelog's date is the release date" \
    test "$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)" = "$release_date"
check "the changelog's entry lines fit in 80 columns" bash -c "! grep -q '^  .\{79\}' '$changelog'"

# A Release build is hardened as Debian's are (PIE, full RELRO, stack protector, fortified
# calls), and the installed program carries no .comment section.
check "the installed program has no .comment section" bash -c "! readelf -SW '$program' | grep -q ' \.comment '"
if grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build_dir/CMakeCache.txt"; then
    check "hardened: position-independent executable" grep -q 'Type: *DYN' <(readelf -hW "$program")
    check "hardened: RELRO" grep -q GNU_RELRO <(readelf -lW "$program")
    check "hardened: bind now" grep -Eq 'FLAGS.*(BIND_NOW|NOW)' <(readelf -dW "$program")
    check "hardened: stack protector" grep -q __stack_chk_fail <(readelf --dyn-syms -W "$program")
    check "hardened: fortified calls" grep -q '__[a-z]*_chk' <(readelf --dyn-syms -W "$program" | grep -v __stack_chk)
fi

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
check "metainfo: the release is this version and date" \
    grep -q "<release version=\"$version\" date=\"$release_date\"" "$metainfo"
check "metainfo: the licences" grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"
check "metainfo: no placeholder left" bash -c "! grep -q '@' '$metainfo'"
# Every screenshot the metadata names is one committed with the game.
while read -r image; do
    check "metainfo screenshot $image is committed" test -s "$source_dir/packaging/screenshots/$image"
done < <(grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's|</image>||; s|.*/||')
check "metainfo names two screenshots" test "$(grep -c '<image' "$metainfo")" -eq 2
finish

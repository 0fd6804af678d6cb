#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI stage: the Debian packages as a distribution would take them. cpack makes teskra-earth and
# teskra-earth-data from the build; lintian at its most pedantic must report no tag at all on
# either, and each package must hold what it should: the programs in /usr/games, the files that
# are the same on every architecture in the data package, one exact version between the two.
#   scripts/ci/40-package.sh [BUILD_DIR]      (default: build/, as test.sh leaves it)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
source "$root/scripts/setup.sh"
teskra_install_ci_packages # lintian
[ -f "$build/CPackConfig.cmake" ] || { echo "40-package: configure and build first ($build)" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
    { tail -30 "$work/cpack.log" >&2; echo "40-package: cpack failed" >&2; exit 1; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
game="$work/teskra-earth_${version}_amd64.deb"
data="$work/teskra-earth-data_${version}_all.deb"

failures=0
check() {
    local what="$1"
    shift
    if "$@"; then
        echo "40-package: ok: $what"
    else
        echo "40-package: FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

for deb in "$game" "$data"; do
    check "cpack made $(basename "$deb")" test -s "$deb"
done
[ "$failures" -eq 0 ] || exit 1

# lintian: every tag fails the stage, from errors down to pedantic ones.
status=0
lintian -I --pedantic --fail-on error,warning,info,pedantic "$game" "$data" >"$work/lintian.log" 2>&1 || status=$?
sed 's/^/40-package: lintian: /' "$work/lintian.log"
tags="$(grep -E '^[EWIPXO]: ' "$work/lintian.log" || true)"
check "lintian -I --pedantic reports no tag" test -z "$tags" -a "$status" -eq 0

field() { dpkg-deb -f "$1" "$2"; }
check "teskra-earth is for amd64" test "$(field "$game" Architecture)" = amd64
check "teskra-earth-data is for all architectures" test "$(field "$data" Architecture)" = all
check "teskra-earth depends on exactly this teskra-earth-data" \
    grep -q "teskra-earth-data (= $version)" <<<"$(field "$game" Depends)"
check "teskra-earth depends on the xcb platform plugin" grep -qw qt6-qpa-plugins <<<"$(field "$game" Depends)"
for package in libasound2 libpulse0 qt6-wayland; do
    check "$package is recommended, not a dependency" \
        test "$(grep -cw "$package" <<<"$(field "$game" Recommends)")-$(grep -cw "$package" <<<"$(field "$game" Depends)")" = 1-0
done
for deb in "$game" "$data"; do
    check "$(basename "$deb"): Section games, Priority optional, Source teskra-earth" \
        test "$(field "$deb" Section)/$(field "$deb" Priority)/$(field "$deb" Source)" = games/optional/teskra-earth
done

# Which package holds which file: a table of paths (a trailing * for a folder's files).
dpkg-deb -c "$game" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/game.list"
dpkg-deb -c "$data" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/data.list"
holds=(
    "game|/usr/games/TeskraEarth"
    "game|/usr/games/teskra-earth"
    "game|/usr/share/applications/org.teskra.TeskraEarth.desktop"
    "game|/usr/share/metainfo/org.teskra.TeskraEarth.metainfo.xml"
    "game|/usr/share/man/man6/teskra-earth.6.gz"
    "game|/usr/share/man/man6/TeskraEarth.6.gz"
    "game|/usr/share/doc/teskra-earth/copyright"
    "game|/usr/share/doc/teskra-earth/changelog.gz"
    "data|/usr/share/teskra-earth/snd.sdl"
    "data|/usr/share/teskra-earth/TeskraEarth-hidpi.rcc"
    "data|/usr/share/icons/hicolor/*"
    "data|/usr/share/doc/teskra-earth-data/copyright"
    "data|/usr/share/doc/teskra-earth-data/changelog.gz"
)
for entry in "${holds[@]}"; do
    package="${entry%%|*}"
    path="${entry#*|}"
    other=data
    [ "$package" = data ] && other=game
    if [ "${path%\*}" != "$path" ]; then
        check "$package holds $path" grep -q "^${path%\*}[^/]*/.*[^/]$" "$work/$package.list"
        check "$other holds nothing of $path" bash -c "! grep -q '^${path%\*}.*[^/]$' '$work/$other.list'"
    else
        check "$package holds $path" grep -qx "$path" "$work/$package.list"
        check "$other does not hold $path" bash -c "! grep -qx '$path' '$work/$other.list'"
    fi
done
check "nothing in /usr/bin" bash -c "! grep -q '^/usr/bin/' '$work/game.list' '$work/data.list'"
check "the data package holds no program" bash -c "! grep -q '^/usr/games/' '$work/data.list'"

# The packaged program: stripped, with no .comment section.
dpkg-deb -x "$game" "$work/unpacked"
check "the packaged program has no .comment section" \
    bash -c "! readelf -SW '$work/unpacked/usr/games/TeskraEarth' | grep -q ' \\.comment '"
check "the packaged program is stripped" bash -c "! readelf -SW '$work/unpacked/usr/games/TeskraEarth' | grep -q ' \\.symtab '"

if [ "$failures" -ne 0 ]; then
    echo "40-package: $failures check(s) failed" >&2
    exit 1
fi
echo "40-package: passed"

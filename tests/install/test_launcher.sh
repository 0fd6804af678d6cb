#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher runs the game in the player's data folder, keeps the high-score file there,
# brings snd.sdl up to date, passes every argument on, and with an unusable data folder says so
# on the terminal and through the game's message box, and exits non-zero.
#   test_launcher.sh BUILD_DIR
source "$(dirname "$0")/common.sh"
build_dir="$1"
prefix="$tmp/prefix"
install_into "$build_dir" "$prefix"

# A second prefix whose program only records where and how it was started.
stub="$tmp/stub"
cp -r "$prefix" "$stub"
cat >"$stub/bin/TeskraEarth" <<'STUB'
#!/bin/sh
{ echo "cwd=$PWD"; for arg in "$@"; do echo "arg=$arg"; done; } >>"$STUB_LOG"
STUB
chmod +x "$stub/bin/TeskraEarth"
export STUB_LOG="$tmp/stub.log"
export QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null

# run_stub HOME XDG_DATA_HOME(or -unset-) ARG...: runs the stub's launcher in a clean
# environment; its exit status and stderr are kept in $status and $tmp/stderr.
run_stub() {
    local home="$1" xdg="$2"
    shift 2
    : >"$STUB_LOG"
    local env=(env -i PATH="$PATH" STUB_LOG="$STUB_LOG" HOME="$home")
    [ "$xdg" = -unset- ] || env+=(XDG_DATA_HOME="$xdg")
    (cd / && "${env[@]}" "$stub/bin/teskra-earth" "$@" 2>"$tmp/stderr")
    status=$?
}

# Where the data folder lies: HOME, XDG_DATA_HOME -> the program's working folder.
home="$tmp/home"
mkdir -p "$home"
cases=(
    "-unset-|$home/.local/share/teskra-earth"
    "|$home/.local/share/teskra-earth"
    "relative/data|$home/.local/share/teskra-earth"
    "$tmp/xdg|$tmp/xdg/teskra-earth"
    "$tmp/with space|$tmp/with space/teskra-earth"
)
for entry in "${cases[@]}"; do
    xdg="${entry%%|*}"
    want="${entry#*|}"
    run_stub "$home" "$xdg"
    check "XDG_DATA_HOME='$xdg': exit 0" test "$status" -eq 0
    check "XDG_DATA_HOME='$xdg': runs in $want" grep -qx "cwd=$want" "$STUB_LOG"
    check "XDG_DATA_HOME='$xdg': snd.sdl is there" cmp -s "$want/snd.sdl" "$stub/share/teskra-earth/snd.sdl"
done
check "a relative XDG_DATA_HOME makes no folder" test ! -e /relative

# Every argument reaches the program unchanged, also through a link to the launcher.
ln -s "$stub/bin/teskra-earth" "$tmp/linked-launcher"
: >"$STUB_LOG"
(cd / && env -i PATH="$PATH" STUB_LOG="$STUB_LOG" HOME="$home" "$tmp/linked-launcher" --scale=2 "two words" "")
check "through a link: runs in the data folder" grep -qx "cwd=$home/.local/share/teskra-earth" "$STUB_LOG"
check "arguments pass through" diff <(grep '^arg=' "$STUB_LOG") <(printf 'arg=%s\n' --scale=2 "two words" "")

# snd.sdl: a copy that differs from the installed one is replaced; an equal one is left alone;
# the high-score file is never touched.
data="$home/.local/share/teskra-earth"
printf 'old' >"$data/snd.sdl"
printf '2\r\n5\r\n' >"$data/teskra.qwe"
cp "$data/teskra.qwe" "$tmp/scores"
run_stub "$home" -unset-
check "a changed snd.sdl is replaced" cmp -s "$data/snd.sdl" "$stub/share/teskra-earth/snd.sdl"
check "no temporary copy is left" test ! -e "$data/snd.sdl.new"
touch -d '2001-01-01' "$data/snd.sdl"
run_stub "$home" -unset-
check "an equal snd.sdl is not rewritten" test "$(stat -c %Y "$data/snd.sdl")" = "$(date -d 2001-01-01 +%s)"
check "teskra.qwe is kept" cmp -s "$data/teskra.qwe" "$tmp/scores"

# An unusable data folder: a plain file where the folder or the data home should be (root
# ignores permissions, a file in the way stops everyone). Message on stderr and to the game's
# message mode, exit 1, the program itself not started.
printf 'x' >"$tmp/file-home"
mkdir -p "$tmp/blocked"
printf 'x' >"$tmp/blocked/teskra-earth"
for xdg in "$tmp/file-home" "$tmp/blocked"; do
    run_stub "$home" "$xdg"
    check "unusable $xdg: exit 1" test "$status" -eq 1
    check "unusable $xdg: message on stderr" grep -q "cannot create or write its data folder $xdg/teskra-earth" "$tmp/stderr"
    check "unusable $xdg: message shown by the game" \
        grep -qx "arg=--message=Teskra Earth cannot create or write its data folder $xdg/teskra-earth" "$STUB_LOG"
    check "unusable $xdg: the game is not started" test "$(grep -c '^arg=' "$STUB_LOG")" -eq 1
done
check "the file in the way is left as it was" test "$(cat "$tmp/blocked/teskra-earth")" = x
# A data folder that is there but the player may not write to. Root ignores permissions, so as root the launcher
# runs as nobody.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
mkdir -p "$tmp/readonly/teskra-earth"
chmod 555 "$tmp/readonly/teskra-earth" "$tmp/readonly"
chmod 755 "$tmp"
: >"$STUB_LOG"
chmod 666 "$STUB_LOG"
(cd / && "${as_player[@]}" env -i PATH="$PATH" STUB_LOG="$STUB_LOG" HOME="$tmp/readonly" \
    XDG_DATA_HOME="$tmp/readonly" "$stub/bin/teskra-earth" 2>"$tmp/stderr")
status=$?
check "read-only data home: exit 1" test "$status" -eq 1
check "read-only data home: message shown by the game" \
    grep -qx "arg=--message=Teskra Earth cannot create or write its data folder $tmp/readonly/teskra-earth" "$STUB_LOG"
rm "$stub/share/teskra-earth/snd.sdl"
run_stub "$home" "$tmp/xdg"
check "no installed snd.sdl: exit 1" test "$status" -eq 1
check "no installed snd.sdl: says so" grep -q "snd.sdl is missing" "$tmp/stderr"

# The real game, started twice by the launcher: it runs in the data folder and the high-score
# file there stays as it was.
real_home="$tmp/real-home"
real_data="$real_home/.local/share/teskra-earth"
mkdir -p "$real_data"
for run in 1 2; do
    (cd / && exec env -i PATH="$PATH" HOME="$real_home" QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null \
        "$prefix/bin/teskra-earth" >"$tmp/game.log" 2>&1) &
    pid=$!
    cwd=""
    for _ in $(seq 50); do
        cwd="$(readlink "/proc/$pid/cwd" 2>/dev/null || true)"
        [ "$cwd" = "$real_data" ] && break
        sleep 0.1
    done
    if [ "$run" = 1 ]; then
        # Seeded while the first run is up: the second run reads it.
        printf '%s\r\n' 3 4 1 99 1 99 1 99 1 99 1 99 1 99 1 99 1 99 "3 cards   4 errors  abc" \
            . .. ... .... ..... ...... ....... ........ >"$real_data/teskra.qwe"
        cp "$real_data/teskra.qwe" "$tmp/real-scores"
    fi
    sleep 3
    check "run $run: the game runs in the data folder" test "$cwd" = "$real_data"
    check "run $run: the game is still running" kill -0 "$pid"
    check "run $run: it is the game itself" grep -q TeskraEarth "/proc/$pid/cmdline"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
check "the high-score file is the same after two runs" cmp -s "$real_data/teskra.qwe" "$tmp/real-scores"
finish

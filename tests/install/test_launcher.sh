#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher runs the game in the player's data folder, keeps the high-score file there,
# links snd.sdl there to the installed library whatever is in the way, passes every argument on,
# and with an unusable data folder says so on the terminal and through the game's message box,
# and exits non-zero. Every launcher runs in a working folder of its own, so that a path it
# wrongly takes as relative stays inside the test's folder.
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
installed="$stub/share/teskra-earth/snd.sdl"
cwd="$tmp/cwd"
mkdir -p "$cwd"

# run_stub HOME XDG_DATA_HOME(or -unset-) ARG...: runs the stub's launcher in a clean
# environment (PATH=$launcher_path); its exit status and stderr are kept in $status and
# $tmp/stderr. A launcher that blocks is stopped after a minute (status 124).
launcher_path="$PATH"
run_stub() {
    local home="$1" xdg="$2"
    shift 2
    : >"$STUB_LOG"
    local env=(env -i PATH="$launcher_path" STUB_LOG="$STUB_LOG" HOME="$home")
    [ "$xdg" = -unset- ] || env+=(XDG_DATA_HOME="$xdg")
    (cd "$cwd" && timeout -k 5 60 "${env[@]}" "$stub/bin/teskra-earth" "$@" 2>"$tmp/stderr")
    status=$?
}

# The data folder's snd.sdl is a symbolic link to the installed library.
linked() {
    [ -L "$1/snd.sdl" ] && [ "$(readlink "$1/snd.sdl")" = "$installed" ]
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
    check "XDG_DATA_HOME='$xdg': snd.sdl is linked there" linked "$want"
done
check "a relative XDG_DATA_HOME makes no folder" test ! -e "$cwd/relative" -a ! -e /relative

# Every argument reaches the program unchanged, also through a link to the launcher.
ln -s "$stub/bin/teskra-earth" "$tmp/linked-launcher"
: >"$STUB_LOG"
(cd "$cwd" && env -i PATH="$PATH" STUB_LOG="$STUB_LOG" HOME="$home" "$tmp/linked-launcher" --scale=2 "two words" "")
check "through a link: runs in the data folder" grep -qx "cwd=$home/.local/share/teskra-earth" "$STUB_LOG"
check "arguments pass through" diff <(grep '^arg=' "$STUB_LOG") <(printf 'arg=%s\n' --scale=2 "two words" "")

# snd.sdl: a file that differs from the installed one is replaced by the link; the link once
# made is left alone; the high-score file is never touched.
data="$home/.local/share/teskra-earth"
rm "$data/snd.sdl"
printf 'old' >"$data/snd.sdl"
printf '2\r\n5\r\n' >"$data/teskra.qwe"
cp "$data/teskra.qwe" "$tmp/scores"
run_stub "$home" -unset-
check "a changed snd.sdl is replaced by the link" linked "$data"
check "nothing temporary is left" test -z "$(find "$data" -mindepth 1 -name '*snd.sdl?*')"
link_inode="$(stat -c %i "$data/snd.sdl")"
run_stub "$home" -unset-
check "the link is not made again" test "$(stat -c %i "$data/snd.sdl")" = "$link_inode"
check "teskra.qwe is kept" cmp -s "$data/teskra.qwe" "$tmp/scores"
check "teskra.qwe is a file of its own" test -f "$data/teskra.qwe" -a ! -L "$data/teskra.qwe"

# Whatever lies in the data folder under the names the launcher uses: it is never read or
# written through, the game starts in the folder with snd.sdl linked, and nothing temporary is
# left. Each case: name|what is planted|what must hold afterwards (beside the link).
plant() {
    local d="$1"
    case "$2" in
    fifo) mkfifo "$d/snd.sdl" ;;
    folder) mkdir "$d/snd.sdl" && printf 'mine' >"$d/snd.sdl/notes" ;;
    planted-new) printf 'precious' >"$tmp/players-file" && ln -s "$tmp/players-file" "$d/snd.sdl.new" ;;
    old-copy) cp "$installed" "$d/snd.sdl" ;;
    foreign-link) ln -s "$tmp/nowhere/snd.sdl" "$d/snd.sdl" ;;
    link-to-folder) mkdir "$tmp/a-folder" && ln -s "$tmp/a-folder" "$d/snd.sdl" ;;
    esac
}
afterwards() {
    local d="$1"
    case "$2" in
    folder)
        local aside
        aside="$(find "$d" -maxdepth 1 -name 'snd.sdl.folder-set-aside.*')"
        [ "$(cat "$aside/notes" 2>/dev/null)" = mine ] && grep -qF "it is now $aside" "$tmp/stderr"
        ;;
    planted-new)
        printf precious | cmp -s - "$tmp/players-file" && [ "$(readlink "$d/snd.sdl.new")" = "$tmp/players-file" ]
        ;;
    link-to-folder) [ -z "$(ls -A "$tmp/a-folder")" ] ;;
    *) true ;;
    esac
}
for entry in "fifo|a FIFO named snd.sdl" "folder|a folder named snd.sdl (set aside, said on stderr)" \
    "planted-new|snd.sdl.new planted as a link to a player's file" \
    "old-copy|a copy of the library from an older launcher" "foreign-link|a link to another installation" \
    "link-to-folder|snd.sdl a link to a folder"; do
    kind="${entry%%|*}"
    what="${entry#*|}"
    case_home="$tmp/case-$kind"
    mkdir -p "$case_home/teskra-earth"
    plant "$case_home/teskra-earth" "$kind"
    run_stub "$home" "$case_home"
    check "$what: exit 0" test "$status" -eq 0
    check "$what: the game starts in the data folder" grep -qx "cwd=$case_home/teskra-earth" "$STUB_LOG"
    check "$what: snd.sdl is the link" linked "$case_home/teskra-earth"
    check "$what: as it was beside it" afterwards "$case_home/teskra-earth" "$kind"
    check "$what: nothing temporary left" test -z "$(find "$case_home/teskra-earth" -mindepth 1 -name '.snd.sdl*')"
done

# Two launchers started at once on a first run (a double click), a few rounds: both start the
# game and the link is in place.
for round in 1 2 3 4 5 6 7 8; do
    round_home="$tmp/double-$round"
    mkdir -p "$round_home"
    : >"$STUB_LOG"
    for _ in 1 2; do
        (cd "$cwd" && exec timeout -k 5 60 env -i PATH="$PATH" STUB_LOG="$STUB_LOG" HOME="$round_home" \
            "$stub/bin/teskra-earth" 2>>"$tmp/double.err") &
    done
    statuses=""
    for pid in $(jobs -p); do
        wait "$pid"
        statuses+="$?"
    done
    check "double start $round: both exit 0" test "$statuses" = 00
    check "double start $round: both start the game" test "$(grep -cx "cwd=$round_home/.local/share/teskra-earth" "$STUB_LOG")" -eq 2
    check "double start $round: snd.sdl is the link" linked "$round_home/.local/share/teskra-earth"
done

# A step that fails while an old copy is replaced: the old copy stays as it was (the same file),
# nothing temporary is left, and the launcher says so and exits 1. A failing `ln` first removes
# its target, as `ln -f` does when its own write then fails: a launcher that links straight over
# snd.sdl instead of beside it loses the old one.
shims="$tmp/shims"
mkdir -p "$shims/ln" "$shims/mv"
printf '#!/bin/sh\nfor last; do :; done\nrm -f -- "$last"\nexit 1\n' >"$shims/ln/ln"
printf '#!/bin/sh\nexit 1\n' >"$shims/mv/mv"
chmod +x "$shims/ln/ln" "$shims/mv/mv"
for tool in ln mv; do
    fail_home="$tmp/fail-$tool"
    mkdir -p "$fail_home/teskra-earth"
    printf 'an older library' >"$fail_home/teskra-earth/snd.sdl"
    old_inode="$(stat -c %i "$fail_home/teskra-earth/snd.sdl")"
    launcher_path="$shims/$tool:$PATH"
    run_stub "$home" "$fail_home"
    launcher_path="$PATH"
    check "failing $tool: exit 1" test "$status" -eq 1
    check "failing $tool: the old snd.sdl is kept" test "$(stat -c %i "$fail_home/teskra-earth/snd.sdl" 2>/dev/null)" = "$old_inode"
    check "failing $tool: with what it held" cmp -s <(printf 'an older library') "$fail_home/teskra-earth/snd.sdl"
    check "failing $tool: says so" grep -q "cannot put its sound library into its data folder $fail_home/teskra-earth" "$tmp/stderr"
    check "failing $tool: nothing temporary left" test -z "$(find "$fail_home/teskra-earth" -mindepth 1 -name '.snd.sdl*')"
done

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
(cd "$cwd" && "${as_player[@]}" env -i PATH="$PATH" STUB_LOG="$STUB_LOG" HOME="$tmp/readonly" \
    XDG_DATA_HOME="$tmp/readonly" "$stub/bin/teskra-earth" 2>"$tmp/stderr")
status=$?
check "read-only data home: exit 1" test "$status" -eq 1
check "read-only data home: message shown by the game" \
    grep -qx "arg=--message=Teskra Earth cannot create or write its data folder $tmp/readonly/teskra-earth" "$STUB_LOG"
rm "$installed"
run_stub "$home" "$tmp/xdg"
check "no installed snd.sdl: exit 1" test "$status" -eq 1
check "no installed snd.sdl: says so" grep -q "snd.sdl is missing" "$tmp/stderr"

# The real game, started twice by the launcher: it runs in the data folder and the high-score
# file there stays as it was.
real_home="$tmp/real-home"
real_data="$real_home/.local/share/teskra-earth"
mkdir -p "$real_data"
for run in 1 2; do
    (cd "$cwd" && exec env -i PATH="$PATH" HOME="$real_home" QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null \
        "$prefix/bin/teskra-earth" >"$tmp/game.log" 2>&1) &
    pid=$!
    game_cwd=""
    for _ in $(seq 50); do
        game_cwd="$(readlink "/proc/$pid/cwd" 2>/dev/null || true)"
        [ "$game_cwd" = "$real_data" ] && break
        sleep 0.1
    done
    if [ "$run" = 1 ]; then
        # Seeded while the first run is up: the second run reads it.
        printf '%s\r\n' 3 4 1 99 1 99 1 99 1 99 1 99 1 99 1 99 1 99 "3 cards   4 errors  abc" \
            . .. ... .... ..... ...... ....... ........ >"$real_data/teskra.qwe"
        cp "$real_data/teskra.qwe" "$tmp/real-scores"
    fi
    sleep 3
    check "run $run: the game runs in the data folder" test "$game_cwd" = "$real_data"
    check "run $run: the game is still running" kill -0 "$pid"
    check "run $run: it is the game itself" grep -q TeskraEarth "/proc/$pid/cmdline"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
check "the high-score file is the same after two runs" cmp -s "$real_data/teskra.qwe" "$tmp/real-scores"

# A package upgrade replaces the installed library by rename while the game runs: the game holds
# its handle on the file it loaded (through the link), which still reads the old library, and
# the next start links the new one.
real_sounds="$prefix/share/teskra-earth/snd.sdl"
cp "$real_sounds" "$tmp/old-sounds"
(cd "$cwd" && exec env -i PATH="$PATH" HOME="$real_home" QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null \
    "$prefix/bin/teskra-earth" >"$tmp/game.log" 2>&1) &
pid=$!
# The handle of the loaded library: the /proc entry that names the installed file.
sounds_fd() {
    local fd
    for fd in /proc/"$pid"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$1" ] && echo "$fd" && return 0
    done
    return 1
}
handle=""
for _ in $(seq 100); do
    handle="$(sounds_fd "$real_sounds")" && break
    sleep 0.1
done
check "upgrade: the game holds the installed library open" test -n "$handle"
head -c 4096 "$real_sounds" >"$real_sounds.dpkg-new"
mv -f "$real_sounds.dpkg-new" "$real_sounds"
check "upgrade: the game is still running" kill -0 "$pid"
holds_old() { sounds_fd "$real_sounds (deleted)" >/dev/null; }
check "upgrade: its handle is on the old file" holds_old
check "upgrade: which reads the old library whole" cmp -s "${handle:-/nonexistent}" "$tmp/old-sounds"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
check "upgrade: the data folder's link reaches the new library" cmp -s "$real_data/snd.sdl" "$real_sounds"
finish

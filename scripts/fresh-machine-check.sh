#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the README's commands and the Debian package on a bare Debian 12 root, one that no
# earlier run or hand-installed package can have prepared:
#
#   1. a bare root from `debootstrap --variant=minbase bookworm`, from the Debian mirror in this
#      machine's apt sources (cached as a tarball under /var/cache/teskra-fresh/);
#   2. a clone of this checkout's HEAD in it, and `bash test.sh` run there (chroot);
#   3. `bash run.sh` there under an Xvfb of this machine: the game must still run when its menu is
#      up, and the screenshot must not be blank;
#   4. `cpack -G DEB` there: teskra-earth_*.deb and teskra-earth-data_*.deb;
#   5. a second bare root from the tarball: both packages installed with `apt-get install`,
#      `TeskraEarth --version` run as a normal user, then the launcher
#      started as that user under an Xvfb of this machine: the menu shows, the
#      high-score list shows a teskra.qwe seeded in the user's data folder, the file stays;
#      then one whole one-player game played through X (scripts/play-one-player-game.sh) and
#      a name typed: the game writes the result into the user's teskra.qwe, keeps the seeded
#      entries, leaves no temporary file, and the next start shows the new list.
#
# Usage: scripts/fresh-machine-check.sh [--keep] [--work DIR]
#   --keep      leave the roots and screenshots in the work folder
#   --work DIR  the work folder (default: a new one under /var/tmp); screenshots go there
# Runs as root (debootstrap, chroot, mounts). Prints each stage's time. On a 2-core machine
# (taskset -c 0,1) it takes well under an hour, most of it the build and the tests.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache_dir="${TESKRA_FRESH_CACHE:-/var/cache/teskra-fresh}"
keep=0
work=""
while [ $# -gt 0 ]; do
    case "$1" in
    --keep) keep=1; shift ;;
    --work) work="$2"; shift 2 ;;
    -h|--help) sed -n '3,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

[ "$(id -u)" -eq 0 ] || { echo "the fresh-machine check needs root (debootstrap, chroot)" >&2; exit 1; }
source "$repo/scripts/setup.sh"
source "$repo/scripts/xvfb.sh"
source "$repo/scripts/images.sh"
teskra_install_ci_packages

if [ -z "$work" ]; then
    work="$(mktemp -d /var/tmp/teskra-fresh.XXXXXX)"
fi
mkdir -p "$work"
work="$(cd "$work" && pwd)"
echo "work folder: $work"

# --- what this run started, undone on every exit -------------------------------------------
mounted=()     # mount points, unmounted in reverse order
started=()     # pids of processes started on this machine
cleanup() {
    local status=$?
    local pid i
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
    done
    # The roots go only when nothing is mounted in them any more (a bind mount would take the
    # machine's own files with it).
    if [ "$keep" -eq 0 ] && [ $status -eq 0 ] && ! grep -q " $work/" /proc/mounts; then
        rm -rf --one-file-system "$work/root1" "$work/root2"
    fi
    [ $status -eq 0 ] || echo "fresh-machine check FAILED (work folder: $work)" >&2
    exit $status
}
trap cleanup EXIT

stage() {
    local name="$1"
    shift
    local start=$SECONDS
    echo "--- $name"
    "$@"
    echo "--- $name: $((SECONDS - start)) s"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# --- the machine's Debian mirror ------------------------------------------------------------
# Prints "deb URI SUITE COMPONENTS" for every bookworm entry of the apt sources, one-line
# (sources.list, *.list) and deb822 (*.sources) alike.
debian_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" |
            awk '$1 == "deb" && $3 ~ /^bookworm/ { print "deb", $2, $3, substr($0, index($0, $4)) }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush(   u, s, nu, ns, us, ss) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    nu = split(uris, us, " "); ns = split(suites, ss, " ")
                    for (u = 1; u <= nu; u++)
                        for (s = 1; s <= ns; s++)
                            if (ss[s] ~ /^bookworm/) print "deb", us[u], ss[s], comps
                }
                types = uris = suites = comps = enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            {
                key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, ""); value = $0
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "components") comps = value
                else if (key == "enabled") enabled = tolower(value)
            }
            END { flush() }' "$file"
    done
}

sources_list="$work/sources.list"
debian_sources | awk '!seen[$0]++' >"$sources_list"
mirror="$(awk '$3 == "bookworm" { print $2; exit }' "$sources_list")"
[ -n "$mirror" ] || fail "no Debian bookworm mirror in the apt sources"
echo "Debian mirror: $mirror"

# --- stage: the bare root, cached -----------------------------------------------------------
mirror_key="$(printf '%s' "$mirror" | sha256sum | cut -c1-12)"
tarball="$cache_dir/bookworm-minbase-amd64-$mirror_key.tar.gz"

bare_root() {
    if [ -f "$tarball" ]; then
        echo "cached: $tarball"
        return 0
    fi
    mkdir -p "$cache_dir"
    local tmp="$work/debootstrap"
    rm -rf --one-file-system "$tmp"
    debootstrap --variant=minbase bookworm "$tmp" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap"; }
    tar -C "$tmp" -czf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    rm -rf --one-file-system "$tmp"
}

# Unpacks the bare root into DIR and readies it: the machine's Debian sources, name resolution,
# no services started by package scripts, /proc /sys /dev /dev/pts /dev/shm mounted.
make_root() {
    local dir="$1"
    if grep -q " $dir/" /proc/mounts; then
        fail "something is still mounted in $dir (an earlier run that was killed?): unmount it first"
    fi
    rm -rf --one-file-system "$dir"
    mkdir -p "$dir"
    tar -C "$dir" -xzf "$tarball"
    cp "$sources_list" "$dir/etc/apt/sources.list"
    cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
    cp -L /etc/hosts "$dir/etc/hosts"
    printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
    chmod 755 "$dir/usr/sbin/policy-rc.d"
    mount -t proc proc "$dir/proc"
    mounted+=("$dir/proc")
    mount -t sysfs sysfs "$dir/sys"
    mounted+=("$dir/sys")
    mount --bind /dev "$dir/dev"
    mounted+=("$dir/dev")
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$dir/dev/pts"
    mounted+=("$dir/dev/pts")
    mount -t tmpfs -o mode=1777 tmpfs "$dir/dev/shm"
    mounted+=("$dir/dev/shm")
}

# Runs a command in a root with a clean environment.
in_root() {
    local dir="$1"
    shift
    chroot "$dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# Waits until the game has a window on DISPLAY (at most 120 s): one of its class, which the
# window system gets from the program's name.
wait_for_window() {
    local display="$1" i
    for i in $(seq 240); do
        if DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -q '("TeskraEarth" '; then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

root1="$work/root1"
root2="$work/root2"
checkout=/home/player/teskra-earth

# --- stage: clone ----------------------------------------------------------------------------
clone() {
    make_root "$root1"
    mkdir -p "$root1/home/player"
    git clone -q --no-checkout "$repo" "$root1$checkout"
    git -C "$root1$checkout" fetch -q "$repo" HEAD
    git -C "$root1$checkout" checkout -q --detach FETCH_HEAD
    echo "commit: $(git -C "$root1$checkout" rev-parse HEAD)"
}

# --- stage: bash test.sh ---------------------------------------------------------------------
test_command() {
    in_root "$root1" bash -c "cd $checkout && TESKRA_CMAKE_ARGS='${TESKRA_CMAKE_ARGS:-}' bash test.sh" \
        >"$work/test.log" 2>&1 || { tail -40 "$work/test.log" >&2; fail "bash test.sh"; }
    tail -3 "$work/test.log"
}

# --- stage: bash run.sh under an Xvfb of this machine ----------------------------------------
# The X server runs here, on a display number it chooses among this machine's (a server in the
# root would not see this machine's lock files, and could take a number another server has); the
# root sees its socket. The game's pid is written out so it can be stopped.
# Starts a 1024 x 768 Xvfb here whose socket the given root sees; teskra_xvfb_pid and DISPLAY
# name it.
xvfb_for_root() {
    local root="$1"
    mkdir -p "$root/tmp/.X11-unix"
    teskra_start_xvfb 1024x768x24 || fail "Xvfb did not start"
    started+=("$teskra_xvfb_pid")
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    mounted+=("$root/tmp/.X11-unix")
}

run_command() {
    xvfb_for_root "$root1"
    local xvfb_pid="$teskra_xvfb_pid" display="$DISPLAY"
    cat >"$root1/tmp/run-check.sh" <<EOF
#!/bin/bash
cd $checkout
DISPLAY=$display ALSOFT_DRIVERS=null bash run.sh >/tmp/run.log 2>&1 &
echo \$! >/tmp/game.pid
EOF
    in_root "$root1" bash /tmp/run-check.sh
    local game_pid
    # The pid is that of the root's process; this machine sees it under the same number.
    game_pid="$(cat "$root1/tmp/game.pid")"
    started+=("$game_pid")
    wait_for_window "$display" || fail "run.sh showed no window of the game in 120 s"
    # The menu opens about five seconds after the first window.
    sleep 8
    kill -0 "$game_pid" 2>/dev/null || { cat "$root1/tmp/run.log" >&2; fail "the game of run.sh has ended"; }
    grep -q TeskraEarth "/proc/$game_pid/cmdline" || fail "run.sh did not start the game"
    in_root "$root1" env DISPLAY="$display" import -window root /tmp/run-menu.png
    cp "$root1/tmp/run-menu.png" "$work/run-menu.png"
    local n
    n="$(teskra_colours "$work/run-menu.png")"
    echo "run.sh: the game runs, the menu screenshot has $n colours ($work/run-menu.png)"
    [ "$n" -ge 16 ] || fail "the screen is blank ($n colours)"
    kill "$game_pid" "$xvfb_pid"
    wait_gone "$game_pid" "$xvfb_pid"
}

# Waits until the given processes (not children of this shell) have ended.
wait_gone() {
    local pid i
    for pid in "$@"; do
        for i in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
}

# --- stage: the Debian package ---------------------------------------------------------------
package() {
    in_root "$root1" bash -c "cd $checkout/build && cpack -G DEB" >"$work/cpack.log" 2>&1 ||
        { tail -30 "$work/cpack.log" >&2; fail "cpack"; }
    local deb
    for deb in "$root1$checkout"/build/teskra-earth_*.deb "$root1$checkout"/build/teskra-earth-data_*.deb; do
        [ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
        cp "$deb" "$work/"
        echo "package: $work/$(basename "$deb")"
        dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
    done
}

# --- stage: install the package on a second bare root, start the launcher -------------------
# The second root gets nothing but the package and what apt installs for it; the X server,
# the clicks and the screenshots come from this machine through the X socket.
install_package() {
    make_root "$root2"
    local debs=() deb
    for deb in "$work"/teskra-earth_*.deb "$work"/teskra-earth-data_*.deb; do
        cp "$deb" "$root2/tmp/"
        debs+=("/tmp/$(basename "$deb")")
    done
    in_root "$root2" bash -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ${debs[*]}" \
        >"$work/install.log" 2>&1 || { tail -30 "$work/install.log" >&2; fail "apt-get install"; }
    in_root "$root2" useradd -m -s /bin/sh player
    for file in games/teskra-earth games/TeskraEarth share/teskra-earth/snd.sdl \
        share/applications/org.teskra.TeskraEarth.desktop share/man/man6/teskra-earth.6.gz \
        share/doc/teskra-earth/changelog.gz share/doc/teskra-earth-data/copyright; do
        [ -e "$root2/usr/$file" ] || fail "the packages did not install /usr/$file"
    done
    # The program answers --version without a screen, found on the player's PATH (the
    # launcher is kept for the first start below).
    local version
    version="$(chroot --userspec=player:player "$root2" /usr/bin/env -i HOME=/home/player \
        PATH="$player_path" TeskraEarth --version | head -1)" || fail "TeskraEarth --version failed"
    echo "as the player: TeskraEarth --version: $version"
    [ "$version" = "Teskra Earth $(dpkg-deb -f "$work"/teskra-earth_*.deb Version)" ] ||
        fail "TeskraEarth --version printed '$version'"
}

# Debian's default PATH for users, which holds /usr/games.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

# Starts the launcher as the user on this machine's Xvfb DISPLAY; prints the launcher's pid.
start_launcher() {
    local display="$1"
    chroot --userspec=player:player "$root2" /usr/bin/env -i HOME=/home/player USER=player \
        LANG=C.UTF-8 PATH="$player_path" DISPLAY="$display" ALSOFT_DRIVERS=null \
        sh -c 'cd && exec teskra-earth' >>"$work/launcher.log" 2>&1 &
    echo $!
}

launcher_runs() {
    xvfb_for_root "$root2"
    local xvfb_pid="$teskra_xvfb_pid" display="$DISPLAY"
    local data="$root2/home/player/.local/share/teskra-earth"

    # First start: no high-score file yet. The menu shows; the list shows the layout's dots.
    local pid
    pid="$(start_launcher "$display")"
    started+=("$pid")
    wait_for_window "$display" || fail "no window of the game"
    sleep 8
    kill -0 "$pid" 2>/dev/null || { cat "$work/launcher.log" >&2; fail "the installed game has ended"; }
    DISPLAY="$display" import -window root "$work/deb-menu.png"
    local n
    n="$(teskra_colours "$work/deb-menu.png")"
    echo "launcher: the game runs, the menu screenshot has $n colours ($work/deb-menu.png)"
    [ "$n" -ge 16 ] || fail "the screen is blank ($n colours)"
    # A link to the installed library, absolute inside the second root.
    local target
    target="$(readlink "$data/snd.sdl")" || fail "the launcher did not link snd.sdl in $data"
    cmp -s "$root2$target" "$root2/usr/share/teskra-earth/snd.sdl" || fail "snd.sdl is not the installed library"
    show_high_scores "$display" "$work/deb-scores-layout.png"
    kill "$pid"
    wait_gone "$pid"

    # Second start with a list seeded in the user's data folder: the list must show it and the
    # file must stay as it was.
    seed_scores "$data/teskra.qwe"
    in_root "$root2" chown player:player /home/player/.local/share/teskra-earth/teskra.qwe
    cp "$data/teskra.qwe" "$work/teskra.qwe.seeded"
    pid="$(start_launcher "$display")"
    started+=("$pid")
    wait_for_window "$display" || fail "no window of the game"
    sleep 8
    kill -0 "$pid" 2>/dev/null || { cat "$work/launcher.log" >&2; fail "the installed game has ended"; }
    show_high_scores "$display" "$work/deb-scores-seeded.png"
    kill "$pid"
    wait_gone "$pid"
    cmp -s "$data/teskra.qwe" "$work/teskra.qwe.seeded" || fail "teskra.qwe changed"
    # The list's texts lie in this box of a 1024x768 screen; the seeded names fill it.
    local box=290x150+375+296 diff
    diff="$(teskra_differing "$work/deb-scores-layout.png[$box]" "$work/deb-scores-seeded.png[$box]")"
    echo "high-score list: $diff pixels differ between the layout's list and the seeded one"
    [ "${diff%% *}" -gt 500 ] 2>/dev/null || fail "the seeded high-score list is not shown"

    # Third start: one game played to its end and a name saved.
    pid="$(start_launcher "$display")"
    started+=("$pid")
    wait_for_window "$display" || fail "no window of the game"
    sleep 8
    local start=$SECONDS
    bash "$repo/scripts/play-one-player-game.sh" "$display" "$work" Player >"$work/play.log" 2>&1 ||
        { tail -20 "$work/play.log" >&2; fail "the game could not be played to its end"; }
    echo "played one game in $((SECONDS - start)) s: $(grep -c '^pair ' "$work/play.log") pairs," \
        "$(tail -1 "$work/play.log")"
    local errors
    errors="$(tail -1 "$work/play.log" | sed -n 's/^wrong moves: \([0-9]*\)$/\1/p')"
    [ -n "$errors" ] || fail "the game's play gave no count of wrong moves"
    kill "$pid"
    wait_gone "$pid"
    check_saved_scores "$data" "$errors"
    cp "$data/teskra.qwe" "$work/teskra.qwe.played"

    # Fourth start: the list shows the new entry in place of the seeded ninth.
    pid="$(start_launcher "$display")"
    started+=("$pid")
    wait_for_window "$display" || fail "no window of the game"
    sleep 8
    show_high_scores "$display" "$work/deb-scores-played.png"
    kill "$pid"
    wait_gone "$pid"
    cmp -s "$data/teskra.qwe" "$work/teskra.qwe.played" || fail "teskra.qwe changed without a game"
    local row=290x18+375+424
    diff="$(teskra_differing "$work/deb-scores-seeded.png[$row]" "$work/deb-scores-played.png[$row]")"
    echo "high-score list: $diff pixels of the ninth line differ after the game"
    [ "${diff%% *}" -gt 100 ] 2>/dev/null || fail "the saved result is not shown"
    diff="$(teskra_differing "$work/deb-scores-seeded.png[290x124+375+298]" \
        "$work/deb-scores-played.png[290x124+375+298]")"
    [ "${diff%% *}" -eq 0 ] 2>/dev/null || fail "the first eight lines of the list changed ($diff pixels)"
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
}

# Clicks the menu's HIGH-SCORE picture and takes a screenshot.
show_high_scores() {
    local display="$1" out="$2"
    DISPLAY="$display" xdotool mousemove 893 118 click 1
    sleep 1.5
    DISPLAY="$display" import -window root "$out"
}

# A valid 27-line high-score file: eight results of sets of seven with long names, then one
# of sets of two with 500 wrong moves, which any played game of sets of two beats.
seed_scores() {
    local rank
    {
        for rank in 1 2 3 4 5 6 7 8; do printf '7\r\n%d\r\n' "$rank"; done
        printf '2\r\n500\r\n'
        for rank in 1 2 3 4 5 6 7 8; do
            printf '7 cards   %d errors  WWWWWWWWWWWWWWWWWWWWW\r\n' "$rank"
        done
        printf '2 cards 500 errors  WWWWWWWWWWWWWWWWWWWWW\r\n'
    } >"$1"
}

# The user's teskra.qwe after a played game of sets of two with ERRORS wrong moves, named
# "Player": 27 lines ending in CR LF; the seeded ninth entry replaced by the new one, the
# other eight as seeded; owned by the user; no temporary file left beside it.
check_saved_scores() {
    local data="$1" errors="$2" file="$1/teskra.qwe"
    [ -f "$file" ] || fail "no teskra.qwe in the user's data folder after the game"
    cmp -s "$file" "$work/teskra.qwe.seeded" && fail "the game did not write teskra.qwe"
    local lines crlf
    lines="$(wc -l <"$file")"
    crlf="$(grep -c $'\r$' "$file" || true)"
    [ "$lines" -eq 27 ] && [ "$crlf" -eq 27 ] && [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] ||
        fail "teskra.qwe is not 27 lines ending in CR LF ($lines lines, $crlf with CR)"
    local fill="  "
    [ "$errors" -gt 9 ] && fill=" "
    [ "$errors" -gt 99 ] && fill=""
    {
        sed -n '1,16p' "$work/teskra.qwe.seeded"
        printf '2\r\n%d\r\n' "$errors"
        sed -n '19,26p' "$work/teskra.qwe.seeded"
        printf '2 cards %s%d errors  Player\r\n' "$fill" "$errors"
    } >"$work/teskra.qwe.expected"
    cmp -s "$file" "$work/teskra.qwe.expected" ||
        { diff <(cat -A "$work/teskra.qwe.expected") <(cat -A "$file") >&2 || true
          fail "teskra.qwe does not hold the seeded entries and the new one"; }
    local owner
    owner="$(in_root "$root2" stat -c %U:%G /home/player/.local/share/teskra-earth/teskra.qwe)"
    [ "$owner" = player:player ] || fail "teskra.qwe belongs to $owner"
    local left
    left="$(find "$data" -maxdepth 1 -name 'teskra.$$$*' | head -1)"
    [ -z "$left" ] || fail "a temporary file was left: $left"
    echo "teskra.qwe: the new entry '2 cards $fill$errors errors  Player' at rank 9, the seeded" \
        "eight kept, owned by $owner, no temporary file"
}

total=$SECONDS
stage "bare root (debootstrap, cached)" bare_root
stage "clone" clone
stage "bash test.sh" test_command
stage "bash run.sh" run_command
stage "cpack -G DEB" package
stage "install the package on a bare root" install_package
stage "start the installed game" launcher_runs
echo "fresh-machine check passed in $((SECONDS - total)) s"

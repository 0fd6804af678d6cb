#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game beside the floor of its own stack (bench_floor: the menu's animations, tick
# and music on Qt Widgets, X and OpenAL Soft alone, at the game's scale) and beside a peer a
# player might pick instead (GCompris's memory activity, Debian gcompris-qt, with its OpenGL and
# its software renderer), each under its own Xvfb and openbox, interleaved, and prints one table
# per screen size: min / median / max of the rounds, the game's median over the floor's (CPU:
# the game ÷ the floor; memory: the game − the floor) and over the peer's.
#
#   bench/versus-peer.sh [--rounds N] [--window SECONDS] [--sizes "WxH ..."] [--game PATH]
#                        [--no-peer] [--keep DIR] [--nice N] [--layout-scale F]
#
# --rounds (3) rounds, each running every program once per size; --window (60) seconds of each
# CPU measurement; --sizes ("1280x800 1920x1080"); --game the game's program (build/TeskraEarth;
# the floor is always this tree's build/bench_floor); --no-peer leaves the peer out; --keep DIR
# keeps the raw figures, logs and screenshots; --nice the niceness of the X servers and programs
# (-10 as root, so that other work on the machine disturbs the timings less; all programs get
# the same); --layout-scale the factor the game scales its 1024 x 768 design by (as the game
# picks it unless given: 1 for builds that do not scale).
# A quick run while developing: --rounds 1 --window 10 --no-peer.
#
# What is measured, per program and size:
#   memory     resident set (RSS), anonymous memory and proportional set (PSS) from
#              /proc/PID/smaps_rollup, on the menu after start-up and on a board (the peer: its
#              board; the floor: its menu, against which the game's board is held too)
#   CPU        CPU time of all the process's threads over the window, in % of one core, and
#              that of its X server over the same window: the menu (slideshow, animations,
#              music), a board waiting for a click, and the computer's turns (summed over as many
#              turns as fill the window); the peer's board waiting for a click
#   wake-ups   context switches of all the process's threads a second, over the same windows
#   map        process start to its first viewable window
#   click      button release to the first changed pixels of the clicked card (an X image poll
#              in bench/xprobe.c), every card of the human's turns: median and p95
# The game and the floor play with OpenAL's null device (a sound device that mixes into
# nothing). Each X server picks its own display (-displayfd). It stops only the processes it
# started.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds=3
window=60
sizes="1280x800 1920x1080"
game="$root/build/TeskraEarth"
with_peer=1
keep=""
nice_level=0
layout_scale=""
[ "$(id -u)" -eq 0 ] && nice_level=-10
peer_bin=/usr/games/gcompris-qt

usage() { awk 'NR > 2 && !/^#/ { exit } NR > 2 { sub(/^# ?/, ""); print }' "$0"; }
while [ $# -gt 0 ]; do
    case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --window) window="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --game) game="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
    --no-peer) with_peer=0; shift ;;
    --keep) keep="$2"; shift 2 ;;
    --nice) nice_level="$2"; shift 2 ;;
    --layout-scale) layout_scale="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
    esac
done
[ -x "$game" ] || { echo "no game at $game: build it first (bash test.sh)" >&2; exit 1; }
floor="$root/build/bench_floor"
[ -x "$floor" ] || { echo "no floor program at $floor: build it first (bash test.sh)" >&2; exit 1; }
snd="$(dirname "$game")/../assets/snd.sdl"
[ -f "$snd" ] || snd="$root/assets/snd.sdl"

# ---- tools and the peer ------------------------------------------------------------------
# The setup's installer; its progress goes to stderr, the table to stdout.
source "$root/scripts/setup.sh"
source "$root/scripts/xvfb.sh"
teskra_install_missing xvfb openbox x11-utils imagemagick gcc libx11-dev libxtst-dev >&2
if [ "$with_peer" = 1 ]; then
    teskra_install_missing "${teskra_peer_packages[@]}" >&2
fi

work="$(mktemp -d /tmp/versus-peer.XXXXXX)"
[ -n "$keep" ] && { mkdir -p "$keep"; work="$(cd "$keep" && pwd)"; }
probe="$work/xprobe"
cc -O2 -o "$probe" "$root/bench/xprobe.c" -lX11 -lXtst
results="$work/results.txt"
: >"$results"

# ---- processes we started ------------------------------------------------------------------
started=()
stop_started() {
    local pid
    for pid in "${started[@]}"; do
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    started=()
}
trap 'stop_started; [ -z "$keep" ] && rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

xserver=""
start_display() { # SIZE -> sets DISPLAY and xserver (the X server's pid)
    local fifo="$work/display.$$.$RANDOM"
    mkfifo "$fifo"
    # The server picks a free display itself and writes its number on fd 3.
    setsid nice -n "$nice_level" Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xserver=$!
    started+=("$xserver")
    local d
    read -r d <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$d"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    teskra_start_openbox setsid nice -n "$nice_level" || { echo "versus-peer: openbox did not start" >&2; exit 1; }
    started+=("$teskra_wm_pid")
}

# Sums the CPU time of every thread of PID, in nanoseconds.
cpu_ns() {
    local total=0 t
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$t" 2>/dev/null && total=$((total + ns))
    done
    echo "$total"
}
# Context switches of every thread of PID: each is a wake-up or a preemption.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
# Over SECONDS: CPU of PID and of the X server in % of one core, and PID's wake-ups a second.
cpu_over() { # PID SECONDS -> "CPU XCPU WAKEUPS"
    local a b xa xb wa wb
    a=$(cpu_ns "$1")
    xa=$(cpu_ns "$xserver")
    wa=$(switches "$1")
    sleep "$2"
    b=$(cpu_ns "$1")
    xb=$(cpu_ns "$xserver")
    wb=$(switches "$1")
    echo "$(echo "scale=3; ($b - $a) / ($2 * 10000000)" | bc -l) $(echo "scale=3; ($xb - $xa) / ($2 * 10000000)" | bc -l) $(echo "scale=1; ($wb - $wa) / $2" | bc -l)"
}
mem_kib() { # PID FIELD(Rss|Pss|Anonymous)
    awk -v f="$2:" '$1 == f { print $2 }' /proc/"$1"/smaps_rollup
}
record() { # APP SIZE MEASURE VALUE
    echo "$1 $2 $3 $4" >>"$results"
}
record_mem() { # APP SIZE PHASE PID
    record "$1" "$2" "rss_$3" "$(echo "scale=2; $(mem_kib "$4" Rss) / 1024" | bc -l)"
    record "$1" "$2" "pss_$3" "$(echo "scale=2; $(mem_kib "$4" Pss) / 1024" | bc -l)"
    record "$1" "$2" "anon_$3" "$(echo "scale=2; $(mem_kib "$4" Anonymous) / 1024" | bc -l)"
}
record_cpu() { # APP SIZE PHASE PID: the process, the X server, both, and the wake-ups
    local c x w
    read -r c x w <<<"$(cpu_over "$4" "$window")"
    record "$1" "$2" "cpu_$3" "$c"
    record "$1" "$2" "xcpu_$3" "$x"
    record "$1" "$2" "cpux_$3" "$(echo "scale=3; $c + $x" | bc -l)"
    record "$1" "$2" "wake_$3" "$w"
}

# ---- the game ------------------------------------------------------------------------------
# Design positions of the 28 spots (the board's layout), in board coordinates.
spots=(640,310 240,20 676,192 112,32 832,64 48,184 56,296 400,96 488,48 112,272 640,104 25,104 160,120
    572,384 280,280 488,304 304,128 208,216 384,232 733,392 410,376 710,24 845,184 836,328 88,392 472,192
    236,384 776,248)

# The factor the game scales its 1024 x 768 design by on a screen of SIZE.
scene_scale() { # SIZE
    local w="${1%x*}" h="${1#*x}"
    if [ -n "$layout_scale" ]; then
        echo "$layout_scale"
        return
    fi
    # As core::automaticScale: the largest that fits, but 1:1 where that is at most an eighth above 1.
    awk -v w="$w" -v h="$h" 'BEGIN { s = w / 1024; if (h / 768 < s) s = h / 768; if (s > 1 && s < 1.125 + 1e-9) s = 1; print s }'
}

run_game() { # SIZE ROUND
    local size="$1" w="${1%x*}" h="${1#*x}" app=teskra
    start_display "$size"
    local wd="$work/game-$size-$2"
    mkdir -p "$wd"
    cp "$snd" "$wd/snd.sdl"
    local pid map
    read -r pid map < <(cd "$wd" && ALSOFT_DRIVERS=null nice -n "$nice_level" "$probe" launch "$wd/log" "$game")
    started+=("$pid")
    record $app "$size" map_ms "$map"

    # The game lays out a 1024 x 768 design scaled by the largest factor at which it fits the
    # screen (at least 1); places below are design pixels on the logical screen, and scr turns
    # them into screen pixels.
    local scale lw lh
    scale=$(scene_scale "$size")
    lw=$(awk -v w="$w" -v s="$scale" 'BEGIN { print int(w / s + 1e-6) }')
    lh=$(awk -v h="$h" -v s="$scale" 'BEGIN { print int(h / s + 1e-6) }')
    scr() { awk -v s="$scale" -v a="$*" 'BEGIN { n = split(a, v, " "); for (i = 1; i <= n; ++i) printf "%d ", v[i] * s + 0.5 }'; }
    # The board's place (the window fills the screen).
    local bx=$((lw / 2 - 500)) by=$((lh / 2 - 553 / 2 + 20))
    local valx=$bx valy=$((by - 43))

    sleep 7 # start-up opens the menu after about four seconds
    record_mem $app "$size" menu "$pid"
    record_cpu $app "$size" menu "$pid"
    [ -n "$keep" ] && import -window root "$wd/menu.png"

    # Player against the computer, then Start.
    "$probe" click $(scr $((valx + 169)) $((valy + 37))) 0 0 1 1 1 >/dev/null || true
    sleep 0.5
    "$probe" click $(scr $((valx + 810)) $((valy + 33))) 0 0 1 1 1 >/dev/null || true
    sleep 3
    "$probe" move $((w - 1)) $((h - 1))
    sleep 0.5
    record_mem $app "$size" board "$pid"
    [ -n "$keep" ] && import -window root "$wd/board.png"
    record_cpu $app "$size" board "$pid"

    # Turns: the human reveals two cards; on a miss the computer plays until the holder's
    # name shows the human again. The holder's label lies at (457, 14) on the board.
    local label
    label=$(scr $((bx + 440)) $((by + 10)) 150 24)
    local human
    human=$("$probe" hash $label)
    local comp_ns=0 comp_xns=0 comp_s=0 turns=0 i
    local -a order
    while [ "$(echo "$comp_s < $window" | bc -l)" = 1 ] && [ $turns -lt 60 ]; do
        turns=$((turns + 1))
        # Two click points on top of different cards: a point whose card does not change is
        # bare board (its card was found) and is skipped.
        mapfile -t order < <(printf '%s\n' "${spots[@]}" | shuf)
        local clicked=0 first=""
        for i in "${order[@]}"; do
            local x=$((bx + ${i%,*} + 67)) y=$((by + ${i#*,} + 60))
            if [ -n "$first" ]; then # not inside any card that lies under the first point
                local fx=${first%,*} fy=${first#*,} inside=0 s
                for s in "${spots[@]}"; do
                    local sx=$((bx + ${s%,*})) sy=$((by + ${s#*,}))
                    if [ $fx -ge $sx ] && [ $fx -lt $((sx + 135)) ] && [ $fy -ge $sy ] && [ $fy -lt $((sy + 120)) ] &&
                        [ $x -ge $((sx - 1)) ] && [ $x -le $((sx + 136)) ] && [ $y -ge $((sy - 1)) ] &&
                        [ $y -le $((sy + 121)) ]; then
                        inside=1
                    fi
                done
                [ $inside = 1 ] && continue
            fi
            local ms
            read -r px py <<<"$(scr $x $y)"
            ms=$("$probe" click $px $py $((px - 8)) $((py - 8)) 16 16 300) || true
            [ "$ms" = timeout ] && continue
            record $app "$size" click_ms "$ms"
            clicked=$((clicked + 1))
            first="$x,$y"
            [ $clicked = 2 ] && break
        done
        "$probe" move $((w - 1)) $((h - 1))
        [ $clicked -lt 2 ] && break # the game is over
        # Timer1 resolves the turn two seconds after the second card.
        local changed
        changed=$("$probe" wait $label "$human" differ 2600) || true
        [ "$changed" = timeout ] && continue # a found set: the human plays on
        sleep 0.1
        local a b xa xb t0 t1
        a=$(cpu_ns "$pid")
        xa=$(cpu_ns "$xserver")
        t0=$(date +%s%N)
        # Polled five times a second: each look is an image read from the X server, and at the
        # usual 10 ms the looks alone would cost the X server more than the game's turn does.
        "$probe" wait $label "$human" same 60000 200 >/dev/null || break
        b=$(cpu_ns "$pid")
        xb=$(cpu_ns "$xserver")
        t1=$(date +%s%N)
        comp_ns=$((comp_ns + b - a))
        comp_xns=$((comp_xns + xb - xa))
        comp_s=$(echo "scale=3; $comp_s + ($t1 - $t0) / 1000000000" | bc -l)
        sleep 0.2
    done
    if [ "$(echo "$comp_s > 0" | bc -l)" = 1 ]; then
        record $app "$size" cpu_comp "$(echo "scale=3; $comp_ns / ($comp_s * 10000000)" | bc -l)"
        record $app "$size" xcpu_comp "$(echo "scale=3; $comp_xns / ($comp_s * 10000000)" | bc -l)"
        record $app "$size" cpux_comp "$(echo "scale=3; ($comp_ns + $comp_xns) / ($comp_s * 10000000)" | bc -l)"
    fi
    stop_started
    rm -f "$wd/snd.sdl"
}

# ---- the floor -----------------------------------------------------------------------------
# bench_floor: the menu's three animations, the slideshow's tick and the menu music on the same
# stack, at the game's scale (bench/floor.cpp). The game's board and turns are held against
# the floor of its menu.
run_floor() { # SIZE ROUND
    local size="$1" app=floor
    start_display "$size"
    local wd="$work/floor-$size-$2"
    mkdir -p "$wd"
    local pid map
    read -r pid map < <(cd "$wd" && ALSOFT_DRIVERS=null nice -n "$nice_level" "$probe" launch "$wd/log" "$floor" \
        --scale "$(scene_scale "$size")" --library "$snd")
    started+=("$pid")
    record $app "$size" map_ms "$map"
    sleep 4
    record_mem $app "$size" menu "$pid"
    record_cpu $app "$size" menu "$pid"
    [ -n "$keep" ] && import -window root "$wd/menu.png"
    stop_started
}

# ---- the peer ------------------------------------------------------------------------------
run_peer() { # SIZE ROUND RENDERER(gl|sw)
    local size="$1" w="${1%x*}" h="${1#*x}" app="peer-$3"
    start_display "$size"
    local home="$work/peer-$3-$size-$2"
    mkdir -p "$home/.config/gcompris"
    # A configuration as after the first run, so no welcome box covers the board.
    printf '[Internal]\nexeCount=1\nlastGCVersionRan=30100\n' >"$home/.config/gcompris/gcompris-qt.conf"
    local renderer=--software-renderer
    [ "$3" = gl ] && renderer=--opengl-renderer
    local pid map
    read -r pid map < <(cd "$home" && HOME="$home" nice -n "$nice_level" "$probe" launch "$home/log" "$peer_bin" --launch memory \
        --fullscreen "$renderer")
    started+=("$pid")
    record "$app" "$size" map_ms "$map"
    sleep 12 # loading, then the memory board
    "$probe" move $((w - 1)) $((h - 1))
    sleep 1
    record_mem "$app" "$size" board "$pid"
    [ -n "$keep" ] && import -window root "$home/board.png"
    record_cpu "$app" "$size" board "$pid"
    # The first card (top left of the grid) and the one beside it, at their place on the
    # screen as a share of its size.
    local cy=$((h * 20 / 100)) ms
    for cx in $((w * 14 / 100)) $((w * 42 / 100)); do
        ms=$("$probe" click "$cx" "$cy" $((cx - 40)) $((cy - 40)) 80 80 1000) || true
        [ "$ms" != timeout ] && record "$app" "$size" click_ms "$ms"
        sleep 0.3
    done
    stop_started
}

# ---- the runs ------------------------------------------------------------------------------
for r in $(seq "$rounds"); do
    for size in $sizes; do
        echo "round $r, $size: game" >&2
        run_game "$size" "$r"
        echo "round $r, $size: floor" >&2
        run_floor "$size" "$r"
        if [ "$with_peer" = 1 ]; then
            echo "round $r, $size: peer (OpenGL)" >&2
            run_peer "$size" "$r" gl
            echo "round $r, $size: peer (software)" >&2
            run_peer "$size" "$r" sw
        fi
    done
done

# ---- the table -----------------------------------------------------------------------------
# Per measure: min / median / max over the rounds (the click: median and p95 over every card).
stats() { # APP SIZE MEASURE -> "min med max" or "- - -"
    awk -v a="$1" -v s="$2" -v m="$3" '$1 == a && $2 == s && $3 == m { print $4 }' "$results" | sort -g |
        awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "- - - -"; exit }
            med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            p = int(0.95 * NR + 0.999); if (p < 1) p = 1; if (p > NR) p = NR
            printf "%g %g %g %g\n", v[1], med, v[NR], v[p] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%+.1f", a - b }'; }
med() { read -r _ m _ _ <<<"$(stats "$@")"; echo "$m"; }

# One line: the game's min / median / max, the floor's, the game against the floor (HOW: ÷ for
# a ratio, − for a difference) and the peer's, with the game's median over each peer's.
row() { # SIZE LABEL MEASURE FLOOR_MEASURE HOW PEER_MEASURE UNIT
    local size="$1" label="$2" m="$3" fm="$4" how="$5" pm="$6" unit="$7"
    local g f gl sw vs
    read -r gmin gmed gmax gp95 <<<"$(stats teskra "$size" "$m")"
    read -r fmin fmed fmax fp95 <<<"$(stats floor "$size" "$fm")"
    read -r lmin lmed lmax lp95 <<<"$(stats peer-gl "$size" "$pm")"
    read -r smin smed smax sp95 <<<"$(stats peer-sw "$size" "$pm")"
    if [ "$m" = click_ms ]; then
        g="$gmed (p95 $gp95, max $gmax)"
        gl="$lmed (max $lmax)"
        sw="$smed (max $smax)"
    else
        g="$gmin / $gmed / $gmax"
        gl="$lmin / $lmed / $lmax"
        sw="$smin / $smed / $smax"
    fi
    f="$fmin / $fmed / $fmax"
    case "$how" in
    ratio) vs="÷ $(ratio "$gmed" "$fmed")" ;;
    minus) vs="− $(minus "$gmed" "$fmed")" ;;
    *) vs=""; f="" ;;
    esac
    [ "$pm" = - ] && { gl=""; sw=""; lmed="-"; smed="-"; }
    printf '| %s (%s) | %s | %s | %s | %s | %s | %s · %s |\n' "$label" "$unit" "$g" "$f" "$vs" "$gl" "$sw" \
        "$(ratio "$gmed" "$lmed")" "$(ratio "$gmed" "$smed")"
}

for size in $sizes; do
    echo
    echo "### $size — $rounds round(s), CPU windows of $window s, scale $(scene_scale "$size")"
    echo
    echo "| Measure | Teskra Earth min / median / max | floor | game vs floor | peer OpenGL | peer software | game ÷ peer GL · SW |"
    echo "|---|---|---|---|---|---|---|"
    row "$size" "resident memory, menu" rss_menu rss_menu minus - MiB
    row "$size" "anonymous memory, menu" anon_menu anon_menu minus - MiB
    row "$size" "PSS, menu" pss_menu pss_menu minus - MiB
    row "$size" "resident memory, board" rss_board rss_menu minus rss_board MiB
    row "$size" "anonymous memory, board" anon_board anon_menu minus anon_board MiB
    row "$size" "PSS, board" pss_board pss_menu minus pss_board MiB
    row "$size" "CPU, menu, the program alone" cpu_menu cpu_menu ratio cpu_board "% core"
    row "$size" "X server's CPU, menu" xcpu_menu xcpu_menu ratio xcpu_board "% core"
    row "$size" "CPU + X server, menu (vs the peer's idle board)" cpux_menu cpux_menu ratio cpux_board "% core"
    row "$size" "CPU + X server, board waiting" cpux_board cpux_menu ratio cpux_board "% core"
    row "$size" "CPU + X server, computer's turn" cpux_comp cpux_menu ratio cpux_board "% core"
    row "$size" "wake-ups, menu" wake_menu wake_menu ratio wake_board "/s"
    row "$size" "wake-ups, board waiting" wake_board wake_menu ratio wake_board "/s"
    row "$size" "first window mapped" map_ms map_ms ratio map_ms ms
    row "$size" "click → first face pixels" click_ms - none click_ms ms
    echo
    echo "Targets: CPU + X server on the menu ≤ 1.10 × the floor, on a board waiting ≤ 1.0 × and in the"
    echo "computer's turn ≤ 1.2 × the menu's floor; resident memory ≤ the floor + 10 MiB; CPU + X server"
    echo "on a board waiting ≤ 0.9 × the peer's idle board; click → face ≤ 8 ms (p95)."
    echo "Wake-ups: context switches of all the program's threads, a second."
done
if [ -n "$keep" ]; then
    echo
    echo "raw figures: $results"
fi

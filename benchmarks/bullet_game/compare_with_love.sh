#!/usr/bin/env bash
# Runs the bullet scene of bullet_benchmarks beside the same scene in LÖVE, in both of the engine's
# forms (bullets moved by their step event, then by built-in motion), three alternated runs each,
# and prints the median ms per frame of both sides, their ratio and the hits each side counted.
# LÖVE is not a dependency: without `love` on the PATH only the engine's figures are printed. With
# LOAD=n, n processes that keep a processor busy run beside both sides for the whole comparison, as
# on a machine shared with other work; the load average is printed after each row.
#   [LOAD=n] benchmarks/bullet_game/compare_with_love.sh [build folder] [LÖVE scene folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
scene=${2:-$here/../../../shared/anchors/love-bullets}
bench=$build/benchmarks/bullet_game/bullet_benchmarks
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
frames=600
have_love=0
if command -v love > /dev/null && [ -f "$scene/main.lua" ]; then have_love=1; fi

engine_run() {  # bullets draw motion: prints "ms hits"
    "$bench" --benchmark_filter="BM_BulletScene/bullets:$1/draw:$2/motion:$3/" --benchmark_format=csv 2> /dev/null |
        awk -F, '/^name,/ { for (i = 1; i <= NF; ++i) if ($i == "\"hits\"" || $i == "hits") h = i }
                 /^"BM_/ { unit = $5; t = $3; if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3;
                           printf "%.3f %s\n", t, (h ? $h : "-") }'
}
love_run() {  # bullets draw: prints "ms hits"
    BULLETS=$1 DRAW=$2 STEPS=$frames love "$scene" 2> /dev/null |
        sed -n 's/.*ms_per_frame=\([0-9.]*\) hits=\([0-9]*\).*/\1 \2/p'
}
median() { sort -g | sed -n 2p; }

load=${LOAD:-0}
spinners=()
stop_spinners() { [ ${#spinners[@]} = 0 ] || kill "${spinners[@]}" 2> /dev/null || true; }
trap stop_spinners EXIT
for ((k = 0; k < load; ++k)); do
    sh -c 'while :; do :; done' &
    spinners+=($!)
done
[ "$load" = 0 ] || echo "== $load busy processes beside both sides =="

for motion in 0 1; do
    if [ $motion = 0 ]; then
        echo "== step-event form: each bullet adds its own dx, dy in its step event =="
    else
        echo "== built-in motion form: each bullet moves by its hspeed, vspeed =="
    fi
    printf '%-8s %-7s %-10s %-10s %-12s %-11s %-10s %s\n' bullets drawing engine_ms love_ms engine/love engine_hits love_hits load
    for run in "1000 1" "10000 1" "10000 0" "50000 1" "50000 0" "100000 0"; do
        set -- $run
        engine=() love=() engine_hits=- love_hits=-
        for _ in 1 2 3; do
            read -r ms engine_hits < <(engine_run "$1" "$2" $motion)
            engine+=("$ms")
            if [ $have_love = 1 ]; then
                read -r ms love_hits < <(love_run "$1" "$2")
                love+=("$ms")
            fi
        done
        e=$(printf '%s\n' "${engine[@]}" | median)
        if [ $have_love = 1 ]; then
            l=$(printf '%s\n' "${love[@]}" | median)
            ratio=$(awk -v e="$e" -v l="$l" 'BEGIN { if (l > 0) printf "%.2f", e / l; else print "-" }')
        else
            l="-" ratio="-"
        fi
        printf '%-8s %-7s %-10s %-10s %-12s %-11s %-10s %s\n' "$1" "$([ "$2" = 1 ] && echo yes || echo no)" "$e" "$l" "$ratio" \
            "$engine_hits" "$love_hits" "$(cut -d' ' -f1 /proc/loadavg)"
    done
done

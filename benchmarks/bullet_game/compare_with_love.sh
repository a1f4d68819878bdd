#!/usr/bin/env bash
# Runs the bullet scene of bullet_benchmarks (the step-event form) beside the same scene in LÖVE,
# three alternated runs each, and prints the median ms per frame of both and their ratio. LÖVE is
# not a dependency: without `love` on the PATH only the engine's figures are printed.
#   benchmarks/bullet_game/compare_with_love.sh [build folder] [LÖVE scene folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
scene=${2:-$here/../../../shared/anchors/love-bullets}
bench=$build/benchmarks/bullet_game/bullet_benchmarks
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
have_love=0
if command -v love > /dev/null && [ -f "$scene/main.lua" ]; then have_love=1; fi

engine_ms() {  # bullets draw
    "$bench" --benchmark_filter="bullets:$1/draw:$2/motion:0/" --benchmark_format=csv 2> /dev/null |
        awk -F, '/^"BM_/ { unit = $5; t = $3; if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3; printf "%.3f\n", t }'
}
love_ms() {  # bullets draw
    BULLETS=$1 DRAW=$2 STEPS=600 love "$scene" 2> /dev/null | sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p'
}
median() { sort -g | sed -n 2p; }

printf '%-8s %-7s %-10s %-10s %s\n' bullets drawing engine_ms love_ms engine/love
for run in "1000 1" "10000 1" "10000 0" "50000 1" "50000 0"; do
    set -- $run
    engine=() love=()
    for _ in 1 2 3; do
        engine+=("$(engine_ms "$1" "$2")")
        if [ $have_love = 1 ]; then love+=("$(love_ms "$1" "$2")"); fi
    done
    e=$(printf '%s\n' "${engine[@]}" | median)
    if [ $have_love = 1 ]; then
        l=$(printf '%s\n' "${love[@]}" | median)
        ratio=$(awk -v e="$e" -v l="$l" 'BEGIN { if (l > 0) printf "%.2f", e / l; else print "-" }')
    else
        l="-" ratio="-"
    fi
    printf '%-8s %-7s %-10s %-10s %s\n' "$1" "$([ "$2" = 1 ] && echo yes || echo no)" "$e" "$l" "$ratio"
done

#!/usr/bin/env bash
# Prints the main thread's instructions per bullet per frame, counted by callgrind, for the bullet
# scene with 10,000 bullets not drawn in both forms (step event, built-in motion) and for the real
# game's 5,000-bullet scene not drawn, and beside them the bytes per bullet per frame that reach the
# processor from beyond its first-level data cache: callgrind's cache model (32 KB of 64-byte lines)
# counts the lines each frame reads or writes there, far fewer than the scene's own data. Callgrind
# writes the main thread's counts at the start of every frame, so each frame is counted on its own
# and start-up, creation and teardown stay out; the figures are those of the median steady frame.
# The software GL driver clears the frame on the main thread in some runs and on its own threads in
# others: at 10,000 bullets that moves a scene's instructions by about 6.7 from one run to the next.
#   benchmarks/bullet_game/count_instructions.sh [build folder] [scenes: step motion game]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
scenes=${2:-step motion game}
bullet_bench=$build/benchmarks/bullet_game/bullet_benchmarks
game_bench=$build/benchmarks/game_benchmarks
export BENCH_FRAMES=${BENCH_FRAMES:-8}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

per_bullet() {  # label program filter bullets
    local out=$work/cg
    rm -f "$out"*
    (cd "$work" && valgrind --tool=callgrind --cache-sim=yes --separate-threads=yes --dump-before='run_main_tick*' \
        --callgrind-out-file="$out" "$2" --benchmark_filter="$3" > "$work/log" 2>&1) ||
        { echo "$1: the run failed" >&2; tail -n 20 "$work/log" >&2; return 1; }
    # One file per frame for the main thread (thread 01); the scene's frames are most of them.
    # Each frame as its instructions and its first-level cache misses (reads and writes).
    for f in "$out".*-01; do
        awk '/^events:/ { for (i = 2; i <= NF; ++i) col[$i] = i - 1 }
             /^(summary|totals):/ { print $(col["Ir"] + 1), $(col["D1mr"] + 1) + $(col["D1mw"] + 1); exit }' "$f"
    done |
        sort -g | awk -v l="$1" -v n="$4" '
            # The steady frames: the largest group of frames within a quarter of one another
            # (start-up and the scene setting up or clearing its bullets cost far more, a frame
            # before the bullets far less).
            { all[NR] = $1; misses[NR] = $2 }
            END {
                for (i = 1; i <= NR; ++i) {
                    c = 0
                    for (j = 1; j <= NR; ++j) if (all[j] >= all[i] && all[j] <= all[i] * 1.25) ++c
                    if (c > best) { best = c; low = all[i] }
                }
                for (i = 1; i <= NR; ++i) if (all[i] >= low && all[i] <= low * 1.25) { v[++k] = all[i]; m[k] = misses[i] }
                printf "%-48s %14.1f %14.1f\n", l, v[int((k + 1) / 2)] / n, m[int((k + 1) / 2)] * 64 / n
            }'
}

printf '%-48s %14s %14s\n' scene instructions bytes_beyond_L1
printf '%-48s %14s %14s\n' "" "/bullet/frame" "/bullet/frame"
for scene in $scenes; do
    case $scene in
        step) per_bullet "bullet scene, step event, 10000 not drawn" "$bullet_bench" \
            '^BM_BulletScene/bullets:10000/draw:0/motion:0/' 10000 ;;
        motion) per_bullet "bullet scene, built-in motion, 10000 not drawn" "$bullet_bench" \
            '^BM_BulletScene/bullets:10000/draw:0/motion:1/' 10000 ;;
        game) per_bullet "real game, 5000 bullets not drawn" "$game_bench" \
            '^BM_BulletSceneFiveThousandAgainstTheShip/0/' 5000 ;;
        *) echo "unknown scene $scene (step, motion, game)" >&2; exit 2 ;;
    esac
done

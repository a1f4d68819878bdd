#!/usr/bin/env bash
# Runs the bullet scene of bullet_benchmarks beside the same scene in LÖVE, in both of the engine's
# forms (bullets moved by their step event, then by built-in motion), three alternated runs each
# (ROUNDS of them when that is set: a single run of either side can stray by a third on a shared
# machine, and the medians of more rounds stray less),
# and prints for both sides the median ms per frame in wall time and in processor time, their
# ratios and the hits each side counted. Each side runs pinned to a core of its own (ENGINE_CORE,
# 2, and LOVE_CORE, 3) with the GL driver's rasteriser threads off (LP_NUM_THREADS=0), so that
# processor time is the frame's whole work. The engine's processor time is the process's over the
# timed frames; LÖVE's is the difference of its whole processor time over a run of 600 frames and
# one of 120, which takes out its start-up (not drawn, or at 10,000 bullets and fewer, where a
# frame is short, of a run of 3,000 frames and one of 600; its wall time and hits are always those
# of 600 frames).
# LÖVE is not a dependency: without `love` on the PATH
# only the engine's figures are printed. With LOAD=n, n processes that keep a processor busy run
# on the other cores beside both sides for the whole comparison, as on a machine shared with other
# work; the load average is printed after each row. RUNS picks the rows ("bullets drawn", comma
# between rows, as "10000 0,50000 0").
#   [LOAD=n] [ENGINE_CORE=c] [LOVE_CORE=c] [RUNS=...] [ROUNDS=n] benchmarks/bullet_game/compare_with_love.sh [build folder] [LÖVE scene folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
scene=${2:-$here/../../../shared/anchors/love-bullets}
bench=$build/benchmarks/bullet_game/bullet_benchmarks
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
engine_core=${ENGINE_CORE:-2}
love_core=${LOVE_CORE:-3}
frames=600
short_frames=120
have_love=0
if command -v love > /dev/null && [ -f "$scene/main.lua" ]; then have_love=1; fi

engine_run() {  # bullets draw motion: prints "wall_ms cpu_ms hits"
    taskset -c "$engine_core" "$bench" --benchmark_filter="BM_BulletScene/bullets:$1/draw:$2/motion:$3/" \
        --benchmark_format=csv 2> /dev/null |
        awk -F, 'function ms(t, unit) { if (unit == "ns") return t / 1e6; if (unit == "us") return t / 1e3; if (unit == "s") return t * 1e3; return t }
                 /^name,/ { for (i = 1; i <= NF; ++i) if ($i == "\"hits\"" || $i == "hits") h = i }
                 /^"BM_/ { printf "%.3f %.3f %s\n", ms($3, $5), ms($4, $5), (h ? $h : "-") }'
}
# The processor time, in seconds, of a command and all its threads, printed last on its output.
with_cpu_time() {
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stderr=subprocess.DEVNULL)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("cpu_seconds=%.6f" % (r.ru_utime + r.ru_stime))' "$@"
}
love_run() {  # bullets draw: prints "wall_ms cpu_ms hits"
    local long short long_frames=$frames fewer_frames=$short_frames
    # A short frame's processor time is taken over more frames: the start-ups' scatter is then a
    # smaller part of the difference.
    if [ "$1" -le 10000 ] || [ "$2" = 0 ]; then long_frames=$((frames * 5)) fewer_frames=$frames; fi
    long=$(BULLETS=$1 DRAW=$2 STEPS=$long_frames with_cpu_time taskset -c "$love_core" love "$scene")
    short=$(BULLETS=$1 DRAW=$2 STEPS=$fewer_frames with_cpu_time taskset -c "$love_core" love "$scene")
    # The wall time and the hits are read from the run of $frames frames.
    printf '%s\n%s\n' "$long" "$short" | awk -v n=$((long_frames - fewer_frames)) -v timed=$((long_frames == frames ? 1 : 2)) '
        /ms_per_frame=/ && ++runs == timed { for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == "ms_per_frame") wall = kv[2]; if (kv[1] == "hits") hits = kv[2] } }
        /^cpu_seconds=/ { split($0, kv, "="); cpu[++k] = kv[2] }
        END { printf "%.3f %.3f %s\n", wall, (cpu[1] - cpu[2]) * 1000 / n, hits }'
}
rounds=${ROUNDS:-3}
[ "$rounds" -ge 1 ] 2> /dev/null || { echo "ROUNDS must be a count of at least 1" >&2; exit 2; }
# The middle value (the lower of the two middle ones of an even count).
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v e="$1" -v l="$2" 'BEGIN { if (l > 0) printf "%.2f", e / l; else print "-" }'; }

load=${LOAD:-0}
spinners=()
stop_spinners() { [ ${#spinners[@]} = 0 ] || kill "${spinners[@]}" 2> /dev/null || true; }
trap stop_spinners EXIT
other_cores=$(seq 0 $(($(nproc) - 1)) | grep -vx -e "$engine_core" -e "$love_core" | paste -sd, -)
for ((k = 0; k < load; ++k)); do
    taskset -c "$other_cores" sh -c 'while :; do :; done' &
    spinners+=($!)
done
[ "$load" = 0 ] || echo "== $load busy processes beside both sides, on cores $other_cores =="

for motion in 0 1; do
    if [ $motion = 0 ]; then
        echo "== step-event form: each bullet adds its own dx, dy in its step event =="
    else
        echo "== built-in motion form: each bullet moves by its hspeed, vspeed =="
    fi
    printf '%-8s %-7s %-9s %-9s %-6s %-9s %-9s %-6s %-11s %-10s %s\n' bullets drawing \
        eng_wall love_wall ratio eng_cpu love_cpu ratio engine_hits love_hits load
    IFS=, read -ra runs <<< "${RUNS:-1000 1,10000 1,10000 0,50000 1,50000 0,100000 0}"
    for run in "${runs[@]}"; do
        set -- $run
        engine_wall=() engine_cpu=() love_wall=() love_cpu=() engine_hits=- love_hits=-
        for ((round = 0; round < rounds; ++round)); do
            read -r wall cpu engine_hits < <(engine_run "$1" "$2" $motion)
            engine_wall+=("$wall") engine_cpu+=("$cpu")
            if [ $have_love = 1 ]; then
                read -r wall cpu love_hits < <(love_run "$1" "$2")
                love_wall+=("$wall") love_cpu+=("$cpu")
            fi
        done
        ew=$(printf '%s\n' "${engine_wall[@]}" | median)
        ec=$(printf '%s\n' "${engine_cpu[@]}" | median)
        lw=- lc=- wall_ratio=- cpu_ratio=-
        if [ $have_love = 1 ]; then
            lw=$(printf '%s\n' "${love_wall[@]}" | median)
            lc=$(printf '%s\n' "${love_cpu[@]}" | median)
            wall_ratio=$(ratio "$ew" "$lw")
            cpu_ratio=$(ratio "$ec" "$lc")
        fi
        printf '%-8s %-7s %-9s %-9s %-6s %-9s %-9s %-6s %-11s %-10s %s\n' "$1" "$([ "$2" = 1 ] && echo yes || echo no)" \
            "$ew" "$lw" "$wall_ratio" "$ec" "$lc" "$cpu_ratio" "$engine_hits" "$love_hits" "$(cut -d' ' -f1 /proc/loadavg)"
    done
done

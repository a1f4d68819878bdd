#!/usr/bin/env bash
# Prints the main thread's instructions per bullet per frame, counted by callgrind, for the bullet
# scene with 10,000 bullets not drawn in both forms (step event, built-in motion), the built-in
# motion form whose bullets go back by their Outside Room event, and the real game's 5,000-bullet
# scene not drawn, and beside them the bytes per bullet per frame that reach the processor from
# beyond its first-level data cache: callgrind's cache model (32 KB of 64-byte lines) counts the
# lines each frame reads or writes there, far fewer than the scene's own data. Callgrind writes the
# main thread's counts at the start of every frame, so each frame is counted on its own and
# start-up, creation and teardown stay out. The figures are those of the scene's last PERIOD
# frames (20: two periods of the real game's bullet alarms, which fire together every tenth frame):
# the median frame, the mean and the worst frame. WARMUP frames (12) run before them: the real
# game's first frames after its start also reset the display device once its window settles, and
# the software GL driver compiles its shaders on their first use, each once in a run.
# The software GL driver clears the frame on the main thread in some runs and on its own threads in
# others: at 10,000 bullets that moves a scene's instructions by about 6.7 from one run to the next.
# The floor scene counts the step event form's walk written in plain code (step_walk_floor.cpp)
# in its forms, over the same frames as the engine's figures (the PERIOD after WARMUP frames) of
# 10,000 bullets: the engine's model, and without the layout (or with only its test), the change
# test of the box mark, or both; the box rule kept at its floor (the pair forms); then the whole
# frame in plain code, the walk (the engine's model, with only the layout's test, or the rule
# kept at its floor) among the frame's other passes, each pass's instructions and the frame's: as
# the engine's model has it, with the box also marked on every write, and with every moved box
# computed in a pass of its own or the motion pass walked every frame, which the engine does not
# do; the alarm-floor scene the real game's bullet alarm written in plain code
# (benchmarks/alarm_firing_floor.cpp), instructions a firing of 5,000 bullets over the frames the
# real game's figures are counted over (neither is one of the default scenes). A scene of the
# engine also gives its frame without the GL driver (every call into its libraries, or into the
# code it makes as it runs, with what those call) and, for the step event form, its walk (the step event's run entry, its callees included),
# each the median over the frames counted; the frames counted are printed.
#   benchmarks/bullet_game/count_instructions.sh [build folder]
#       [scenes: step motion outside game floor alarm-floor]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
scenes=${2:-step motion outside game}
bullet_bench=$build/benchmarks/bullet_game/bullet_benchmarks
game_bench=$build/benchmarks/game_benchmarks
period=${PERIOD:-20}
warmup=${WARMUP:-12}
# The warm-up frames, the frames counted and the loop's last (followed by the clearing of the
# bullets).
export BENCH_FRAMES=$((warmup + period + 1))
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The name a callgrind line's spec stands for: a compressed spec, "(id) name" the first time and
# "(id)" after, is kept by its id; one awk program reads one kind of spec (fn or ob) with it.
name_in='
    function name_in(spec,    id) {
        id = spec
        if (match(spec, /^\([0-9]+\)/)) {
            id = substr(spec, 1, RLENGTH)
            if (length(spec) > RLENGTH) name[id] = substr(spec, RLENGTH + 2)
        } else name[id] = spec
        return name[id]
    }'

# Each function's instructions, its callees' included, from a callgrind file: one line a
# function, the count then the name: its own cost lines and those of the calls it makes, in every
# source file its code comes from.
inclusive_by_function() {  # callgrind file
    awk "$name_in"'
        /^events:/ { for (i = 2; i <= NF; ++i) col[$i] = i - 1; next }
        /^c?fn=/ {
            callee = substr($0, 1, 1) == "c"
            named = name_in(substr($0, callee ? 5 : 4))
            if (!callee) function_now = named
            next
        }
        /^[0-9+*-]/ { if (function_now != "") sum[function_now] += $(col["Ir"] + 1); next }
        END { for (f in sum) print sum[f], f }' "$1"
}

# The GL driver's libraries, as callgrind names their objects, and the code it makes as it runs,
# which has no name: what the main thread runs in them (the frame's clear in some runs, the fences)
# is left out of the frame's figure without the driver.
gl_objects='(dri|gallium|LLVM|libGL|glapi|mesa|libEGL|^[?]+$)'

per_bullet() {  # label program filter bullets [the walk's run entry]
    local out=$work/cg walk=${5:-}
    rm -f "$out"*
    (cd "$work" && valgrind --tool=callgrind --cache-sim=yes --separate-threads=yes --dump-before='run_main_tick*' \
        --callgrind-out-file="$out" "$2" --benchmark_filter="$3" > "$work/log" 2>&1) ||
        { echo "$1: the run failed" >&2; tail -n 20 "$work/log" >&2; return 1; }
    # One file per frame for the main thread (thread 01), numbered in order: the frame as its
    # number, its instructions, its first-level cache misses (reads and writes), the instructions
    # in the GL driver's own code and those of the walk (its run entry, callees included). The
    # file without a number holds the end of the run.
    for f in "$out".*-01; do
        n=${f#"$out".}
        n=${n%-01}
        walked=0
        if [ -n "$walk" ]; then
            walked=$(inclusive_by_function "$f" | awk -v fn="$walk" '
                index($0, fn) && $1 > most { most = $1 } END { print most + 0 }')
        fi
        # The driver's: every call from the rest into its objects, its callees included (the C
        # library's copies among them). A line after calls= is the call's; cob= names the
        # callee's object when it is not the caller's.
        awk -v n="$n" -v walked="$walked" -v gl="$gl_objects" "$name_in"'
            /^events:/ { for (i = 2; i <= NF; ++i) col[$i] = i - 1; next }
            /^c?ob=/ {
                callee = substr($0, 1, 1) == "c"
                named = name_in(substr($0, callee ? 5 : 4))
                if (callee) called = named; else object = named
                next
            }
            /^fn=/ { in_driver = object ~ gl; next }
            /^calls=/ { call = 1; next }
            /^[0-9+*-]/ {
                if (call && !in_driver && (called != "" ? called : object) ~ gl) driver += $(col["Ir"] + 1)
                if (call) called = ""
                call = 0; next
            }
            /^(summary|totals):/ { total = $(col["Ir"] + 1); misses = $(col["D1mr"] + 1) + $(col["D1mw"] + 1) }
            END { print n, total, misses, driver + 0, walked }' "$f"
    done |
        sort -n | awk -v l="$1" -v n="$4" -v period="$period" -v frames="$BENCH_FRAMES" '
            function median(a, k,    i, j, t) {
                for (i = 2; i <= k; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
                return a[int((k + 1) / 2)]
            }
            { ir[NR] = $2; misses[NR] = $3; driver[NR] = $4; walk[NR] = $5; frame[NR] = $1 }
            # The last frame of the loop also clears the scene: the period ends before it.
            END {
                for (i = NR - period; i < NR; ++i) {
                    v[++k] = ir[i]; m[k] = misses[i]; sum += ir[i]; bytes += misses[i]
                    own[k] = ir[i] - driver[i]; w[k] = walk[i]
                    if (ir[i] > worst) worst = ir[i]
                }
                walked = median(w, k) > 0 ? sprintf("%8.1f", median(w, k) / n) : sprintf("%8s", "-")
                printf "%-50s %8.1f %8.1f %8.1f %8.1f %s %8.1f %8.1f\n", l, median(v, k) / n, sum / k / n,
                    worst / n, median(own, k) / n, walked, median(m, k) * 64 / n, bytes / k * 64 / n
                printf "%-50s the loop'"'"'s frames %d-%d (callgrind'"'"'s %d-%d)\n", "  counted over", frames - period,
                    frames - 1, frame[NR - period], frame[NR - 1]
            }'
}

# A plain-code model: the instructions inside the functions matching the toggle, over the count of
# bullets (or firings) it models.
plain_code() {  # label toggle count program arguments...
    local label=$1 toggle=$2 count=$3 out=$work/plain
    shift 3
    rm -f "$out"*
    valgrind --tool=callgrind --toggle-collect="$toggle" --callgrind-out-file="$out" "$@" > "$work/log" 2>&1 ||
        { echo "$label: the run failed" >&2; tail -n 20 "$work/log" >&2; return 1; }
    awk -v l="$label" -v n="$count" '/^(summary|totals):/ { printf "%-50s %8.1f\n", l, $2 / n; exit }' "$out"
}

# The whole frame in plain code: each pass's instructions, its callees' included, and the frame's,
# over the bullets times the frames.
plain_frame() {  # label count program arguments...
    local label=$1 count=$2 out=$work/frame
    shift 2
    rm -f "$out"*
    valgrind --tool=callgrind --toggle-collect='*counted_frames*' --callgrind-out-file="$out" "$@" > "$work/log" 2>&1 ||
        { echo "$label: the run failed" >&2; tail -n 20 "$work/log" >&2; return 1; }
    # Each pass as its function with its callees; the frame as all that was collected.
    local total
    total=$(callgrind_annotate --threshold=100 --auto=no "$out" 2> /dev/null |
        awk '/PROGRAM TOTALS/ { v = $1; gsub(",", "", v); print v; exit }')
    inclusive_by_function "$out" | awk -v l="$label" -v n="$count" -v total="$total" '
        BEGIN {
            split("::step_walk ::update_pass( ::motion_pass( ::box_pass( ::collision_pass( ::draw_pass(", fn, " ")
            split("step walk|update|motion|boxes|collisions|drawing", name, "|")
        }
        { for (k = 1; k <= 6; ++k) if (index($0, fn[k]) && $1 > c[k]) c[k] = $1 }
        END {
            printf "%-50s %8.1f\n", l, total / n
            for (k = 1; k <= 6; ++k) if (k != 4 || c[k] > 0) printf "%-50s %8.1f\n", "  " name[k], c[k] / n
        }'
}

printf '%-50s %44s %17s\n' "" "instructions/bullet/frame (median but mean, worst)" "bytes_beyond_L1"
printf '%-50s %8s %8s %8s %8s %8s %8s %8s\n' scene frame mean worst "no GL" walk median mean
echo "frames counted: the $period after $warmup warm-up frames (WARMUP, PERIOD)"
for scene in $scenes; do
    case $scene in
        step) per_bullet "bullet scene, step event, 10000 not drawn" "$bullet_bench" \
            '^BM_BulletScene/bullets:10000/draw:0/motion:0/' 10000 obj_bullet_Step_0_ ;;
        motion) per_bullet "bullet scene, built-in motion, 10000 not drawn" "$bullet_bench" \
            '^BM_BulletScene/bullets:10000/draw:0/motion:1/' 10000 ;;
        outside) per_bullet "bullet scene, built-in motion, Outside Room event" "$bullet_bench" \
            '^BM_BulletScene/bullets:10000/draw:0/motion:2/' 10000 ;;
        game) per_bullet "real game, 5000 bullets not drawn" "$game_bench" \
            '^BM_BulletSceneFiveThousandAgainstTheShip/0/' 5000 ;;
        floor) for form in engine fixed-slots guarded-slots mark-always both guarded-both pair guarded-pair; do
                plain_code "step walk in plain code, $form" '*counted_frames*' $((10000 * period)) \
                    "$build/benchmarks/bullet_game/step_walk_floor" "$form" 10000 "$period" "$warmup"
            done
            for form in frame frame-guarded-slots frame-guarded-both frame-pair frame-guarded-pair \
                frame-guarded-slots-eager-boxes frame-guarded-slots-motion-walk; do
                plain_frame "$form in plain code" $((10000 * period)) \
                    "$build/benchmarks/bullet_game/step_walk_floor" "$form" 10000 "$period" "$warmup"
            done ;;
        alarm-floor) # The same frames as the real game's: 5,000 firings each tenth frame among them.
            plain_code "bullet alarm in plain code, a firing" '*counted_frames*' \
                $((5000 * ((warmup + period) / 10 - warmup / 10))) \
                "$build/benchmarks/alarm_firing_floor" 5000 "$period" "$warmup" ;;
        *) echo "unknown scene $scene (step, motion, outside, game, floor, alarm-floor)" >&2; exit 2 ;;
    esac
done

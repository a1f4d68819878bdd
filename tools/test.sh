#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test, then runs the unit tests again in
# an address- and undefined-behaviour-sanitizer build of the engine, the game and the program.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's wall and processor time (of everything it ran), for the log.
stage_wall=$SECONDS stage_cpu=0
report_stage() {
  local cpu times_file
  times_file=$(mktemp)
  times >"$times_file"  # in this shell: a pipe's or a substitution's subshell has its own count
  cpu=$(tail -1 "$times_file" | awk '{ split($1, u, "m"); split($2, s, "m"); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }')
  rm -f "$times_file"
  echo "== $1: $((SECONDS - stage_wall)) s wall, $((cpu - stage_cpu)) s processor time"
  stage_wall=$SECONDS stage_cpu=$cpu
}

bash tools/setup.sh
# No area includes one above it (the order is the table in docs/code-map.md).
python3 tools/check_layers.py
jobs=$(nproc)
# The compiler cache serves the rebuilds of a checkout and another checkout's: paths below the
# checkout are hashed as relative ones, and the working folder is not hashed into objects with debug
# information. The precompiled faces are taken as they are built (their definitions and times).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir"
report_stage "build"

# Mutable state lives in the areas' records: the count of loose g_ data symbols only shrinks.
python3 tools/check_state_globals.py "$build_dir"
# Every entry has a time limit of its own (TIMEOUT, a few times its run on a loaded 2-core machine).
python3 tools/check_test_timeouts.py "$build_dir"
# What the tests leave in the temporary folder, also when one is killed, goes with the run.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/skyward_tests_XXXXXX")
export TMPDIR
chmod 711 "$TMPDIR"  # runs of the program as another account reach their folders through it
# The fuzz targets' scratch files, many small ones written and read again: in memory where there is
# a memory-backed folder.
if [ -w /dev/shm ]; then FUZZ_SCRATCH_ROOT=$(mktemp -d /dev/shm/skyward_fuzz_XXXXXX); else FUZZ_SCRATCH_ROOT=$TMPDIR; fi
export FUZZ_SCRATCH_ROOT

sanitize_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
# The art, sounds, music and packed game are the plain build's: made once, not again by the slower
# sanitized tools. So are the objects of the test programs' own sources, linked here with the
# sanitized engine, game and platform layer: the sanitizers check those, not the test code.
plain_dir=$(cd "$build_dir" && pwd)
cmake -S . -B "$sanitize_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DGENERATED_FROM="$plain_dir" \
  -DTEST_OBJECTS_FROM="$plain_dir"
# The sanitizer build runs beside the tests at the lowest priority, in the processor time they leave
# (in this session: a session of its own would be scheduled as a peer of the tests, whatever its
# priority). Ninja stops the compilers it runs when it is stopped.
sanitize_log=$(mktemp)
nice -n 19 cmake --build "$sanitize_dir" --target sanitized_tests >"$sanitize_log" 2>&1 &
sanitize_pid=$!
trap 'pkill -TERM -P "$sanitize_pid" 2>/dev/null || true; kill "$sanitize_pid" 2>/dev/null || true
      rm -rf "$TMPDIR" "$FUZZ_SCRATCH_ROOT" "$sanitize_log"' EXIT
(cd "$build_dir" && ctest --output-on-failure -j "$jobs")
report_stage "tests"
sanitize_failed=0
wait "$sanitize_pid" || sanitize_failed=1
tail -n 40 "$sanitize_log"
if [ "$sanitize_failed" -ne 0 ]; then exit 1; fi
report_stage "sanitizer build (beside the tests; what it took after them)"
python3 tools/check_test_timeouts.py "$sanitize_dir"
# The whole-run plays (stages, boss rushes, the whole-game replay, every ship: tens of thousands
# of steps of the sanitized program each) are left to the run above and not built here; the sanitized
# program plays one drawn tour of its own (sanitizer.drawn_play: the shop, a stage with a pause, an F2
# restart, the boss rush with a pause, 4000 steps).
# The test programs run their cases here in a shuffled order, a new one for each tree and the same
# for a run of the same tree: a case that depends on one before it, or leaves state behind, fails.
seed=${TEST_SHUFFLE_SEED:-$(( 16#$(git rev-parse HEAD^{tree} 2>/dev/null | cut -c1-7 || echo 1) % 99999 + 1 ))}
echo "== the sanitizer tests' cases in a shuffled order, seed $seed (TEST_SHUFFLE_SEED=$seed repeats it)"
if ! (cd "$sanitize_dir" && GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed ctest --output-on-failure -j "$jobs" -E '^(program|xvfb)\.'); then
  echo "== failed with the cases shuffled by seed $seed; the failed entries again, in the same order:"
  echo "   (cd $sanitize_dir && GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed ctest --rerun-failed --output-on-failure)"
  exit 1
fi
report_stage "sanitizer tests"

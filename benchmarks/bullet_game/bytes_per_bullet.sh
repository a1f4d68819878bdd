#!/usr/bin/env bash
# Prints the resident bytes a bullet adds from 10,000 bullets to 100,000, not drawn, in both forms
# (step event, built-in motion): each form in a process of its own, since pages once used stay
# resident.
#   benchmarks/bullet_game/bytes_per_bullet.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for form in 0 1; do
    label=$([ "$form" = 0 ] && echo "step event" || echo "built-in motion")
    (cd "$work" && "$build/benchmarks/bullet_game/bullet_benchmarks" --benchmark_filter="BM_BulletBytes/motion:$form/" \
        --benchmark_format=json > "$work/out.json" 2> "$work/log") ||
        { echo "$label: the run failed" >&2; tail -n 20 "$work/log" >&2; exit 1; }
    python3 -c 'import json, sys; b = json.load(open(sys.argv[1]))["benchmarks"][0]; print("%-16s %6.1f bytes a bullet" % (sys.argv[2], b["bytes_per_bullet"]))' \
        "$work/out.json" "$label"
done

#!/usr/bin/env python3
"""The share of steps at each threat level in each stage of a run, from its trace or kept trace.

    tools/replay_writer/threat_table.py tests/fixtures/whole_game/threat_two_trace.txt

Each digest line (every 60 steps) stands for the 60 steps up to it; a digest belongs to the stage
room entered last before it, and the stage ends at the next room.
"""

import sys
from collections import defaultdict


def main(path):
    counts = defaultdict(lambda: defaultdict(int))
    order = []
    room = None
    last = 0
    with open(path, encoding="utf-8", errors="replace") as trace:
        for line in trace:
            words = line.split()
            if len(words) >= 3 and words[0] == "room":
                room = words[2] if words[2].startswith("rm_stage") else None
                if room is not None and room not in order:
                    order.append(room)
            elif len(words) >= 6 and words[0] == "digest":
                last = int(words[1])
                if room is not None:
                    counts[room][words[5]] += 1
            elif len(words) >= 2 and words[0] == "end":
                last = int(words[1])
    levels = sorted({level for stage in counts.values() for level in stage})
    print(f"{'stage':<10} {'steps':>7} " + " ".join(f"{'threat ' + level:>9}" for level in levels))
    for stage in order:
        total = sum(counts[stage].values())
        shares = " ".join(f"{100.0 * counts[stage][level] / total:>8.1f}%" for level in levels)
        print(f"{stage:<10} {total * 60:>7} {shares}")
    print(f"run length: {last} steps")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])

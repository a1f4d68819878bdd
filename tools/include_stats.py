#!/usr/bin/env python3
"""Counts the project headers each source pulls in and the file-level include cycles.

A file here is a header with its source (`x.h` and `x.cpp` are one file): file A uses file B when
either part of A includes B's header. A cycle is a set of two or more files that reach one
another that way. A source's headers are every project header its includes reach. The game's face
is the one header every game source includes (FACE); its headers are those it reaches.

    python3 tools/include_stats.py              the summary
    python3 tools/include_stats.py --cycles     each cycle's files as well
"""

import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOPS = ("engine", "platform", "game")
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|platform|game)/[^"]+)"')
FACE = "game/common/game_code.h"


def read_includes():
    includes = {}
    for top in TOPS:
        for directory, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, ROOT).replace(os.sep, "/")
                found = []
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        match = INCLUDE.match(line)
                        if match:
                            found.append(match.group(1))
                includes[relative] = found
    return includes


def closure(start, includes, memo):
    if start in memo:
        return memo[start]
    seen = set()
    stack = list(includes.get(start, ()))
    while stack:
        header = stack.pop()
        if header in seen or header not in includes:
            continue
        seen.add(header)
        stack.extend(includes[header])
    memo[start] = seen
    return seen


def sources_of(top, includes):
    return [p for p in includes if p.startswith(top + "/") and p.endswith(".cpp")]


def mean_headers(top, includes, memo):
    """The mean number of project headers a source under the folder reaches (0 without sources)."""
    sources = sources_of(top, includes)
    if not sources:
        return 0.0
    return sum(len(closure(p, includes, memo)) for p in sources) / len(sources)


def face_headers(includes, memo):
    """The project headers the game's face reaches."""
    return closure(FACE, includes, memo)


def file_of(path):
    return os.path.splitext(path)[0]


def cycles(includes):
    uses = defaultdict(set)
    for path, found in includes.items():
        for header in found:
            if header in includes and file_of(header) != file_of(path):
                uses[file_of(path)].add(file_of(header))
    nodes = sorted({file_of(p) for p in includes})
    # Tarjan's strongly connected components, iterative.
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(sorted(uses[root])))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(uses[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    result.append(sorted(component))
    return result


def is_record(path):
    """An area's record: a state header that declares the area's one object."""
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        return re.search(r"^extern \w+ g_\w+;", f.read(), re.M) is not None


def record_cycles(includes, found):
    """The cycles that hold an area's record."""
    records = {file_of(p) for p in includes if p.endswith("_state.h") and is_record(p)}
    return [c for c in found if records.intersection(c)]


def main():
    includes = read_includes()
    memo = {}
    for top in TOPS:
        sources = sources_of(top, includes)
        if not sources:
            continue
        print(f"{top}: {len(sources)} sources, {mean_headers(top, includes, memo):.1f} project headers each")
    print(f"the game's face ({FACE}): {len(face_headers(includes, memo))} project headers")
    found = cycles(includes)
    print(f"file-level include cycles: {len(found)}, {sum(len(c) for c in found)} files in them")
    print(f"cycles through an area's record: {len(record_cycles(includes, found))}")
    if "--cycles" in sys.argv[1:]:
        for component in sorted(found, key=len, reverse=True):
            print(f"  {len(component)}: " + " ".join(component))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks that each area of the engine includes only the areas below it.

The order of the areas, lowest first, is the table under "## Layers" in docs/code-map.md. An
include of an area above the including one fails the check unless the pair is listed in
EXCEPTIONS below, with the number of include lines it may hold and why; a pair listed that now
holds fewer lines fails too, so that the list shrinks as the code does. SDL may be included only
under platform/. `engine/base` may include nothing of the project.

An area's record (`engine/<area>/*_state.h`) is its own: only the area's files and its tests
(`tests/engine/<area>/`) include it, or a header of the area that includes it; every other file
calls the area's functions. A record still reached from outside is listed in STATE_EXCEPTIONS
with the number of outside include lines allowed, and that list only shrinks too.

The game's sources see the engine through a small face, GAME_FACE: the compiled-code vocabulary
and the few services the game's own scripts call by hand. A game file that includes any other
engine header fails the check. The face holds its size: the project headers it reaches
(game/common/game_code.h's) and the mean a game source reaches each have a ceiling that only goes
down. A figure above its ceiling fails, and so does a ceiling a whole header (for the mean, 1.0)
or more above its figure, until it is lowered.

No file-level include cycle runs through an area's record: the record's header includes only the
types it holds, never a header of a part whose source includes the record.

    python3 tools/check_layers.py           check (exit status 1 on a violation)
    python3 tools/check_layers.py --list    print every upward pair and outside record include
                                            with its count
"""

import math
import os
import re
import sys
from collections import Counter, defaultdict

import include_stats

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOPS = ("engine", "platform")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"((engine|platform)/([a-z0-9_]+)/[^"]+)"')
SDL_INCLUDE = re.compile(r"^\s*#\s*include\s+[<\"]SDL")

# (including area, included area above it): (include lines allowed, why).
EXCEPTIONS = {}

# engine header: why the game includes it.
GAME_FACE = {
    "engine/interpreter/compiled_code.h": "the compiled-code vocabulary every game file speaks",
    "engine/code/value_conversions.h": "the conversions of script values behind the game's words",
    "engine/code/crc32.h": "the check sums of the save files",
    "engine/extension/external_call.h": "the music extension's calls",
    "engine/io/load_save.h": "the music files' place in the save and program folders",
    "engine/io/save_area_lock.h": "the save folder's lock the save files take",
    "engine/io/save_area_paths.h": "the save files' paths and the questions asked of them",
    "engine/io/save_merge.h": "what a save file merges with the copy another game wrote",
}
GAME_INCLUDE = re.compile(r'^\s*#\s*include\s+"(engine/[^"]+)"')
# The project headers the game's face reaches, and the mean a game source reaches.
FACE_HEADERS_CEILING = 37
GAME_MEAN_HEADERS_CEILING = 40.0

STATE_HEADER = re.compile(r"^engine/([a-z0-9_]+)/[a-z0-9_]+_state\.h$")
STATE_SCAN_TOPS = ("engine", "platform", "game", "tests", "benchmarks", "tools")
# record header: (outside files allowed to include it, why).
STATE_EXCEPTIONS = {
    "engine/graphics/graphics_state.h": (3, "three tests set device fields that no function of the program sets"),
}

def own_area(relative):
    """The engine area a file is of: its own folder's, or the area its tests are of (None: none)."""
    parts = relative.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return parts[1]
    if parts[:2] == ["tests", "engine"] and len(parts) > 3:
        return parts[2]
    return None


def check_list_shrinks(problems, kind, what, exceptions, found):
    """Adds a problem for each entry of an exception list that gives no reason or allows more than
    remain (found: each entry's key to what remains of it)."""
    for key, (allowed, why) in sorted(exceptions.items()):
        if not why:
            problems.append(f"{kind} {key} gives no reason")
        elif len(found.get(key, ())) < allowed:
            problems.append(f"{kind} {key} allows {allowed} {what} but {len(found.get(key, ()))} "
                            f"remain: lower it")


def read_order():
    path = os.path.join(ROOT, "docs", "code-map.md")
    order = []
    in_section = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_section = line.strip() == "## Layers"
                continue
            if not in_section:
                continue
            match = re.match(r"^\|\s*(\d+)\s*\|\s*`([a-z0-9_/]+)/?`\s*\|", line)
            if match:
                order.append(match.group(2))
    if not order:
        sys.exit("check_layers: no layer table under '## Layers' in docs/code-map.md")
    return order


def area_of(relative_path):
    parts = relative_path.split("/")
    if len(parts) < 3 or parts[0] not in TOPS:
        return None
    return parts[0] + "/" + parts[1]


def source_lines(tops):
    """Yields (file relative to the root, its lines) for every source under the given folders."""
    for top in tops:
        for directory, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, ROOT).replace(os.sep, "/"), f.readlines()


def scan():
    """Yields (file, area, included area or None, is SDL) for every include line."""
    for relative, lines in source_lines(TOPS):
        area = area_of(relative)
        if area is None:
            continue
        for line in lines:
            match = PROJECT_INCLUDE.match(line)
            if match:
                yield relative, area, match.group(2) + "/" + match.group(3), False
            elif SDL_INCLUDE.match(line):
                yield relative, area, None, True


def state_includes():
    """Yields (file, record header) for every include, from outside the record's area, of the
    record or of a header of its area that carries it (includes it, directly or through another
    such header)."""
    includes = {
        relative: [m.group(1) for m in map(PROJECT_INCLUDE.match, lines) if m]
        for relative, lines in source_lines(STATE_SCAN_TOPS)
    }

    carries = {}  # header: its record
    for relative in includes:
        owner = STATE_HEADER.match(relative)
        if owner:
            carries[relative] = relative
    grown = True
    while grown:
        grown = False
        for relative, found in includes.items():
            if relative in carries or not relative.endswith(".h") or own_area(relative) is None:
                continue
            for header in found:
                record = carries.get(header)
                if record and STATE_HEADER.match(record).group(1) == own_area(relative):
                    carries[relative] = record
                    grown = True
                    break
    for relative, found in sorted(includes.items()):
        for header in found:
            record = carries.get(header)
            if record and STATE_HEADER.match(record).group(1) != own_area(relative):
                yield relative, record


def check_game_face(problems):
    for relative, lines in source_lines(("game",)):
        for line in lines:
            match = GAME_INCLUDE.match(line)
            if match and match.group(1) not in GAME_FACE:
                problems.append(f"{relative}: includes {match.group(1)}, which is not in the game's "
                                f"face (GAME_FACE)")


def ceiling_problem(figure, ceiling, name, what):
    """What is wrong with a figure (a count or a mean of headers) held to a ceiling that only goes
    down, or None: the figure above the ceiling, or the ceiling a whole header or more above the
    figure, with the value to lower it to."""
    if figure > ceiling:
        return (f"{what}, above {name} = {ceiling}: let the face's headers include less (forward "
                f"declarations, a narrower header), or include the rest in the sources that need it")
    if ceiling - figure >= 1:
        lower = figure if isinstance(figure, int) else math.ceil(figure * 10) / 10
        return f"{what}, a whole header or more below {name} = {ceiling}: lower it to {lower}"
    return None


def check_face_size(includes, problems):
    """Holds the face's header count and the game sources' mean to their ceilings; answers both."""
    memo = {}
    face = len(include_stats.face_headers(includes, memo))
    mean = include_stats.mean_headers("game", includes, memo)
    for problem in (
            ceiling_problem(face, FACE_HEADERS_CEILING, "FACE_HEADERS_CEILING",
                            f"the game's face ({include_stats.FACE}) reaches {face} project headers"),
            ceiling_problem(mean, GAME_MEAN_HEADERS_CEILING, "GAME_MEAN_HEADERS_CEILING",
                            f"a game source reaches {mean:.2f} project headers on average")):
        if problem:
            problems.append(problem)
    return face, mean


def check_state_privacy(problems):
    outside = defaultdict(list)
    for relative, header in state_includes():
        outside[header].append(relative)
    if "--list" in sys.argv:
        for header, files in sorted(outside.items()):
            print(f'    "{header}": ({len(files)}, ""),')
    for header, files in sorted(outside.items()):
        allowed = STATE_EXCEPTIONS.get(header, (0, ""))[0]
        if len(files) > allowed:
            problems.append(f"{header} is reached from outside its area by {len(files)} include "
                            f"lines ({allowed} allowed): {', '.join(sorted(set(files)))}")
    check_list_shrinks(problems, "record exception", "outside includes", STATE_EXCEPTIONS, outside)
    return sum(len(files) for files in outside.values())


def main():
    order = read_order()
    rank = {area: n for n, area in enumerate(order)}
    upward = Counter()
    files_of = defaultdict(set)
    problems = []
    for relative, area, target, is_sdl in scan():
        if is_sdl:
            if not area.startswith("platform/"):
                problems.append(f"{relative}: includes SDL outside platform/")
            continue
        if target == area:
            continue
        for name in (area, target):
            if name not in rank:
                problems.append(f"{relative}: area {name} is not in the layer table")
        if area not in rank or target not in rank:
            continue
        if area == "engine/base":
            problems.append(f"{relative}: engine/base includes {target}")
            continue
        if rank[target] > rank[area]:
            upward[(area, target)] += 1
            files_of[(area, target)].add(relative)

    outside_records = check_state_privacy(problems)
    check_game_face(problems)
    includes = include_stats.read_includes()
    for cycle in include_stats.record_cycles(includes, include_stats.cycles(includes)):
        problems.append("include cycle through an area's record: " + " ".join(cycle))
    face, mean = check_face_size(includes, problems)
    if "--list" in sys.argv:
        for (area, target), count in sorted(upward.items()):
            print(f'    ("{area}", "{target}"): ({count}, ""),')
        print(f"{sum(upward.values())} upward include lines in {len(upward)} pairs")
        return 0

    for pair, count in sorted(upward.items()):
        allowed = EXCEPTIONS.get(pair, (0, ""))[0]
        if count > allowed:
            where = ", ".join(sorted(files_of[pair]))
            problems.append(f"{pair[0]} includes {pair[1]} above it ({count} lines, "
                            f"{allowed} allowed): {where}")
    for pair, (allowed, why) in sorted(EXCEPTIONS.items()):
        if pair[0] == "engine/base":
            problems.append(f"exception for engine/base: base may include nothing")
        elif not why:
            problems.append(f"exception {pair[0]} -> {pair[1]} gives no reason")
        elif upward.get(pair, 0) < allowed:
            problems.append(f"exception {pair[0]} -> {pair[1]} allows {allowed} lines but "
                            f"{upward.get(pair, 0)} remain: lower it")

    for problem in problems:
        print("check_layers: " + problem)
    if problems:
        return 1
    print(f"check_layers: {len(order)} areas in order; {sum(upward.values())} upward include "
          f"lines in {len(upward)} listed pairs; {outside_records} outside includes of area records "
          f"in {len(STATE_EXCEPTIONS)} listed records; the game's face reaches {face} project "
          f"headers (at most {FACE_HEADERS_CEILING}), a game source {mean:.1f} on average (at most "
          f"{GAME_MEAN_HEADERS_CEILING})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

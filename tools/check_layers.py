#!/usr/bin/env python3
"""Checks that each area of the engine includes only the areas below it.

The order of the areas, lowest first, is the table under "## Layers" in docs/code-map.md. An
include of an area above the including one fails the check unless the pair is listed in
EXCEPTIONS below, with the number of include lines it may hold and why; a pair listed that now
holds fewer lines fails too, so that the list shrinks as the code does. SDL may be included only
under platform/. `engine/base` may include nothing of the project.

    python3 tools/check_layers.py           check (exit status 1 on a violation)
    python3 tools/check_layers.py --list    print every upward pair with its count
"""

import os
import re
import sys
from collections import Counter, defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOPS = ("engine", "platform")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"((engine|platform)/([a-z0-9_]+)/[^"]+)"')
SDL_INCLUDE = re.compile(r"^\s*#\s*include\s+[<\"]SDL")

# (including area, included area above it): (include lines allowed, why).
EXCEPTIONS = {
    ("engine/background", "engine/runner"): (
        1,
        "finds resource files and web images through the loader's resource file search",
    ),
    ("engine/buffer", "engine/function"): (1, "shares the HTTP built-ins' request records"),
    ("engine/buffer", "engine/graphics"): (
        6,
        "reads and writes surfaces; reads vertex buffers; reads vertex formats; transfers "
        "pixels; reads textures",
    ),
    ("engine/buffer", "engine/io"): (
        3,
        "loads and saves files in the save area; posts asynchronous results",
    ),
    ("engine/code", "engine/buffer"): (2, "serialises into buffers"),
    ("engine/code", "engine/debug"): (
        5,
        "marks the profiler; serves or reports to the debugger link; writes values for the "
        "debugger",
    ),
    ("engine/code", "engine/extension"): (1, "calls extension functions"),
    ("engine/code", "engine/function"): (
        12,
        "registers or looks up built-ins in the function table; looks variables up in the name "
        "registries; reads the platform constants",
    ),
    ("engine/code", "engine/graphics"): (1, "asks the display device"),
    ("engine/code", "engine/harness"): (1, "writes the play trace"),
    ("engine/code", "engine/io"): (
        2,
        "reads the input state; loads and saves files in the save area",
    ),
    ("engine/code", "engine/object"): (5, "reads the object table; reads instances"),
    ("engine/code", "engine/room"): (1, "reads the room"),
    ("engine/code", "engine/run"): (
        3,
        "reads the current event; names events; reads the run state",
    ),
    ("engine/code", "engine/runner"): (
        9,
        "reads the compiled game's descriptor; reads the command line's switches; reads the "
        "game options; pumps the window's messages while it waits",
    ),
    ("engine/code", "engine/script"): (2, "reads the script table"),
    ("engine/code", "engine/script_object"): (
        13,
        "reaches the object runtime's objects; uses the object runtime's conversions; calls the"
        " object runtime's functions; registers the object runtime's intrinsics; raises the "
        "object runtime's exceptions; uses the object runtime's comparisons",
    ),
    ("engine/code", "engine/support"): (
        3,
        "compares values as the data structures do; hashes data structure keys",
    ),
    ("engine/code", "engine/variable"): (
        7,
        "reaches variables by id; reaches the global variables; reaches the instances' float "
        "fields; reaches the built-in variables",
    ),
    ("engine/debug", "engine/run"): (1, "reads the main loop's state"),
    ("engine/debug", "engine/runner"): (
        5,
        "reads the command line's switches; pumps the window's messages while it waits; reads "
        "the game options; reads the program's folders",
    ),
    ("engine/extension", "engine/runner"): (1, "reads the command line's switches"),
    ("engine/font", "engine/debug"): (2, "reads the frame number"),
    ("engine/function", "engine/debug"): (
        4,
        "serves or reports to the debugger link; draws on the debug overlay",
    ),
    ("engine/function", "engine/extension"): (2, "calls extension functions; makes external calls"),
    ("engine/function", "engine/harness"): (1, "asks the play harness"),
    ("engine/function", "engine/run"): (
        18,
        "performs events; queues run commands; reads the current event; hooks into the frame "
        "step; saves and loads the game; reads the game values; reads the run state",
    ),
    ("engine/function", "engine/runner"): (
        5,
        "reads the command line's switches; reads the frame timer; reads the compiled game's "
        "descriptor; pumps the window's messages while it waits",
    ),
    ("engine/graphics", "engine/debug"): (
        4,
        "marks the profiler; serves or reports to the debugger link; draws on the debug overlay",
    ),
    ("engine/graphics", "engine/font"): (1, "reads the font table"),
    ("engine/graphics", "engine/function"): (
        3,
        "registers or looks up built-ins in the function table; shares the file built-ins' "
        "helpers",
    ),
    ("engine/graphics", "engine/room"): (2, "draws in the GUI space; turns hashes into new lines"),
    ("engine/graphics", "engine/runner"): (4, "reads the start options"),
    ("engine/harness", "engine/run"): (2, "performs events; reads the run state"),
    ("engine/harness", "engine/runner"): (1, "reads the command line's switches"),
    ("engine/io", "engine/debug"): (1, "marks the profiler"),
    ("engine/io", "engine/graphics"): (
        4,
        "asks the display device; maps the window's views; controls the window",
    ),
    ("engine/io", "engine/harness"): (1, "asks the play harness"),
    ("engine/io", "engine/room"): (2, "maps the GUI space"),
    ("engine/io", "engine/run"): (1, "reads the current event"),
    ("engine/io", "engine/runner"): (
        9,
        "reads the command line's switches; reads the program's folders; reads the game options",
    ),
    ("engine/motion", "engine/room"): (2, "reads the room"),
    ("engine/motion", "engine/run"): (
        4,
        "performs events; queues run commands; hooks into the frame step",
    ),
    ("engine/networking", "engine/function"): (1, "shares the HTTP built-ins' request records"),
    ("engine/networking", "engine/run"): (1, "hooks into the frame step"),
    ("engine/networking", "engine/runner"): (1, "reads the command line's switches"),
    ("engine/object", "engine/debug"): (1, "marks the profiler"),
    ("engine/object", "engine/function"): (1, "looks variables up in the name registries"),
    ("engine/object", "engine/harness"): (1, "writes the play trace"),
    ("engine/object", "engine/motion"): (2, "keeps instances in the spatial index"),
    ("engine/object", "engine/physics"): (1, "releases instances' bodies"),
    ("engine/object", "engine/room"): (2, "reads the room"),
    ("engine/object", "engine/run"): (1, "performs events"),
    ("engine/object", "engine/runner"): (1, "reads the game options"),
    ("engine/object", "engine/script_object"): (
        1,
        "gives instances the object runtime's properties",
    ),
    ("engine/particle", "engine/debug"): (1, "marks the profiler"),
    ("engine/particle", "engine/function"): (1, "shares the action library's helpers"),
    ("engine/particle", "engine/room"): (
        4,
        "reads the room; shares the layer built-ins' helpers; places things on layers",
    ),
    ("engine/particle", "engine/run"): (1, "reads the main loop's state"),
    ("engine/physics", "engine/debug"): (1, "marks the profiler"),
    ("engine/physics", "engine/room"): (2, "reads the room"),
    ("engine/physics", "engine/run"): (2, "performs events"),
    ("engine/physics", "engine/runner"): (2, "reads the frame timer"),
    ("engine/room", "engine/debug"): (
        2,
        "marks the profiler; serves or reports to the debugger link",
    ),
    ("engine/room", "engine/extension"): (1, "reads extension packages"),
    ("engine/room", "engine/function"): (
        1,
        "registers or looks up built-ins in the function table",
    ),
    ("engine/room", "engine/harness"): (3, "writes the play trace; asks the play harness"),
    ("engine/room", "engine/run"): (
        19,
        "performs events; hooks into the frame step; reads the current event; reads the game "
        "values; reads the run state",
    ),
    ("engine/room", "engine/runner"): (
        3,
        "reads the frame timer; reads the command line's switches; reads the game options",
    ),
    ("engine/room", "engine/variable"): (2, "reaches the built-in variables"),
    ("engine/run", "engine/runner"): (
        6,
        "pumps the window's messages while it waits; reads the command line's switches; reads "
        "the frame timer; asks the runner to end or restart; reads the game options",
    ),
    ("engine/script", "engine/runner"): (1, "reads the compiled game's descriptor"),
    ("engine/script_object", "engine/function"): (
        6,
        "looks variables up in the name registries; shares the JSON built-ins' conversion; "
        "registers or looks up built-ins in the function table",
    ),
    ("engine/skeleton", "engine/room"): (2, "reads the room; joins the room drawing pass"),
    ("engine/skeleton", "engine/run"): (2, "reads the current event; performs events"),
    ("engine/skeleton", "engine/runner"): (1, "reads the frame timer"),
    ("engine/sound", "engine/debug"): (1, "marks the profiler"),
    ("engine/sound", "engine/harness"): (2, "writes the play trace"),
    ("engine/sprite", "engine/debug"): (2, "marks the profiler"),
    ("engine/sprite", "engine/function"): (2, "reads the draw state; shares the geometry helpers"),
    ("engine/sprite", "engine/room"): (1, "reads the room"),
    ("engine/sprite", "engine/runner"): (
        1,
        "finds resource files and web images through the loader's resource file search",
    ),
    ("engine/sprite", "engine/skeleton"): (3, "holds skeleton sprites"),
    ("engine/steam", "engine/runner"): (1, "reads the program's folders"),
    ("engine/support", "engine/buffer"): (3, "encodes Base64; hashes MD5; hashes SHA-1"),
    ("engine/support", "engine/function"): (1, "shares the data structure built-ins' table"),
    ("engine/support", "engine/graphics"): (2, "asks the display device; maps the window's views"),
    ("engine/support", "engine/io"): (
        8,
        "loads and saves files in the save area; posts asynchronous results; reads the clock; "
        "reads the input state; maps virtual keys",
    ),
    ("engine/support", "engine/room"): (
        3,
        "draws in the GUI space; maps the GUI space; joins the room drawing pass",
    ),
    ("engine/support", "engine/runner"): (
        3,
        "reads the command line's switches; asks the runner to end or restart; reads the "
        "program's folders",
    ),
    ("engine/support", "engine/script_object"): (1, "registers the object runtime's intrinsics"),
    ("engine/timeline", "engine/object"): (1, "reads objects"),
    ("engine/variable", "engine/debug"): (1, "draws on the debug overlay"),
    ("engine/variable", "engine/function"): (
        4,
        "looks variables up in the name registries; shares the action library's helpers; shares"
        " the date helpers",
    ),
    ("engine/variable", "engine/run"): (
        6,
        "reads the current event; reads the game values; reads the main loop's state; hooks "
        "into the frame step; queues run commands",
    ),
    ("engine/variable", "engine/runner"): (2, "reads the program's folders; reads the frame timer"),
}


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


def scan():
    """Yields (file, area, included area or None, is SDL) for every include line."""
    for top in TOPS:
        for directory, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, ROOT).replace(os.sep, "/")
                area = area_of(relative)
                if area is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        match = PROJECT_INCLUDE.match(line)
                        if match:
                            yield relative, area, match.group(2) + "/" + match.group(3), False
                        elif SDL_INCLUDE.match(line):
                            yield relative, area, None, True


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
          f"lines in {len(upward)} listed pairs")
    return 0


if __name__ == "__main__":
    sys.exit(main())

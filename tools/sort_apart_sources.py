#!/usr/bin/env python3
"""Sorts the sources of a batched target into sets whose file-local names do not clash.

    python3 tools/sort_apart_sources.py <build dir> <target> <list file> <variable>

Run from the root of the sources. Compiles the target's batches; every source with an error in its batch moves to the next set of
the list (<n>:<path>, see cmake/batched_sources.cmake), and the batches are compiled again until
all compile. Start from the list as it is: a source that now compiles in a lower set is not moved
back, so an empty list gives the fewest sets.
"""
import os
import re
import subprocess
import sys


HEADER = """# Sources whose file-local names clash with a neighbour's: each is batched with the sources of its
# folder (or its batches' wider folder) in the same set (cmake/batched_sources.cmake). Written by
# tools/sort_apart_sources.py.
"""


def write_list(list_file, variable, sets):
    entries = "".join("  %d:%s\n" % (number, path) for path, number in sorted(sets.items()))
    with open(list_file, "w") as out:
        out.write(HEADER + "set(%s\n%s)\n" % (variable, entries))


def failing_sources(build_dir, target):
    """The sources with an error in the target's batches, after one build of them."""
    listed = subprocess.run(["ninja", "-C", build_dir, "-t", "targets", "all"], capture_output=True,
                            text=True, check=True).stdout.splitlines()
    batches = [line.split(":")[0] for line in listed
               if re.search(r"/%s\.dir/.*_batches/.*\.o:" % re.escape(target), line)]
    run = subprocess.run(["ninja", "-C", build_dir, "-k", "0"] + batches, capture_output=True, text=True)
    failing = set()
    chain = []  # the sources of the "In file included from" lines before an error in a header
    for line in (run.stdout + run.stderr).splitlines():
        included = re.match(r"(?:In file included from|\s+from) (\S+?):\d+[:,]", line)
        if included:
            chain.append(included.group(1))
            continue
        error = re.match(r"(\S+?):\d+:\d+: error:", line)
        if error:
            sources = [path for path in [error.group(1)] + chain if path.endswith(".cpp") and "_batches" not in path]
            if sources:
                # Paths are the compiler's: below the build folder, or absolute; the list's are below the root.
                failing.add(os.path.relpath(os.path.join(build_dir, sources[0])))
        chain = []
    return failing


def main():
    build_dir, target, list_file, variable = sys.argv[1:5]
    with open(list_file) as listed:
        sets = {path: int(number) for number, path in re.findall(r"^\s+(\d+):(\S+)$", listed.read(), re.M)}
    for _ in range(64):
        write_list(list_file, variable, sets)
        subprocess.run(["cmake", build_dir], capture_output=True, check=True)
        failing = failing_sources(build_dir, target)
        print("%d sources moved" % len(failing), flush=True)
        if not failing:
            return 0
        for path in failing:
            sets[path] = sets.get(path, 0) + 1
    print("the sets did not settle", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())

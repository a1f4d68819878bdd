#!/usr/bin/env python3
"""Counts the mutable `g_` data symbols of the built engine libraries.

Each area keeps its mutable state in one record (`g_<area>`); a loose global outside such a record
stands only with a reason written beside it. The check fails when the built libraries define more
`g_` data symbols than CEILING; when they define fewer, it says so, and CEILING is lowered with the
change that removed them, so that the number only shrinks.

    python3 tools/check_state_globals.py BUILD_DIR           check (exit status 1 above CEILING)
    python3 tools/check_state_globals.py BUILD_DIR --list    print each symbol with its object file
"""

import os
import re
import subprocess
import sys

CEILING = 35
LIBRARIES = ("engine/libengine.a", "engine/libengine_base.a")
# nm's letters for data: initialised (d, D) and zero-initialised (b, B), local or global.
DATA_KINDS = set("bBdD")
SYMBOL_LINE = re.compile(r"^[^:]+:(?P<object>[^:]+):[0-9a-f]+ (?P<kind>\w) (?P<name>.+)$")


def state_symbols(build_dir):
    paths = [os.path.join(build_dir, lib) for lib in LIBRARIES]
    missing = [p for p in paths if not os.path.exists(p)]
    if missing:
        sys.exit("check_state_globals: not built: " + ", ".join(missing))
    out = subprocess.run(["nm", "-C", "-A", "--defined-only", *paths], check=True,
                         capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        # archive:object:address kind name
        match = SYMBOL_LINE.match(line)
        if match is None or match["kind"] not in DATA_KINDS:
            continue
        if match["name"].rsplit("::", 1)[-1].startswith("g_"):
            found.append((match["object"], match["name"]))
    return found


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    found = state_symbols(args[0])
    if "--list" in sys.argv:
        for obj, name in sorted(found):
            print(f"{obj}\t{name}")
    count = len(found)
    if count > CEILING:
        print(f"check_state_globals: {count} mutable g_ data symbols, above the ceiling of "
              f"{CEILING}: put the new state in its area's record (--list names them)")
        return 1
    if count < CEILING:
        print(f"check_state_globals: {count} mutable g_ data symbols; lower CEILING "
              f"({CEILING}) to {count}")
    else:
        print(f"check_state_globals: {count} mutable g_ data symbols")
    return 0


if __name__ == "__main__":
    sys.exit(main())

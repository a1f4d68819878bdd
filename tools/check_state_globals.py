#!/usr/bin/env python3
"""Counts the mutable objects of the built engine libraries.

Each area keeps its mutable state in one record (`g_<area>`); a loose object outside such a record
stands only with a reason written beside it. The check counts every object the libraries place in a
writable data section (.data, .bss and their variants, and the thread-local .tdata and .tbss),
whatever its name: a function's static, a file's static, a buffer or a record alike. Left out are
what the compiler makes (guard variables, vtables, typeinfo, references for exception handling,
the thread-local guard) and what sits in a read-only section (.rodata, .data.rel.ro: tables and
text initialised with constants). An object that several object files define (an inline variable)
counts once. The check fails when the count is above CEILING; when it is below, it says so, and
CEILING is lowered with the change that removed them, so that the number only shrinks.

    python3 tools/check_state_globals.py BUILD_DIR           check (exit status 1 above CEILING)
    python3 tools/check_state_globals.py BUILD_DIR --list    print the objects by object file
"""

import os
import re
import subprocess
import sys

CEILING = 59
LIBRARIES = ("engine/libengine.a", "engine/libengine_base.a")
# Writable sections and their variants (".data.rel.local", ".bss.<name>" of a comdat group); the
# relocated read-only data starts with ".data" too and is left out.
WRITABLE = re.compile(r"^\.(data|bss|tdata|tbss)(\.|$)")
READ_ONLY = re.compile(r"^\.data\.rel\.ro(\.|$)")
THREAD_LOCAL = re.compile(r"^\.(tdata|tbss)(\.|$)")
# Names the compiler (or the standard library's headers) makes: guard variables, vtables, VTTs and
# construction vtables, typeinfo and its names, the personality and typeinfo references of the
# exception tables, the thread-local guard, the standard streams' initialiser, local labels.
MADE_BY_COMPILER = re.compile(r"^(_ZGV|_ZTV|_ZTT|_ZTC|_ZTI|_ZTS|DW\.ref\.|__tls_guard$|_ZStL8__ioinit$|\.L)")
# objdump -t: address, seven flag characters, section, tab, size, name.
SYMBOL_LINE = re.compile(r"^[0-9a-f]+ (?P<flags>.{7}) (?P<section>\S+)\t(?P<size>[0-9a-f]+) (?P<name>.+)$")
OBJECT_LINE = re.compile(r"^(?P<object>\S+):\s+file format ")


def symbol_table(path):
    return subprocess.run(["objdump", "-t", path], check=True, capture_output=True, text=True).stdout


def is_counted(flags, section, name):
    if not WRITABLE.match(section) or READ_ONLY.match(section):
        return False
    # Section and file symbols, functions; thread-locals carry no object flag.
    if "d" in flags or "f" in flags or "F" in flags:
        return False
    if "O" not in flags and not THREAD_LOCAL.match(section):
        return False
    return MADE_BY_COMPILER.match(name) is None


def demangled(names):
    if not names:
        return []
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                         text=True).stdout
    return out.splitlines()


def mutable_objects(build_dir):
    """(object file, section, size, name) of every counted object."""
    paths = [os.path.join(build_dir, lib) for lib in LIBRARIES]
    missing = [p for p in paths if not os.path.exists(p)]
    if missing:
        sys.exit("check_state_globals: not built: " + ", ".join(missing))
    found = []
    shared = set()
    for path in paths:
        obj = None
        for line in symbol_table(path).splitlines():
            match = OBJECT_LINE.match(line)
            if match is not None:
                obj = match["object"]
                continue
            match = SYMBOL_LINE.match(line)
            if match is None:
                continue
            flags, section, name = match["flags"], match["section"], match["name"]
            name = name.removeprefix(".hidden ").strip()
            if not is_counted(flags, section, name):
                continue
            # Weak and unique symbols are one object however many files define them.
            if "w" in flags or "u" in flags:
                if name in shared:
                    continue
                shared.add(name)
            found.append((obj, section, int(match["size"], 16), name))
    names = demangled([name for _, _, _, name in found])
    return [(obj, section, size, name) for (obj, section, size, _), name in zip(found, names)]


def print_list(found):
    by_object = {}
    for obj, section, size, name in found:
        by_object.setdefault(obj, []).append((name, section, size))
    for obj in sorted(by_object):
        print(obj)
        for name, section, size in sorted(by_object[obj]):
            print(f"    {section:<18} {size:>8}  {name}")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    found = mutable_objects(args[0])
    if "--list" in sys.argv:
        print_list(found)
    count = len(found)
    if count > CEILING:
        print(f"check_state_globals: {count} mutable objects, above the ceiling of {CEILING}: put the "
              f"new state in its area's record (--list names them)")
        return 1
    if count < CEILING:
        print(f"check_state_globals: {count} mutable objects; lower CEILING ({CEILING}) to {count}")
    else:
        print(f"check_state_globals: {count} mutable objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the sources that the build compiles in unity groups (cmake/unity_sources.cmake).

    python3 tools/check_sources.py <build dir>

Reads the build's compile_commands.json and the unity files it lists, then checks that:
  - every source of a unity group changed since main (against origin/main, else main; with
    CHECK_ALL_SOURCES=1 also every one outside tests/) compiles alone, with -fsyntax-only and its group's flags, in parallel (the
    build itself compiles alone the sources outside the groups);
  - no file-local name (a static function or variable, a name in an unnamed namespace, a constant,
    a type, an enumerator or a using-declaration at namespace scope) is defined in two sources of one
    unity key (a target's groups of one folder, the unity file's name less its `_N_cxx.cxx`): a source
    added or removed shifts every later group of its key, so any two of them may come to share one;
  - no source of a unity group has a `using namespace` at namespace scope, which would reach the
    later sources of its group, nor brings one in through the project headers it includes unless
    every source of its key brings the same.
Each failure is printed with its file and line; the exit status is 1 if there is any.
"""

import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UNITY_INCLUDE = re.compile(r'^#include "(.+)"\s*$', re.M)
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

KEYWORDS = {
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t", "char16_t",
    "char32_t", "class", "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue",
    "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
    "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "nullptr", "operator", "private",
    "protected", "public", "register", "reinterpret_cast", "requires", "return", "short", "signed",
    "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
    "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "final", "override",
}

TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|\"\"|''|::|->|\.\.\.|[^\s\w]")


def blank(text):
    """The text with comments, literals and preprocessor lines turned into spaces (lines kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#" or (line_start and c in " \t" and text[i:].lstrip(" \t").startswith("#")):
            # A preprocessor line, with its continuations.
            j = i
            while j < n:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            out.append(re.sub(r"[^\n]", " ", text[i:k]))
            i = k
            continue
        if text.startswith("//", i):
            k = text.find("\n", i)
            k = n if k < 0 else k
            out.append(" " * (k - i))
            i = k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
            out.append(re.sub(r"[^\n]", " ", text[i:k]))
            i = k
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 32])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i + raw.end())
            k = n if end < 0 else end + len(raw.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:k]))
            i = k
            continue
        if c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            k = min(j + 1, n)
            out.append(c + c + re.sub(r"[^\n]", " ", text[i + 2:k]) if k - i >= 2 else " ")
            i = k
            continue
        out.append(c)
        line_start = c == "\n" or (line_start and c in " \t")
        i += 1
    return "".join(out)


def tokens(text):
    """(token, line) pairs of a source."""
    result = []
    line = 1
    pos = 0
    for match in TOKEN.finditer(text):
        line += text.count("\n", pos, match.start())
        pos = match.start()
        result.append((match.group(0), line))
    return result


def skip_group(toks, i, open_, close):
    """The index after the group that opens at toks[i]."""
    depth = 0
    while i < len(toks):
        if toks[i][0] == open_:
            depth += 1
        elif toks[i][0] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(toks, i):
    """The index after the template argument list that opens at toks[i]."""
    depth = 0
    while i < len(toks):
        t = toks[i][0]
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
        elif t == ">>":
            depth -= 2
        elif t in "({[":
            i = skip_group(toks, i, t, {"(": ")", "{": "}", "[": "]"}[t])
            continue
        elif t == ";":
            return i
        i += 1
        if depth <= 0:
            return i
    return i


class Scan:
    """The file-local names and the namespace-scope using-directives of one source."""

    def __init__(self, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            self.toks = tokens(blank(f.read()))
        self.names = []  # (name, line, what)
        self.usings = []  # (line, text)
        self.walk(0, len(self.toks), False, False)

    def walk(self, i, end, anonymous, private):
        """Reads the declarations of a namespace; in a private one (a named namespace inside an unnamed
        one) nothing reaches another source but the namespace's own name."""
        toks = self.toks
        while i < end:
            t = toks[i][0]
            if t == "}":
                return i + 1
            if t == ";":
                i += 1
                continue
            if t == "namespace":
                j = i + 1
                name = None
                while j < end and toks[j][0] not in ("{", ";", "="):
                    if re.match(r"[A-Za-z_]", toks[j][0]):
                        name = toks[j][0] if name is None else name
                    j += 1
                if j < end and toks[j][0] == "{":
                    if anonymous and name and not private:
                        self.names.append((name, toks[i][1], "namespace"))
                    i = self.walk(j + 1, end, anonymous or name is None, private or anonymous and name is not None)
                    continue
                i = self.statement_end(j, end)
                continue
            if t == "extern" and i + 2 < end and toks[i + 1][0] == '""' and toks[i + 2][0] == "{":
                i = self.walk(i + 3, end, anonymous, private)
                continue
            names = len(self.names)
            i = self.declaration(i, end, anonymous, private)
            if private:
                del self.names[names:]
        return i

    def statement_end(self, i, end):
        toks = self.toks
        while i < end and toks[i][0] != ";":
            if toks[i][0] in "({[":
                i = skip_group(toks, i, toks[i][0], {"(": ")", "{": "}", "[": "]"}[toks[i][0]])
                continue
            if toks[i][0] == "}":
                return i
            i += 1
        return i + 1

    def declaration(self, i, end, anonymous, private):
        """Reads one declaration at namespace scope; returns the index after it."""
        toks = self.toks
        start_line = toks[i][1]
        if toks[i][0] == "using" and i + 1 < end and toks[i + 1][0] == "namespace":
            j = self.statement_end(i, end)
            if not private:
                self.usings.append((start_line, " ".join(tok for tok, _ in toks[i:j - 1]) + ";"))
            return j
        # A macro's call without a semicolon (FOO(...) then the next declaration) is one of its own.
        if re.fullmatch(r"[A-Z][A-Z0-9_]*", toks[i][0]) and i + 1 < end and toks[i + 1][0] == "(":
            j = skip_group(toks, i + 1, "(", ")")
            if j < end and toks[j][0] not in ("{", ";", "=", "::", "(", "<", ",", ")"):
                return j
        head = []  # the tokens before the declarator's end, templates' and attributes' groups left out
        j = i
        kind = None
        while j < end:
            t = toks[j][0]
            if t == "template" and j + 1 < end and toks[j + 1][0] == "<":
                j = skip_angles(toks, j + 1)
                continue
            if t == "[" and j + 1 < end and toks[j + 1][0] == "[":
                j = skip_group(toks, j, "[", "]")
                continue
            if t in ("alignas", "decltype", "__attribute__", "noexcept") and j + 1 < end and toks[j + 1][0] == "(":
                j = skip_group(toks, j + 1, "(", ")")
                continue
            if t in ("struct", "class", "union", "enum") and kind is None and "(" not in [h for h, _ in head]:
                kind = t
            if t == "<" and head and re.match(r"[A-Za-z_]", head[-1][0]) and head[-1][0] != "operator":
                j = skip_angles(toks, j)
                continue
            if t == "operator":
                k = j + 1
                if k < end and toks[k][0] == "(":
                    k += 2
                while k < end and toks[k][0] != "(":
                    k += 1
                head.append(("operator" + "".join(tok for tok, _ in toks[j + 1:k]), toks[j][1]))
                j = k
                continue
            if t in (";", "=", "(", "[", "{", "}", ":"):
                break
            head.append((t, toks[j][1]))
            j += 1
        words = [h for h, _ in head]
        stop = toks[j][0] if j < end else ";"
        if kind is not None and stop == ";" and len(words) == 2:
            return j + 1  # a type's declaration
        if kind is not None and stop in ("{", ":") and words and words[0] != "typedef":
            # A type's definition: struct X {...} (an enum's enumerators are names of the scope too).
            idx = words.index(kind)
            name_at = idx + 1
            if kind == "enum" and name_at < len(words) and words[name_at] in ("class", "struct"):
                name_at += 1
            scoped = kind == "enum" and idx + 1 < len(words) and words[idx + 1] in ("class", "struct")
            name = words[name_at] if name_at < len(words) else None
            if name and (name_at + 1 < len(words) and words[name_at + 1] == "::"):
                name = None  # X::Y, a member type's definition
            if name and re.match(r"[A-Za-z_]\w*$", name) and name not in KEYWORDS:
                self.names.append((name, head[name_at][1], kind))
            while j < end and toks[j][0] not in ("{", ";"):
                j += 1
            if j >= end or toks[j][0] == ";":
                return j + 1
            body_end = skip_group(toks, j, "{", "}")
            if kind == "enum" and not scoped:
                self.enumerators(j + 1, body_end - 1)
            return self.statement_end(body_end, end)
        file_local = anonymous or "static" in words
        declarator = None
        if words and stop in (";", "=", "(", "[", "{", ":") and words[0] not in ("typedef", "using", "friend",
                                                                                  "static_assert", "extern"):
            name = words[-1]
            qualified = len(words) >= 2 and words[-2] == "::"
            if not qualified and (re.match(r"[A-Za-z_]\w*$", name) or name.startswith("operator")) and \
                    name not in KEYWORDS and len(words) >= 2:
                declarator = (name, head[-1][1])
        if declarator and not file_local and stop != "(":
            # A constant at namespace scope has internal linkage.
            after_pointer = words[max([k for k, w in enumerate(words) if w in ("*", "&")] + [-1]) + 1:]
            file_local = ("constexpr" in words or "const" in after_pointer) and "inline" not in words
        if words and words[0] == "using" and stop == ";" and len(words) >= 3 and words[-2] == "::" and \
                re.match(r"[A-Za-z_]\w*$", words[-1]):
            self.names.append((words[-1], head[-1][1], "using-declaration of " + "".join(words[1:])))
            return j + 1
        if words and words[0] == "using" and len(words) >= 2 and stop == "=" and anonymous:
            declarator = (words[1], head[1][1])
            file_local = True
        if declarator and file_local:
            what = "function" if stop == "(" else "variable"
            if words[0] == "using":
                what = "type alias"
            self.names.append((declarator[0], declarator[1], what))
        # The rest of the declaration: a function's body ends it, an initializer runs to the semicolon.
        if stop == "(" and words and words[0] != "using":
            j = skip_group(toks, j, "(", ")")
            while j < end:
                t = toks[j][0]
                if t == ";":
                    return j + 1
                if t == "{":
                    prev = toks[j - 1][0]
                    if prev != ")" and prev != "}" and re.match(r"[A-Za-z_>]", prev) and \
                            prev not in ("const", "override", "final", "noexcept", "mutable", "try"):
                        j = skip_group(toks, j, "{", "}")  # a member's brace initializer
                        continue
                    return skip_group(toks, j, "{", "}")
                if t == "(":
                    j = skip_group(toks, j, "(", ")")
                    continue
                if t == "}":
                    return j
                if t == "=":
                    return self.statement_end(j, end)
                j += 1
            return j
        if declarator and file_local:
            return self.more_declarators(j, end, what)
        return self.statement_end(j, end)

    def more_declarators(self, i, end, what):
        """Reads on to the declaration's end, noting the names of its further declarators (a, b = 1)."""
        toks = self.toks
        while i < end:
            t = toks[i][0]
            if t == ";":
                return i + 1
            if t == "}":
                return i
            if t in "({[":
                i = skip_group(toks, i, t, {"(": ")", "{": "}", "[": "]"}[t])
                continue
            if t == "," and i + 1 < end:
                k = i + 1
                while k < end and toks[k][0] not in ("=", "[", "{", ",", ";", "("):
                    k += 1
                if k > i + 1 and re.match(r"[A-Za-z_]\w*$", toks[k - 1][0]):
                    self.names.append((toks[k - 1][0], toks[k - 1][1], what))
                i = k
                continue
            i += 1
        return i

    def enumerators(self, i, end):
        toks = self.toks
        expect = True
        while i < end:
            t = toks[i][0]
            if expect and re.match(r"[A-Za-z_]\w*$", t):
                self.names.append((t, toks[i][1], "enumerator"))
                expect = False
            elif t in "({[":
                i = skip_group(toks, i, t, {"(": ")", "{": "}", "[": "]"}[t])
                continue
            elif t == ",":
                expect = True
            i += 1


def read_database(build_dir):
    """{source: (command, directory)} and {unity file: [sources]} from the build's database."""
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    commands = {}
    groups = {}
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if not path.endswith((".cpp", ".cc", ".cxx")):
            continue
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        if "/Unity/unity_" in path:
            with open(path) as unity:
                members = [os.path.normpath(os.path.join(os.path.dirname(path), included))
                           for included in UNITY_INCLUDE.findall(unity.read())]
            groups[path] = members
            for member in members:
                commands[member] = (arguments, entry["directory"], path)
        elif path not in commands:
            commands[path] = (arguments, entry["directory"], None)
    return commands, groups


def alone_command(arguments, unity, source):
    """The compiler's arguments to check the source alone: -fsyntax-only, no object, no launcher."""
    args = list(arguments)
    while args and os.path.basename(args[0]) in ("ccache", "sccache"):
        args.pop(0)
    result = []
    skip = False
    for k, arg in enumerate(args):
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-MD", "-MMD", "-c"):
            continue
        if unity and os.path.normpath(arg) == unity or k == len(args) - 1 and arg.endswith((".cpp", ".cxx")):
            continue
        result.append(arg)
    return result + ["-fsyntax-only", source]


def changed_sources():
    """The sources changed since main's merge base, or None when git cannot tell."""
    for base in ("origin/main", "main"):
        merge_base = subprocess.run(["git", "-C", ROOT, "merge-base", "HEAD", base], capture_output=True, text=True)
        if merge_base.returncode == 0:
            listed = subprocess.run(["git", "-C", ROOT, "diff", "--name-only", merge_base.stdout.strip()],
                                    capture_output=True, text=True, check=True).stdout
            untracked = subprocess.run(["git", "-C", ROOT, "ls-files", "--others", "--exclude-standard"],
                                       capture_output=True, text=True, check=True).stdout
            return {os.path.normpath(os.path.join(ROOT, line)) for line in (listed + untracked).split()}
    return None


def relative(path):
    return os.path.relpath(path, ROOT)


def check_alone(commands, sources, jobs):
    def run(source):
        arguments, directory, unity = commands[source]
        done = subprocess.run(alone_command(arguments, unity, source), cwd=directory, capture_output=True, text=True)
        return source, done

    failures = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, done in pool.map(run, sorted(sources)):
            if done.returncode != 0:
                errors = [line for line in done.stderr.splitlines() if ": error:" in line or ": fatal error:" in line]
                failures.append("%s: does not compile alone:\n    %s" % (relative(source), "\n    ".join(errors[:5] or
                                                                                                     done.stderr.splitlines()[-5:])))
    return failures


UNITY_PART = re.compile(r"_(\d+)_cxx\.cxx$")


def unity_keys(groups):
    """{unity key: [sources]}: the groups of one target and folder (the unity file's path less its
    `_N_cxx.cxx`), their sources in the order of the groups."""
    parts = {}
    for unity in groups:
        match = UNITY_PART.search(unity)
        key = unity[:match.start()] if match else unity
        parts.setdefault(key, []).append((int(match.group(1)) if match else 0, unity))
    keys = {}
    for key, numbered in parts.items():
        sources = []
        for _, unity in sorted(numbered):
            sources += [source for source in groups[unity] if source not in sources]
        keys[key] = sources
    return keys


def header_usings(build_dir):
    """A function giving, for a source, the namespace-scope using-directives its project headers bring
    in (directly or through other headers): {text: (header, line)}."""
    found = {}

    def of(path, seen):
        if path in found:
            return found[path]
        if path in seen:
            return {}
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return {}
        result = {}
        if not path.endswith((".cpp", ".cc", ".cxx")):
            for line, directive in Scan(path).usings:
                result.setdefault(directive, (path, line))
        for included in PROJECT_INCLUDE.findall(text):
            for base in (os.path.dirname(path), ROOT, build_dir):
                candidate = os.path.normpath(os.path.join(base, included))
                if os.path.isfile(candidate):
                    for directive, where in of(candidate, seen | {path}).items():
                        result.setdefault(directive, where)
                    break
        found[path] = result
        return result

    def brought(source):
        return {directive: where for directive, where in of(source, frozenset()).items() if where[0] != source}

    return brought


def check_groups(groups, build_dir=ROOT):
    failures = []
    scans = {}
    brought = header_usings(os.path.abspath(build_dir))

    def scan_of(source):
        if source not in scans:
            scans[source] = Scan(source)
        return scans[source]

    for unity, members in sorted(groups.items()):
        for source in members:
            for line, text in scan_of(source).usings:
                failures.append("%s:%d: '%s' at namespace scope reaches the later sources of its unity group %s; "
                                "put it in the functions that use it, or qualify the names"
                                % (relative(source), line, text, os.path.basename(unity)))
    for key, members in sorted(unity_keys(groups).items()):
        # A using-directive a header brings reaches the later sources of the group too: harmless only
        # where every source of the key brings it itself.
        directives = {source: brought(source) for source in members}
        for source in members:
            for directive, (header, line) in sorted(directives[source].items()):
                lacking = [other for other in members if directive not in directives[other]]
                if lacking:
                    failures.append("%s: includes %s:%d, whose '%s' at namespace scope reaches the later "
                                    "sources of its unity group, and %s of its unity key %s does not include "
                                    "it; compile the source alone (the target's ALONE sources) or qualify "
                                    "the names" % (relative(source), relative(header), line, directive,
                                                   relative(lacking[0]), os.path.basename(key)))
        defined = {}
        for source in members:
            seen_here = set()
            for name, line, what in scan_of(source).names:
                if name in seen_here:
                    continue
                seen_here.add(name)
                if name in defined and defined[name][0] != source:
                    other, other_line, other_what = defined[name]
                    if what == other_what and what.startswith("using-declaration"):
                        continue  # the same name brought in again
                    failures.append("%s:%d: file-local %s '%s' is also defined in %s:%d (%s), in one unity key %s, "
                                    "whose groups a source added or removed cuts anew; give one of them a name "
                                    "of its own" % (relative(source), line, what, name, relative(other), other_line,
                                                    other_what, os.path.basename(key)))
                else:
                    defined.setdefault(name, (source, line, what))
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir = sys.argv[1]
    commands, groups = read_database(build_dir)
    failures = check_groups(groups, build_dir)
    # Each source outside the groups the build compiles alone.
    project = [source for members in groups.values() for source in members
               if source.startswith(ROOT + os.sep) and not source.startswith(os.path.abspath(build_dir) + os.sep)]
    # The first source of a group is compiled by the build as it would be alone: nothing precedes it.
    later = {source for members in groups.values() for source in members[1:]}
    project = [source for source in project if source in later]
    changed = changed_sources()
    sources = project if changed is None else [source for source in project if source in changed]
    if os.environ.get("CHECK_ALL_SOURCES") == "1":
        # Every source of the program; of the tests', whose framework's headers make each take
        # seconds alone, the changed ones.
        tests = os.path.join(ROOT, "tests") + os.sep
        sources = sorted(set(sources) | {source for source in project if not source.startswith(tests)})
    failures += check_alone(commands, sources, len(os.sched_getaffinity(0)))
    for failure in failures:
        print(failure)
    print("check_sources: %d sources compiled alone, %d unity groups, %d failures"
          % (len(sources), len(groups), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Cases of tools/check_sources.py: what it takes for a file-local name, a clash and a leaking using."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_sources  # noqa: E402


def scan(text):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(text)
    try:
        return check_sources.Scan(f.name)
    finally:
        os.unlink(f.name)


class FileLocalNames(unittest.TestCase):
    # (source, the file-local names it defines)
    CASES = [
        ("static void helper(int) {}\n", ["helper"]),
        ("static int counter = 0;\n", ["counter"]),
        ("namespace {\nbool held(int input) { return input == 1; }\n}  // namespace\n", ["held"]),
        ("namespace {\nstruct Column { int x; };\nusing Row = int;\n}\n", ["Column", "Row"]),
        ("constexpr double kPi = 3.14;\nconst char* const kName = \"x\";\n", ["kPi", "kName"]),
        ("constexpr double kRed = 1, kGreen = 2;\nnamespace {\nconstexpr int kA[] = {1, 2}, kB[] = {3};\n}\n",
         ["kRed", "kGreen", "kA", "kB"]),
        ("struct Table {\n    int at;\n};\nenum Mode { kOff, kOn = 2 };\nenum class Kind { kA };\n",
         ["Table", "Mode", "kOff", "kOn", "Kind"]),
        ("namespace {\ntemplate <typename T>\nT twice(T v) { return v + v; }\n}\n", ["twice"]),
        ("namespace engine {\nstatic void tick() {}\n}  // namespace engine\n", ["tick"]),
        ("using box_answerer::Key;\n", ["Key"]),
        ("namespace {\nnamespace obj_parts {\nint hidden() { return 1; }\n}\n}\n", ["obj_parts"]),
        # Not file-local: external functions and variables, members, declarations, what is in a body.
        ("void Api::run() { static int calls = 0; }\nint shared = 1;\nvoid visible(int a);\n", []),
        ("const char* text = \"static int no = 1;\";\nextern const int kOutside;\nstruct Later;\n", []),
        ("inline constexpr int kInline = 1;\nclass Api::Impl {\n    static int inside;\n};\n", []),
        ("GAME_EVENT(obj_a, Create, 0) {\n    static int x = 0;\n}\nTEST(Suite, Name) {\n}\n", []),
        ("Foo::Foo() : a_{1}, b_(2) {\n    int inner = 0;\n}\n", []),
    ]

    def test_each_case_defines_its_names(self):
        for text, names in self.CASES:
            with self.subTest(text=text):
                self.assertEqual([name for name, _, _ in scan(text).names], names)

    def test_a_name_is_found_on_its_line(self):
        found = scan("// a comment\n\nnamespace {\n\nint\nlater() { return 2; }\n}\n").names
        self.assertEqual([(name, line) for name, line, _ in found], [("later", 6)])


class UsingDirectives(unittest.TestCase):
    CASES = [
        ("using namespace code;\n", [1]),
        ("namespace {\nusing namespace code;\n}\n", [2]),
        ("namespace engine {\nusing namespace code;\n}\n", [2]),
        ("void f() {\n    using namespace code;\n}\n", []),
        ("namespace {\nnamespace obj_parts {\nusing namespace code;\n}\n}\n", []),
        ("struct S {\n    void f() { using namespace code; }\n};\n", []),
    ]

    def test_only_those_at_namespace_scope_reach_further(self):
        for text, lines in self.CASES:
            with self.subTest(text=text):
                self.assertEqual([line for line, _ in scan(text).usings], lines)


class Groups(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def source(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_a_name_in_two_sources_of_a_group_is_named_with_both_files(self):
        first = self.source("continue.cpp", "namespace {\nbool held(const Value& v) { return v == 1; }\n}\n")
        second = self.source("textbox.cpp", "namespace {\n\nbool held(int input) { return input == 1; }\n}\n")
        failures = check_sources.check_groups({"unity_flow_0_cxx.cxx": [first, second]})
        self.assertEqual(len(failures), 1)
        self.assertIn("textbox.cpp:3: file-local function 'held' is also defined in", failures[0])
        self.assertIn("continue.cpp:2", failures[0])

    def test_sources_of_different_groups_or_overloads_in_one_source_pass(self):
        first = self.source("a.cpp", "static int twice(int v) { return v; }\nstatic int twice(long v) { return v; }\n")
        second = self.source("b.cpp", "static int twice(int v) { return v + v; }\n")
        self.assertEqual(check_sources.check_groups({"u0.cxx": [first], "u1.cxx": [second]}), [])

    def test_a_using_declaration_clashes_only_with_another_meaning(self):
        first = self.source("a.cpp", "using kit::pressed;\nusing kit::Key;\n")
        second = self.source("b.cpp", "using kit::pressed;\nnamespace {\nint Key(int code) { return code; }\n}\n")
        failures = check_sources.check_groups({"u0.cxx": [first, second]})
        self.assertEqual(len(failures), 1)
        self.assertIn("b.cpp:3: file-local function 'Key' is also defined in", failures[0])

    def test_a_using_directive_is_named_with_its_line(self):
        path = self.source("boss.cpp", "#include <x>\n\nusing namespace boss_kit;\n")
        failures = check_sources.check_groups({"unity_boss_0_cxx.cxx": [path]})
        self.assertEqual(len(failures), 1)
        self.assertIn("boss.cpp:3: 'using namespace boss_kit;' at namespace scope", failures[0])

    def test_a_using_directive_from_a_header_is_named_where_others_of_the_key_lack_it(self):
        self.source("vocabulary.h", "#pragma once\n\nusing namespace code;\n")
        self.source("kit.h", '#include "vocabulary.h"\n')
        first = self.source("boss_kit_test.cpp", '#include "kit.h"\n')
        second = self.source("assets_test.cpp", "int f();\n")
        failures = check_sources.check_groups({"unity_tests_game_code_0_cxx.cxx": [first, second]})
        self.assertEqual(len(failures), 1)
        self.assertIn("boss_kit_test.cpp: includes", failures[0])
        self.assertIn("vocabulary.h:3, whose 'using namespace code;'", failures[0])
        self.assertIn("assets_test.cpp of its unity key", failures[0])
        # Where every source of the key brings it, it reaches none that lacks it.
        third = self.source("other_test.cpp", '#include "vocabulary.h"\n')
        self.assertEqual(check_sources.check_groups({"unity_tests_game_code_0_cxx.cxx": [first],
                                                     "unity_tests_game_code_1_cxx.cxx": [third]}), [])


class Commands(unittest.TestCase):
    def test_a_grouped_source_takes_its_groups_flags_without_object_or_launcher(self):
        unity = "/b/CMakeFiles/t.dir/Unity/unity_x_0_cxx.cxx"
        arguments = ["/usr/bin/ccache", "/usr/bin/c++", "-I/r", "-O2", "-MD", "-MT", "o.o", "-MF", "o.d", "-o", "o.o",
                     "-c", unity]
        self.assertEqual(check_sources.alone_command(arguments, unity, "/r/x/a.cpp"),
                         ["/usr/bin/c++", "-I/r", "-O2", "-fsyntax-only", "/r/x/a.cpp"])


if __name__ == "__main__":
    unittest.main()

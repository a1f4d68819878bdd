#!/usr/bin/env python3
"""Cases of tools/check_layers.py: the ceilings on the game's face and what include_stats counts for it,
and the hot-counter rule: what counts as a write of a group, and which writes fail where."""

import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402
import include_stats  # noqa: E402


class Ceilings(unittest.TestCase):
    # (figure, ceiling, what is wrong: None, "above" or the value to lower the ceiling to)
    CASES = [
        (37, 37, None),
        (36, 37, 36),
        (38, 37, "above"),
        (39.24, 40.0, None),
        (39.0, 40.0, 39.0),
        (38.91, 40.0, 39.0),
        (40.01, 40.0, "above"),
        (40.0, 40.0, None),
    ]

    def test_each_figure_against_its_ceiling(self):
        for figure, ceiling, expected in self.CASES:
            with self.subTest(figure=figure, ceiling=ceiling):
                problem = check_layers.ceiling_problem(figure, ceiling, "CEILING", "the figure")
                if expected is None:
                    self.assertIsNone(problem)
                elif expected == "above":
                    self.assertIn("above CEILING", problem)
                else:
                    self.assertIn(f"lower it to {expected}", problem)


class FaceSize(unittest.TestCase):
    # The face reaches b.h directly, c.h through it and d.h through both; e.h only an engine
    # source's. The game sources reach 4 and 2 headers: 3.0 on average. A header that is not in the
    # project is not counted.
    INCLUDES = {
        include_stats.FACE: ["engine/b.h", "engine/d.h", "engine/outside.h"],
        "engine/b.h": ["engine/c.h", "engine/d.h"],
        "engine/c.h": ["engine/d.h"],
        "engine/d.h": [],
        "engine/e.h": [],
        "game/one.cpp": [include_stats.FACE],
        "game/two.cpp": ["engine/c.h"],
        "engine/b.cpp": ["engine/b.h", "engine/e.h"],
    }

    def check(self, face_ceiling, mean_ceiling):
        problems = []
        with mock.patch.object(check_layers, "FACE_HEADERS_CEILING", face_ceiling), \
                mock.patch.object(check_layers, "GAME_MEAN_HEADERS_CEILING", mean_ceiling):
            figures = check_layers.check_face_size(self.INCLUDES, problems)
        return figures, problems

    def test_the_figures_are_the_face_headers_and_the_game_mean(self):
        self.assertEqual(self.check(3, 3.0), ((3, 3.0), []))

    def test_a_figure_above_or_far_below_its_ceiling_fails(self):
        # (face ceiling, mean ceiling, the ceilings named in the problems)
        for face_ceiling, mean_ceiling, named in [
            (2, 3.0, ["FACE_HEADERS_CEILING"]),
            (4, 3.5, ["FACE_HEADERS_CEILING"]),
            (3, 2.9, ["GAME_MEAN_HEADERS_CEILING"]),
            (3, 4.0, ["GAME_MEAN_HEADERS_CEILING"]),
            (2, 4.2, ["FACE_HEADERS_CEILING", "GAME_MEAN_HEADERS_CEILING"]),
        ]:
            with self.subTest(face_ceiling=face_ceiling, mean_ceiling=mean_ceiling):
                _, problems = self.check(face_ceiling, mean_ceiling)
                self.assertEqual(len(problems), len(named))
                for problem, name in zip(problems, named):
                    self.assertIn(name, problem)


def writes(text):
    return [(line, field) for line, _, field in check_layers.hot_writes(text)]


class HotWrites(unittest.TestCase):
    # (source, the fields it writes)
    WRITES = [
        ("g_hot.object.may_move = false;\n", ["object.may_move"]),
        ("g_hot.object.timelines_may_run = g_hot.object.paths_may_be_followed = false;\n",
         ["object.timelines_may_run", "object.paths_may_be_followed"]),
        ("g_hot.object.timelines_may_run |= found;\ng_hot.code.comparison_epsilon *= 2;\n",
         ["object.timelines_may_run", "code.comparison_epsilon"]),
        ("const uint64_t pass = g_hot.object.pass_counter++;\n", ["object.pass_counter"]),
        ("++g_hot.object.run_stamp;\n--g_hot.event.depth;\n", ["object.run_stamp", "event.depth"]),
        ("g_hot.code.current_event.object = camera;\n", ["code.current_event.object"]),
        ("g_hot.code.current_event = saved_;\n", ["code.current_event"]),
        ("hooks(&g_hot.code.call_stack);\n", ["code.call_stack"]),
        ("CompiledCallRecord** head() { return &g_hot.code.call_stack; }\n", ["code.call_stack"]),
        ("CompiledCallRecord** head = &g_hot.code.call_stack;\n", ["code.call_stack"]),
        ("auto& event = g_hot.code.current_event;\n", ["code.current_event"]),
        ("CurrentEvent& event{g_hot.code.current_event};\n", ["code.current_event"]),
        ("g_hot.base.profiled_frame\n    = true;\n", ["base.profiled_frame"]),
    ]
    # Sources that only read the counters, or write through a pointer they hold.
    READS = [
        "if (g_hot.object.may_move == false) return;\n",
        "return g_hot.event.depth <= 3 && g_hot.event.depth >= 0 && g_hot.event.depth != 2;\n",
        "const uint64_t pass = g_hot.object.pass_counter + 1;\n",
        "if (stamp_ != g_hot.object.run_stamp && ok) run();\n",
        "g_hot.code.global_slots[slot] = value;\ng_hot.code.global_object->slots = nullptr;\n",
        "out = &g_hot.code.global_slots[user_slot];\n",
        "const ScriptValue* value = &g_hot.code.global_object->slots[i];\n",
        "const CurrentEvent* event = &g_hot.code.current_event;\n",
        "const CurrentEvent& event = g_hot.code.current_event;\n",
        "bool on = ready && g_hot.data.spatial_collisions;\nint bits = mask & g_hot.event.depth;\n",
        "// g_hot.object.may_move = false;\n/* ++g_hot.object.run_stamp; */\n",
        'out << "        &g_hot.code.call_stack,\\n";\n',
    ]

    def test_each_write_is_found(self):
        for text, fields in self.WRITES:
            with self.subTest(text=text):
                self.assertEqual([field for _, field in writes(text)], fields)

    def test_reads_are_not_writes(self):
        for text in self.READS:
            with self.subTest(text=text):
                self.assertEqual(writes(text), [])

    def test_a_write_is_found_on_its_line(self):
        self.assertEqual(writes("// the pass\n\nvoid f() {\n    ++g_hot.object.pass_counter;\n}\n"),
                         [(4, "object.pass_counter")])


class OwnedWrites(unittest.TestCase):
    WRITE = "void f() { g_hot.object.may_move = false; }\n"

    def check(self, sources, exceptions=None):
        problems = []
        count = check_layers.check_hot_writes(problems, sources, exceptions or {})
        return count, problems

    def test_only_the_owning_area_and_its_tests_write_a_group(self):
        # (file, fails)
        cases = [
            ("engine/object/instance.h", False),
            ("tests/engine/object/instance_test.cpp", False),
            ("engine/motion/motion_pass.cpp", True),
            ("tests/engine/motion/motion_test.cpp", True),
            ("engine/objects/near_name.cpp", True),
            ("benchmarks/frame_step_benchmark.cpp", True),
            ("game/objects/obj_ship.cpp", True),
        ]
        for relative, fails in cases:
            with self.subTest(relative=relative):
                count, problems = self.check([(relative, self.WRITE)])
                self.assertEqual(count, 1 if fails else 0)
                self.assertEqual(len(problems), 1 if fails else 0)

    def test_a_failure_names_the_file_the_line_and_the_owner(self):
        _, problems = self.check([("engine/run/frame_step.cpp", "\n" + self.WRITE)])
        self.assertEqual(len(problems), 1)
        self.assertTrue(problems[0].startswith("engine/run/frame_step.cpp:2: writes g_hot.object.may_move"))
        self.assertIn("engine/object", problems[0])

    def test_the_exception_list_only_shrinks(self):
        source = [("engine/run/frame_step.cpp", self.WRITE * 2)]
        # (allowed, reason, problems)
        cases = [
            (2, "kept", 0),
            (1, "kept", 2),  # more writes than allowed: each is named
            (3, "kept", 1),  # allows more than remain: lower it
            (2, "", 1),  # no reason
        ]
        for allowed, why, count in cases:
            with self.subTest(allowed=allowed, why=why):
                _, problems = self.check(source, {"engine/run/frame_step.cpp": (allowed, why)})
                self.assertEqual(len(problems), count, problems)

    def test_the_tree_has_no_write_outside_its_list(self):
        problems = []
        sources = (("".join(lines), relative)
                   for relative, lines in check_layers.source_lines(check_layers.HOT_SCAN_TOPS))
        check_layers.check_hot_writes(problems, ((r, t) for t, r in sources), check_layers.HOT_EXCEPTIONS)
        self.assertEqual(problems, [])

if __name__ == "__main__":
    unittest.main()

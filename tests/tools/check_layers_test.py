#!/usr/bin/env python3
"""Cases of tools/check_layers.py: the ceilings on the game's face and what include_stats counts for it."""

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


if __name__ == "__main__":
    unittest.main()

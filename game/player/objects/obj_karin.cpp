// Karin (speed 8, power 1, bombs 6): the fastest ship with the narrowest fire, lances every
// 6 steps; FOCUS adds a piercing lance every 10 steps.

#include "game/player/ship_design.h"

namespace {

constexpr ship::Design kKarin = {4,
                                 obj_lance,
                                 20,
                                 6,
                                 {{{0, -16, 90}},
                                  {{-3, -14, 90}, {3, -14, 90}},
                                  {{-5, -14, 91}, {0, -16, 90}, {5, -14, 89}},
                                  {{-7, -12, 92}, {-2, -16, 90}, {2, -16, 90}, {7, -12, 88}}},
                                 {1, 2, 3, 4},
                                 {{{0, -16, 90}},
                                  {{-2, -14, 90}, {2, -14, 90}},
                                  {{-4, -14, 90}, {0, -16, 90}, {4, -14, 90}},
                                  {{-6, -12, 90}, {-2, -16, 90}, {2, -16, 90}, {6, -12, 90}}},
                                 {1, 2, 3, 4},
                                 obj_weaklance,
                                 16,
                                 10,
                                 6};

}  // namespace

SHIP_EVENTS(obj_karin, kKarin)

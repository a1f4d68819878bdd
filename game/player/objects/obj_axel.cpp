// Axel (speed 6, power 2, bombs 3): weak shots in a stream every 2 steps, side shots from power
// 2 on; FOCUS keeps them straight and adds a piercing bolt every 8 steps.

#include "game/player/ship_design.h"

namespace {

constexpr ship::Design kAxel = {3,
                                obj_axelshot,
                                18,
                                2,
                                {{{0, -12, 90}},
                                 {{-4, -12, 90}, {4, -12, 90}},
                                 {{-4, -12, 90}, {4, -12, 90}, {0, -14, 90}},
                                 {{-4, -12, 90}, {4, -12, 90}, {-10, -6, 100}, {10, -6, 80}}},
                                {1, 2, 3, 4},
                                {{{0, -12, 90}},
                                 {{-3, -12, 90}, {3, -12, 90}},
                                 {{-5, -12, 90}, {0, -14, 90}, {5, -12, 90}},
                                 {{-7, -10, 90}, {-2, -14, 90}, {2, -14, 90}, {7, -10, 90}}},
                                {1, 2, 3, 4},
                                obj_axelshot3,
                                14,
                                8,
                                3};

}  // namespace

SHIP_EVENTS(obj_axel, kAxel)

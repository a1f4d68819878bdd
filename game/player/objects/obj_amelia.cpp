// Amelia (speed 7, power 2, bombs 4): the widest fan of shots, every 5 steps; FOCUS closes the fan
// and adds a piercing beam every 10 steps.

#include "game/player/ship_design.h"

namespace {

constexpr ship::Design kAmelia = {3.5,
                                  obj_ameliashot,
                                  16,
                                  5,
                                  {{{0, -12, 90}},
                                   {{-6, -10, 105}, {6, -10, 75}},
                                   {{-8, -10, 115}, {0, -12, 90}, {8, -10, 65}},
                                   {{-10, -8, 120}, {-4, -12, 100}, {4, -12, 80}, {10, -8, 60}}},
                                  {1, 2, 3, 4},
                                  {{{0, -12, 90}},
                                   {{-4, -12, 92}, {4, -12, 88}},
                                   {{-6, -12, 94}, {0, -14, 90}, {6, -12, 86}},
                                   {{-8, -10, 96}, {-3, -14, 92}, {3, -14, 88}, {8, -10, 84}}},
                                  {1, 2, 3, 4},
                                  obj_ameliashot2,
                                  12,
                                  10,
                                  4};

}  // namespace

SHIP_EVENTS(obj_amelia, kAmelia)

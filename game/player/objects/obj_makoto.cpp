// Makoto (speed 6, power 4, bombs 4): the all-round ship. Medium shots every 4 steps that fan out
// with power; FOCUS gathers them to the front and adds a piercing wave every 12 steps.

#include "game/player/ship_design.h"

namespace {

constexpr ship::Design kMakoto = {3,
                                  obj_makotoshot,
                                  16,
                                  4,
                                  {{{0, -12, 90}},
                                   {{-6, -10, 92}, {6, -10, 88}},
                                   {{-8, -10, 95}, {0, -12, 90}, {8, -10, 85}},
                                   {{-10, -8, 98}, {-4, -12, 92}, {4, -12, 88}, {10, -8, 82}}},
                                  {1, 2, 3, 4},
                                  {{{0, -12, 90}},
                                   {{-4, -12, 90}, {4, -12, 90}},
                                   {{-6, -12, 90}, {0, -14, 90}, {6, -12, 90}},
                                   {{-9, -10, 90}, {-3, -14, 90}, {3, -14, 90}, {9, -10, 90}}},
                                  {1, 2, 3, 4},
                                  obj_makotowave,
                                  10,
                                  12,
                                  4};

}  // namespace

SHIP_EVENTS(obj_makoto, kMakoto)

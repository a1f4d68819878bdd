// Arashi (speed 5, power 8, bombs 8): the slow, heavy ship. Hard-hitting stars every 6 steps in a
// wide fan; FOCUS aims them ahead and adds a big piercing star every 15 steps. The biggest bomb.

#include "game/player/ship_design.h"

namespace {

constexpr ship::Design kArashi = {2.5,
                                  obj_raijinstar,
                                  12,
                                  6,
                                  {{{0, -12, 90}},
                                   {{-6, -10, 100}, {6, -10, 80}},
                                   {{-8, -10, 105}, {0, -12, 90}, {8, -10, 75}},
                                   {{-10, -8, 110}, {-4, -12, 97}, {4, -12, 83}, {10, -8, 70}}},
                                  {1, 2, 3, 4},
                                  {{{0, -12, 90}},
                                   {{-5, -12, 90}, {5, -12, 90}},
                                   {{-8, -10, 90}, {0, -14, 90}, {8, -10, 90}},
                                   {{-12, -8, 90}, {-4, -14, 90}, {4, -14, 90}, {12, -8, 90}}},
                                  {1, 2, 3, 4},
                                  obj_bigstar,
                                  8,
                                  15,
                                  8};

}  // namespace

SHIP_EVENTS(obj_arashi, kArashi)

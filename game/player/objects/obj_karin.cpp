// Karin (speed 8, power 1, bombs 6): the fastest ship with the narrowest fire, lances every
// 6 steps; FOCUS adds a piercing lance every 10 steps.

#include "game/player/ship_design.h"

namespace {

// Supplies the numbers that the shared ship code runs on; the ship has no logic of its own. Row r
// must hold r + 1 shots, because ship::step fires exactly that many. Speed 4 gives 2.8 per axis on
// a diagonal, and 2 and 1.4 with FOCUS. Bomb rating 6 throws 24 rings, 15 degrees apart, and keeps
// the ship invincible for 210 steps.
constexpr ship::Design kKarin = {
    .speed = 4,
    .shot = obj_lance,
    .shot_speed = 20,
    .interval = 6,
    .spread = {{{.turn = 90, .from = {.dx = 0, .dy = -16}}},
               {{.turn = 90, .from = {.dx = -3, .dy = -14}}, {.turn = 90, .from = {.dx = 3, .dy = -14}}},
               {{.turn = 91, .from = {.dx = -5, .dy = -14}},
                {.turn = 90, .from = {.dx = 0, .dy = -16}},
                {.turn = 89, .from = {.dx = 5, .dy = -14}}},
               {{.turn = 92, .from = {.dx = -7, .dy = -12}},
                {.turn = 90, .from = {.dx = -2, .dy = -16}},
                {.turn = 90, .from = {.dx = 2, .dy = -16}},
                {.turn = 88, .from = {.dx = 7, .dy = -12}}}},
    .focused = {{{.turn = 90, .from = {.dx = 0, .dy = -16}}},
                {{.turn = 90, .from = {.dx = -2, .dy = -14}}, {.turn = 90, .from = {.dx = 2, .dy = -14}}},
                {{.turn = 90, .from = {.dx = -4, .dy = -14}},
                 {.turn = 90, .from = {.dx = 0, .dy = -16}},
                 {.turn = 90, .from = {.dx = 4, .dy = -14}}},
                {{.turn = 90, .from = {.dx = -6, .dy = -12}},
                 {.turn = 90, .from = {.dx = -2, .dy = -16}},
                 {.turn = 90, .from = {.dx = 2, .dy = -16}},
                 {.turn = 90, .from = {.dx = 6, .dy = -12}}}},
    .pierce = obj_weaklance,
    .pierce_speed = 16,
    .pierce_interval = 10,
    .bomb_rating = 6};

}  // namespace

// Only Create and Step receive the table; ship::draw places the flash and flame without it.
SHIP_EVENTS(obj_karin, kKarin)

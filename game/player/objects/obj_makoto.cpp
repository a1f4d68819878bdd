// Makoto (speed 6, power 4, bombs 4): the all-round ship. Medium shots every 4 steps that fan out
// with power; FOCUS gathers them to the front and adds a piercing wave every 12 steps.

#include "game/player/ship_design.h"

namespace {

constexpr ship::Design kMakoto = {
    .speed = 3,
    .shot = obj_makotoshot,
    .shot_speed = 16,
    .interval = 4,
    .spread = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
               {{.turn = 92, .from = {.dx = -6, .dy = -10}}, {.turn = 88, .from = {.dx = 6, .dy = -10}}},
               {{.turn = 95, .from = {.dx = -8, .dy = -10}},
                {.turn = 90, .from = {.dx = 0, .dy = -12}},
                {.turn = 85, .from = {.dx = 8, .dy = -10}}},
               {{.turn = 98, .from = {.dx = -10, .dy = -8}},
                {.turn = 92, .from = {.dx = -4, .dy = -12}},
                {.turn = 88, .from = {.dx = 4, .dy = -12}},
                {.turn = 82, .from = {.dx = 10, .dy = -8}}}},
    .focused = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -4, .dy = -12}}, {.turn = 90, .from = {.dx = 4, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -6, .dy = -12}},
                 {.turn = 90, .from = {.dx = 0, .dy = -14}},
                 {.turn = 90, .from = {.dx = 6, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -9, .dy = -10}},
                 {.turn = 90, .from = {.dx = -3, .dy = -14}},
                 {.turn = 90, .from = {.dx = 3, .dy = -14}},
                 {.turn = 90, .from = {.dx = 9, .dy = -10}}}},
    .pierce = obj_makotowave,
    .pierce_speed = 10,
    .pierce_interval = 12,
    .bomb_rating = 4};

}  // namespace

SHIP_EVENTS(obj_makoto, kMakoto)

// Arashi (speed 5, power 8, bombs 8): the slow, heavy ship. Hard-hitting stars every 6 steps in a
// wide fan; FOCUS aims them ahead and adds a big piercing star every 15 steps. The biggest bomb.

#include "game/player/ship_design.h"

namespace {

constexpr ship::Design kArashi = {
    .speed = 2.5,
    .shot = obj_raijinstar,
    .shot_speed = 12,
    .interval = 6,
    .spread = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
               {{.turn = 100, .from = {.dx = -6, .dy = -10}}, {.turn = 80, .from = {.dx = 6, .dy = -10}}},
               {{.turn = 105, .from = {.dx = -8, .dy = -10}},
                {.turn = 90, .from = {.dx = 0, .dy = -12}},
                {.turn = 75, .from = {.dx = 8, .dy = -10}}},
               {{.turn = 110, .from = {.dx = -10, .dy = -8}},
                {.turn = 97, .from = {.dx = -4, .dy = -12}},
                {.turn = 83, .from = {.dx = 4, .dy = -12}},
                {.turn = 70, .from = {.dx = 10, .dy = -8}}}},
    .focused = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -5, .dy = -12}}, {.turn = 90, .from = {.dx = 5, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -8, .dy = -10}},
                 {.turn = 90, .from = {.dx = 0, .dy = -14}},
                 {.turn = 90, .from = {.dx = 8, .dy = -10}}},
                {{.turn = 90, .from = {.dx = -12, .dy = -8}},
                 {.turn = 90, .from = {.dx = -4, .dy = -14}},
                 {.turn = 90, .from = {.dx = 4, .dy = -14}},
                 {.turn = 90, .from = {.dx = 12, .dy = -8}}}},
    .pierce = obj_bigstar,
    .pierce_speed = 8,
    .pierce_interval = 15,
    .bomb_rating = 8};

}  // namespace

SHIP_EVENTS(obj_arashi, kArashi)

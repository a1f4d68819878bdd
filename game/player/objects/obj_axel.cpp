// Axel (speed 6, power 2, bombs 3): weak shots in a stream every 2 steps, side shots from power
// 2 on; FOCUS keeps them straight and adds a piercing bolt every 8 steps.

#include "game/player/ship_design.h"

namespace {

// Describes a narrow, fast-firing ship as one table of shot rows, speeds and intervals. In the
// open rows, the third adds a centre shot, while the fourth trades it for two side shots tilted 10
// degrees outward. The focused rows keep each shot at 90 and differ only in where shots start, the
// widest covering 14 pixels from -7 to 7. With intervals of 2 and 8, one bolt goes with every four
// volleys.
constexpr ship::Design kAxel = {
    .speed = 3,
    .shot = obj_axelshot,
    .shot_speed = 18,
    .interval = 2,
    .spread = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
               {{.turn = 90, .from = {.dx = -4, .dy = -12}}, {.turn = 90, .from = {.dx = 4, .dy = -12}}},
               {{.turn = 90, .from = {.dx = -4, .dy = -12}},
                {.turn = 90, .from = {.dx = 4, .dy = -12}},
                {.turn = 90, .from = {.dx = 0, .dy = -14}}},
               {{.turn = 90, .from = {.dx = -4, .dy = -12}},
                {.turn = 90, .from = {.dx = 4, .dy = -12}},
                {.turn = 100, .from = {.dx = -10, .dy = -6}},
                {.turn = 80, .from = {.dx = 10, .dy = -6}}}},
    .focused = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -3, .dy = -12}}, {.turn = 90, .from = {.dx = 3, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -5, .dy = -12}},
                 {.turn = 90, .from = {.dx = 0, .dy = -14}},
                 {.turn = 90, .from = {.dx = 5, .dy = -12}}},
                {{.turn = 90, .from = {.dx = -7, .dy = -10}},
                 {.turn = 90, .from = {.dx = -2, .dy = -14}},
                 {.turn = 90, .from = {.dx = 2, .dy = -14}},
                 {.turn = 90, .from = {.dx = 7, .dy = -10}}}},
    .pierce = obj_axelshot3,
    .pierce_speed = 14,
    .pierce_interval = 8,
    .bomb_rating = 3};

}  // namespace

// If the bolt object changes, obj_medalparent needs a matching collision event, since coins react
// to obj_axelshot3 by its number, 139.
SHIP_EVENTS(obj_axel, kAxel)

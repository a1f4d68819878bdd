// Amelia (speed 7, power 2, bombs 4): the widest fan of shots, every 5 steps; FOCUS closes the fan
// and adds a piercing beam every 10 steps.

#include "game/player/ship_design.h"

namespace {

// Holds the ship's numbers as one table: movement, volleys with and without FOCUS, the piercing
// beam and the bomb. Rows run from one to four shots and mirror around 90, straight up; shots
// turned left start left of the hull, so they spread without crossing. The four-shot row spans 60
// degrees (120 to 60) in the fan but 12 (96 to 84) when focused. Designated initializers must keep
// the field order of ship::Design.
constexpr ship::Design kAmelia = {
    .speed = 3.5,
    .shot = obj_ameliashot,
    .shot_speed = 16,
    .interval = 5,
    .spread = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
               {{.turn = 105, .from = {.dx = -6, .dy = -10}}, {.turn = 75, .from = {.dx = 6, .dy = -10}}},
               {{.turn = 115, .from = {.dx = -8, .dy = -10}},
                {.turn = 90, .from = {.dx = 0, .dy = -12}},
                {.turn = 65, .from = {.dx = 8, .dy = -10}}},
               {{.turn = 120, .from = {.dx = -10, .dy = -8}},
                {.turn = 100, .from = {.dx = -4, .dy = -12}},
                {.turn = 80, .from = {.dx = 4, .dy = -12}},
                {.turn = 60, .from = {.dx = 10, .dy = -8}}}},
    .focused = {{{.turn = 90, .from = {.dx = 0, .dy = -12}}},
                {{.turn = 92, .from = {.dx = -4, .dy = -12}}, {.turn = 88, .from = {.dx = 4, .dy = -12}}},
                {{.turn = 94, .from = {.dx = -6, .dy = -12}},
                 {.turn = 90, .from = {.dx = 0, .dy = -14}},
                 {.turn = 86, .from = {.dx = 6, .dy = -12}}},
                {{.turn = 96, .from = {.dx = -8, .dy = -10}},
                 {.turn = 92, .from = {.dx = -3, .dy = -14}},
                 {.turn = 88, .from = {.dx = 3, .dy = -14}},
                 {.turn = 84, .from = {.dx = 8, .dy = -10}}}},
    .pierce = obj_ameliashot2,
    .pierce_speed = 12,
    .pierce_interval = 10,
    .bomb_rating = 4};

}  // namespace

// The beam object also matters to pickups: obj_medalparent answers its touch with user event 15,
// which turns a coin into a medal.
SHIP_EVENTS(obj_amelia, kAmelia)

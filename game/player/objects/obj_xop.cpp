// Xop: a slow ship that fires one to four shots straight up every 3 steps; faster with FOCUS.

#include "game/player/extra_ship.h"

namespace {

using volley::Shot;

// Fires a volley while button1 is held and the single shot timer is at zero. The power row serves
// as both table index and shot count, so row r must hold exactly r + 1 shots. Button3 is not read
// here and changes neither the pattern nor the delay.
constexpr Shot kVolleys[4][4] = {
    {{.turn = 90, .from = {.dx = 0, .dy = -8}}},
    {{.turn = 90, .from = {.dx = -6, .dy = -6}}, {.turn = 90, .from = {.dx = 6, .dy = -6}}},
    {{.turn = 90, .from = {.dx = -6, .dy = -6}},
     {.turn = 90, .from = {.dx = 0, .dy = -8}},
     {.turn = 90, .from = {.dx = 6, .dy = -6}}},
    {{.turn = 90, .from = {.dx = -6, .dy = -6}},
     {.turn = 90, .from = {.dx = -2, .dy = -8}},
     {.turn = 90, .from = {.dx = 2, .dy = -8}},
     {.turn = 90, .from = {.dx = 6, .dy = -6}}}};
constexpr double kXopFlashes[3][2] = {{-6, -6}, {0, -8}, {6, -6}};
constexpr double kXopFlames[3][2] = {{-2, 13}, {0, 13}, {2, 13}};

}  // namespace

GAME_EVENT(obj_xop, Create, 0) {
    extra_ship::create(self, 2, 1, 3, 2, 4);
}

GAME_EVENT(obj_xop, Step, 0) {
    event_inherited();
    extra_ship::count_down(self, var::shot_timer);
    extra_ship::count_down(self, var::bomb_timer);
    extra_ship::flames(self);
    if (global[var::button1] == 1 && self[var::shot_timer] == 0) {
        global[var::imageframe] += 1;
        volley::shot_sound(snd_player_shot);
        const int row = volley::power_row();
        // Row 2 gives a span of 3 and leaves out the unfilled fourth slot.
        volley::fire(self, std::span(kVolleys[row], size_t(row) + 1), obj_xopshot, 24);
        self[var::flash_timer] = 0;
        // The delay is the same for all rows, so power adds shots to a volley but does not bring
        // volleys closer together.
        self[var::shot_timer] = 3;
    }
    extra_ship::bomb(self, 240, true);
}

GAME_EVENT(obj_xop, Draw, 0) {
    // The lights come after the hull and so lie over it.
    draw_self();
    extra_ship::draw_lights(self, kXopFlashes, kXopFlames, 3);
}

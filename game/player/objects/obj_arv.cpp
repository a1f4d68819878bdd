// Arv: volleys whose two outer shots cross ahead of the ship and sweep wider volley by volley;
// faster with FOCUS, and firing a little faster too.

#include "game/player/extra_ship.h"

namespace {

constexpr double kFlashes[3][2] = {{-8, 10}, {0, -7}, {8, 10}};
constexpr double kFlames[3][2] = {{-4, 13}, {0, 13}, {4, 13}};
// Steps between volleys by power level, with and without FOCUS.
constexpr double kIntervalFocused[4] = {6, 5, 4, 3};
constexpr double kInterval[4] = {7, 6, 5, 4};

}  // namespace

GAME_EVENT(obj_arv, Create, 0) {
    extra_ship::create(self, 4, 3, 5, 4, 0);
    self[var::shot_angle] = 0;
    direction(self) = 90;
}

GAME_EVENT(obj_arv, Step, 0) {
    event_inherited();
    extra_ship::count_down(self, var::shot_timer);
    extra_ship::count_down(self, var::bomb_timer);
    extra_ship::flames(self);
    if (global[var::button1] == 1 && self[var::shot_timer] == 0) {
        volley::shot_sound(snd_player_shot);
        const int row = volley::power_row();
        const double a = self[var::shot_angle].real();
        const volley::Shot three[3] = {{.turn = 90 - a, .from = {.dx = -8, .dy = 10}},
                                       {.turn = 90, .from = {.dx = 0, .dy = -7}},
                                       {.turn = 90 + a, .from = {.dx = 8, .dy = 10}}};
        const volley::Shot four[4] = {{.turn = 90 - a, .from = {.dx = -8, .dy = 10}},
                                      {.turn = 90, .from = {.dx = -2, .dy = -7}},
                                      {.turn = 90, .from = {.dx = 2, .dy = -7}},
                                      {.turn = 90 + a, .from = {.dx = 8, .dy = 10}}};
        if (row < 2)
            volley::fire(self, three, obj_arvshot, 24);
        else
            volley::fire(self, four, obj_arvshot, 24);
        const bool focus = global[var::button3] == 1;
        self[var::flash_timer] = 0;
        self[var::shot_timer] = focus ? kIntervalFocused[row] : kInterval[row];
        const ScriptValue limit = global[var::poweruplevel] * (focus ? 4 : 2);
        extra_ship::cycle_angle(self, limit);
    }
    extra_ship::bomb(self, 300, false);
}

// The flashes and flames under the hull.
GAME_EVENT(obj_arv, Draw, 0) {
    extra_ship::draw_lights(self, kFlashes, kFlames, 3);
    draw_self();
}

// G85: two guns on timers of their own, a shot gun without FOCUS and a plasma fan with it; slower
// with FOCUS.

#include <cmath>

#include "game/player/extra_ship.h"

namespace {

using extra_ship::Shot;

constexpr Shot kPlasma[4][5] = {{{-12, -6, 80}, {0, -12, 90}, {12, -6, 100}},
                                {{-12, -6, 70}, {0, -12, 80}, {0, -12, 100}, {12, -6, 110}},
                                {{-12, -6, 60}, {-12, -6, 80}, {0, -12, 90}, {12, -6, 100}, {12, -6, 120}},
                                {{-12, -6, 60}, {-12, -6, 80}, {0, -12, 90}, {12, -6, 100}, {12, -6, 120}}};
constexpr int kPlasmaCount[4] = {3, 4, 5, 5};
constexpr double kPlasmaInterval[4] = {4, 4, 4, 3};
constexpr Shot kShots[4][5] = {{{-8, -6, 90}, {8, -6, 90}},
                               {{-8, -6, 80}, {0, 0, 90}, {8, -6, 100}},
                               {{-8, -6, 80}, {-8, -6, 90}, {8, -6, 90}, {8, -6, 100}},
                               {{-8, -6, 74}, {-8, -6, 86}, {0, -12, 90}, {8, -6, 94}, {8, -6, 106}}};
constexpr int kShotCount[4] = {2, 3, 4, 5};
constexpr double kShotInterval[4] = {3, 4, 4, 4};
constexpr double kFlashes[3][2] = {{-9, -6}, {0, -12}, {9, -6}};
constexpr double kFlames[2][2] = {{-3, 10}, {3, 10}};

}  // namespace

GAME_EVENT(obj_g85, Create, 0) {
    extra_ship::create(self, 4, 3, 3, 2, 4);
    self[var::shot2_timer] = 0;
}

GAME_EVENT(obj_g85, Step, 0) {
    call(builtin_fn::event_inherited);
    extra_ship::count_down(self, var::shot_timer);
    extra_ship::count_down(self, var::shot2_timer);
    extra_ship::count_down(self, var::bomb_timer);
    extra_ship::flames(self);
    if (global[var::button1] == 1) {
        const bool focus = global[var::button3] == 1;
        const int row = extra_ship::power_row();
        if (focus && self[var::shot2_timer] == 0) {
            global[var::imageframe] += 1;
            script(pvl_Script_scr_playsnd, snd_player_shot, 1);
            extra_ship::fire(self, obj_g85_plasma, 24, kPlasma[row], kPlasmaCount[row]);
            self[var::flash_timer] = 0;
            self[var::shot2_timer] = kPlasmaInterval[row];
        } else if (!focus && self[var::shot_timer] == 0) {
            global[var::imageframe] += 1;
            script(pvl_Script_scr_playsnd, snd_player_shot, 1);
            extra_ship::fire(self, obj_g85_shot, 20, kShots[row], kShotCount[row]);
            self[var::flash_timer] = 0;
            self[var::shot_timer] = kShotInterval[row];
        }
    }
    extra_ship::bomb(self, 240, true);
}

GAME_EVENT(obj_g85, Draw, 0) {
    call(builtin_fn::draw_self);
    extra_ship::draw_lights(self, kFlashes, kFlames, 2);
}

// Faship: one timer, two patterns: with FOCUS a seven-shot fan that widens volley by volley and
// snaps shut, without it a straight wall of five; faster with FOCUS, and its sprite follows FOCUS.

#include "game/player/extra_ship.h"

namespace {

using volley::Shot;

// Fires a volley while button1 is held and shot_timer is at zero, with the shot object and the
// delay taken from tables by volley::power_row(), which therefore has to stay within 0 to 3. The
// fan and the wall share shot_timer and shot_angle, so a change of button3 neither cuts a running
// delay short nor resets the angle. Create sets the angle before Step first reads it, and Draw
// puts the lights down before the hull.
constexpr int32_t kFanShots[4] = {obj_fashot1, obj_fashot2, obj_fashot3, obj_fashot4};
constexpr double kFanInterval[4] = {6, 6, 5, 5};
constexpr int32_t kWallShots[4] = {obj_blshot1, obj_blshot2, obj_blshot3, obj_blshot4};
// Rows 0 and 1 hold the same wall, 16 px wide from -8 to 8, so the step between them comes from
// kWallShots and a delay of 4 instead of 5. Rows 2 and 3 widen it to 20 and 22 px.
constexpr Shot kWalls[4][5] = {{{.turn = 90, .from = {.dx = -8, .dy = 15}},
                                {.turn = 90, .from = {.dx = -4, .dy = 10}},
                                {.turn = 90, .from = {.dx = 0, .dy = -7}},
                                {.turn = 90, .from = {.dx = 4, .dy = 10}},
                                {.turn = 90, .from = {.dx = 8, .dy = 15}}},
                               {{.turn = 90, .from = {.dx = -8, .dy = 15}},
                                {.turn = 90, .from = {.dx = -4, .dy = 10}},
                                {.turn = 90, .from = {.dx = 0, .dy = -7}},
                                {.turn = 90, .from = {.dx = 4, .dy = 10}},
                                {.turn = 90, .from = {.dx = 8, .dy = 15}}},
                               {{.turn = 90, .from = {.dx = -10, .dy = 15}},
                                {.turn = 90, .from = {.dx = -5, .dy = 10}},
                                {.turn = 90, .from = {.dx = 0, .dy = -7}},
                                {.turn = 90, .from = {.dx = 5, .dy = 10}},
                                {.turn = 90, .from = {.dx = 10, .dy = 15}}},
                               {{.turn = 90, .from = {.dx = -11, .dy = 15}},
                                {.turn = 90, .from = {.dx = -6, .dy = 10}},
                                {.turn = 90, .from = {.dx = 0, .dy = -7}},
                                {.turn = 90, .from = {.dx = 6, .dy = 10}},
                                {.turn = 90, .from = {.dx = 11, .dy = 15}}}};
constexpr double kWallInterval[4] = {5, 4, 3, 3};
constexpr double kFashipFlashes[3][2] = {{-8, 6}, {0, -7}, {8, 6}};
constexpr double kFashipFlames[3][2] = {{-4, 13}, {0, 13}, {4, 13}};

}  // namespace

GAME_EVENT(obj_faship, Create, 0) {
    extra_ship::create(self, 4, 3, 5, 4, 0);
    // At angle 0 all seven turns of the fan come out as 90, so a fan fired at this angle is a
    // bundle of parallel shots.
    self[var::shot_angle] = 0;
    direction(self) = 90;
}

GAME_EVENT(obj_faship, Step, 0) {
    event_inherited();
    const bool focus = global[var::button3] == 1;
    sprite_index(self) = focus ? spr_faship : spr_faship2;
    extra_ship::count_down(self, var::shot_timer);
    extra_ship::count_down(self, var::bomb_timer);
    extra_ship::flames(self);
    if (global[var::button1] == 1 && self[var::shot_timer] == 0) {
        const int row = volley::power_row();
        volley::shot_sound(snd_player_shot);
        if (focus) {
            // The angle is read once per volley and scaled by 1, 2 and 3 to both sides of 90. With
            // a = 5 the turns run from 75 to 105 in steps of 5, a fan 30 degrees wide.
            const double a = self[var::shot_angle].real();
            const Shot fan[7] = {{.turn = 90 - 2 * a, .from = {.dx = -8, .dy = 10}},
                                 {.turn = 90 - a, .from = {.dx = -4, .dy = 10}},
                                 {.turn = 90, .from = {.dx = 0, .dy = -7}},
                                 {.turn = 90 + a, .from = {.dx = 4, .dy = 10}},
                                 {.turn = 90 + 2 * a, .from = {.dx = 8, .dy = 10}},
                                 {.turn = 90 - 3 * a, .from = {.dx = -10, .dy = 12}},
                                 {.turn = 90 + 3 * a, .from = {.dx = 10, .dy = 12}}};
            volley::fire(self, fan, kFanShots[row], 24);
            self[var::flash_timer] = 0;
            self[var::shot_timer] = kFanInterval[row];
            // The angle moves on after the volley is fired, so the change shows in the next fan.
            extra_ship::cycle_angle(self, 4);
        } else {
            volley::fire(self, kWalls[row], kWallShots[row], 24);
            self[var::flash_timer] = 0;
            self[var::shot_timer] = kWallInterval[row];
            // The wall itself ignores shot_angle but still moves it on, by a step of 6 at
            // poweruplevel 3. The first fan after button3 goes down therefore opens at whatever
            // angle the walls left behind.
            extra_ship::cycle_angle(self, global[var::poweruplevel] * 2);
        }
    }
    // This stands outside the shot test, so the bomb depends on neither button1 nor shot_timer
    // here.
    extra_ship::bomb(self, 300, false);
}

// The flashes and flames under the hull.
GAME_EVENT(obj_faship, Draw, 0) {
    extra_ship::draw_lights(self, kFashipFlashes, kFashipFlames, 3);
    draw_self();
}

// G85: two guns on timers of their own, a shot gun without FOCUS and a plasma fan with it; slower
// with FOCUS.

#include "game/player/extra_ship.h"

namespace {

using volley::Shot;

// Runs two guns from one button: button1 fires, and button3 picks which gun and which timer are
// used. Both timers are counted down in every Step, so one gun goes on cooling while the other
// fires, and a switch of button3 can bring a volley at once. Each row has five slots whether it
// fills them or not, so a count table tells volley::fire how many to take.
constexpr Shot kPlasma[4][5] = {{{.turn = 80, .from = {.dx = -12, .dy = -6}},
                                 {.turn = 90, .from = {.dx = 0, .dy = -12}},
                                 {.turn = 100, .from = {.dx = 12, .dy = -6}}},
                                {{.turn = 70, .from = {.dx = -12, .dy = -6}},
                                 {.turn = 80, .from = {.dx = 0, .dy = -12}},
                                 {.turn = 100, .from = {.dx = 0, .dy = -12}},
                                 {.turn = 110, .from = {.dx = 12, .dy = -6}}},
                                {{.turn = 60, .from = {.dx = -12, .dy = -6}},
                                 {.turn = 80, .from = {.dx = -12, .dy = -6}},
                                 {.turn = 90, .from = {.dx = 0, .dy = -12}},
                                 {.turn = 100, .from = {.dx = 12, .dy = -6}},
                                 {.turn = 120, .from = {.dx = 12, .dy = -6}}},
                                {{.turn = 60, .from = {.dx = -12, .dy = -6}},
                                 {.turn = 80, .from = {.dx = -12, .dy = -6}},
                                 {.turn = 90, .from = {.dx = 0, .dy = -12}},
                                 {.turn = 100, .from = {.dx = 12, .dy = -6}},
                                 {.turn = 120, .from = {.dx = 12, .dy = -6}}}};
// Each count has to equal the shots written in its row of kPlasma. A larger one would pass
// unfilled slots to volley::fire, and a smaller one would drop shots from the end of the row.
constexpr size_t kPlasmaCount[4] = {3, 4, 5, 5};
// Rows 2 and 3 of kPlasma are identical, so the last power step makes the plasma faster, not
// wider.
constexpr double kPlasmaInterval[4] = {4, 4, 4, 3};
constexpr Shot kShots[4][5] = {
    {{.turn = 90, .from = {.dx = -8, .dy = -6}}, {.turn = 90, .from = {.dx = 8, .dy = -6}}},
    {{.turn = 80, .from = {.dx = -8, .dy = -6}},
     {.turn = 90, .from = {.dx = 0, .dy = 0}},
     {.turn = 100, .from = {.dx = 8, .dy = -6}}},
    {{.turn = 80, .from = {.dx = -8, .dy = -6}},
     {.turn = 90, .from = {.dx = -8, .dy = -6}},
     {.turn = 90, .from = {.dx = 8, .dy = -6}},
     {.turn = 100, .from = {.dx = 8, .dy = -6}}},
    {{.turn = 74, .from = {.dx = -8, .dy = -6}},
     {.turn = 86, .from = {.dx = -8, .dy = -6}},
     {.turn = 90, .from = {.dx = 0, .dy = -12}},
     {.turn = 94, .from = {.dx = 8, .dy = -6}},
     {.turn = 106, .from = {.dx = 8, .dy = -6}}}};
constexpr size_t kShotCount[4] = {2, 3, 4, 5};
// The two-shot row has the shortest delay. With timers that drop by one a step, 12 steps still
// give 8, 9, 12 and 15 shots for rows 0 to 3, so more power means more fire.
constexpr double kShotInterval[4] = {3, 4, 4, 4};
constexpr double kG85Flashes[3][2] = {{-9, -6}, {0, -12}, {9, -6}};
constexpr double kG85Flames[2][2] = {{-3, 10}, {3, 10}};

}  // namespace

GAME_EVENT(obj_g85, Create, 0) {
    extra_ship::create(self, 4, 3, 3, 2, 4);
    // Zero means ready, so the plasma gun needs no first wait.
    self[var::shot2_timer] = 0;
}

GAME_EVENT(obj_g85, Step, 0) {
    event_inherited();
    extra_ship::count_down(self, var::shot_timer);
    extra_ship::count_down(self, var::shot2_timer);
    extra_ship::count_down(self, var::bomb_timer);
    extra_ship::flames(self);
    if (global[var::button1] == 1) {
        const bool focus = global[var::button3] == 1;
        const int row = volley::power_row();
        if (focus && self[var::shot2_timer] == 0) {
            // The frame goes up before the volley because each plasma shot copies it in its Create
            // event. At 5 it becomes 6, the first new shot finds 6 > 5 and puts both itself and
            // the counter back to 0, and the rest of the volley starts at 0 too.
            global[var::imageframe] += 1;
            volley::shot_sound(snd_player_shot);
            volley::fire(self, std::span(kPlasma[row], kPlasmaCount[row]), obj_g85_plasma, 24);
            self[var::flash_timer] = 0;
            self[var::shot2_timer] = kPlasmaInterval[row];
        } else if (!focus && self[var::shot_timer] == 0) {
            // Both guns advance the same global counter, so a change of gun carries the animation
            // on from where it stood.
            global[var::imageframe] += 1;
            volley::shot_sound(snd_player_shot);
            volley::fire(self, std::span(kShots[row], kShotCount[row]), obj_g85_shot, 20);
            self[var::flash_timer] = 0;
            self[var::shot_timer] = kShotInterval[row];
        }
    }
    extra_ship::bomb(self, 240, true);
}

GAME_EVENT(obj_g85, Draw, 0) {
    // The hull is drawn first, so the flashes and flames lie over it.
    draw_self();
    extra_ship::draw_lights(self, kG85Flashes, kG85Flames, 2);
}

// The sailor: comes down in numbers bending as its movement says, and inside the view fires five
// volleys straight down, a fan of fast bullets with a slow pair that opens wider each time.

#include "game/stage1_enemies/fighter.h"
#include "game/stage3_enemies/regular.h"

namespace {

using volley::atk_angle;
using volley::Shot;

// The order matters, since a level takes the first 1, 3 or 5 entries: the centre, then the pair 1
// degree off, then the pair 3 degrees off. Counts of 2 or 4 would fire a lopsided fan.
constexpr Shot kFan[] = {{.turn = 270}, {.turn = 271}, {.turn = 269}, {.turn = 273}, {.turn = 267}};
constexpr Shot kPair[] = {{.turn = 270, .plus = -atk_angle}, {.turn = 270, .plus = atk_angle}};
struct SailorLevel {
    int fan;  // the first bullets of kFan
    double pair_speed, turn;
};
// The pair starts closed and opens by turn after each volley. Over five volleys the first level
// gives 0, 22, 44, 66 and 88 degrees to each side, the last 0, 15, 30, 45 and 60.
constexpr SailorLevel kSailorLevels[] = {{1, 2, 22}, {3, 2, 18}, {5, 3, 15}};

void volley_down(Inst self) {
    const int row = regular::threat_row();
    if (row < 0) return;
    const SailorLevel& level = kSailorLevels[row];
    volley::fire(self, std::span<const Shot>(kFan, size_t(level.fan)), obj_bullet2, 4);
    volley::fire(self, kPair, obj_bullet1, level.pair_speed);
    self[var::atk_angle] += level.turn;
}

}  // namespace

GAME_EVENT(obj_sailor, Create, 0) {
    self[var::enemyHP] = 40;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    speed(self) = 2.5;
    direction(self) = 270;
    image_speed(self) = 0;
    for (const int32_t v :
         {var::choice, var::timer, var::shot_timer, var::atk_angle, var::lock, var::movement, var::thr_timer})
        self[v] = 0;
    self[var::num_of_shots] = 5;
    self[var::mode] = 1;
}

GAME_EVENT(obj_sailor, Step, 0) {
    regular::face(self);
    fighter::exhaust(self);
    regular::leave(self);
    regular::steer(self, 0.005);
    if (!regular::mode_is(self, 1)) return;
    if (regular::on_screen() && regular::below_line(self, 1)) self[var::shot_timer] += 1;
    // The sailor keeps its own clock: a volley on every fifth counted step, so all five are spent
    // after 25.
    if (self[var::shot_timer] >= 5) {
        volley_down(self);
        volley::shot_sound(snd_en_shot1);
        self[var::shot_timer] = 0;
        self[var::num_of_shots] -= 1;
    }
    // The count falls by one from 5, so it meets 0 exactly. Mode 2 then stops the firing part
    // above, while facing and steering continue.
    if (self[var::num_of_shots] == 0) self[var::mode] = 2;
}

GAME_EVENT(obj_sailor, Other, 25) {
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(x(self), y(self), obj_explosion);
    instance_create(x(self), y(self), obj_coin);
    self[var::b] = instance_create(x(self), y(self), obj_coin);
    // The second coin starts on the same spot as the first; a random drift of up to half a pixel a
    // step parts them.
    hspeed(on(ScriptValue(self[var::b]))) = random_range(-0.5, 0.5);
    regular::death_sound(self);
    regular::throw_wreck(self, obj_sailorfried);
    instance_destroy();
}

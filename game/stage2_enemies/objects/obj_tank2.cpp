// The small stage-2 ground tank: pairs of parallel shots from two muzzles every 50 steps, counted
// against its budget only at the lowest threat level.

#include "game/stage2_enemies/ground_tank.h"

namespace {

using volley::Point;
using volley::Shot;

// Both muzzles take their heading from var::aim and sit 3 pixels above and below the origin, so a
// pair flies parallel, 6 pixels apart.
constexpr Point kUpper{var::aim, 0, -3}, kLower{var::aim, 0, 3};
// Object and speed are left out here because tank2_fire passes them for the whole volley.
constexpr Shot kPair[] = {{.turn = 0, .from = kUpper}, {.turn = 0, .from = kLower}};
// The same pair three times, at the aim and one degree to either side, so the six shots open out
// slowly with distance.
constexpr Shot kTriplePair[] = {{.turn = 0, .from = kUpper},  {.turn = 0, .from = kLower},
                                {.turn = 1, .from = kUpper},  {.turn = 1, .from = kLower},
                                {.turn = -1, .from = kUpper}, {.turn = -1, .from = kLower}};

// Only level 1 spends num_of_shots, so its budget of 9 lasts nine volleys. Levels 2 and above test
// the budget but leave it as it was, and level 0 fires no bullets at all.
void tank2_fire(Inst self, int level) {
    if (level != 0 && self[var::num_of_shots] > 0) {
        if (level == 1) {
            volley::fire(self, kPair, obj_bullet2, 2);
            self[var::num_of_shots] -= 1;
        } else if (level == 2) {
            volley::fire(self, kPair, obj_bullet2, 4);
        } else {
            volley::fire(self, kTriplePair, obj_bullet2, 5);
        }
    }
    // The sound comes with every volley time that passes the target test.
    volley::shot_sound(snd_en_shot1);
}

constexpr double kTank2Volleys[] = {20, 45};
// The shared tank code reaches tank2_fire through the fire member. Designated initialisers must
// keep the order in which Design declares its members.
const ground_tank::Design kTank2Design{.hp = 25,
                                       .shots = 9,
                                       .wake = 24,
                                       .volleys = kTank2Volleys,
                                       .rewinds_past_60 = false,
                                       .gap_divisor = 2,
                                       .fire = tank2_fire,
                                       .points = 100};

}  // namespace

GAME_EVENT(obj_tank2, Create, 0) {
    ground_tank::create(self, kTank2Design);
}

GAME_EVENT(obj_tank2, Step, 0) {
    ground_tank::step(self, kTank2Design);
}

GAME_EVENT(obj_tank2, Other, 25) {
    ground_tank::die(kTank2Design);
    const ScriptValue at_x = x(self), at_y = y(self);
    // One coin drifts right and the other left at 0.1, so the two do not stay stacked on the spot
    // where they appear.
    for (const double drift : {0.1, -0.1}) hspeed(on(instance_create(at_x, at_y, obj_coin))) = drift;
    self[var::dead] = instance_create(at_x, at_y, obj_groundcrater);
    instance_destroy();
}

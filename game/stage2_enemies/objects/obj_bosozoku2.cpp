// The second biker: one fan aimed at the ship, then speeds off downward.

#include "game/stage2_enemies/biker.h"

namespace {

using volley::aim;
using volley::Shot;

// The third number is a turn in degrees from the biker's aim. With aim at 270 the five shots leave
// at 270, 230, 310, 255 and 285, the slower obj_bullet2 pair lying inside the faster spread.
constexpr Shot kBosozoku2Level1[] = {{obj_bullet4, 3, 0, aim},
                                     {obj_bullet4, 3, -40, aim},
                                     {obj_bullet4, 3, 40, aim},
                                     {obj_bullet2, 2, -15, aim},
                                     {obj_bullet2, 2, 15, aim}};
constexpr Shot kBosozoku2Level2[] = {{obj_bullet4, 4, 0, aim},
                                     {obj_bullet4, 4, -40, aim},
                                     {obj_bullet4, 4, 40, aim},
                                     {obj_bullet2, 3, -15, aim},
                                     {obj_bullet2, 3, 15, aim}};
// The highest level swaps the two bullet objects: obj_bullet2 now makes the fast outer shots at 0
// and 50 either side, and four slower obj_bullet4 fill in at 15 and 35.
constexpr Shot kBosozoku2Level3[] = {{obj_bullet2, 4, 0, aim},  {obj_bullet2, 4, -50, aim},
                                     {obj_bullet2, 4, 50, aim}, {obj_bullet4, 3, -15, aim},
                                     {obj_bullet4, 3, 15, aim}, {obj_bullet4, 3, -35, aim},
                                     {obj_bullet4, 3, 35, aim}};
constexpr std::span<const Shot> kBosozoku2Levels[3] = {kBosozoku2Level1, kBosozoku2Level2, kBosozoku2Level3};

}  // namespace

GAME_EVENT(obj_bosozoku2, Create, 0) {
    biker::create(self, 1);
}

GAME_EVENT(obj_bosozoku2, Step, 0) {
    // The aim is worked out before count_and_fire, since the shots in the fan read var::aim at the
    // moment they leave.
    biker::head(self);
    // With no ship in play the fan points straight down.
    if (instance_exists(obj_hitbox)) {
        self[var::target] = instance_nearest(x(self), y(self), obj_hitbox);
        const Target target = on(ScriptValue(self[var::target]));
        self[var::aim] = point_direction(x(self), y(self), x(target), y(target));
    } else {
        // -4 is GameMaker's noone, so target does not keep pointing at a ship that has gone.
        self[var::target] = -4;
        self[var::aim] = 270;
    }
    if (biker::mode_is(self, 1)) {
        biker::count_and_fire(self, 2, kBosozoku2Levels);
        if (self[var::num_of_shots] == 0) self[var::mode] = 2;
    } else if (biker::mode_is(self, 2)) {
        // No heading is set here, so the biker only gains pace: 0.02 a step is one whole unit of
        // speed every 50 steps.
        speed(self) += 0.02;
    }
}

GAME_EVENT(obj_bosozoku2, Other, 25) {
    biker::die(self);
}

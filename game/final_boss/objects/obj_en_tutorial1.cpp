// The tutorial's target drone: the diving fighter's approach (homing on the ship, two firing poses
// with nothing fired), then a veer to a random side that the homing keeps bending back. Shot down,
// it counts for the tutorial text's kill count.

#include "game/stage1_enemies/fighter.h"

namespace {

// Below the view's upper part: a side drawn once, then a turn of at most 2 degrees a step toward
// an angle within 45 degrees of it, a little faster every step.
void veer(Inst self) {
    if (!(y(self) > global[var::yview] + 200)) return;
    if (self[var::chosen] == 0) {
        self[var::choice] = choose(1, 2);
        self[var::chosen] = 1;
    }
    if (self[var::choice] == 1) {
        self[var::a] = random_range(-45, 45) + 180;
        self[var::choice] = 3;
    }
    if (self[var::choice] == 2) {
        self[var::a] = random_range(-45, 45);
        self[var::choice] = 3;
    }
    script(pvl_Script_scr_turntoangle, self[var::a], 2);
    speed(self) += 0.01;
}

void count_kill() {
    WITH(obj_textbox) game::self_var(var::enemiesdead) += 1;
}

}  // namespace

GAME_EVENT(obj_en_tutorial1, Create, 0) {
    fighter::create(self, 10, 3, false);
    self[var::shadow_ok] = 0;
    self[var::choice] = 0;
    self[var::chosen] = 0;
}

GAME_EVENT(obj_en_tutorial1, Step, 0) {
    fighter::opening(self);
    fighter::home(self);
    if (fighter::mode_is(self, 1))
        fighter::pose_twice(self);
    else if (fighter::mode_is(self, 2))
        veer(self);
}

GAME_EVENT(obj_en_tutorial1, Other, 25) {
    fighter::die(self, obj_coin, true, count_kill);
}

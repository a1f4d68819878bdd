// The biker: two fixed fans straight down, then veers off diagonally toward the other side, or
// turns back upward when it rides down the middle.

#include "game/stage2_enemies/biker.h"

namespace {

using volley::Shot;

constexpr Shot kBosozokuLevel1[] = {{obj_bullet2, 3, 270}, {obj_bullet1, 2, 250}, {obj_bullet1, 2, 290}};
constexpr Shot kBosozokuLevel2[] = {{obj_bullet2, 4, 270}, {obj_bullet1, 3, 245}, {obj_bullet1, 3, 295}};
constexpr Shot kBosozokuLevel3[] = {{obj_bullet2, 4, 270},
                                    {obj_bullet1, 3, 240},
                                    {obj_bullet1, 3, 300},
                                    {obj_bullet1, 3, 210},
                                    {obj_bullet1, 3, 330}};
constexpr std::span<const Shot> kBosozokuLevels[3] = {kBosozokuLevel1, kBosozokuLevel2, kBosozokuLevel3};

// The way off by choice: 0 down-left, 1 down-right, 2 back up through straight left.
struct Exit {
    double heading, turn;
};
constexpr Exit kExits[] = {{225, 3}, {315, 3}, {90, 5}};

}  // namespace

GAME_EVENT(obj_bosozoku, Create, 0) {
    biker::create(self, 2);
}

GAME_EVENT(obj_bosozoku, Step, 0) {
    biker::head(self);
    if (biker::mode_is(self, 1)) {
        biker::count_and_fire(self, 5, kBosozokuLevels);
        if (self[var::num_of_shots] == 0) {
            const ScriptValue centre = global[var::xview] + 120;
            self[var::choice] = x(self) < centre ? 1 : x(self) > centre ? 0 : 2;
            self[var::mode] = 2;
        }
    } else if (biker::mode_is(self, 2)) {
        for (int choice = 0; choice < 3; ++choice) {
            if (self[var::choice] != choice) continue;
            const Exit& exit = kExits[choice];
            script(pvl_Script_scr_turntoangle, exit.heading, exit.turn);
            if (direction(self) == exit.heading) speed(self) += 0.1;
        }
    }
}

GAME_EVENT(obj_bosozoku, Other, 25) {
    biker::die(self);
}

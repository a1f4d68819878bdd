// Damage to an enemy from a player shot, by shot type.

#include "game/common/game_code.h"

namespace {

// Damage of shot types 1 to 16; type 2 grows with the power level and is looked up apart.
constexpr double kDamage[17] = {0, 2.8, 0, 1, 1, 4, 2, 4, 2.35, 3.5, 4, 4.5, 5, 3.5, 6, 1.7, 1.7};
constexpr double kPoweredDamage[5] = {0, 3, 3.5, 4, 4.5};

double damage_of(const ScriptValue& type) {
    for (int k = 1; k <= 16; ++k) {
        if (type != k) continue;
        if (k != 2) return kDamage[k];
        for (int level = 1; level <= 4; ++level)
            if (global[var::poweruplevel] == level) return kPoweredDamage[level];
        return 0;
    }
    return 0;
}

}  // namespace

// enhit_scr(type): only an enemy low enough into the view and on the shootable layer is hurt.
GAME_SCRIPT(enhit_scr) {
    if (y(self) < global[var::yview] + self[var::yminimum]) return 0;
    if (self[var::z] != 128) return 0;
    self[var::enemyHP] -= damage_of(argument[0]);
    if (!self[var::blink_ok]) self[var::blink_ok] = 1;
    return 0;
}

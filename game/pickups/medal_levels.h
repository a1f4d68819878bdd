#pragma once
// The medal levels: the coins each level needs for the next, the medal object of each level and
// what a medal of each level pays.

#include <cmath>

#include "game/common/game_code.h"

namespace medal_levels {

// Coins needed at a medal level (1 to 10) for the next one; level 10 is the last.
inline double need(const ScriptValue& level) {
    static constexpr double kNeed[11] = {0, 50, 75, 100, 150, 200, 250, 325, 400, 500, 999999};
    const double whole = std::trunc(game::real_of(level));
    return kNeed[whole < 1 ? 1 : whole > 10 ? 10 : int(whole)];
}

// The medal object of a level (1 to 10); outside that range none (-1).
inline int32_t object_of(const ScriptValue& level) {
    static_assert(obj_medal10 == obj_medal + 9);
    const double whole = std::trunc(game::real_of(level));
    return whole >= 1 && whole <= 10 ? int32_t(obj_medal + int(whole) - 1) : -1;
}

// What a medal of a level pays: the step added to the medal bonus and the points before the bonus
// at a low rank (below 1) and at a high one.
struct Worth {
    double bonus_step, low_base, high_base;
};
inline const Worth& worth(int level) {
    static constexpr Worth kWorth[10] = {
        {.bonus_step = 10, .low_base = 1000, .high_base = 2000},
        {.bonus_step = 20, .low_base = 2000, .high_base = 4000},
        {.bonus_step = 30, .low_base = 3000, .high_base = 6000},
        {.bonus_step = 40, .low_base = 4000, .high_base = 8000},
        {.bonus_step = 50, .low_base = 5000, .high_base = 10000},
        {.bonus_step = 60, .low_base = 6000, .high_base = 12500},
        {.bonus_step = 70, .low_base = 7000, .high_base = 15000},
        {.bonus_step = 80, .low_base = 8000, .high_base = 20000},
        {.bonus_step = 90, .low_base = 9000, .high_base = 25000},
        {.bonus_step = 100, .low_base = 10000, .high_base = 50000},
    };
    return kWorth[level - 1];
}

// Creates the medal of the current medal level at a point; its id, or -4 when the level names none.
inline ScriptValue create_current(const ScriptValue& x, const ScriptValue& y) {
    const int32_t medal = object_of(global[var::medallevel]);
    return medal < 0 ? ScriptValue(-4) : instance_create(x, y, medal);
}

}  // namespace medal_levels

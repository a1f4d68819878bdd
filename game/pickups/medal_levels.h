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
        {10, 1000, 2000},  {20, 2000, 4000},  {30, 3000, 6000},  {40, 4000, 8000},  {50, 5000, 10000},
        {60, 6000, 12500}, {70, 7000, 15000}, {80, 8000, 20000}, {90, 9000, 25000}, {100, 10000, 50000},
    };
    return kWorth[level - 1];
}

// Creates the medal of the current medal level at a point; its id, or -4 when the level names none.
inline ScriptValue create_current(const ScriptValue& x, const ScriptValue& y) {
    const int32_t medal = object_of(global[var::medallevel]);
    return medal < 0 ? ScriptValue(-4) : instance_create(x, y, medal);
}

}  // namespace medal_levels

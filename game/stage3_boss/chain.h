#pragma once
// What the three forms of the stage-3 boss share: the rest line they bob about, and the last row of
// their timelines, which sends the first pass back to 180 and ends the second in the time-out.

#include "game/combat/boss_kit.h"

namespace chain {

inline constexpr boss_kit::Rest kRest{.line = 104, .reach = 6};

inline void repeat_or_time_out(Inst self) {
    if (self[var::rep] == 0) {
        self[var::rep] = 1;
        self[var::timer] = 179;
    } else if (self[var::rep] == 1) {
        event_user(14);
    }
}

}  // namespace chain

#pragma once
// What the final boss's three forms share: their animation loops, their end of a pass, their
// muzzles kept in variables, (forms 2 and 3) their stations and rest line, and their wrecks.

#include "game/combat/boss_kit.h"
#include "game/combat/wreck.h"

namespace final_boss {

// The frames a form loops over: the idle loop from 0 to `idle_last`, the attack loop back to
// `attack_first` once past `attack_last`; animstate 0 leaves the frame alone.
struct Loops {
    double idle_last, attack_first, attack_last;
};
inline void loop_frames(Inst self, const Loops& loops) {
    if (self[var::animstate] == 1) {
        image_speed(self) = 0.25;
        if (image_index(self) > loops.idle_last) image_index(self) = 0;
    } else if (self[var::animstate] == 2) {
        image_speed(self) = 0.25;
        if (image_index(self) > loops.attack_last) image_index(self) = loops.attack_first;
    }
}

// The attack routine's first word: the idle loop while no pattern runs, else the attack loop.
inline void choose_loop(Inst self) {
    if (self[var::atk_phase] == 0) self[var::animstate] = 1;
    if (self[var::atk_phase] > 0) self[var::animstate] = 2;
}

// The end of a pass: after the first the clock goes back to `restart` with rep 1; after the
// second, the time-out (user event 14).
template <int restart>
void again_or_time_out(Inst self) {
    if (self[var::rep] == 1) {
        event_user(14);
    } else {
        self[var::timer] = restart;
        self[var::rep] = 1;
    }
}

// A muzzle: the variables that hold its place this step.
struct Muzzle {
    int32_t x, y;
};
inline constexpr Muzzle kLeft{var::x1, var::y1}, kRight{var::x2, var::y2};
// One bullet from a muzzle.
inline void shoot(Inst self, const Muzzle& from, int32_t object, double speed, double direction) {
    script(pvl_Script_scr_basicshot, self[from.x], self[from.y], object, speed, direction);
}

// Forms 2 and 3: four stations in the upper part of the view, and the bob about yview + 90.
inline constexpr boss_kit::Station kStations[] = {{1, 120, 70}, {2, 60, 80}, {3, 180, 80}, {4, 120, 90}};
inline constexpr boss_kit::Rest kRest{.line = 90, .reach = 6};

// The wrecks sink ever faster, drawn as they were made.
inline constexpr wreck::Design kSinking{.gain = 0.01,
                                        .shrink = 0.005,
                                        .smoke = obj_emitsmokesmall,
                                        .upright = false,
                                        .pull = wreck::Pull::kDown,
                                        .angled = false};

}  // namespace final_boss

#pragma once
// What the boss forms share. A form's Step reads as its list of steps:
//
//   boss_kit::take_aim(self);
//   boss_kit::count_attacks(self);
//   boss_kit::go_to_station(self, kStations, 2);
//   boss_kit::attack(self);
//   boss_kit::run_timeline(self, kTimeline, boss_kit::Clock::kFromRelease);
//   boss_kit::bob(self, kRest);
//   boss_kit::leave_view(self);
//
// its timeline is a table of rows (`{.at = 180, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}}}`,
// `{.at = 3900, .raise = 14}`), its attack routines fire volleys (volley.h) with the values of a
// column per difficulty where the difficulties differ by numbers alone, and its end events are a
// few verbs in the order its text gives (death_sound, bullets_to_coins, place, make_form,
// open_dialogue).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "game/combat/volley.h"
#include "game/common/game_code.h"

namespace boss_kit {

using volley::Point;
using volley::Shot;

// ---- Difficulty ----

// The difficulty a form keeps for its life: threatlevel held within 1 to 3.
double difficulty();
// A table with a column per difficulty, and the column of the form's dif.
template <class T>
using PerDif = std::array<T, 3>;
int column(Inst self);
template <class T>
const T& of_dif(Inst self, const PerDif<T>& table) {
    return table[size_t(column(self))];
}

// ---- Attack slots ----

// A slot: its pattern number, its counter and its turning angle.
struct Slot {
    int32_t phase, timer, angle;
};
inline constexpr Slot slot1{var::atk_phase, var::atk_timer, var::atk_angle};
inline constexpr Slot slot2{var::atk_phase2, var::atk_timer2, var::atk_angle2};
inline constexpr Slot slot3{var::atk_phase3, var::atk_timer3, var::atk_angle3};
// The counter of each slot whose pattern number is above 0 grows by 1.
void count_attacks(Inst self, std::initializer_list<Slot> slots = {slot1, slot2, slot3});
// The counter holds one of the values (the engine's equality).
bool one_of(const Var& counter, std::initializer_list<double> values);
bool one_of(const Var& counter, std::span<const double> values);
// Raises the attack routine of the form's dif.
void attack(Inst self);

// ---- Aim ----

// tar becomes the hitbox nearest to the form and aim the direction to it; aim 270 (tar kept)
// when there is none.
void take_aim(Inst self);
// The same for several aim points: tar the hitbox nearest to `nearest_from`, each point's aim
// variable the direction from the point to it; with no hitbox aim becomes 270 and the other aim
// variables keep their values.
void take_aim(Inst self, std::span<const Point> points, Point nearest_from = {});

// ---- Moving ----

// A place relative to the view's top-left corner that `movement` selects.
struct Station {
    int movement;
    double dx, dy;
};
// Steps toward the station of the current movement (its whole part) by at most `step` pixels;
// a movement with no station leaves the form where it is. `floored`: the station's place is taken
// down to whole pixels.
void go_to_station(Inst self, std::span<const Station> stations, double step, bool floored = false);

// The rest line yview + line and the bob's reach either side of it.
struct Rest {
    double line;
    double reach;
};
// Entry brake: the descent gains 0.01 a step while above the rest line and stops for good on it.
void brake(Inst self, const Rest& rest);
// yy takes the rest line; while the form stands (vspeed 0) it drifts 0.1 a step down (hover 0)
// or up (hover 1), turning once beyond the reach.
void bob(Inst self, const Rest& rest);
// Destroys the form (no end event) once it is past a side or the bottom of the view.
bool leave_view(Inst self);

// ---- Timeline ----

struct Assign {
    int32_t var = -1;
    double value = 0;
};
// At a whole timer value: the assignments in order, then the routine, then the user event.
struct Row {
    int at;
    Assign set[8] = {};
    void (*then)(Inst self) = nullptr;
    int32_t raise = -1;
};
enum class Clock : uint8_t {
    kFromCreation,  // timer grows every step
    kFromRelease,   // timer grows while ready is 1, and a row applies only in a step in which it
                    // moved (a form held again does not repeat the row it stands on)
    kWhileReady,    // timer grows while ready is 1, and the row it stands on applies every step,
                    // held or not
};
void run_timeline(Inst self, std::span<const Row> rows, Clock clock);
// A row's routine: movement becomes one of the stations 2, 3 and 4.
void choose_station(Inst self);
// A row's routine at the end of a two-pass timeline: after the first pass (rep 0) the clock goes
// back to 179 with rep 1; after the second, the time-out (user event 14).
void second_pass_or_time_out(Inst self);

// ---- Health bar ----

// The health bar, asked for once the boss is within half its height of the view's top edge; a
// boss refused because another boss's bar is up asks again until it gets one.
void ask_for_bar(Inst self);

// ---- The end of a form ----

// The boss explosion sound, restarted.
void death_sound();
// Every enemy bullet turns into a coin.
void bullets_to_coins();
// An instance of the object at the form; its id.
ScriptValue place(Inst self, int32_t object);
// A wreck thrown from the form: speed 0.5 along 270 give or take 5 degrees; its id.
ScriptValue launch_wreck(Inst self, int32_t wreck);
// Where the next form comes: at the form, or at a place relative to the view's top-left corner.
struct Place {
    bool in_view = false;
    double dx = 0, dy = 0;
};
constexpr Place in_view(double dx, double dy) {
    return {true, dx, dy};
}
ScriptValue make_form(Inst self, int32_t form, Place place = {});
// The boss dialogue at the form, kept in text, opened on its page.
void open_dialogue(Inst self, double page);
// A part whose id the form keeps in a variable goes (nothing when it is gone already).
void remove_part(Inst self, int32_t id_var);

}  // namespace boss_kit

// User events 1, 2 and 3: the attack routine, one for every difficulty.
#define BOSS_ATTACK_ROUTINE(object, routine) \
    GAME_EVENT(object, Other, 11) {          \
        routine(self);                       \
    }                                        \
    GAME_EVENT(object, Other, 12) {          \
        routine(self);                       \
    }                                        \
    GAME_EVENT(object, Other, 13) {          \
        routine(self);                       \
    }

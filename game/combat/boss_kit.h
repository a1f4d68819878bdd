#pragma once
// What the boss forms share: the aim at the ship, the attack counters, view-relative stations, the
// entry brake and bob, the leave test, timeline rows, volley tables with a column per difficulty,
// and the end of a form (sound, bullets to coins, wreck, next form, dialogue page).

#include <array>
#include <cstdint>
#include <span>

#include "game/common/game_code.h"

namespace boss_kit {

// The difficulty a form keeps for its life: threatlevel held within 1 to 3.
double difficulty();
// The column of a per-difficulty table for the form's dif.
int column(Inst self);
template <class T>
using PerDif = std::array<T, 3>;

// tar and aim toward the nearest hitbox; aim 270 when there is none.
void take_aim(Inst self);
// Each attack counter whose selector is above 0 grows by 1.
void count_attacks(Inst self);
// Raises the attack routine of the form's dif.
void attack(Inst self);

// A place relative to the view's top-left corner; `moves` false: no move for that selector.
struct Station {
    bool moves = false;
    double dx = 0, dy = 0;
};
// Steps toward the station `movement` selects (1-based) by at most `step` pixels.
void go_to_station(Inst self, std::span<const Station> stations, double step);

// Entry brake at yview + line, then the bob of 0.1 a step within 3 pixels of that line.
void brake_and_bob(Inst self, double line);
// Destroys the form (no end event) once it is past a side or the bottom of the view.
bool leave_view(Inst self);

// Timeline rows: at a whole timer value, assignments in order. A movement of kChooseStation
// draws one of the stations 2, 3 and 4.
inline constexpr double kChooseStation = -1;
struct Assign {
    int32_t var = -1;
    double value = 0;
};
struct Row {
    int timer;
    std::array<Assign, 8> sets;
};
void apply_row(Inst self, std::span<const Row> rows);
// The released clock: timer grows while ready is 1, and a row applies only in a step in which
// the timer moved (a form held again does not repeat the row it stands on).
void run_timeline(Inst self, std::span<const Row> rows);

// One bullet of a volley from (x + dx, y + dy), at
// turn + aim·k_aim + atk_angle·k_angle + atk_angle2·k_angle2 + direction·k_heading.
struct Shot {
    int32_t object;
    double speed;
    double turn;
    double dx = 0, dy = 0;
    int k_aim = 0, k_angle = 0, k_angle2 = 0, k_heading = 0;
};
constexpr Shot aimed(int32_t object, double speed, double turn, double dx = 0, double dy = 0) {
    return Shot{object, speed, turn, dx, dy, 1};
}
constexpr Shot fixed(int32_t object, double speed, double direction, double dx = 0, double dy = 0) {
    return Shot{object, speed, direction, dx, dy};
}
void fire(Inst self, std::span<const Shot> volley);
void fire_one(Inst self, const Shot& shot);

// The health bar, asked for once the boss is within half its height of the view's top edge; a
// boss refused because another boss's bar is up asks again until it gets one.
void ask_for_bar(Inst self);
// Held by a dialogue: can_damage off while a dialogue is on the field.
bool held(Inst self);

// The end of a form, in this order: the boss explosion sound, the wreck (when there is one), the
// enemy bullets turned into coins (when shot down), the next form (when there is one), the
// dialogue with its page, and the form itself goes.
struct FormEnd {
    int32_t wreck = -1;
    int32_t next_form = -1;
    double phase = 0;
};
void end_form(Inst self, bool shot_down, const FormEnd& end);

}  // namespace boss_kit

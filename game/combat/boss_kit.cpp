// What the boss forms share (see boss_kit.h).

#include "game/combat/boss_kit.h"

#include <cmath>

namespace boss_kit {

double difficulty() {
    const double level = game::real_of(global[var::threatlevel]);
    // A fraction inside the range passes through unrounded: 2.5 stays 2.5.
    return level < 1 ? 1 : level > 3 ? 3 : level;
}

int column(Inst self) {
    // The cast drops the fraction, so dif 2.9 gives 2 and column 1. Clamping to 0..2 keeps of_dif
    // inside its three entries.
    const int dif = int(game::real_of(self[var::dif]));
    return dif < 1 ? 0 : dif > 3 ? 2 : dif - 1;
}

void count_attacks(Inst self, std::initializer_list<Slot> slots) {
    // In the step order of the header, a row that zeroes a counter runs after this, so the attack
    // routine first sees that counter as 1, a step later.
    for (const Slot& slot : slots)
        if (self[slot.phase] > 0) self[slot.timer] += 1;
}

bool one_of(const Var& counter, std::initializer_list<double> values) {
    return one_of(counter, std::span<const double>(values.begin(), values.size()));
}

bool one_of(const Var& counter, std::span<const double> values) {
    const ScriptValue count = counter;
    for (const double value : values)
        if (count == value) return true;
    return false;
}

void attack(Inst self) {
    // User event n is Other event 10 + n, so dif 1 to 3 reach the events BOSS_ATTACK_ROUTINE
    // defines. Unlike column(), nothing clamps dif here.
    event_user(self[var::dif]);
}

void take_aim(Inst self) {
    static constexpr Point kOrigin[] = {volley::aim};
    take_aim(self, kOrigin);
}

void take_aim(Inst self, std::span<const Point> points, Point nearest_from) {
    if (!instance_exists(obj_hitbox)) {
        self[var::aim] = 270;
        return;
    }
    // The target is chosen once, so every point aims at the same hitbox even when another is
    // nearer to that point.
    self[var::tar] = instance_nearest(x(self) + nearest_from.dx, y(self) + nearest_from.dy, obj_hitbox);
    const Target tar = on(ScriptValue(self[var::tar]));
    for (const Point& point : points)
        self[point.aim] = point_direction(x(self) + point.dx, y(self) + point.dy, x(tar), y(tar));
}

void go_to_station(Inst self, std::span<const Station> stations, double step, bool floored) {
    const double movement = std::trunc(game::real_of(self[var::movement]));
    for (const Station& station : stations)
        if (double(station.movement) == movement) {
            // Worked out afresh from the view each step, so the station travels with the scrolling
            // view.
            const ScriptValue tx = global[var::xview] + station.dx, ty = global[var::yview] + station.dy;
            if (floored)
                mp_linear_step(std::floor(game::real_of(tx)), std::floor(game::real_of(ty)), step, 0);
            else
                mp_linear_step(tx, ty, step, 0);
            return;
        }
}

void brake(Inst self, const Rest& rest) {
    if (y(self) >= global[var::yview] + rest.line)
        vspeed(self) = 0;
    else if (vspeed(self) > 0.1)
        vspeed(self) += 0.01;
}

void bob(Inst self, const Rest& rest) {
    self[var::yy] = global[var::yview] + rest.line;
    if (vspeed(self) != 0) return;
    y(self) += self[var::hover] == 0 ? 0.1 : -0.1;
    if (y(self) > self[var::yy] + rest.reach) self[var::hover] = 1;
    if (y(self) < self[var::yy] - rest.reach) self[var::hover] = 0;
}

bool leave_view(Inst self) {
    const ScriptValue half_w = sprite_width(self) / 2, half_h = sprite_height(self) / 2;
    // The top edge is not tested, so a form still waiting above the view survives.
    const bool gone = x(self) < global[var::xview] - half_w || x(self) > global[var::xview] + 240 + half_w ||
                      y(self) > global[var::yview] + 320 + half_h;
    if (gone) instance_destroy();
    return gone;
}

namespace {
void apply_row(Inst self, std::span<const Row> rows) {
    const double timer = std::floor(game::real_of(self[var::timer]));
    for (const Row& row : rows) {
        if (double(row.at) != timer) continue;
        for (const Assign& set : row.set) {
            // The default var of -1 marks the end of the used entries; anything after it is
            // ignored.
            if (set.var < 0) break;
            self[set.var] = set.value;
        }
        if (row.then != nullptr) row.then(self);
        if (row.raise >= 0) event_user(row.raise);
        // Only the first matching row runs, and a timer changed by its routine is not matched
        // again until the next call.
        return;
    }
}
}  // namespace

void run_timeline(Inst self, std::span<const Row> rows, Clock clock) {
    // Read before the row applies, so a row that changes ready affects the clock from the next
    // step.
    const bool released = self[var::ready] == 1;
    if (clock == Clock::kFromRelease && !released) return;
    if (clock != Clock::kWhileReady || released) self[var::timer] += 1;
    apply_row(self, rows);
}

void choose_station(Inst self) {
    self[var::movement] = choose(2, 3, 4);
}

void second_pass_or_time_out(Inst self) {
    if (self[var::rep] == 0) {
        self[var::rep] = 1;
        // run_timeline adds 1 before matching, so the second pass resumes with the row at 180.
        self[var::timer] = 179;
    } else if (self[var::rep] == 1) {
        event_user(14);
    }
}

void ask_for_bar(Inst self) {
    // The script call stands last because it is the request itself: it runs only when the position
    // and flag tests pass.
    if (y(self) > global[var::yview] - sprite_height(self) / 2 && !self[var::healthbarmade] &&
        script(pvl_Script_scr_bosshealthbar))
        self[var::healthbarmade] = 1;
}

void death_sound() {
    script(pvl_Script_scr_playsnd, snd_en_groundbossdeath, 1);
}

void bullets_to_coins() {
    script(pvl_Script_scr_clearbullets2);
}

ScriptValue place(Inst self, int32_t object) {
    return instance_create(x(self), y(self), object);
}

ScriptValue launch_wreck(Inst self, int32_t wreck) {
    // scr_basicshot applies a negative rank: at -0.2 the wreck leaves at 0.3. It also overwrites
    // the form's bullet variable.
    return script(pvl_Script_scr_basicshot, x(self), y(self), wreck, 0.5, 270 + random_range(-5, 5));
}

ScriptValue make_form(Inst self, int32_t form, Place where) {
    if (!where.in_view) return place(self, form);
    return instance_create(global[var::xview] + where.dx, global[var::yview] + where.dy, form);
}

void open_dialogue(Inst self, double page) {
    self[var::text] = place(self, obj_ctrl_bosstext);
    // Set after creation, so the page replaces any phase the Create event gave.
    on(ScriptValue(self[var::text]))[var::phase] = page;
}

void remove_part(Inst self, int32_t id_var) {
    const ScriptValue part = self[id_var];
    // The variable keeps its old id, so a repeated call finds no instance and does nothing.
    if (game::is_number(part) && instance_exists(part)) WITH(part) instance_destroy();
}

}  // namespace boss_kit

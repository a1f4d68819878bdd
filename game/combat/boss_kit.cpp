// What the boss forms share (see boss_kit.h).

#include "game/combat/boss_kit.h"

#include <cmath>

namespace boss_kit {

double difficulty() {
    const double level = game::real_of(global[var::threatlevel]);
    return level < 1 ? 1 : level > 3 ? 3 : level;
}

int column(Inst self) {
    const int dif = int(game::real_of(self[var::dif]));
    return dif < 1 ? 0 : dif > 3 ? 2 : dif - 1;
}

void take_aim(Inst self) {
    if (game::truth(call(builtin_fn::instance_exists, obj_hitbox))) {
        self[var::tar] =
            call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_hitbox);
        const Target tar = on(ScriptValue(self[var::tar]));
        self[var::aim] = call(builtin_fn::point_direction, self[builtin_var::x], self[builtin_var::y],
                              tar[builtin_var::x], tar[builtin_var::y]);
    } else {
        self[var::aim] = 270;
    }
}

void count_attacks(Inst self) {
    if (self[var::atk_phase] > 0) self[var::atk_timer] += 1;
    if (self[var::atk_phase2] > 0) self[var::atk_timer2] += 1;
    if (self[var::atk_phase3] > 0) self[var::atk_timer3] += 1;
}

void attack(Inst self) {
    call(builtin_fn::event_user, self[var::dif]);
}

void go_to_station(Inst self, std::span<const Station> stations, double step) {
    const double movement = std::trunc(game::real_of(self[var::movement]));
    if (movement < 1 || movement > double(stations.size())) return;
    const Station& station = stations[size_t(movement) - 1];
    if (!station.moves) return;
    call(builtin_fn::mp_linear_step, global[var::xview] + station.dx, global[var::yview] + station.dy, step,
         0);
}

void brake_and_bob(Inst self, double line) {
    if (self[builtin_var::y] >= global[var::yview] + line)
        self[builtin_var::vspeed] = 0;
    else if (self[builtin_var::vspeed] > 0.1)
        self[builtin_var::vspeed] += 0.01;
    self[var::yy] = global[var::yview] + line;
    if (self[builtin_var::vspeed] == 0) {
        self[builtin_var::y] += self[var::hover] == 0 ? 0.1 : -0.1;
        if (self[builtin_var::y] > self[var::yy] + 3) self[var::hover] = 1;
        if (self[builtin_var::y] < self[var::yy] - 3) self[var::hover] = 0;
    }
}

bool leave_view(Inst self) {
    const ScriptValue half_w = self[builtin_var::sprite_width] / 2,
                      half_h = self[builtin_var::sprite_height] / 2;
    const bool gone = self[builtin_var::x] < global[var::xview] - half_w ||
                      self[builtin_var::x] > global[var::xview] + 240 + half_w ||
                      self[builtin_var::y] > global[var::yview] + 320 + half_h;
    if (gone) call(builtin_fn::instance_destroy);
    return gone;
}

void apply_row(Inst self, std::span<const Row> rows) {
    const double timer = std::floor(game::real_of(self[var::timer]));
    for (const Row& row : rows) {
        if (double(row.timer) != timer) continue;
        for (const Assign& set : row.sets) {
            if (set.var < 0) break;
            if (set.var == var::movement && set.value == kChooseStation)
                self[var::movement] = call(builtin_fn::choose, 2, 3, 4);
            else
                self[set.var] = set.value;
        }
        return;
    }
}

void run_timeline(Inst self, std::span<const Row> rows) {
    if (self[var::ready] != 1) return;
    self[var::timer] += 1;
    apply_row(self, rows);
}

void fire_one(Inst self, const Shot& shot) {
    double direction = shot.turn;
    if (shot.k_aim != 0) direction += shot.k_aim * game::real_of(self[var::aim]);
    if (shot.k_angle != 0) direction += shot.k_angle * game::real_of(self[var::atk_angle]);
    if (shot.k_angle2 != 0) direction += shot.k_angle2 * game::real_of(self[var::atk_angle2]);
    if (shot.k_heading != 0) direction += shot.k_heading * game::real_of(self[builtin_var::direction]);
    script(pvl_Script_scr_basicshot, self[builtin_var::x] + shot.dx, self[builtin_var::y] + shot.dy,
           shot.object, shot.speed, direction);
}

void fire(Inst self, std::span<const Shot> volley) {
    for (const Shot& shot : volley) fire_one(self, shot);
}

void ask_for_bar(Inst self) {
    if (self[builtin_var::y] > global[var::yview] - self[builtin_var::sprite_height] / 2 &&
        !game::truth(self[var::healthbarmade]) && game::truth(script(pvl_Script_scr_bosshealthbar)))
        self[var::healthbarmade] = 1;
}

bool held(Inst self) {
    return !game::truth(self[var::can_damage]) &&
           game::truth(call(builtin_fn::instance_exists, obj_ctrl_bosstext));
}

void end_form(Inst self, bool shot_down, const FormEnd& end) {
    script(pvl_Script_scr_playsnd, snd_en_groundbossdeath, 1);
    if (end.wreck >= 0)
        script(pvl_Script_scr_basicshot, self[builtin_var::x], self[builtin_var::y], end.wreck, 0.5,
               270 + call(builtin_fn::random_range, -5, 5));
    if (shot_down) script(pvl_Script_scr_clearbullets2);
    if (end.next_form >= 0)
        call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], end.next_form);
    self[var::text] =
        call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_ctrl_bosstext);
    on(ScriptValue(self[var::text]))[var::phase] = end.phase;
    call(builtin_fn::instance_destroy);
}

}  // namespace boss_kit

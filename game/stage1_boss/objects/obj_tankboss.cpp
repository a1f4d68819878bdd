// The stage-1 boss, first form: comes down into the view carrying its hull, moves between two
// stations on a timeline that repeats from 300 to 2300, and hands over to the jet form.

#include "game/combat/boss_kit.h"

namespace {

using boss_kit::Assign;
using boss_kit::Row;
using boss_kit::Shot;

constexpr boss_kit::Station kStations[] = {{true, 120, 80}, {}, {}, {true, 120, 140}};

constexpr Row kTimeline[] = {
    {300, {{{var::atk_phase, 1}, {var::atk_timer, 0}}}},
    {540, {{{var::atk_phase, 0}, {var::atk_timer, 0}}}},
    {600, {{{var::atk_phase2, 1}, {var::atk_timer2, 0}}}},
    {720, {{{var::movement, 4}}}},
    {840, {{{var::movement, 1}}}},
    {900,
     {{{var::atk_phase, 0},
       {var::atk_timer, 0},
       {var::atk_phase2, 0},
       {var::atk_timer2, 0},
       {var::movement, 2}}}},
    {960, {{{var::atk_phase3, 1}, {var::atk_timer3, 0}}}},
    {1020, {{{var::movement, 3}}}},
    {1100, {{{var::movement, 2}}}},
    {1180, {{{var::movement, 3}}}},
    {1240, {{{var::movement, 2}}}},
    {1300, {{{var::movement, 4}}}},
    {1400, {{{var::atk_phase3, 0}, {var::atk_timer3, 0}, {var::movement, 3}}}},
    {1500,
     {{{var::atk_phase3, 2},
       {var::atk_timer3, 0},
       {var::atk_angle, 240},
       {var::atk_angle2, 300},
       {var::movement, 1}}}},
    {1600, {{{var::movement, 2}}}},
    {1700, {{{var::movement, 3}}}},
    {1800, {{{var::movement, 2}}}},
    {1900, {{{var::movement, 3}}}},
    {2000, {{{var::atk_phase, 3}, {var::atk_timer, 0}, {var::movement, 1}}}},
    {2300,
     {{{var::atk_phase, 0},
       {var::atk_timer, 0},
       {var::atk_phase2, 0},
       {var::atk_timer2, 0},
       {var::atk_phase3, 0},
       {var::atk_timer3, 0},
       {var::timer, 299},
       {var::movement, 1}}}},
};

// The volleys, a column per difficulty where they differ.
constexpr Shot kFanHard[] = {boss_kit::aimed(obj_bullet2, 4, 0), boss_kit::aimed(obj_bullet2, 4, 20),
                             boss_kit::aimed(obj_bullet2, 4, -20), boss_kit::aimed(obj_bullet2, 4, -45),
                             boss_kit::aimed(obj_bullet2, 4, 45)};
constexpr Shot kFan[] = {boss_kit::aimed(obj_bullet2, 3, 0), boss_kit::aimed(obj_bullet4, 3, 25),
                         boss_kit::aimed(obj_bullet2, 3, 45), boss_kit::aimed(obj_bullet4, 3, -25),
                         boss_kit::aimed(obj_bullet2, 3, -45)};
constexpr Shot kCluster1[] = {boss_kit::aimed(obj_bullet2, 3, 0), boss_kit::aimed(obj_bullet2, 3, 15),
                              boss_kit::aimed(obj_bullet2, 3, -15)};
constexpr Shot kCluster2[] = {boss_kit::aimed(obj_bullet4, 3, 0), boss_kit::aimed(obj_bullet4, 3, 15),
                              boss_kit::aimed(obj_bullet4, 3, -15), boss_kit::aimed(obj_bullet4, 3, 3),
                              boss_kit::aimed(obj_bullet4, 3, -3)};
constexpr Shot kCluster3[] = {boss_kit::aimed(obj_bullet4, 3, 0),   boss_kit::aimed(obj_bullet4, 3, 18),
                              boss_kit::aimed(obj_bullet4, 3, -18), boss_kit::aimed(obj_bullet4, 3, 3),
                              boss_kit::aimed(obj_bullet4, 3, -3),  boss_kit::aimed(obj_bullet4, 3, 6),
                              boss_kit::aimed(obj_bullet4, 3, -6)};
// Inner guns at (x -+ 32, y + 28), both along aim; the first two alone at difficulty 1.
constexpr Shot kStream[] = {
    boss_kit::aimed(obj_bullet3, 4, 0, -32, 28),  boss_kit::aimed(obj_bullet3, 4, 0, 32, 28),
    boss_kit::aimed(obj_bullet3, 4, -2, -32, 28), boss_kit::aimed(obj_bullet3, 4, -2, 32, 28),
    boss_kit::aimed(obj_bullet3, 4, 2, -32, 28),  boss_kit::aimed(obj_bullet3, 4, 2, 32, 28)};
constexpr double kStreamValues[] = {5, 35, 50, 60, 65, 70, 75, 80, 85, 90};

struct Column {
    std::span<const Shot> fan, cluster;
    size_t stream_shots;
    double sweep_at, sweep_step, fans_at, fans_left_step, fans_right_step;
};
const boss_kit::PerDif<Column> kColumns = {{
    {kFan, kCluster1, 2, 10, 30, 9, 20, 20},
    {kFan, kCluster2, 6, 8, 20, 6, 15, 15},
    {kFanHard, kCluster3, 6, 8, 11, 6, 13, 17},
}};

// Outer guns at (x -+ 88, y - 64).
void sweep(Inst self) {
    for (const double side : {-1.0, 1.0})
        for (const double d : {0.0, -10.0, -40.0, 10.0, 40.0})
            boss_kit::fire_one(self, Shot{obj_bullet2, 3, d, 88 * side, -64, 1, side < 0 ? 1 : -1});
}

void rotating_fans(Inst self) {
    for (const double d : {0.0, -30.0, 30.0})
        boss_kit::fire_one(self, Shot{obj_bullet3, 3, d, -88, -64, 0, 1});
    for (const double d : {0.0, -30.0, 30.0})
        boss_kit::fire_one(self, Shot{obj_bullet3, 3, d, 88, -64, 0, 0, 1});
}

void shot_sound() {
    script(pvl_Script_scr_playsnd, snd_en_shot1, 1);
}

void attack_routine(Inst self) {
    const Column& c = kColumns[size_t(boss_kit::column(self))];
    if (self[var::atk_phase] == 1 && self[var::atk_timer] == 20) {
        boss_kit::fire(self, c.fan);
        shot_sound();
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 3 && self[var::atk_timer] == 20) {
        boss_kit::fire(self, c.cluster);
        shot_sound();
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase2] == 1) {
        for (const double value : kStreamValues) {
            if (self[var::atk_timer2] != value) continue;
            boss_kit::fire(self, std::span<const Shot>(kStream).first(c.stream_shots));
            shot_sound();
            break;
        }
        if (self[var::atk_timer2] == 90) self[var::atk_timer2] = 0;
    }
    if (self[var::atk_phase3] == 1 && self[var::atk_timer3] == c.sweep_at) {
        sweep(self);
        shot_sound();
        self[var::atk_angle] += c.sweep_step;
        self[var::atk_timer3] = 0;
    }
    if (self[var::atk_phase3] == 2 && self[var::atk_timer3] == c.fans_at) {
        rotating_fans(self);
        shot_sound();
        self[var::atk_angle] += c.fans_left_step;
        self[var::atk_angle2] -= c.fans_right_step;
        self[var::atk_timer3] = 0;
    }
}

}  // namespace

GAME_EVENT(obj_tankboss, Create, 0) {
    self[var::enemyHP] = 4800;
    self[var::movement] = 0;
    self[var::dif] = boss_kit::difficulty();
    self[builtin_var::direction] = 270;
    self[builtin_var::image_angle] = self[builtin_var::direction];
    self[builtin_var::speed] = 2.75;
    self[var::hover] = 0;
    self[var::timer] = 0;
    self[var::atk_timer] = 0;
    self[var::atk_phase] = 1;
    for (const int32_t v : {var::atk_phase2, var::atk_phase3, var::atk_timer2, var::atk_timer3,
                            var::atk_angle, var::atk_angle2, var::aim, var::made})
        self[v] = 0;
    call(builtin_fn::event_inherited);
    self[var::shadow_ok] = global[var::drawshadow] > 0.5 ? 1 : 0;
}

GAME_EVENT(obj_tankboss, Step, 0) {
    boss_kit::take_aim(self);
    if (self[builtin_var::y] >= global[var::yview] - self[builtin_var::sprite_height] &&
        self[var::made] == 0) {
        self[var::tur1] =
            call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_tankhull);
        self[var::made] = 1;
    }
    boss_kit::count_attacks(self);
    if (self[var::timer] > 240) boss_kit::go_to_station(self, kStations, 2);
    boss_kit::attack(self);
    self[var::timer] += 1;
    boss_kit::apply_row(self, kTimeline);
    boss_kit::brake_and_bob(self, 80);
    boss_kit::leave_view(self);
}

// The hull rides 8 pixels above the body.
GAME_EVENT(obj_tankboss, Step, 2) {
    call(builtin_fn::event_inherited);
    if (self[var::made] == 1 && game::truth(call(builtin_fn::instance_exists, self[var::tur1]))) {
        const Target hull = on(ScriptValue(self[var::tur1]));
        hull[builtin_var::x] = self[builtin_var::x];
        hull[builtin_var::y] = self[builtin_var::y] - 8;
    }
}

// The hull goes with the body (tur1 holds an id once made is 1).
GAME_EVENT(obj_tankboss, Destroy, 0) {
    if (self[var::made] == 1 && game::truth(call(builtin_fn::instance_exists, self[var::tur1])))
        WITH(self[var::tur1].get()) call(builtin_fn::instance_destroy);
}

GAME_EVENT(obj_tankboss, Other, 11) {
    attack_routine(self);
}
GAME_EVENT(obj_tankboss, Other, 12) {
    attack_routine(self);
}
GAME_EVENT(obj_tankboss, Other, 13) {
    attack_routine(self);
}

// Time-out end.
GAME_EVENT(obj_tankboss, Other, 24) {
    boss_kit::end_form(self, false, {.next_form = obj_tankjet, .phase = 2});
}

// Shot down.
GAME_EVENT(obj_tankboss, Other, 25) {
    boss_kit::end_form(self, true, {.next_form = obj_tankjet, .phase = 2});
}

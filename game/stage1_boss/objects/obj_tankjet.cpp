// The stage-1 boss, second form: drops the falling hull, waits at its upper station while the
// dialogue holds it, then runs a timeline from 180 to 2400 between four stations, turning its body
// toward the ship, and hands over to the third form.

#include "game/combat/boss_kit.h"

namespace {

using boss_kit::kChooseStation;
using boss_kit::Row;
using boss_kit::Shot;

constexpr boss_kit::Station kStations[] = {
    {true, 120, 80}, {true, 90, 100}, {true, 150, 100}, {true, 120, 140}};

constexpr Row kTimeline[] = {
    {1, {{{var::timer, 179}}}},
    {180, {{{var::atk_phase, 1}, {var::atk_timer, 0}}}},
    {420, {{{var::atk_phase3, 1}, {var::atk_timer3, 0}, {var::movement, 3}}}},
    {500, {{{var::movement, 2}}}},
    {580, {{{var::movement, 3}}}},
    {660, {{{var::movement, 2}}}},
    {740, {{{var::movement, 3}}}},
    {800, {{{var::movement, 1}}}},
    {850,
     {{{var::atk_phase, 0},
       {var::atk_timer, 0},
       {var::atk_angle, 0},
       {var::atk_phase3, 0},
       {var::atk_timer3, 0},
       {var::movement, 4}}}},
    {910, {{{var::atk_phase, 2}, {var::atk_timer, 0}, {var::movement, 1}}}},
    {1000, {{{var::atk_phase, 0}, {var::atk_timer, 0}, {var::movement, 1}}}},
    {1060, {{{var::atk_phase2, 1}, {var::atk_timer2, 0}, {var::atk_timer, 0}}}},
    {1120, {{{var::movement, 2}}}},
    {1180, {{{var::movement, 3}}}},
    {1300, {{{var::movement, 2}}}},
    {1420, {{{var::movement, 3}}}},
    {1560, {{{var::movement, 1}}}},
    {1680, {{{var::movement, 4}}}},
    {1800,
     {{{var::atk_angle, 0},
       {var::atk_phase, 0},
       {var::atk_timer, 0},
       {var::atk_phase2, 0},
       {var::atk_timer2, 0},
       {var::atk_phase3, 0},
       {var::atk_timer3, 0},
       {var::movement, 1}}}},
    {1860, {{{var::atk_phase2, 2}, {var::atk_timer2, 0}, {var::atk_angle, 0}}}},
    {1980, {{{var::atk_phase, 5}, {var::atk_timer, 0}, {var::movement, kChooseStation}}}},
    {2100, {{{var::movement, kChooseStation}}}},
    {2200, {{{var::movement, kChooseStation}}}},
    {2300, {{{var::movement, kChooseStation}}}},
    {2400,
     {{{var::atk_phase, 0},
       {var::atk_timer, 0},
       {var::atk_phase2, 0},
       {var::atk_timer2, 0},
       {var::atk_phase3, 0},
       {var::atk_timer3, 0},
       {var::timer, 179},
       {var::movement, 1}}}},
};

struct Column {
    double s1, s2, n5;
    std::array<double, 3> t21;
    double s21, n22, d22, n31;
};
constexpr boss_kit::PerDif<Column> kColumns = {{
    {3, 4, 30, {30, 60, 90}, 4, 10, 15, 40},
    {4, 5, 30, {30, 60, 90}, 5, 10, 15, 40},
    {4, 5, 15, {15, 30, 45}, 5, 6, 12, 20},
}};

// Channel 2's four fans: +a on the fans about 315 and 135, -a on those about 225 and 45.
constexpr Shot kFourFans[] = {
    {obj_bullet2, 0, 315, 0, -25, 0, 1},  {obj_bullet2, 0, 300, 0, -25, 0, 1},
    {obj_bullet2, 0, 330, 0, -25, 0, 1},  {obj_bullet2, 0, 135, 0, -25, 0, 1},
    {obj_bullet2, 0, 120, 0, -25, 0, 1},  {obj_bullet2, 0, 150, 0, -25, 0, 1},
    {obj_bullet2, 0, 210, 0, -25, 0, -1}, {obj_bullet2, 0, 225, 0, -25, 0, -1},
    {obj_bullet2, 0, 240, 0, -25, 0, -1}, {obj_bullet2, 0, 30, 0, -25, 0, -1},
    {obj_bullet2, 0, 45, 0, -25, 0, -1},  {obj_bullet2, 0, 60, 0, -25, 0, -1},
};
constexpr Shot kSweepPair[] = {{obj_bullet2, 2, 340, 0, -25, 0, -1}, {obj_bullet2, 2, 200, 0, -25, 0, 1}};
constexpr Shot kTwinSalvo[] = {
    boss_kit::fixed(obj_bullet2, 5, 270, -48, -48), boss_kit::fixed(obj_bullet2, 4, 225, -48, -48),
    boss_kit::fixed(obj_bullet2, 4, 315, -48, -48), boss_kit::fixed(obj_bullet2, 3, 200, -48, -48),
    boss_kit::fixed(obj_bullet2, 3, 340, -48, -48), boss_kit::fixed(obj_bullet2, 5, 270, 48, -48),
    boss_kit::fixed(obj_bullet2, 4, 225, 48, -48),  boss_kit::fixed(obj_bullet2, 4, 315, 48, -48),
    boss_kit::fixed(obj_bullet2, 3, 200, 48, -48),  boss_kit::fixed(obj_bullet2, 3, 340, 48, -48)};

void sound(int32_t which) {
    script(pvl_Script_scr_playsnd, which, 1);
}

void attack_routine(Inst self) {
    const Column& c = kColumns[size_t(boss_kit::column(self))];
    if (self[var::atk_phase] == 1) {
        if (self[var::atk_timer] == 30 || self[var::atk_timer] == 35 || self[var::atk_timer] == 40) {
            boss_kit::fire_one(self, boss_kit::aimed(obj_bullet2, c.s1, 0));
            sound(snd_en_shot1);
        }
        if (self[var::atk_timer] == 60) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 2 && self[var::atk_timer] == 10) {
        boss_kit::fire_one(self, boss_kit::aimed(obj_bullet3, c.s2, 0));
        sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 5 && self[var::atk_timer] == c.n5) {
        for (const double centre : {0.0, 45.0, -45.0, 90.0, -90.0})
            for (const double d : {0.0, 5.0, -5.0})
                boss_kit::fire_one(self, boss_kit::aimed(obj_bullet2, 4, centre + d));
        sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase2] == 1) {
        if (self[var::atk_timer2] == c.t21[0] || self[var::atk_timer2] == c.t21[1] ||
            self[var::atk_timer2] == c.t21[2]) {
            for (Shot shot : kFourFans) {
                shot.speed = c.s21;
                boss_kit::fire_one(self, shot);
            }
            self[var::atk_angle] -= 20;
            sound(snd_en_shot1);
        }
        if (self[var::atk_timer2] == c.t21[2]) self[var::atk_timer2] = 0;
    }
    if (self[var::atk_phase2] == 2) {
        if (self[var::atk_timer2] == c.n22) {
            boss_kit::fire(self, kSweepPair);
            self[var::atk_angle] += c.d22;
            if (self[var::atk_angle] > 180) self[var::atk_angle] = 0;
            sound(snd_en_shot1);
        }
        if (self[var::atk_timer2] == 10) self[var::atk_timer2] = 0;
    }
    if (self[var::atk_phase3] == 1 && self[var::atk_timer3] == c.n31) {
        boss_kit::fire(self, kTwinSalvo);
        sound(snd_en_shot2);
        self[var::atk_timer3] = 0;
    }
}

}  // namespace

GAME_EVENT(obj_tankjet, Create, 0) {
    self[var::enemyHP] = 4800;
    self[var::ready] = 0;
    self[var::dif] = boss_kit::difficulty();
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_tankhull2);
    self[var::movement] = 0;
    self[builtin_var::direction] = 270;
    self[builtin_var::image_angle] = self[builtin_var::direction];
    self[builtin_var::speed] = 2.75;
    self[var::hover] = 0;
    for (const int32_t v : {var::timer, var::atk_timer, var::atk_phase, var::atk_phase2, var::atk_phase3,
                            var::atk_timer2, var::atk_timer3, var::atk_angle})
        self[v] = 0;
    self[var::movement] = 1;
    self[var::aim] = 0;
    call(builtin_fn::event_inherited);
    self[var::shadow_ok] = global[var::drawshadow] > 0.5 ? 1 : 0;
}

GAME_EVENT(obj_tankjet, Step, 0) {
    boss_kit::take_aim(self);
    script(pvl_Script_scr_turntoimageangle, self[var::aim], 2);
    boss_kit::count_attacks(self);
    boss_kit::go_to_station(self, kStations, 2);
    boss_kit::attack(self);
    boss_kit::run_timeline(self, kTimeline);
    boss_kit::brake_and_bob(self, 80);
    boss_kit::leave_view(self);
}

GAME_EVENT(obj_tankjet, Other, 11) {
    attack_routine(self);
}
GAME_EVENT(obj_tankjet, Other, 12) {
    attack_routine(self);
}
GAME_EVENT(obj_tankjet, Other, 13) {
    attack_routine(self);
}

// Time-out end.
GAME_EVENT(obj_tankjet, Other, 24) {
    boss_kit::end_form(self, false, {.next_form = obj_shigeru, .phase = 3});
}

// Shot down.
GAME_EVENT(obj_tankjet, Other, 25) {
    boss_kit::end_form(self, true, {.next_form = obj_shigeru, .phase = 3});
}

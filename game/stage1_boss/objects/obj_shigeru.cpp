// The stage-1 boss, third form: flies between four points near the top of the view on a timeline
// from 180 to 3000 and fires one of four patterns; shot down it leaves its wreck and the closing
// dialogue.

#include <initializer_list>

#include "game/combat/boss_kit.h"

namespace {

using boss_kit::Row;

constexpr boss_kit::Station kPoints[] = {{true, 120, 80}, {true, 50, 80}, {true, 190, 80}, {true, 120, 160}};

constexpr Row kTimeline[] = {
    {1, {{{var::timer, 179}}}},
    {180, {{{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 2}}}},
    {280, {{{var::movement, 3}, {var::atk_phase, 1}, {var::atk_timer, 0}}}},
    {380, {{{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 2}}}},
    {480, {{{var::movement, 3}, {var::atk_phase, 1}, {var::atk_timer, 0}}}},
    {580, {{{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 2}}}},
    {640, {{{var::movement, 1}}}},
    {740, {{{var::atk_phase, 0}, {var::atk_timer, 0}}}},
    {770, {{{var::atk_phase, 2}, {var::atk_timer, 0}}}},
    {870, {{{var::movement, 3}}}},
    {930, {{{var::movement, 2}}}},
    {990, {{{var::movement, 3}}}},
    {1050, {{{var::movement, 2}}}},
    {1110, {{{var::movement, 3}}}},
    {1170, {{{var::atk_phase, 0}, {var::atk_timer, 0}, {var::movement, 1}}}},
    {1230, {{{var::atk_phase, 3}, {var::atk_timer, 0}}}},
    {1290, {{{var::movement, 4}}}},
    {1410, {{{var::movement, 1}}}},
    {1530, {{{var::movement, 4}}}},
    {1650, {{{var::movement, 1}}}},
    {1800,
     {{{builtin_var::vspeed, 0},
       {builtin_var::hspeed, 0},
       {var::atk_phase, 0},
       {var::atk_timer, 0},
       {var::movement, 1}}}},
    {1860, {{{var::atk_phase, 4}, {var::atk_timer, 0}, {var::movement, 2}}}},
    {1980, {{{var::movement, 2}}}},
    {2100, {{{var::movement, 3}}}},
    {2220, {{{var::movement, 2}}}},
    {2340, {{{var::atk_phase, 2}, {var::atk_timer, 0}, {var::movement, 4}}}},
    {2440, {{{var::movement, 1}}}},
    {2540, {{{var::movement, 2}}}},
    {2640, {{{var::movement, 1}}}},
    {2740, {{{var::movement, 3}}}},
    {2840, {{{var::movement, 2}}}},
    {2940, {{{var::movement, 1}}}},
    {3000,
     {{{builtin_var::speed, 0},
       {builtin_var::direction, 270},
       {var::atk_phase, 0},
       {var::atk_timer, 0},
       {var::movement, 1},
       {var::timer, 179}}}},
};

// Firing and reset steps of the four patterns.
struct Column {
    double f1, r1, f2, f3, r3, f4, r4;
};
constexpr boss_kit::PerDif<Column> kColumns = {{
    {30, 60, 30, 30, 45, 60, 70},
    {20, 60, 20, 20, 45, 40, 70},
    {18, 18, 18, 25, 25, 12, 12},
}};

// Stacks of five bullets at one speed toward aim + each turn. With `alternate` the objects take
// turns over the volley from `first`, carried in `next` from one call to the next; otherwise all
// are obj_bullet4.
void stacks(Inst self, double speed, std::initializer_list<double> turns, bool alternate, int& next) {
    for (const double turn : turns)
        for (int k = 0; k < 5; ++k) {
            const int32_t object = !alternate ? obj_bullet4 : next == 0 ? obj_bullet4 : obj_bullet2;
            next = 1 - next;
            boss_kit::fire_one(self, boss_kit::aimed(object, speed, turn));
        }
}

void sound(int32_t which) {
    script(pvl_Script_scr_playsnd, which, 1);
}

void attack_routine(Inst self) {
    const int col = boss_kit::column(self);
    const Column& c = kColumns[size_t(col)];
    const bool alternate = col == 0;
    if (self[var::atk_phase] == 1) {
        if (self[var::atk_timer] == c.f1) {
            int next = 0;
            if (col == 2) {
                stacks(self, 5, {0, -2, 2, -3, 3}, false, next);
            } else {
                stacks(self, 4, {0, -2, 2}, alternate, next);
                next = 0;
                stacks(self, 3, {0, -2, 2}, alternate, next);
            }
            sound(snd_en_shot2);
        }
        if (self[var::atk_timer] == c.r1) self[var::atk_timer] = 0;
    } else if (self[var::atk_phase] == 2) {
        if (self[var::atk_timer] == c.f2) {
            for (int k = 0; k < 18; ++k)
                boss_kit::fire_one(self, boss_kit::Shot{obj_bullet4, 3, 20.0 * k, 0, 0, 0, 0, 0, 1});
            sound(snd_en_shot1);
            self[var::atk_timer] = 0;
        }
    } else if (self[var::atk_phase] == 3) {
        if (self[var::atk_timer] == c.f3) {
            for (const double speed : {3.0, 4.0, 5.0}) {
                if (col == 2)
                    for (const double turn : {0.0, 1.0, -1.0, -30.0, 30.0})
                        boss_kit::fire_one(self, boss_kit::aimed(obj_bullet3, speed, turn));
                else
                    for (const double turn : {0.0, -30.0, 30.0})
                        boss_kit::fire_one(self, boss_kit::aimed(obj_bullet3, speed, turn));
            }
            sound(snd_en_shot2);
        }
        if (self[var::atk_timer] == c.r3) self[var::atk_timer] = 0;
    } else if (self[var::atk_phase] == 4) {
        if (self[var::atk_timer] == c.f4) {
            int next = 1;  // from obj_bullet2, across the whole volley
            stacks(self, 4, {0, -3, 3}, alternate, next);
            stacks(self, 3, {40, 37, 43}, alternate, next);
            stacks(self, 2, {-40, -43, -37}, alternate, next);
            sound(snd_en_shot2);
        }
        if (self[var::atk_timer] == c.r4) self[var::atk_timer] = 0;
    }
}

}  // namespace

GAME_EVENT(obj_shigeru, Create, 0) {
    self[var::enemyHP] = 2500;
    self[var::ready] = 0;
    self[var::dif] = boss_kit::difficulty();
    self[builtin_var::image_speed] = 0.25;
    self[var::movement] = 1;
    self[builtin_var::direction] = 270;
    self[builtin_var::image_angle] = self[builtin_var::direction];
    self[var::timer] = 0;
    self[var::atk_phase] = 0;
    self[var::atk_timer] = 0;
    self[var::aim] = 0;
    call(builtin_fn::event_inherited);
    self[var::shadow_ok] = game::truth(global[var::drawshadow]) ? 1 : 0;
}

GAME_EVENT(obj_shigeru, Step, 0) {
    boss_kit::take_aim(self);
    if (self[var::atk_phase] > 0) self[var::atk_timer] += 1;
    boss_kit::go_to_station(self, kPoints, 2);
    boss_kit::attack(self);
    boss_kit::run_timeline(self, kTimeline);
    boss_kit::leave_view(self);
}

GAME_EVENT(obj_shigeru, Other, 11) {
    attack_routine(self);
}
GAME_EVENT(obj_shigeru, Other, 12) {
    attack_routine(self);
}
GAME_EVENT(obj_shigeru, Other, 13) {
    attack_routine(self);
}

// Time-out end: the bullets stay.
GAME_EVENT(obj_shigeru, Other, 24) {
    boss_kit::end_form(self, false, {.wreck = obj_shigerufried, .phase = 4});
}

// Shot down.
GAME_EVENT(obj_shigeru, Other, 25) {
    boss_kit::end_form(self, true, {.wreck = obj_shigerufried, .phase = 4});
}

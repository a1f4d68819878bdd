// The final boss, last form: held until the dialogue ends; released, it opens the warp tunnel,
// starts the boss music and runs a timeline of two passes through eight patterns of 100-degree
// fans from its own position. Killed or timed out it ends the stage's fighting: the bullets turn
// to coins, the last dialogue page opens and the stage number becomes 9. No wreck.

#include "game/final_boss/final_boss.h"

namespace {
namespace obj_rakugafinal_parts {
using namespace boss_kit;
using namespace final_boss;

constexpr Loops kLoops{.idle_last = 3, .attack_first = 4, .attack_last = 5};

void clear_bullets(Inst) {
    script(pvl_Script_scr_clearbullets);
}

// Pattern 4 goes on from the angle pattern 3 left; patterns 5 to 8 start on a cleared field.
constexpr Row kTimeline[] = {
    {.at = 60, .set = {{var::movement, 1}}},
    {.at = 120, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::atk_angle, -130}}},
    {.at = 240, .set = {{var::movement, 4}}},
    {.at = 360, .set = {{var::movement, 1}}},
    {.at = 480, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}, {var::atk_angle, -130}}},
    {.at = 640, .set = {{var::movement, 3}}},
    {.at = 820, .set = {{var::movement, 2}}},
    {.at = 940, .set = {{var::movement, 3}}},
    {.at = 1060, .set = {{var::movement, 2}}},
    {.at = 1240,
     .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, -90}, {var::movement, 1}}},
    {.at = 1420, .set = {{var::movement, 2}}},
    {.at = 1600, .set = {{var::movement, 3}}},
    {.at = 1780, .set = {{var::movement, 2}}},
    {.at = 1960, .set = {{var::movement, 3}}},
    {.at = 2100, .set = {{var::atk_phase, 4}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 2250, .set = {{var::movement, 4}}},
    {.at = 2430, .set = {{var::movement, 2}}},
    {.at = 2610, .set = {{var::movement, 3}}},
    {.at = 2800, .set = {{var::movement, 4}}},
    {.at = 3000,
     .set = {{var::atk_phase, 5}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}},
     .then = clear_bullets},
    {.at = 3150, .set = {{var::movement, 3}}},
    {.at = 3300, .set = {{var::movement, 2}}},
    {.at = 3450, .set = {{var::movement, 3}}},
    {.at = 3600,
     .set = {{var::atk_phase, 6}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}},
     .then = clear_bullets},
    {.at = 3750, .set = {{var::movement, 2}}},
    {.at = 3900, .set = {{var::movement, 3}}},
    {.at = 4050, .set = {{var::movement, 2}}},
    {.at = 4200,
     .set = {{var::atk_phase, 7}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}},
     .then = clear_bullets},
    {.at = 4350, .set = {{var::movement, 3}}},
    {.at = 4500, .set = {{var::movement, 2}}},
    {.at = 4650, .set = {{var::movement, 3}}},
    {.at = 4800,
     .set = {{var::atk_phase, 8}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}},
     .then = clear_bullets},
    {.at = 5400, .then = again_or_time_out<60>},
};

// Released: the warp tunnel at the view's centre and the boss music, once.
void on_release(Inst self) {
    if (!(self[var::ready] == 1 && self[var::made] == 0)) return;
    instance_create(global[var::xview] + 120, global[var::yview] + 160, obj_warp_gen);
    WITH(obj_ctrl_music) {
        event_user(1);
    }
    self[var::made] = 1;
}

// A fan: six bullets 20 degrees apart from its first heading.
struct Fan {
    int32_t object;
    double speed, base, sign;  // heading base + sign * atk_angle
};
void fan(Inst self, const Fan& f, double a) {
    const double first = f.base + f.sign * a;
    for (int k = 0; k < 6; ++k)
        script(pvl_Script_scr_basicshot, x(self), y(self), f.object, f.speed, first + 20 * k);
}

struct Pattern {
    double period;
    Fan fans[4];
    int count;
    double turn;
    bool bounded;  // past 150 the angle starts again from -150
};
constexpr Pattern four(double speed, double turn) {
    return {6,
            {{obj_bullet2, speed, 270, -1},
             {obj_bullet2, speed, 90, -1},
             {obj_bullet2, speed, 280, 1},
             {obj_bullet2, speed, 100, 1}},
            4,
            turn,
            false};
}
constexpr Pattern kPatterns[] = {
    {8, {{obj_bullet4, 5, 270, 1}, {obj_bullet2, 6, 270, -1}}, 2, 15, true},
    {8, {{obj_bullet2, 6, 270, 1}, {obj_bullet2, 7, 260, -1}}, 2, 12, true},
    {6, {{obj_bullet2, 8, 270, -1}, {obj_bullet2, 8, 90, -1}}, 2, 20, false},
    four(3, 19),
    four(4, -25),
    four(5, -33),
    four(6, -41),
    four(7, -52),
};

void volley_of(Inst self, const Pattern& p) {
    if (self[var::atk_timer] != p.period) return;
    const double a = game::real_of(self[var::atk_angle]);
    for (int f = 0; f < p.count; ++f) fan(self, p.fans[f], a);
    volley::shot_sound(snd_en_shot1);
    self[var::atk_angle] += p.turn;
    if (p.bounded && self[var::atk_angle] > 150) self[var::atk_angle] = -150;
    self[var::atk_timer] = 0;
}

void end_of_fight(Inst self) {
    death_sound();
    bullets_to_coins();
    open_dialogue(self, 5);
    global[var::level] = 9;
    instance_destroy();
}

}  // namespace obj_rakugafinal_parts
}  // namespace

GAME_EVENT(obj_rakugafinal, Create, 0) {
    using namespace obj_rakugafinal_parts;
    self[var::enemyHP] = 9999;
    self[var::rep] = 0;
    image_speed(self) = 0.25;
    self[var::animstate] = 0;
    self[var::movement] = 1;
    self[var::dif] = global[var::threatlevel];
    for (const int32_t v :
         {var::timer, var::atk_timer, var::atk_phase, var::atk_angle, var::made, var::ready, var::hover})
        self[v] = 0;
    global[var::deathcount] = 0;
    global[var::bombtimes] = 0;
    event_inherited();
}

GAME_EVENT(obj_rakugafinal, Step, 0) {
    using namespace obj_rakugafinal_parts;
    count_attacks(self, {slot1});
    go_to_station(self, kStations, 1);
    on_release(self);
    loop_frames(self, kLoops);
    event_user(3);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    bob(self, kRest);
    leave_view(self);
}

GAME_EVENT(obj_rakugafinal, Other, 13) {
    using namespace obj_rakugafinal_parts;
    choose_loop(self);
    for (int p = 1; p <= 8; ++p)
        if (self[var::atk_phase] == p) volley_of(self, kPatterns[p - 1]);
}

GAME_EVENT(obj_rakugafinal, Other, 24) {
    using namespace obj_rakugafinal_parts;
    end_of_fight(self);
}

// Killed: the same, on the instance the event names as other (the form itself).
GAME_EVENT(obj_rakugafinal, Other, 25) {
    using namespace obj_rakugafinal_parts;
    WITH(-2 /* other */) {
        end_of_fight(self);
    }
}

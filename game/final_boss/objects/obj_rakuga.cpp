// The final boss, first form: it falls in above the view's middle, bobs, then moves between four
// places on a timeline of two passes, firing twelve patterns from two muzzles that follow its
// frame; killed or timed out, it leaves its wreck, the second form and the dialogue.

#include <cmath>

#include "game/final_boss/final_boss.h"

namespace {
namespace obj_rakuga_parts {
using namespace boss_kit;
using namespace final_boss;

constexpr Station kOwnStations[] = {{1, 120, 80}, {2, 80, 80}, {3, 160, 80}, {4, 120, 90}};
constexpr Rest kOwnRest{.line = 120, .reach = 6};
constexpr Loops kLoops{.idle_last = 6, .attack_first = 7, .attack_last = 15};

// The muzzles by frame: wings spread on the idle frames, drawn in while firing.
constexpr Point kWide[] = {{var::arm1, -46, 15}, {var::arm2, 46, 15}};
constexpr Point kOpening[] = {{var::arm1, -40, 20}, {var::arm2, 40, 20}};
constexpr Point kFiring[] = {{var::arm1, -30, 15}, {var::arm2, 30, 15}};

// Patterns 8 to 12 keep atk_timer: each runs whole periods of 30 steps.
constexpr Row kTimeline[] = {
    {.at = 120, .set = {{var::movement, 1}}},
    {.at = 240, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 360, .set = {{var::movement, 2}, {var::atk_phase, 2}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 480, .set = {{var::movement, 3}, {var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 600, .set = {{var::movement, 2}, {var::atk_phase, 4}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 720, .set = {{var::movement, 3}, {var::atk_phase, 5}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 840, .set = {{var::movement, 1}}},
    {.at = 900, .set = {{var::atk_phase, 6}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 1050, .set = {{var::movement, 4}}},
    {.at = 1200, .set = {{var::movement, 1}}},
    {.at = 1230, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 1290, .set = {{var::atk_phase, 7}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 1380, .set = {{var::movement, 4}}},
    {.at = 1470, .set = {{var::movement, 1}}},
    {.at = 1530, .set = {{var::movement, 4}}},
    {.at = 1620, .set = {{var::movement, 1}}},
    {.at = 1700, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 1760, .set = {{var::atk_phase, 8}, {var::atk_angle, 0}}},
    {.at = 1850, .set = {{var::movement, 4}, {var::atk_phase, 9}, {var::atk_angle, 0}}},
    {.at = 1940, .set = {{var::movement, 1}, {var::atk_phase, 10}, {var::atk_angle, 0}}},
    {.at = 2030, .set = {{var::movement, 1}, {var::atk_phase, 11}, {var::atk_angle, 0}}},
    {.at = 2120, .set = {{var::movement, 1}, {var::atk_phase, 12}, {var::atk_angle, 0}}},
    {.at = 2420, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 2480, .then = again_or_time_out<100>},
};

// The two muzzles and their aims for the frame shown.
void take_aims(Inst self) {
    const double frame = std::trunc(game::real_of(image_index(self)));
    const std::span<const Point> points = frame == 7 || frame == 15   ? std::span<const Point>(kOpening)
                                          : frame >= 8 && frame <= 14 ? std::span<const Point>(kFiring)
                                                                      : std::span<const Point>(kWide);
    if (instance_exists(obj_hitbox)) take_aim(self, points);
    self[var::x1] = x(self) + points[0].dx;
    self[var::y1] = y(self) + points[0].dy;
    self[var::x2] = x(self) + points[1].dx;
    self[var::y2] = y(self) + points[1].dy;
}

// Patterns 1 to 5: a cross of two bullets from each muzzle, turned after each volley.
struct Cross {
    double speed, turn;
};
constexpr Cross kCrosses[] = {{3, 10}, {4, -10}, {5, 20}, {6, -20}, {6, 20}};

void cross(Inst self, const Cross& c) {
    if (self[var::atk_timer] != 5) return;
    const double a = game::real_of(self[var::atk_angle]);
    for (const double base : {270, 90})
        for (const Muzzle& m : {kLeft, kRight}) shoot(self, m, obj_bullet2, c.speed, base + a);
    volley::shot_sound(snd_en_shot1);
    self[var::atk_angle] += c.turn;
    self[var::atk_timer] = 0;
}

// Pattern 6: three aimed pairs, then two rings of eight from each muzzle, the right one mirrored.
void pairs_and_rings(Inst self) {
    if (one_of(self[var::atk_timer], {5, 10, 15})) {
        shoot(self, kLeft, obj_bullet3, 6, game::real_of(self[var::arm1]));
        shoot(self, kRight, obj_bullet3, 6, game::real_of(self[var::arm2]));
        volley::shot_sound(snd_en_shot1);
    }
    if (one_of(self[var::atk_timer], {19, 39})) {
        const double a = game::real_of(self[var::atk_angle]);
        for (int k = 0; k < 8; ++k) shoot(self, kLeft, obj_bullet4, 3, 270 + a + 45 * k);
        for (int k = 0; k < 8; ++k) shoot(self, kRight, obj_bullet4, 3, 270 - a + 45 * k);
        self[var::atk_angle] += 15;
    }
    if (self[var::atk_timer] == 40) self[var::atk_timer] = 0;
}

// Pattern 7: a fan of seven about each muzzle's aim; the left fan's sixth bullet lies at +30.
void fans(Inst self) {
    if (one_of(self[var::atk_timer], {5, 10, 15})) {
        constexpr double kSpeeds[] = {7, 5, 4, 6, 5, 4, 6};
        constexpr double kLeftTurns[] = {0, -25, -50, -75, 25, 30, 75},
                         kRightTurns[] = {0, -25, -50, -75, 25, 50, 75};
        const double arm1 = game::real_of(self[var::arm1]), arm2 = game::real_of(self[var::arm2]);
        for (int k = 0; k < 7; ++k) shoot(self, kLeft, obj_bullet3, kSpeeds[k], arm1 + kLeftTurns[k]);
        for (int k = 0; k < 7; ++k) shoot(self, kRight, obj_bullet3, kSpeeds[k], arm2 + kRightTurns[k]);
        volley::shot_sound(snd_en_shot1);
    }
    if (self[var::atk_timer] == 30) self[var::atk_timer] = 0;
}

// Patterns 8 to 12: a wide fan about each muzzle's aim, slower by 1 every 20 degrees out.
void wide_fans(Inst self, double centre_speed) {
    if (self[var::atk_timer] == 5) {
        const double arm1 = game::real_of(self[var::arm1]), arm2 = game::real_of(self[var::arm2]);
        for (const double d : {0, -20, -40, -60, -80, 20, 40, 60, 80}) {
            const double speed = centre_speed - std::fabs(d) / 20;
            shoot(self, kLeft, obj_bullet3, speed, arm1 + d);
            shoot(self, kRight, obj_bullet3, speed, arm2 + d);
        }
        volley::shot_sound(snd_en_shot2);
    }
    if (self[var::atk_timer] == 30) self[var::atk_timer] = 0;
}

}  // namespace obj_rakuga_parts
}  // namespace

GAME_EVENT(obj_rakuga, Create, 0) {
    using namespace obj_rakuga_parts;
    self[var::enemyHP] = 8000;
    self[var::rep] = 0;
    image_speed(self) = 0.25;
    self[var::animstate] = 0;
    self[var::movement] = 1;
    self[var::ready] = 1;
    for (const int32_t v :
         {var::timer, var::atk_timer, var::atk_phase, var::atk_angle, var::x1, var::y1, var::x2, var::y2})
        self[v] = 0;
    // Until a hitbox is first seen the muzzles aim straight down.
    self[var::arm1] = 270;
    self[var::arm2] = 270;
    image_angle(self) = 0;
    vspeed(self) = 2.75;
    self[var::hover] = 0;
    event_inherited();
}

GAME_EVENT(obj_rakuga, Step, 0) {
    using namespace obj_rakuga_parts;
    count_attacks(self, {slot1});
    if (self[var::timer] > 240) go_to_station(self, kOwnStations, 1);
    take_aims(self);
    loop_frames(self, kLoops);
    event_user(3);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    brake(self, kOwnRest);
    bob(self, kOwnRest);
    leave_view(self);
}

GAME_EVENT(obj_rakuga, Other, 13) {
    using namespace obj_rakuga_parts;
    choose_loop(self);
    for (int p = 1; p <= 5; ++p)
        if (self[var::atk_phase] == p) cross(self, kCrosses[p - 1]);
    if (self[var::atk_phase] == 6) pairs_and_rings(self);
    if (self[var::atk_phase] == 7) fans(self);
    constexpr double kCentreSpeeds[] = {5, 6, 7, 8, 8};
    for (int p = 8; p <= 12; ++p)
        if (self[var::atk_phase] == p) wide_fans(self, kCentreSpeeds[p - 8]);
}

GAME_EVENT(obj_rakuga, Other, 24) {
    using namespace obj_rakuga_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_rakugafried);
    make_form(self, obj_rakuga2);
    open_dialogue(self, 3);
    instance_destroy();
}

GAME_EVENT(obj_rakuga, Other, 25) {
    using namespace obj_rakuga_parts;
    death_sound();
    bullets_to_coins();
    make_form(self, obj_rakuga2);
    self[var::ded] = place(self, obj_rakugafried);
    on(ScriptValue(self[var::ded]))[var::drop] = 1;
    open_dialogue(self, 3);
    instance_destroy();
}

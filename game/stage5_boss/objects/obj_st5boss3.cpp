// The stage-5 boss, third form: held until the dialogue ends, then on a timeline of two passes
// between six points near the top of the view, firing from its centre, its two orbs and its two
// lower guns in two slots of patterns; killed or timed out, it leaves its wreck and the last page
// of the dialogue.

#include <span>

#include "game/combat/boss_kit.h"
#include "game/stage5_boss/attack_slots.h"

namespace {
namespace obj_st5boss3_parts {
using namespace boss_kit;
using namespace volley;

// The guns hang 65 below the centre and the orbs are level with it. Shots from these points turn
// about the point's own aim. chevrons and cross write the same places out as plain numbers to get
// fixed headings, so a moved gun or orb has to be changed there as well.
constexpr Point kLeftGun{var::left, -67, 65}, kRightGun{var::right, 67, 65}, kLeftOrb{var::leftorb, -55, 0},
    kRightOrb{var::rightorb, 55, 0};
// The first entry, aim, is the centre's, which aimed_fan and scissors fire from. Create and Step
// both work from this list, so a new point that fires along its own aim has to be added here.
constexpr Point kAimPoints[] = {aim, kLeftGun, kRightGun, kLeftOrb, kRightOrb};

constexpr Station kStations[] = {{1, 120, 24}, {2, 60, 24}, {3, 180, 24},
                                 {4, 120, 48}, {5, 90, 40}, {6, 150, 40}};
constexpr Rest kBob{.line = 64, .reach = 6};

// The first released step jumps the clock to 179: row 1 comes once, rows 180 to 3610 twice.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 179}}},
    {.at = 180, .set = {SLOT1(0), {var::movement, 1}}},
    {.at = 300, .set = {SLOT1(1), {var::movement, 2}}},
    {.at = 390, .set = {{var::movement, 3}}},
    {.at = 480, .set = {{var::movement, 2}}},
    {.at = 570, .set = {SLOT2(1), {var::movement, 3}}},
    {.at = 630, .set = {{var::movement, 2}}},
    {.at = 700, .set = {{var::movement, 3}}},
    {.at = 760, .set = {{var::movement, 2}}},
    {.at = 820, .set = {{var::movement, 3}}},
    {.at = 850, .set = {{var::movement, 2}}},
    {.at = 880, .set = {{var::movement, 3}}},
    {.at = 910, .set = {{var::movement, 2}}},
    {.at = 940, .set = {SLOT1(0), SLOT2(0), {var::movement, 1}}},
    {.at = 1030, .set = {SLOT1(2), {var::movement, 2}}},
    {.at = 1100, .set = {{var::movement, 3}}},
    {.at = 1160, .set = {{var::movement, 2}}},
    {.at = 1220, .set = {{var::movement, 3}}},
    {.at = 1280, .set = {{var::movement, 2}}},
    {.at = 1340, .set = {SLOT1(0), SLOT2(0), {var::movement, 1}}},
    {.at = 1420, .set = {SLOT1(3), SLOT2(0), {var::movement, 4}}},
    {.at = 1500, .set = {{var::movement, 1}}},
    {.at = 1560, .set = {{var::movement, 5}}},
    {.at = 1620, .set = {{var::movement, 6}}},
    {.at = 1680, .set = {{var::movement, 1}}},
    {.at = 1700, .set = {SLOT2(2), {var::movement, 2}}},
    {.at = 1760, .set = {{var::movement, 3}}},
    {.at = 1820, .set = {{var::movement, 2}}},
    {.at = 1880, .set = {{var::movement, 6}}},
    {.at = 1940, .set = {{var::movement, 3}}},
    {.at = 2000, .set = {{var::movement, 5}}},
    {.at = 2060, .set = {SLOT1(0), SLOT2(0), {var::movement, 1}}},
    {.at = 2150, .set = {SLOT1(4)}},
    {.at = 2210, .set = {{var::movement, 2}}},
    {.at = 2230, .set = {{var::movement, 4}}},
    {.at = 2270, .set = {{var::movement, 3}}},
    {.at = 2290, .set = {{var::movement, 2}}},
    {.at = 2350, .set = {{var::movement, 3}}},
    {.at = 2410, .set = {{var::movement, 4}}},
    {.at = 2460, .set = {SLOT1(0), SLOT2(0), {var::movement, 1}}},
    {.at = 2620, .set = {SLOT1(5)}},
    {.at = 2650, .set = {{var::movement, 3}}},
    {.at = 2700, .set = {{var::movement, 2}}},
    {.at = 2750, .set = {{var::movement, 4}}},
    {.at = 2800, .set = {{var::movement, 3}}},
    {.at = 2850, .set = {{var::movement, 2}}},
    {.at = 2900, .set = {{var::movement, 4}}},
    {.at = 2950, .set = {SLOT1(0), SLOT2(0), {var::movement, 1}}},
    {.at = 3010, .set = {SLOT1(6)}},
    {.at = 3060, .set = {{var::movement, 5}}},
    {.at = 3110, .set = {{var::movement, 6}}},
    {.at = 3160, .set = {{var::movement, 1}}},
    {.at = 3210, .set = {SLOT2(3), {var::movement, 3}}},
    {.at = 3260, .set = {{var::movement, 2}}},
    {.at = 3310, .set = {{var::movement, 3}}},
    {.at = 3360, .set = {{var::movement, 2}}},
    {.at = 3410, .set = {{var::movement, 3}}},
    {.at = 3460, .set = {{var::movement, 2}}},
    {.at = 3510, .set = {{var::movement, 3}}},
    {.at = 3560, .set = {{var::movement, 4}}},
    {.at = 3610,
     .set = {SLOT1(0), {var::movement, 1}, {var::atk_phase2, 0}, {var::atk_timer2, 0}},
     .then = second_pass_or_time_out},
};

// The pairs are indexed in different ways: by gun, left then right, for the side fans and crosses;
// by pattern, 4 then 5, for the scissors; and in orbs_speeds by fan, the five-way then the
// four-way.
struct Column {
    double chevron_at, chevron_speed;  // the middle bullet's; the others 0.1 and 0.2 slower
    double fan_at, fan_speed;
    std::span<const double> fan;
    double side_fans_at, side_fans_single[2], side_fans_speeds[2];  // left then right
    std::span<const double> side_fan_offsets[2];
    double crosses_at, crosses_speeds[2], crosses_step;  // speeds of the left and the right gun
    double turning_at, turning_speed, turning_step;
    double scissors_at[2], scissor_fans[2][3], scissor_speed;  // patterns 4 and 5
    double orbs_at, orbs_speeds[2];
    double pair_at, pair_speed;
};

// kFan13 covers half a circle in steps of 15, and kFan15 adds a bullet 3 degrees to each side of
// the aim. kSideLeft3 and kSideRight3 differ in two offsets just past the middle, 4 and 8 against
// 2 and 4.
constexpr double kFan15[] = {0, -3, 3, -15, -30, -45, -60, -75, -90, 15, 30, 45, 60, 75, 90},
                 kFan13[] = {0, -15, -30, -45, -60, -75, -90, 15, 30, 45, 60, 75, 90},
                 kSideLeft3[] = {-35, -15, -4, -2, 0, 4, 8, 15, 35},
                 kSideRight3[] = {-35, -15, -4, -2, 0, 2, 4, 15, 35},
                 kSide[] = {-45, -25, -8, -3, 0, 3, 8, 25, 45};

constexpr PerDif<Column> kColumns = {{
    {.chevron_at = 25,
     .chevron_speed = 3,
     .fan_at = 45,
     .fan_speed = 4,
     .fan = kFan13,
     .side_fans_at = 45,
     .side_fans_single = {1, 1},
     .side_fans_speeds = {2, 2},
     .side_fan_offsets = {kSide, kSide},
     .crosses_at = 20,
     .crosses_speeds = {2, 2},
     .crosses_step = 15,
     .turning_at = 30,
     .turning_speed = 4,
     .turning_step = 22,
     .scissors_at = {20, 12},
     .scissor_fans = {{2, 2.5, 3}, {2, 2.5, 3}},
     .scissor_speed = 3.5,
     .orbs_at = 45,
     .orbs_speeds = {3, 2},
     .pair_at = 25,
     .pair_speed = 4},
    {.chevron_at = 20,
     .chevron_speed = 4,
     .fan_at = 40,
     .fan_speed = 5,
     .fan = kFan13,
     .side_fans_at = 40,
     .side_fans_single = {1, 1},
     .side_fans_speeds = {2, 2},
     .side_fan_offsets = {kSide, kSide},
     .crosses_at = 15,
     .crosses_speeds = {2, 2},
     .crosses_step = 15,
     .turning_at = 22,
     .turning_speed = 4,
     .turning_step = 22,
     .scissors_at = {15, 8},
     .scissor_fans = {{3, 3.5, 4}, {3, 3.5, 4}},
     .scissor_speed = 5,
     .orbs_at = 40,
     .orbs_speeds = {3, 2},
     .pair_at = 15,
     .pair_speed = 4},
    {.chevron_at = 18,
     .chevron_speed = 5,
     .fan_at = 40,
     .fan_speed = 5,
     .fan = kFan15,
     .side_fans_at = 40,
     .side_fans_single = {3, 4},
     .side_fans_speeds = {4, 4},
     .side_fan_offsets = {kSideLeft3, kSideRight3},
     .crosses_at = 15,
     .crosses_speeds = {4, 5},
     .crosses_step = 12,
     .turning_at = 18,
     .turning_speed = 5,
     .turning_step = 15,
     .scissors_at = {15, 8},
     .scissor_fans = {{3, 3.5, 4}, {4, 4.5, 5}},
     .scissor_speed = 5,
     .orbs_at = 40,
     .orbs_speeds = {5, 5.5},
     .pair_at = 15,
     .pair_speed = 5},
}};

// Slot 1, pattern 1: a chevron falling straight down from each orb, its middle bullet lowest and
// fastest.
void chevrons(Inst self, const Column& c) {
    if (self[var::atk_timer] != c.chevron_at) return;
    struct Bullet {
        double dx, dy, slower;
    };
    // dx is measured from the form's centre, so 55 is the orb itself, and side flips it over to
    // the other orb. A negative dy starts a bullet higher. The outermost ones start 2 higher and
    // fall 0.2 slower, so they trail the middle one by 12 after 50 steps and the chevron lengthens
    // as it falls.
    static constexpr Bullet kChevron[] = {
        {56, -2, 0.2}, {55, -1, 0.1}, {55, 0, 0}, {54, -1, 0.1}, {53, -2, 0.2}};
    for (const double side : {-1.0, 1.0})
        for (const Bullet& b : kChevron)
            fire_one(self, {.object = obj_bullet2,
                            .speed = c.chevron_speed - b.slower,
                            .turn = 270,
                            .from = {.dx = side * b.dx, .dy = b.dy}});
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Slot 2, pattern 1: an aimed fan from the centre.
void aimed_fan(Inst self, const Column& c) {
    if (self[var::atk_timer2] != c.fan_at) return;
    for (const double turn : c.fan)
        fire_one(self, {.object = obj_bullet4, .speed = c.fan_speed, .turn = turn, .from = aim});
    shot_sound(snd_en_shot2);
    self[var::atk_timer2] = 0;
}

// Slot 1, pattern 2: from each lower gun one slow needle along its aim, then a fan about it.
void side_fans(Inst self, const Column& c) {
    if (self[var::atk_timer] != c.side_fans_at) return;
    // Left before right, the order of the column's pairs, so that g picks a gun together with its
    // own speeds and offsets.
    const Point guns[] = {kLeftGun, kRightGun};
    for (int g = 0; g < 2; ++g) {
        fire_one(self, {.object = obj_bullet3, .speed = c.side_fans_single[g], .from = guns[g]});
        for (const double turn : c.side_fan_offsets[g])
            fire_one(self,
                     {.object = obj_bullet2, .speed = c.side_fans_speeds[g], .turn = turn, .from = guns[g]});
    }
    shot_sound(snd_en_shot2);
    self[var::atk_timer] = 0;
}

// Two crosses of four from each lower gun, turned one way and the other; never wrapped.
void cross(Inst self, int32_t object, double speed, double dx, Turns sense) {
    // The point carries no aim, so these are fixed headings plus the turn. The caller's sense
    // picks the angle variable as well as the sign, which lets patterns of both slots share this
    // function.
    for (const double turn : {270, 180, 90, 0})
        fire_one(
            self,
            {.object = object, .speed = speed, .turn = turn, .from = {.dx = dx, .dy = 65}, .plus = sense});
}

// Slot 1, pattern 3.
void counter_crosses(Inst self, const Column& c) {
    if (self[var::atk_timer] != c.crosses_at) return;
    // All four calls read the angle before it moves on, so each gun's two crosses mirror each
    // other. They coincide wherever the angle is a multiple of 45: with a step of 15 that is every
    // third volley, at 0, 45 and 90, when a gun covers four headings in place of eight.
    cross(self, obj_bullet1, c.crosses_speeds[0], -67, atk_angle);
    cross(self, obj_bullet1, c.crosses_speeds[1], 67, -atk_angle);
    cross(self, obj_bullet1, c.crosses_speeds[0], -67, -atk_angle);
    cross(self, obj_bullet1, c.crosses_speeds[1], 67, atk_angle);
    self[var::atk_angle] += c.crosses_step;
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Slot 2, pattern 2: one cross from each lower gun, turning back.
void turning_crosses(Inst self, const Column& c) {
    if (self[var::atk_timer2] != c.turning_at) return;
    // This angle belongs to slot 2, so these crosses turn at their own rate while counter_crosses
    // runs in slot 1, as happens from row 1700. The angle counts down: after one step of 22 the
    // left gun's 270 becomes 248 and the right gun's 292.
    cross(self, obj_bullet2, c.turning_speed, -67, atk_angle2);
    cross(self, obj_bullet2, c.turning_speed, 67, -atk_angle2);
    self[var::atk_angle2] -= c.turning_step;
    shot_sound(snd_en_shot2);
    self[var::atk_timer2] = 0;
}

// Slot 1, patterns 4 and 5: an aimed five-way, then six needles opening like scissors from the aim
// by a step of 0, 10, ... 50 degrees.
void scissors(Inst self, const Column& c, int k) {
    // k is 0 for pattern 4 and 1 for pattern 5. It picks the wait and the speeds of the five-way;
    // the needles' speed is common to both.
    if (self[var::atk_timer] != c.scissors_at[k]) return;
    const double* fan = c.scissor_fans[k];
    // Three speeds serve five bullets, from the outside in: with 3, 3.5 and 4 the bullets at 50
    // degrees fly at 3, those at 25 at 3.5 and the middle one at 4, which draws the fan out to a
    // point.
    const double five[][2] = {{-50, fan[0]}, {-25, fan[1]}, {0, fan[2]}, {25, fan[1]}, {50, fan[0]}};
    for (const auto& [turn, speed] : five)
        fire_one(self, {.object = obj_bullet2, .speed = speed, .turn = turn, .from = aim});
    // The needles stand at one, two and three times the angle on both sides. At 0 all six fly
    // along the aim, at 20 they go 20, 40 and 60 degrees either way, and at 50 they go 50, 100 and
    // 150.
    for (const int m : {1, 2, 3})
        for (const int sense : {1, -1})
            fire_one(self, {.object = obj_bullet3,
                            .speed = c.scissor_speed,
                            .from = aim,
                            .plus = sense * m * atk_angle});
    // The value is -10 because the add below always follows. At 40 the difference is 0, so the
    // angle goes on to 50; at 50 it is set to -10 and the add brings it to 0. One opening is thus
    // six volleys.
    if (self[var::atk_angle] - 40 > 0) self[var::atk_angle] = -10;
    self[var::atk_angle] += 10;
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Slot 1, pattern 6: fans from the two orbs, each at its own aim.
void orb_fans(Inst self, const Column& c) {
    if (self[var::atk_timer] != c.orbs_at) return;
    for (const Point& orb : {kLeftOrb, kRightOrb})
        for (const double turn : {-40, -20, 0, 20, 40})
            fire_one(self, {.object = obj_bullet2, .speed = c.orbs_speeds[0], .turn = turn, .from = orb});
    // On the left orb the four-way fan falls between the bullets of the first. On the right orb
    // its 20s share headings with the first fan and part from it by speed alone. It trails the
    // first fan in two columns, 2 against 3, and leads it in the third, 5.5 against 5.
    for (const double turn : {-30, -10, 10, 30})
        fire_one(self, {.object = obj_bullet2, .speed = c.orbs_speeds[1], .turn = turn, .from = kLeftOrb});
    for (const double turn : {-30, -20, 20, 30})
        fire_one(self, {.object = obj_bullet2, .speed = c.orbs_speeds[1], .turn = turn, .from = kRightOrb});
    shot_sound(snd_en_shot2);
    self[var::atk_timer] = 0;
}

// Slot 2, pattern 3: one needle from each lower gun along its aim.
void aimed_pair(Inst self, const Column& c) {
    if (self[var::atk_timer2] != c.pair_at) return;
    for (const Point& gun : {kLeftGun, kRightGun})
        fire_one(self, {.object = obj_bullet4, .speed = c.pair_speed, .from = gun});
    shot_sound(snd_en_shot1);
    self[var::atk_timer2] = 0;
}

// One pattern from each slot can run at once, as the chevrons and the aimed fan do between rows
// 570 and 940. Patterns 4 and 5 share scissors and its angle; the rows that start them put that
// angle back to 0, so each begins with its needles closed.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) chevrons(self, c);
    if (self[var::atk_phase2] == 1) aimed_fan(self, c);
    if (self[var::atk_phase] == 2) side_fans(self, c);
    if (self[var::atk_phase] == 3) counter_crosses(self, c);
    if (self[var::atk_phase2] == 2) turning_crosses(self, c);
    if (self[var::atk_phase] == 4) scissors(self, c, 0);
    if (self[var::atk_phase] == 5) scissors(self, c, 1);
    if (self[var::atk_phase] == 6) orb_fans(self, c);
    if (self[var::atk_phase2] == 3) aimed_pair(self, c);
}

// Unlike the second form's ending, this one makes no further form and places no power-up. The
// wreck and the dialogue are made from self, so they come before the destroy.
void end_form(Inst self) {
    death_sound();
    bullets_to_coins();
    place(self, obj_st5boss3fried);
    open_dialogue(self, 4);
    instance_destroy();
}

}  // namespace obj_st5boss3_parts
}  // namespace

GAME_EVENT(obj_st5boss3, Create, 0) {
    using namespace obj_st5boss3_parts;
    self[var::enemyHP] = 7500;
    self[var::rep] = 0;
    self[var::movement] = 1;
    self[var::dif] = global[var::threatlevel];
    self[var::timer] = 0;
    for (const int32_t v : {var::atk_timer, var::atk_phase, var::atk_phase2, var::atk_phase3, var::atk_timer2,
                            var::atk_timer3, var::atk_angle, var::atk_angle2})
        self[v] = 0;
    self[var::hover] = 0;
    // The aims start straight down, for a volley before any hitbox is seen.
    for (const Point& point : kAimPoints) self[point.aim] = 270;
    event_inherited();
    // Set after the inherited event, so that the form waits for its dialogue whatever value that
    // event gives ready.
    self[var::ready] = 0;
}

// While a dialogue holds the form (ready 0) it neither counts, fires nor keeps time.
GAME_EVENT(obj_st5boss3, Step, 0) {
    using namespace obj_st5boss3_parts;
    // Read once, so a step either counts and fires or does neither. Counting comes before the
    // attack: a timer reset to 0 by a volley reads 1 in the next step, and a wait of 15 gives a
    // volley every 15 steps.
    const bool released = self[var::ready] == 1;
    if (released) count_attacks(self);
    go_to_station(self, kStations, 3);
    take_aim(self, kAimPoints);
    if (released) attack(self);
    // The timeline runs after the attack, so a row takes effect from the next step: row 2150
    // selects pattern 4 with its timer at 0, and the first scissors volley comes once the timer
    // has climbed to the column's wait.
    run_timeline(self, kTimeline, Clock::kFromRelease);
    bob(self, kBob);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_st5boss3, obj_st5boss3_parts::attack_routine)

GAME_EVENT(obj_st5boss3, Other, 24) {
    using namespace obj_st5boss3_parts;
    end_form(self);
}

GAME_EVENT(obj_st5boss3, Other, 25) {
    using namespace obj_st5boss3_parts;
    end_form(self);
}

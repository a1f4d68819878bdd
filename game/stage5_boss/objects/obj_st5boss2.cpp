// The stage-5 boss, second form: held until the dialogue ends, then on a timeline of two passes
// between six points of the view, firing from its head, its side guns and its two orbs in two
// slots of patterns; killed or timed out, it leaves its wreck and a power-up and hands over to the
// third form.

#include <span>

#include "game/combat/boss_kit.h"
#include "game/stage5_boss/attack_slots.h"

namespace {
namespace obj_st5boss2_parts {
using namespace boss_kit;
using namespace volley;

// A shot fired from one of these points has its turn added to the aim kept in the point's
// variable. A point given by offsets alone, as in side_pair, wheel and streams, leaves turn as a
// plain heading, with 270 straight down.
constexpr Point kHead{var::head, 0, -36}, kLeftGun{var::left, -42, 8}, kRightGun{var::right, 42, 8},
    kLeftOrb{var::orbleft, -30, 50}, kRightOrb{var::orbright, 30, 50};
constexpr Point kAimPoints[] = {kHead, kLeftGun, kRightGun, kLeftOrb, kRightOrb};

constexpr Station kStations[] = {{1, 120, 40}, {2, 60, 60}, {3, 180, 60},
                                 {4, 120, 80}, {5, 90, 96}, {6, 150, 96}};
constexpr Rest kBob{.line = 104, .reach = 6};

// The first released step jumps the clock to 179: row 1 comes once, rows 180 to 3000 twice.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 179}}},
    {.at = 180, .set = {{var::movement, 1}, SLOT1(0)}},
    {.at = 300, .set = {{var::movement, 1}, SLOT1(1)}},
    {.at = 420, .set = {{var::movement, 4}}},
    {.at = 510, .set = {{var::movement, 1}}},
    {.at = 600, .set = {{var::movement, 2}, SLOT1(0)}},
    {.at = 700, .set = {SLOT1(2)}},
    {.at = 730, .set = {{var::movement, 3}, SLOT1(0)}},
    {.at = 790, .set = {SLOT1(2)}},
    {.at = 880, .set = {{var::movement, 2}, SLOT2(1)}},
    {.at = 970, .set = {{var::movement, 3}}},
    {.at = 1060, .set = {{var::movement, 4}}},
    {.at = 1150, .set = {{var::movement, 1}}},
    {.at = 1200, .set = {SLOT1(0), {var::atk_phase2, 0}, {var::atk_timer2, 0}}},
    {.at = 1280, .set = {SLOT1(0), SLOT2(2)}},
    {.at = 1340, .set = {{var::movement, 5}}},
    {.at = 1430, .set = {{var::movement, 1}}},
    {.at = 1520, .set = {{var::movement, 6}}},
    {.at = 1610, .set = {{var::movement, 1}}},
    {.at = 1650, .set = {{var::movement, 1}, SLOT1(0), SLOT2(0)}},
    {.at = 1730, .set = {SLOT1(4), SLOT2(3)}},
    {.at = 1790, .set = {{var::movement, 2}}},
    {.at = 1880, .set = {{var::movement, 3}}},
    {.at = 1970, .set = {{var::movement, 2}}},
    {.at = 2060, .set = {{var::movement, 3}}},
    {.at = 2150, .set = {{var::movement, 4}}},
    {.at = 2240, .set = {{var::movement, 1}, SLOT1(0), SLOT2(0)}},
    {.at = 2330, .set = {{var::movement, 2}, SLOT1(3)}},
    {.at = 2420, .set = {{var::movement, 3}}},
    {.at = 2510, .set = {{var::movement, 2}}},
    {.at = 2600, .set = {{var::movement, 3}}},
    {.at = 2630, .set = {{var::atk_phase2, 3}}},
    {.at = 2690, .set = {{var::movement, 2}}},
    {.at = 2780, .set = {{var::movement, 3}}},
    {.at = 2870, .set = {{var::movement, 2}}},
    {.at = 3000,
     .set = {{var::movement, 1}, SLOT1(0), {var::atk_phase2, 0}, {var::atk_timer2, 0}},
     .then = second_pass_or_time_out},
};

struct Column {
    double cross_speeds[2], cross_steps[2];  // left orb then right orb
    double head_fan_speeds[2];               // its obj_bullet2 and obj_bullet4
    std::span<const double> head_fan2, head_fan4;
    double spread_at, spread_speeds[6];  // by the bullet's distance in degrees from the middle
    double wheel_at, wheel_speed, wheel_step;
    double wide_speed;
    std::span<const double> wide_fan;
    double stream_speed, stream_step;
};

// The Low pair for the head interlocks: 0, 30, 60 and 90 to either side from one list, 15, 45 and
// 75 from the other, thirteen headings 15 degrees apart. kWideFan has four more bullets than its
// Low form, all within 8 degrees of the middle.
constexpr double kHeadFan2[] = {-45, -30, -10, 0, 10, 30, 45}, kHeadFan4[] = {-15, -38, -60, 15, 38, 60},
                 kHeadFan2Low[] = {-90, -60, -30, 0, 30, 60, 90},
                 kHeadFan4Low[] = {-15, -45, -75, 15, 45, 75},
                 kWideFan[] = {-90, -60, -30, -8, -5, 0, 8, 5, 30, 60, 90},
                 kWideFanLow[] = {-90, -60, -30, 0, 30, 60, 90};

// The first two columns differ in speeds alone. The third keeps the second's speeds except for the
// right orb's crosses, and changes waits, turning steps and fans instead.
constexpr PerDif<Column> kColumns = {{
    {.cross_speeds = {3, 3},
     .cross_steps = {20, 20},
     .head_fan_speeds = {3, 2},
     .head_fan2 = kHeadFan2Low,
     .head_fan4 = kHeadFan4Low,
     .spread_at = 30,
     .spread_speeds = {4, 3.9, 3.8, 3.7, 3.6, 3.5},
     .wheel_at = 6,
     .wheel_speed = 2,
     .wheel_step = 40,
     .wide_speed = 3,
     .wide_fan = kWideFanLow,
     .stream_speed = 3,
     .stream_step = 33},
    {.cross_speeds = {4, 4},
     .cross_steps = {20, 20},
     .head_fan_speeds = {4, 3},
     .head_fan2 = kHeadFan2Low,
     .head_fan4 = kHeadFan4Low,
     .spread_at = 30,
     .spread_speeds = {5, 4.9, 4.8, 4.7, 4.6, 4.5},
     .wheel_at = 6,
     .wheel_speed = 4,
     .wheel_step = 40,
     .wide_speed = 5,
     .wide_fan = kWideFanLow,
     .stream_speed = 5,
     .stream_step = 33},
    {.cross_speeds = {4, 5},
     .cross_steps = {15, 12},
     .head_fan_speeds = {4, 3},
     .head_fan2 = kHeadFan2,
     .head_fan4 = kHeadFan4,
     .spread_at = 18,
     .spread_speeds = {5, 4.9, 4.8, 4.7, 4.6, 4.5},
     .wheel_at = 4,
     .wheel_speed = 4,
     .wheel_step = 10,
     .wide_speed = 5,
     .wide_fan = kWideFan,
     .stream_speed = 5,
     .stream_step = 16},
}};

// Slot 1, pattern 1: two crosses of four from an orb about its aim, turned by +atk_angle and by
// -atk_angle.
void orb_crosses(Inst self, const Point& orb, double speed, double step) {
    // At an angle of 0 or 45 the two crosses fall on the same four headings. In between they part:
    // at 20 one cross goes to 20, 110, 200 and 290 degrees from the aim, the other to -20, 70, 160
    // and 250.
    for (const Turns sense : {atk_angle, -atk_angle})
        for (const double turn : {0, 90, 180, 270})
            fire_one(self, {.object = obj_bullet3, .speed = speed, .turn = turn, .from = orb, .plus = sense});
    // Both orbs turn the one angle, so each goes on from where the other left it: with steps of 15
    // and 12 the left orb fires at 0, the right at 15, the left again at 27.
    self[var::atk_angle] += step;
    shot_sound(snd_en_shot1);
}

void crosses(Inst self, const Column& c) {
    if (self[var::atk_timer] == 8) orb_crosses(self, kLeftOrb, c.cross_speeds[0], c.cross_steps[0]);
    if (self[var::atk_timer] == 16) orb_crosses(self, kRightOrb, c.cross_speeds[1], c.cross_steps[1]);
    // The reset waits for the step after the right orb's volley, which makes a round 17 steps. As
    // a test for more than 16, it also restarts a timer found at a higher value.
    if (self[var::atk_timer] > 16) self[var::atk_timer] = 0;
}

// Slot 1, pattern 2.
void side_pair(Inst self) {
    if (self[var::atk_timer] != 15) return;
    // The offsets repeat those of the side guns but carry no aim, so 260 and 280 are fixed
    // headings and the pair opens outwards about straight down. If the guns are moved, these
    // numbers have to follow.
    fire_one(self, {.object = obj_bullet3, .speed = 5, .turn = 260, .from = {.dx = -42, .dy = 8}});
    fire_one(self, {.object = obj_bullet3, .speed = 5, .turn = 280, .from = {.dx = 42, .dy = 8}});
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Slot 2, pattern 1.
void head_fan(Inst self, const Column& c) {
    if (self[var::atk_timer2] != 15) return;
    for (const double turn : c.head_fan2)
        fire_one(self, {.object = obj_bullet2, .speed = c.head_fan_speeds[0], .turn = turn, .from = kHead});
    for (const double turn : c.head_fan4)
        fire_one(self, {.object = obj_bullet4, .speed = c.head_fan_speeds[1], .turn = turn, .from = kHead});
    shot_sound(snd_en_shot2);
    self[var::atk_timer2] = 0;
}

// Slot 1, pattern 3: from each side gun eleven bullets within five degrees of its aim, the
// middle one the fastest.
void spreads(Inst self, const Column& c) {
    if (self[var::atk_timer] != c.spread_at) return;
    // The size of k picks the speed, so the table needs all six entries. With 5 in the middle and
    // 4.5 at the edges, the edge bullets are about 30 behind after 60 steps, and the row has bent
    // into an arrowhead.
    for (const Point& gun : {kLeftGun, kRightGun})
        for (const int k : {1, 2, 3, 4, 5, 0, -1, -2, -3, -4, -5})
            fire_one(self, {.object = obj_bullet2,
                            .speed = c.spread_speeds[k < 0 ? -k : k],
                            .turn = double(k),
                            .from = gun});
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Slot 2, pattern 2: two fans of five from the head, down and up, turning with atk_angle2.
void wheel(Inst self, const Column& c) {
    if (self[var::atk_timer2] != c.wheel_at) return;
    // Copied without its aim, so that 270 and 90 stay true headings; kHead itself would swing both
    // fans round with the head's aim.
    const Point head{.dx = kHead.dx, .dy = kHead.dy};
    for (const double base : {270, 90})
        for (const double offset : {-10, -20, 0, 20, 10})
            fire_one(self, {.object = obj_bullet4,
                            .speed = c.wheel_speed,
                            .turn = base + offset,
                            .from = head,
                            .plus = atk_angle2});
    // A fan spans 40 degrees, so a step of 40 sets the next one edge to edge with the last: 250 to
    // 290, then 290 to 330. A step of 10 equals the gap between bullets, so four of the five
    // headings come again.
    self[var::atk_angle2] += c.wheel_step;
    self[var::atk_timer2] = 0;
}

// Slot 2, pattern 3.
void wide_fan(Inst self, const Column& c) {
    if (self[var::atk_timer2] != 20) return;
    for (const double turn : c.wide_fan)
        fire_one(self, {.object = obj_bullet2, .speed = c.wide_speed, .turn = turn, .from = kHead});
    shot_sound(snd_en_shot2);
    self[var::atk_timer2] = 0;
}

// Slot 1, pattern 4: three streams 120 degrees apart from each orb, mirrored about the vertical.
void streams(Inst self, const Column& c) {
    // The angle holds still for these four volleys, so each stream is a file of four bullets on
    // one heading before the whole figure turns.
    if (one_of(self[var::atk_timer], {4, 8, 12, 15})) {
        // The offsets are those of the two orbs, without their aims. Opposite senses keep the orbs
        // symmetrical: at an angle of 33 the left one fires at 303, 183 and 63, the right one at
        // 237, 117 and -3.
        for (const auto& [dx, sense] : {std::pair{30.0, -atk_angle}, std::pair{-30.0, atk_angle}})
            for (const double turn : {270, 150, 30})
                fire_one(self, {.object = obj_bullet4,
                                .speed = c.stream_speed,
                                .turn = turn,
                                .from = {.dx = dx, .dy = 50},
                                .plus = sense});
        shot_sound(snd_en_shot1);
    }
    if (self[var::atk_timer] == 16) {
        // The figure looks the same after a turn of 120 degrees, but the steps don't divide that
        // evenly: 33 takes 40 rounds to return to the first headings, 16 takes 15.
        self[var::atk_angle] += c.stream_step;
        self[var::atk_timer] = 0;
    }
}

// The slots are tested apart, so a pattern from each can fire in the same step, as the streams and
// the wide fan do after row 1730. Phase 0 matches nothing and rests its slot. The patterns change
// timers and angles but leave the phases to the timeline.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) crosses(self, c);
    if (self[var::atk_phase] == 2) side_pair(self);
    if (self[var::atk_phase2] == 1) head_fan(self, c);
    if (self[var::atk_phase] == 3) spreads(self, c);
    if (self[var::atk_phase2] == 2) wheel(self, c);
    if (self[var::atk_phase2] == 3) wide_fan(self, c);
    if (self[var::atk_phase] == 4) streams(self, c);
}

// The wreck, the next form and the power-up are made from self, so the destroy stands last. The
// new form starts above the view with ready at 0, held for the dialogue opened here.
void end_form(Inst self) {
    death_sound();
    bullets_to_coins();
    place(self, obj_st5boss2fried);
    make_form(self, obj_st5boss3, in_view(120, -90));
    place(self, obj_powerup);
    open_dialogue(self, 3);
    instance_destroy();
}

}  // namespace obj_st5boss2_parts
}  // namespace

GAME_EVENT(obj_st5boss2, Create, 0) {
    using namespace obj_st5boss2_parts;
    self[var::enemyHP] = 6000;
    self[var::rep] = 0;
    self[var::movement] = 1;
    self[var::dif] = global[var::threatlevel];
    self[var::timer] = 0;
    for (const int32_t v : {var::atk_phase, var::atk_timer, var::atk_angle, var::atk_phase2, var::atk_timer2,
                            var::atk_angle2, var::atk_phase3, var::atk_timer3, var::atk_angle3})
        self[v] = 0;
    self[var::hover] = 0;
    // The aims start straight down, for a volley before any hitbox is seen.
    for (const Point& point : kAimPoints) self[point.aim] = 270;
    event_inherited();
    // Written after the inherited event, so the form starts held whatever that event leaves in
    // ready.
    self[var::ready] = 0;
}

// While a dialogue holds the form (ready 0) it neither counts, fires nor keeps time.
GAME_EVENT(obj_st5boss2, Step, 0) {
    using namespace obj_st5boss2_parts;
    const bool released = self[var::ready] == 1;
    if (released) count_attacks(self);
    // Moving and aiming go on while the form is held, so it can come in from above the view during
    // the dialogue. The aim is taken between the move and the attack, so a volley uses headings
    // worked out in the same step.
    go_to_station(self, kStations, 2, true);
    take_aim(self, kAimPoints);
    if (released) attack(self);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    bob(self, kBob);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_st5boss2, obj_st5boss2_parts::attack_routine)

GAME_EVENT(obj_st5boss2, Other, 24) {
    using namespace obj_st5boss2_parts;
    end_form(self);
}

GAME_EVENT(obj_st5boss2, Other, 25) {
    using namespace obj_st5boss2_parts;
    end_form(self);
}

// The stage-2 boss, second form: held by the dialogue, then flies a timeline of stations and nine
// patterns to 4400 in the upper half of the view, puffing exhaust; killed or timed out it leaves
// its wreck and the last dialogue.

#include <array>
#include <span>

#include "game/stage2_boss/genbu.h"

namespace {
namespace obj_genbujet_parts {
using namespace boss_kit;
using namespace volley;

// The numbers match the first form's keys but not its places: 2 and 3 lie 72 either side of the
// middle (48 and 192 about 120), so the same moves sweep wider.
constexpr Station kStations[] = {{.movement = 1, .dx = 120, .dy = 120},
                                 {.movement = 2, .dx = 48, .dy = 100},
                                 {.movement = 3, .dx = 192, .dy = 100},
                                 {.movement = 4, .dx = 120, .dy = 80},
                                 {.movement = 5, .dx = 120, .dy = 140}};
constexpr Rest kRest{.line = 104, .reach = 6};

// Leaves the pattern's clock and angle running: pattern 1, begun at 240, fires on through go(270,
// 3).
constexpr Row go(int at, double movement) {
    return {.at = at, .set = {{var::movement, movement}}};
}
// Without a movement the form keeps to its current station: pattern(390, 2, -66) changes the
// attack while station 3, set at 270, stays in force.
constexpr Row pattern(int at, double phase, double angle) {
    return {.at = at, .set = {{var::atk_phase, phase}, {var::atk_timer, 0}, {var::atk_angle, angle}}};
}
// The same restart with a new station in one row, for a pattern and a move that begin together.
constexpr Row pattern(int at, double phase, double angle, double movement) {
    return {.at = at,
            .set = {{var::movement, movement},
                    {var::atk_phase, phase},
                    {var::atk_timer, 0},
                    {var::atk_angle, angle}}};
}

// The first row jumps the clock to 119, just short of the row at 120 that switches collisions on.
// The row at 1200 sets the phase alone, so pattern 4 takes over pattern 3's angle and clock; both
// rewind at 11, so the clock carries over without missing its reset. Pattern 9 has no stopping row
// and runs until the final raise, which arrives as Other 24.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 119}}},
    {.at = 120, .set = {{var::movement, 2}, {var::atk_timer, 0}, {var::can_collide, 1}}},
    pattern(240, 1, 0),
    go(270, 3),
    pattern(390, 2, -66),
    pattern(470, 1, 0),
    go(500, 2),
    pattern(620, 2, -66),
    pattern(700, 1, 0),
    go(730, 4),
    pattern(800, 0, 0),
    pattern(860, 3, 0, 1),
    go(950, 2),
    go(1040, 3),
    go(1130, 1),
    {.at = 1200, .set = {{var::atk_phase, 4}}},
    go(1260, 3),
    go(1350, 2),
    go(1440, 1),
    {.at = 1500, .set = {{var::movement, 4}, {var::atk_phase, 0}, {var::atk_timer, 0}}},
    {.at = 1540, .set = {{var::atk_phase, 5}, {var::atk_angle, 0}}},
    go(1630, 3),
    go(1720, 2),
    go(1810, 3),
    go(1900, 2),
    go(2000, 4),
    pattern(2050, 6, 0),
    go(2100, 2),
    go(2190, 5),
    go(2280, 3),
    go(2370, 4),
    pattern(2450, 7, 0),
    go(2530, 3),
    go(2610, 5),
    go(2690, 2),
    go(2780, 4),
    pattern(2870, 0, 0),
    pattern(2950, 8, 0, 5),
    go(3030, 2),
    go(3110, 3),
    go(3190, 2),
    go(3270, 3),
    go(3350, 5),
    go(3430, 4),
    pattern(3520, 0, 0),
    pattern(3580, 9, 0),
    go(3650, 5),
    go(3730, 1),
    go(3810, 2),
    go(3900, 3),
    go(3990, 2),
    go(4080, 3),
    go(4150, 1),
    go(4220, 5),
    go(4300, 4),
    {.at = 4400, .raise = 14},
};

// The emitters: either side of the origin, and the centre one on the head aiming at the ship (the
// aim is taken from 4 pixels below the origin).
constexpr Point kLeft{.dx = -32, .dy = 4}, kRight{.dx = 32, .dy = 4}, kCentre{.aim = var::aim, .dy = -16};

// Each emitter fires 10 degrees outward from straight down.
constexpr Shot kForkOuter[] = {{.turn = 260, .from = kLeft}, {.turn = 280, .from = kRight}};
// Adds a straight shot from each emitter to the outward pair.
constexpr Shot kForkFull[] = {{.turn = 260, .from = kLeft},
                              {.turn = 270, .from = kLeft},
                              {.turn = 280, .from = kRight},
                              {.turn = 270, .from = kRight}};
// Three directions 45 degrees apart from each emitter. Both sides add the angle with the same
// sign, so the whole figure swings one way: at the starting angle of -66 the shots go to 204, 249
// and 159.
constexpr Shot kThreeWay[] = {
    {.turn = 270, .from = kLeft, .plus = atk_angle}, {.turn = 270, .from = kRight, .plus = atk_angle},
    {.turn = 315, .from = kLeft, .plus = atk_angle}, {.turn = 315, .from = kRight, .plus = atk_angle},
    {.turn = 225, .from = kLeft, .plus = atk_angle}, {.turn = 225, .from = kRight, .plus = atk_angle}};
// An angle of 20 sends the left shot to 250 and the right to 290, away from each other.
constexpr Shot kOpening[] = {{.turn = 270, .from = kLeft, .plus = -atk_angle},
                             {.turn = 270, .from = kRight, .plus = atk_angle}};
// Opposite signs to kOpening: an angle of 20 gives 290 on the left and 250 on the right, so the
// lines cross. A negative angle opens them outward instead.
constexpr Shot kCrossing[] = {{.turn = 270, .from = kLeft, .plus = atk_angle},
                              {.turn = 270, .from = kRight, .plus = -atk_angle}};
// Both signs from both emitters. At angle 0 each emitter's two shots coincide; at -30 they part to
// 240 and 300.
constexpr Shot kDoublePair[] = {{.turn = 270, .from = kLeft, .plus = atk_angle},
                                {.turn = 270, .from = kRight, .plus = -atk_angle},
                                {.turn = 270, .from = kLeft, .plus = -atk_angle},
                                {.turn = 270, .from = kRight, .plus = atk_angle}};
// The double pair with a copy fired upward. At an angle of -30 each emitter shoots to 240, 300, 60
// and 120.
constexpr Shot kUpAndDown[] = {
    {.turn = 270, .from = kLeft, .plus = atk_angle},  {.turn = 270, .from = kRight, .plus = -atk_angle},
    {.turn = 270, .from = kLeft, .plus = -atk_angle}, {.turn = 270, .from = kRight, .plus = atk_angle},
    {.turn = 90, .from = kLeft, .plus = atk_angle},   {.turn = 90, .from = kRight, .plus = -atk_angle},
    {.turn = 90, .from = kLeft, .plus = -atk_angle},  {.turn = 90, .from = kRight, .plus = atk_angle}};
constexpr Shot kOutward[] = {{.turn = 260, .from = kLeft}, {.turn = 280, .from = kRight}};
constexpr Shot kAimed1[] = {{.turn = 0, .from = kCentre}};
constexpr Shot kAimed3[] = {
    {.turn = 0, .from = kCentre}, {.turn = -5, .from = kCentre}, {.turn = 5, .from = kCentre}};
// The turns are added to the aim: with the ship straight below, the shots go to 270, 255, 285, 237
// and 303.
constexpr Shot kAimed5[] = {{.turn = 0, .from = kCentre},
                            {.turn = -15, .from = kCentre},
                            {.turn = 15, .from = kCentre},
                            {.turn = -33, .from = kCentre},
                            {.turn = 33, .from = kCentre}};
// Patterns 6 and 7: one pair per speed, slowest first (the hardest difficulty has four).
constexpr double kGraded1[] = {2, 2.5, 3, 3.5, 4}, kGraded2[] = {3, 3.5, 4, 4.5, 5},
                 kGraded3[] = {4, 4.5, 5, 5.5};
constexpr Shot kColumn[] = {{.turn = 270, .from = kLeft}, {.turn = 270, .from = kRight}};
constexpr Shot kMirrored[] = {{.turn = 270, .from = kLeft, .plus = -atk_angle},
                              {.turn = 270, .from = kRight, .plus = atk_angle}};

// One difficulty's settings. The spans refer to the constant tables above, so a table passed here
// must have static lifetime too.
struct Column {
    std::span<const Shot> fork;
    double three_way_speed, three_way_step;
    double pairs_speed;  // patterns 3, 4, 5 and 9
    // Degrees added to atk_angle once per cycle; the sign decides which way the pairs swing.
    double opening_step, crossing_step, double_pair_step;
    // Its length sets the size of the volley as well as the speeds: five entries make ten bullets,
    // four make eight.
    std::span<const double> graded;
    double mirrored_step;
    double outward_speed;
    std::span<const Shot> aimed;
    double aimed_speed;
    double up_and_down_step;
};
// The angle steps mostly shrink as the speeds grow: crossing_step goes from -30 to -12 to -10
// while pairs_speed goes from 3 to 4 to 5, so successive lines lie closer together.
constexpr PerDif<Column> kColumns = {{
    {.fork = kForkOuter,
     .three_way_speed = 2,
     .three_way_step = 15,
     .pairs_speed = 3,
     .opening_step = 20,
     .crossing_step = -30,
     .double_pair_step = -30,
     .graded = kGraded1,
     .mirrored_step = 30,
     .outward_speed = 4,
     .aimed = kAimed1,
     .aimed_speed = 2,
     .up_and_down_step = -30},
    {.fork = kForkFull,
     .three_way_speed = 3,
     .three_way_step = 18,
     .pairs_speed = 4,
     .opening_step = 15,
     .crossing_step = -12,
     .double_pair_step = -20,
     .graded = kGraded2,
     .mirrored_step = 30,
     .outward_speed = 5,
     .aimed = kAimed3,
     .aimed_speed = 3,
     .up_and_down_step = -30},
    {.fork = kForkFull,
     .three_way_speed = 4,
     .three_way_step = 15,
     .pairs_speed = 5,
     .opening_step = 12,
     .crossing_step = -10,
     .double_pair_step = -15,
     .graded = kGraded3,
     .mirrored_step = 20,
     .outward_speed = 5,
     .aimed = kAimed5,
     .aimed_speed = 4,
     .up_and_down_step = -20},
}};

// The end of a cycle: the shot sound, the angle's turn and the clock back to 0.
void close_cycle(Inst self, double step) {
    // Sounds once for the whole cycle, after its volleys: pattern 3 fires at 2, 4, 6 and 8 but is
    // heard at 11. Patterns 1 and 6 pass a step of 0 because their shots do not turn.
    shot_sound(snd_en_shot1);
    self[var::atk_angle] += step;
    self[var::atk_timer] = 0;
}

void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    const Var timer = self[var::atk_timer];
    const Var phase = self[var::atk_phase];
    // The rewind at 5 makes this a steady fork every 5 counts, at speed 4 whatever the difficulty.
    if (phase == 1 && timer == 5) {
        fire(self, c.fork, obj_bullet2, 4);
        close_cycle(self, 0);
    }
    if (phase == 2) {
        // Turns after each volley, not once a cycle. From -66 with a step of 15, the five volleys
        // use -66, -51, -36, -21 and -6.
        if (one_of(timer, {8, 16, 24, 32, 40})) {
            fire(self, kThreeWay, obj_bullet4, c.three_way_speed);
            self[var::atk_angle] += c.three_way_step;
            shot_sound(snd_en_shot1);
        }
        // The last volley and the rewind share count 40. The angle is kept, so the sweep continues
        // at 9 in the next cycle.
        if (timer >= 40) self[var::atk_timer] = 0;
    }
    if (phase == 3) {
        // The four volleys share one angle and leave as a short line from each emitter; only the
        // close at 11 turns them. With a step of 20 the lines go from 270 to 250 and 290, then 230
        // and 310.
        if (one_of(timer, {2, 4, 6, 8})) fire(self, kOpening, obj_bullet2, c.pairs_speed);
        if (timer == 11) close_cycle(self, c.opening_step);
    }
    if (phase == 4) {
        // The same rhythm as pattern 3, starting from whatever angle that pattern reached.
        if (one_of(timer, {2, 4, 6, 8})) fire(self, kCrossing, obj_bullet2, c.pairs_speed);
        if (timer == 11) close_cycle(self, c.crossing_step);
    }
    if (phase == 5) {
        if (one_of(timer, {2, 5, 8})) fire(self, kDoublePair, obj_bullet2, c.pairs_speed);
        if (timer == 11) close_cycle(self, c.double_pair_step);
    }
    if (phase == 6 && timer == 30) {
        // The pairs leave together and draw apart by speed: at 2, 2.5, 3, 3.5 and 4 they are 20,
        // 25, 30, 35 and 40 pixels down after 10 steps.
        for (const double speed : c.graded) fire(self, kColumn, obj_bullet2, speed);
        close_cycle(self, 0);
    }
    if (phase == 7 && timer == 12) {
        // The graded pairs again, now turning between cycles: a step of 30 sends them to 270, then
        // 240 and 300, then 210 and 330.
        for (const double speed : c.graded) fire(self, kMirrored, obj_bullet2, speed);
        close_cycle(self, c.mirrored_step);
    }
    if (phase == 8) {
        if (one_of(timer, {4, 8, 12})) fire(self, kOutward, obj_bullet2, c.outward_speed);
        // The third outward pair and the aimed volley coincide at 12. The clock is rewound here
        // rather than through close_cycle, which would add the other shot sound.
        if (timer == 12) {
            fire(self, c.aimed, obj_bullet4, c.aimed_speed);
            shot_sound(snd_en_shot2);
            self[var::atk_timer] = 0;
        }
    }
    if (phase == 9) {
        if (one_of(timer, {2, 5, 8})) fire(self, kUpAndDown, obj_bullet2, c.pairs_speed);
        if (timer == 11) close_cycle(self, c.up_and_down_step);
    }
}

// Three exhaust puffs below the form, at three times their size.
void exhaust(Inst self) {
    self[var::thr_timer] += 1;
    // The exhaust has its own counter, so its puff every 5 steps is independent of the attack
    // clock.
    if (!(self[var::thr_timer] == 5)) return;
    // The three puffs fan out 45 degrees either side of straight down. Their handles are kept so
    // that they can be enlarged after creation.
    const ScriptValue puffs[] = {
        script(pvl_Script_scr_basicshot, x(self), y(self) + 32, obj_en5_thr, 3, 270),
        script(pvl_Script_scr_basicshot, x(self) - 19, y(self) + 32, obj_en5_thr, 3, 225),
        script(pvl_Script_scr_basicshot, x(self) + 19, y(self) + 32, obj_en5_thr, 3, 315),
    };
    for (const ScriptValue& puff : puffs) {
        image_xscale(on(puff)) = 3;
        image_yscale(on(puff)) = 3;
    }
    self[var::thr_timer] = 0;
}

// Both ends: the sound, the bullets to coins, the wreck (marked after a kill), the head, the last
// dialogue.
void end_form(Inst self, bool shot_down) {
    death_sound();
    bullets_to_coins();
    self[var::ded] = place(self, obj_genbufried);
    // Follows place because the wreck's Create sets drop to 0 and would wipe an earlier mark.
    if (shot_down) on(ScriptValue(self[var::ded]))[var::drop] = 1;
    remove_part(self, var::head);
    open_dialogue(self, 3);
    instance_destroy();
}

constexpr Point kAimFrom{.aim = var::aim, .dy = 4};

}  // namespace obj_genbujet_parts
}  // namespace

GAME_EVENT(obj_genbujet, Create, 0) {
    using namespace obj_genbujet_parts;
    self[var::enemyHP] = 4000;
    self[var::dif] = difficulty();
    // The form heads for station 1 from its first step, before any timeline row has set a
    // movement.
    self[var::movement] = 1;
    self[var::ready] = 0;
    for (const int32_t v : {var::timer, var::atk_timer, var::atk_phase, var::atk_angle}) self[v] = 0;
    self[var::aim] = 270;
    self[var::made] = 0;
    self[var::thr_timer] = 0;
    image_speed(self) = 0.5;
    self[var::hover] = 0;
    event_inherited();
    // Stays after event_inherited so that the parent's Create cannot undo it; the timeline's row
    // at 120 sets it to 1.
    self[var::can_collide] = 0;
}

GAME_EVENT(obj_genbujet, Step, 0) {
    using namespace obj_genbujet_parts;
    // The braces make a one-element list out of the single aiming point, with the same point given
    // again as the last argument.
    take_aim(self, {&kAimFrom, 1}, kAimFrom);
    genbu::make_head(self, 42);
    count_attacks(self, {slot1});
    exhaust(self);
    go_to_station(self, kStations, 2);
    attack(self);
    // Runs after attack, so a newly set phase is first used in the next step.
    run_timeline(self, kTimeline, Clock::kFromRelease);
    bob(self, kRest);
    leave_view(self);
}

GAME_EVENT(obj_genbujet, Step, 2) {
    using namespace obj_genbujet_parts;
    event_inherited();
    // Done in End Step, after the built-in motion, so the head sits on the form's final position.
    genbu::carry_head(self, 20);
}

BOSS_ATTACK_ROUTINE(obj_genbujet, obj_genbujet_parts::attack_routine)

GAME_EVENT(obj_genbujet, Other, 24) {
    using namespace obj_genbujet_parts;
    // Reached by the timeline's raise of 14; the wreck's drop stays 0.
    end_form(self, false);
}

GAME_EVENT(obj_genbujet, Other, 25) {
    using namespace obj_genbujet_parts;
    end_form(self, true);
}

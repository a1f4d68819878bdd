// The stage-3 boss, third form: held by the dialogue, then moving between six points or following
// the player sideways on its timeline (twice, from 180 the second time); every fifth step a guard
// spread at a player level with it or above, and five patterns, each volley showing the firing
// frame. Its end leaves its wreck and the closing dialogue.

#include <cmath>

#include "game/stage3_boss/chain.h"

namespace {
namespace obj_yamada_parts {
using namespace boss_kit;
using namespace volley;

// Movements 7 to 9 have no entry here, since follow_player moves the form for those. Any other
// movement a timeline row sets needs its station in this table.
constexpr Station kStations[] = {{.movement = 1, .dx = 120, .dy = 120}, {.movement = 2, .dx = 48, .dy = 80},
                                 {.movement = 3, .dx = 192, .dy = 80},  {.movement = 4, .dx = 120, .dy = 80},
                                 {.movement = 5, .dx = 80, .dy = 60},   {.movement = 6, .dx = 160, .dy = 60}};
// The muzzle, aiming along aim.
constexpr Point kMuzzle{var::aim, -5, 20};
constexpr Point kAimPoints[] = {kMuzzle};

// Movements 7 to 9 follow the player's x at yview + 80, each at its own step; with no player the
// form stands.
void follow_player(Inst self) {
    const double movement = std::trunc(game::real_of(self[var::movement]));
    // The range test comes before the step is chosen, and the hitbox test before its x is read.
    if (movement < 7 || movement > 9 || !instance_exists(obj_hitbox)) return;
    const double step = movement == 7 ? 1 : movement == 8 ? 1.2 : 1.4;
    // The step is spent along the straight line to the point, not on x alone, so the form slides
    // sideways more slowly while it is still far from the height of yview + 80.
    mp_linear_step(x(on(obj_hitbox)), global[var::yview] + 80, step, 0);
}

// Phase 0 matches no pattern in attack_routine, so these three pause the volleys while guard goes
// on. atk_angle2 is not among them: the slow cross takes up again at the angle it had reached.
constexpr Assign kStop[] = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}};

// Rows that start phase 1 or 3 must also clear atk_timer, because those patterns wait for one
// exact count. Row 1050 can leave it alone, as stream restarts from any count of 135 or more. Row
// 120 gives back the can_collide that Create took away.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 119}}},
    {.at = 120, .set = {{var::atk_timer, 0}, {var::movement, 2}, {var::can_collide, 1}}},
    {.at = 240, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 270, .set = {{var::movement, 4}}},
    {.at = 390, .set = {{var::movement, 2}}},
    {.at = 510, .set = {{var::movement, 3}}},
    {.at = 630, .set = {{var::movement, 2}}},
    {.at = 750, .set = {{var::movement, 3}}},
    {.at = 870, .set = {{var::movement, 1}}},
    {.at = 900, .set = {kStop[0], kStop[1], kStop[2]}},
    {.at = 990, .set = {{var::movement, 7}}},
    {.at = 1050, .set = {{var::atk_phase, 2}}},
    {.at = 1650, .set = {kStop[0], kStop[1], kStop[2], {var::movement, 1}}},
    {.at = 1770, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 5}}},
    {.at = 1890, .set = {{var::movement, 6}}},
    {.at = 2010, .set = {{var::movement, 2}}},
    {.at = 2130, .set = {{var::movement, 3}}},
    {.at = 2250, .set = {{var::movement, 5}}},
    {.at = 2370, .set = {kStop[0], kStop[1], kStop[2], {var::movement, 1}}},
    {.at = 2500, .set = {{var::movement, 7}}},
    {.at = 2515, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 2815, .set = {{var::atk_phase, 4}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 8}}},
    {.at = 3135, .set = {{var::atk_phase, 5}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 9}}},
    {.at = 3735, .set = {kStop[0], kStop[1], kStop[2], {var::movement, 1}}},
    {.at = 3920, .then = chain::repeat_or_time_out},
};

// ---- The attack routine ----

constexpr double kGuard[] = {0, 5, 10, -5, -10};
// Absolute headings, 270 being straight down, in pairs mirrored about it: 259 and 281 lie 11 to
// each side, 171 and 369 lie 99, where 369 is the same heading as 9.
constexpr double kWideFan[] = {270, 259, 281, 237, 303, 204, 336, 171, 369};
constexpr double kWideFanHard[] = {270, 266, 274, 262, 278, 259, 281, 245, 295, 230, 310, 210, 330};
constexpr double kStream[] = {270, 268, 272};
constexpr double kStreamWide[] = {270, 267, 273};
constexpr double kStreamHard[] = {270, 268, 272, 266, 274};
constexpr double kStreamHardThin[] = {270, 266, 274};
// The gaps shrink from 15 steps to 10, 5 and at last 3, so the stream quickens up to step 89 and
// then rests until the loop ends at 135.
constexpr double kStreamSteps[] = {15, 30, 45, 55, 65, 70, 75, 80, 83, 86, 89};
constexpr double kBurst[] = {0};
constexpr double kBurstHard[] = {-15, 0, 15};

// The spans do not own their numbers: they must point at arrays that live as long as the table, as
// the constexpr ones above do.
struct Column {
    std::span<const double> wide_fan;
    double wide_speed;
    std::span<const double> stream2, stream45;  // patterns 2, and 4 and 5
    double stream2_speed;
    std::span<const double> burst2;  // pattern 2's burst about aim
    double burst2_speed;
    // crosses_at is both the firing step and the period of pattern 3, as the counter restarts
    // there. With 25 and a turn of 22 the fans turn 0.88 degrees a step, with 15 and 16 about
    // 1.07.
    double crosses_at, fans_speed, slow_speed, fans_turn, slow_turn;
};
const PerDif<Column> kColumns = {{
    {.wide_fan = kWideFan,
     .wide_speed = 2,
     .stream2 = kStream,
     .stream45 = kStream,
     .stream2_speed = 4,
     .burst2 = kBurst,
     .burst2_speed = 3,
     .crosses_at = 25,
     .fans_speed = 4,
     .slow_speed = 2,
     .fans_turn = 22,
     .slow_turn = 15},
    {.wide_fan = kWideFan,
     .wide_speed = 4,
     .stream2 = kStream,
     .stream45 = kStreamWide,
     .stream2_speed = 5,
     .burst2 = kBurst,
     .burst2_speed = 5,
     .crosses_at = 25,
     .fans_speed = 5,
     .slow_speed = 3,
     .fans_turn = 22,
     .slow_turn = 15},
    {.wide_fan = kWideFanHard,
     .wide_speed = 4,
     .stream2 = kStreamHard,
     .stream45 = kStreamHardThin,
     .stream2_speed = 5,
     .burst2 = kBurstHard,
     .burst2_speed = 5,
     .crosses_at = 15,
     .fans_speed = 5,
     .slow_speed = 3,
     .fans_turn = 16,
     .slow_turn = 12},
}};

// The offset repeats kMuzzle's without naming an aim variable, so the headings are used as they
// stand. If the muzzle moves, this offset and the two in crosses must move with it.
void fire_headings(Inst self, int32_t object, double speed, std::span<const double> headings) {
    for (const double heading : headings)
        fire_one(self, {.object = object, .speed = speed, .turn = heading, .from = {.dx = -5, .dy = 20}});
}

void fire_about_aim(Inst self, int32_t object, double speed, std::span<const double> turns) {
    for (const double turn : turns)
        fire_one(self, {.object = object, .speed = speed, .turn = turn, .from = kMuzzle});
}

// Every fifth run, at a player level with the form or above, with the aim of the run before.
void guard(Inst self) {
    self[var::atk_timer3] += 1;
    if (!(self[var::atk_timer3] == 5)) return;
    // y grows downward, so "not greater" means level or above. The existence test must stay first,
    // since the second half reads the hitbox.
    if (instance_exists(obj_hitbox) && !(y(on(obj_hitbox)) > y(self))) {
        fire_about_aim(self, obj_bullet3, 8, kGuard);
        shot_sound(snd_en_shot1);
    }
    // Cleared whether or not shots were fired, so a player who is below on the fifth run is not
    // tested again until five runs later.
    self[var::atk_timer3] = 0;
}

// The firing frame counts back while above 0, else it rests on frame 0.
void firing_frame(Inst self) {
    // A volley sets image_index to 2; from the next run on this plays the animation backwards
    // until it reaches 0. A new volley before then starts the count back again from 2.
    if (image_index(self) > 0) {
        image_speed(self) = -0.1;
    } else {
        image_speed(self) = 0;
        image_index(self) = 0;
    }
}

// Patterns 2, 4 and 5: the stream fan on its steps, the aimed burst every 30, 135 steps a loop.
void stream(Inst self, std::span<const double> fan, double fan_speed, std::span<const double> burst,
            double burst_speed) {
    const Var timer = self[var::atk_timer];
    if (one_of(timer, kStreamSteps)) {
        fire_headings(self, obj_bullet3, fan_speed, fan);
        image_index(self) = 2;
        shot_sound(snd_en_shot2);
    }
    // Step 30 is also a stream step, so fan and burst leave together there; 60, 90 and 120 fire
    // the burst alone, with no sound and no firing frame.
    if (one_of(timer, {30, 60, 90, 120})) fire_about_aim(self, obj_bullet2, burst_speed, burst);
    if (timer >= 135) self[var::atk_timer] = 0;
}

// Four fans of seven about the axes turned by atk_angle, then the slow cross turned by atk_angle2.
void crosses(Inst self, const Column& c) {
    // Twenty-eight shots: the middle one of each seven is obj_bullet2, the six beside it
    // obj_bullet4, two degrees apart.
    for (const double base : {270.0, 180.0, 90.0, 0.0})
        for (const double offset : {-2.0, -4.0, -6.0, 0.0, 2.0, 4.0, 6.0})
            fire_one(self, {.object = offset == 0 ? obj_bullet2 : obj_bullet4,
                            .speed = c.fans_speed,
                            .turn = base + offset,
                            .from = {.dx = -5, .dy = 20},
                            .plus = atk_angle});
    // With both angles at 0 the slow cross lies on the fans' centres. Each volley then parts them
    // by the difference of the turns, 22 - 15 = 7 degrees in the first two columns and 16 - 12 = 4
    // in the third.
    for (const double base : {270.0, 180.0, 90.0, 0.0})
        fire_one(self, {.object = obj_bullet2,
                        .speed = c.slow_speed,
                        .turn = base,
                        .from = {.dx = -5, .dy = 20},
                        .plus = atk_angle2});
}

// The order matters: firing_frame runs before the patterns so that a frame 2 set below stands
// until the next run, and take_aim runs before them so that their bursts use this run's aim. Step
// does no aiming of its own. The routine does not change atk_phase, so at most one pattern runs.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    guard(self);
    firing_frame(self);
    take_aim(self, kAimPoints);
    const Var timer = self[var::atk_timer];
    if (self[var::atk_phase] == 1 && timer == 25) {
        fire_headings(self, obj_bullet2, c.wide_speed, c.wide_fan);
        shot_sound(snd_en_shot1);
        image_index(self) = 2;
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 2) stream(self, c.stream2, c.stream2_speed, c.burst2, c.burst2_speed);
    if (self[var::atk_phase] == 3 && timer == c.crosses_at) {
        crosses(self, c);
        // The angles advance after the volley, so the first one leaves at the angles found on
        // entry.
        self[var::atk_angle] += c.fans_turn;
        self[var::atk_angle2] += c.slow_turn;
        image_index(self) = 2;
        shot_sound(snd_en_shot2);
        self[var::atk_timer] = 0;
    }
    // Patterns 4 and 5 differ here just in the speed of the aimed shot, 4 against 5; the timeline
    // also moves the form faster in pattern 5.
    if (self[var::atk_phase] == 4) stream(self, c.stream45, 5, kBurst, 4);
    if (self[var::atk_phase] == 5) stream(self, c.stream45, 5, kBurst, 5);
}

// Both endings leave the wreck and open the same dialogue; drop is set on the wreck just when the
// form was shot down. Destroying the form comes last, as the steps before it still use self.
void end_form(Inst self, bool shot_down) {
    death_sound();
    bullets_to_coins();
    self[var::ded] = place(self, obj_yamfried);
    if (shot_down) on(ScriptValue(self[var::ded]))[var::drop] = 1;
    open_dialogue(self, 4);
    instance_destroy();
}

}  // namespace obj_yamada_parts
}  // namespace

GAME_EVENT(obj_yamada, Create, 0) {
    using namespace obj_yamada_parts;
    self[var::enemyHP] = 5000;
    self[var::rep] = 0;
    self[var::movement] = 1;
    self[var::ready] = 0;
    self[var::dif] = difficulty();
    self[var::timer] = 0;
    // An aim of 0 points right, not at the player, but it is not fired along: guard first shoots
    // on its fifth run, after take_aim has run four times.
    for (const int32_t v :
         {var::atk_timer, var::atk_phase, var::atk_timer3, var::atk_angle, var::atk_angle2, var::aim})
        self[v] = 0;
    image_angle(self) = 0;
    image_speed(self) = 0.1;
    self[var::hover] = 0;
    event_inherited();
    // Set after event_inherited so that the inherited Create cannot overwrite it; it holds until
    // timeline row 120.
    self[var::can_collide] = 0;
}

// Stations and follow_player answer to different movements, so they do not compete for the
// position. The timeline runs after the attack, so a phase set by a row is first acted on in the
// next step.
GAME_EVENT(obj_yamada, Step, 0) {
    using namespace obj_yamada_parts;
    count_attacks(self, {slot1});
    go_to_station(self, kStations, 3);
    follow_player(self);
    attack(self);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    brake(self, chain::kRest);
    bob(self, chain::kRest);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_yamada, obj_yamada_parts::attack_routine)

GAME_EVENT(obj_yamada, Other, 24) {
    using namespace obj_yamada_parts;
    end_form(self, false);
}

GAME_EVENT(obj_yamada, Other, 25) {
    using namespace obj_yamada_parts;
    end_form(self, true);
}

#pragma once
// What the two boss rushes share: the first form of each stage's boss in turn, carriers after each,
// the music fading out after a chain and the next boss track before the next boss. The clock holds
// from the step after a boss comes until no boss is left, and every boss is released and every
// dialogue box removed in each step, so no dialogue holds the fight.

#include <cmath>
#include <initializer_list>

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace boss_rush {

using stage::Action;
using stage::at;
using stage::Schedule;

inline void hold_clock(Inst self) {
    self[var::stop] = 1;
}
inline Action hold() {
    return stage::custom(hold_clock);
}

// The level of the boss to come; the music controller picks its track by it.
template <int kLevel>
void enter_level(Inst) {
    global[var::level] = kLevel;
}

// The carriers in a row above the view; after a chain, the music fading out behind them.
inline stage::Row carriers(std::initializer_list<int> times, bool fade) {
    stage::Row row{times,
                   {stage::spawn(obj_enpowerup, 80, -40), stage::spawn(obj_enbomb, 120, -40),
                    stage::spawn(obj_enpowerup, 160, -40)}};
    if (fade) row.actions.push_back(stage::music_fade());
    return row;
}

inline const Schedule kBosses = {
    carriers({120}, false),
    at({400}, {stage::spawn(obj_tankboss, 120, -270)}),
    at({401, 641, 881, 1121, 1421}, {hold()}),
    carriers({402, 642, 882, 1122, 1422}, true),
    at({580}, {stage::custom(enter_level<2>), stage::boss_music()}),
    at({640}, {stage::spawn(obj_genbu, 120, -114)}),
    at({820}, {stage::custom(enter_level<3>), stage::boss_music()}),
    at({880}, {stage::spawn(obj_battleship, 120, -334)}),
    at({1060}, {stage::custom(enter_level<4>), stage::boss_music()}),
    at({1120}, {stage::spawn(obj_musashi1, 120, -334)}),
    at({1300}, {stage::custom(enter_level<5>), stage::boss_music()}),
    at({1420}, {stage::spawn(obj_st5boss1, 120, -90)}),
    at({1500}, {stage::custom(enter_level<6>), stage::boss_music()}),
    at({1520}, {stage::spawn(obj_onishin, 120, -150)}),
};

// The EX rush goes on past the sixth boss to the final one.
inline const Schedule kFinalBoss = {
    at({1521}, {hold()}),
    carriers({1522}, true),
    at({1700}, {stage::custom(enter_level<7>), stage::user_event(obj_ctrl_music, 2)}),
    at({1760}, {stage::spawn(obj_rakuga, 120, -133)}),
};

inline void begin(Inst self) {
    global[var::level] = 1;
    self[var::stage_time] = 0;
    self[var::completedelay] = 0;
    self[var::stop] = 0;
    stage::reset_run_counters();
    global[var::gamebegin] = 1;
    script(pvl_Script_scr_camera_init, 0, 0, 0, -1);
    background_vspeed(self)[0] = 3.33;
}

// The end count past 1700 and the clear, the release of every boss, the hold let go once no boss
// is left, the wake-up strip, then the clock and the script (the EX rush's rows after the common
// ones).
inline void step(Inst self, const Schedule* more) {
    if (stage::count_to_clear(self, 1700)) {
        global[var::level] = 9;
        stage::create_clear(self);
    }
    WITH(obj_en_boss_air) self[var::ready] = 1;
    WITH(obj_en_boss_air) self[var::can_damage] = 1;
    WITH(obj_ctrl_bosstext) instance_destroy();
    if (!instance_exists(obj_en_boss_air)) self[var::stop] = 0;
    stage::wake_near_view();
    if (!(global[var::gamebegin] > 0.5)) return;
    if (!(self[var::stop] > 0.5)) self[var::stage_time] += 1;
    const int time = int(std::trunc(game::real_of(self[var::stage_time])));
    kBosses.perform(self, time);
    if (more != nullptr) more->perform(self, time);
}

}  // namespace boss_rush

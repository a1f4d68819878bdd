#pragma once
// What the stage controllers share: a stage's script is a table of rows, each row a list of clock
// values and the actions performed, in order, when the clock reaches one of them; and the fixed
// parts of every controller's step (the end count, the wake-up strip, the clock).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/common/game_code.h"

namespace stage {

enum class Do : uint8_t {
    kSpawn,        // object at view + (dx, dy)
    kSpawnEither,  // the same with dx chosen between dx and dx2 at the moment of the spawn
    kKeep,         // a spawn whose id goes into a controller variable, then movement = m on it
    kSaucer,       // a spawn whose id goes into ufo[iteration], then movement = m; iteration += 1
    kSaucerStay,   // the same without the iteration step (the row steps it once, by kNextSaucer)
    kNextSaucer,   // iteration += 1
    kCamera,       // scroll speed (0, v)
    kMusicFade,    // the stage track fades out over 200 steps
    kBossMusic,    // the music controller's boss track
    kUserEvent,    // user event n on every instance of the object
    kClearBullets,
    kCustom,  // anything else: a function of the controller
};

struct Action {
    Do what = Do::kSpawn;
    int32_t object = -1;
    double dx = 0, dy = 0, dx2 = 0;
    int32_t variable = -1;  // kKeep: the controller variable; kUserEvent: the event number
    double movement = 0;    // also the camera speed
    void (*custom)(Inst self) = nullptr;
};

inline Action spawn(int32_t object, double dx, double dy) {
    return {Do::kSpawn, object, dx, dy};
}
inline Action spawn_either(int32_t object, double dx, double dx2, double dy) {
    return {Do::kSpawnEither, object, dx, dy, dx2};
}
inline Action keep(int32_t object, double dx, double dy, int32_t variable, double movement) {
    return {Do::kKeep, object, dx, dy, 0, variable, movement};
}
inline Action saucer(int32_t object, double dx, double movement) {
    return {Do::kSaucer, object, dx, -32, 0, -1, movement};
}
inline Action saucer_stay(int32_t object, double dx, double movement) {
    return {Do::kSaucerStay, object, dx, -32, 0, -1, movement};
}
inline Action next_saucer() {
    return {Do::kNextSaucer};
}
inline Action camera(double speed) {
    return {Do::kCamera, -1, 0, 0, 0, -1, speed};
}
inline Action music_fade() {
    return {Do::kMusicFade};
}
inline Action boss_music() {
    return {Do::kBossMusic};
}
inline Action boss_text(double dy) {
    return spawn(obj_ctrl_bosstext, 0, dy);
}
inline Action user_event(int32_t object, int32_t event) {
    return {Do::kUserEvent, object, 0, 0, 0, event};
}
inline Action clear_bullets() {
    return {Do::kClearBullets};
}
inline Action custom(void (*fn)(Inst self)) {
    return {Do::kCustom, -1, 0, 0, 0, -1, 0, fn};
}

struct Row {
    std::vector<int> times;
    std::vector<Action> actions;
    // The row is skipped on a value where an instance of this object exists.
    int32_t unless = -1;
};

// The same row body on each value; `unless` gates it on an object's absence.
inline Row at(std::initializer_list<int> times, std::initializer_list<Action> actions) {
    return {times, actions};
}
inline Row at_unless(int32_t object, std::initializer_list<int> times,
                     std::initializer_list<Action> actions) {
    return {times, actions, object};
}

class Schedule {
public:
    Schedule(std::initializer_list<Row> rows) : rows_(rows) {
        for (size_t r = 0; r < rows_.size(); ++r)
            for (int t : rows_[r].times) index_.emplace_back(t, int(r));
        // Rows sharing a value keep their written order.
        std::stable_sort(index_.begin(), index_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    const std::vector<Row>& rows() const { return rows_; }

    // The rows of the clock value, performed by the controller.
    void perform(Inst self, int time) const {
        auto it = std::lower_bound(index_.begin(), index_.end(), std::make_pair(time, -1));
        for (; it != index_.end() && it->first == time; ++it) {
            const Row& row = rows_[size_t(it->second)];
            if (row.unless >= 0 && instance_exists(row.unless)) continue;
            for (const Action& action : row.actions) run(self, action);
        }
    }

private:
    static ScriptValue create(const Action& a, double dx) {
        return instance_create(global[var::xview] + dx, global[var::yview] + a.dy, a.object);
    }
    static void set_movement(const ScriptValue& id, double movement) { WITH(id) self_movement() = movement; }
    static Var self_movement() { return game::self_var(var::movement); }

    static void run(Inst self, const Action& a) {
        switch (a.what) {
            case Do::kSpawn:
                create(a, a.dx);
                break;
            case Do::kSpawnEither:
                create(a, game::real_of(choose(a.dx, a.dx2)));
                break;
            case Do::kKeep:
                self[a.variable] = create(a, a.dx);
                set_movement(self[a.variable], a.movement);
                break;
            case Do::kSaucer:
            case Do::kSaucerStay: {
                const int slot = int(game::real_of(self[var::iteration]));
                self[var::ufo][slot] = create(a, a.dx);
                set_movement(self[var::ufo][slot], a.movement);
                if (a.what == Do::kSaucer) self[var::iteration] += 1;
                break;
            }
            case Do::kNextSaucer:
                self[var::iteration] += 1;
                break;
            case Do::kCamera:
                script(pvl_Script_scr_camera_spd, 0.0, a.movement);
                break;
            case Do::kMusicFade:
                script(pvl_Script_scr_fademusic, global[var::music_volume], 0.005);
                break;
            case Do::kBossMusic:
                WITH(obj_ctrl_music) event_user(1);
                break;
            case Do::kUserEvent:
                WITH(a.object) event_user(a.variable);
                break;
            case Do::kClearBullets:
                script(pvl_Script_scr_clearbullets);
                break;
            case Do::kCustom:
                a.custom(self);
                break;
        }
    }

    std::vector<Row> rows_;
    std::vector<std::pair<int, int>> index_;
};

// A stage starts with no shadow, no medals counted and no deaths or bombs recorded.
inline void reset_run_counters() {
    for (int32_t counter : {var::drawshadow, var::medalcounter, var::deathcount, var::bombtimes,
                            var::deathcount2, var::bombtimes2})
        global[counter] = 0;
}

// The part of Create every stage shares: the stage's number, its clock and counters, the run
// counters of a stage, and the camera starting at the controller with the given scroll.
inline void begin(Inst self, double level, double scroll, bool reset_white) {
    global[var::level] = level;
    self[var::stage_time] = 0;
    self[var::stage_hold] = 0;
    self[var::completedelay] = 0;
    if (reset_white) background_alpha(self)[6] = 0;
    reset_run_counters();
    global[var::gamebegin] = 1;
    self[var::bosstransit] = 0;
    script(pvl_Script_scr_camera_init, 0, 0, 0, scroll);
}

// The ground kinds that sleep until the view comes near them, in the order they are put to sleep.
inline void put_ground_to_sleep() {
    for (int32_t kind : {obj_box1, obj_turret, obj_tank2, obj_bigtank, obj_battleshipfake})
        instance_deactivate_object(kind);
}

// The end count: once the clock has passed the threshold, every step with no boss form and no
// wreck anywhere in the room counts; the 300th (or the given count) creates the stage clear at the
// controller.
inline bool count_to_clear(Inst self, double threshold, double clear_at = 300) {
    if (self[var::stage_time] > threshold && !instance_exists(obj_en_boss_air) &&
        !instance_exists(obj_en_boss_gr) && !instance_exists(obj_en_dead))
        self[var::completedelay] += 1;
    return game::is_number(self[var::completedelay]) && self[var::completedelay] == clear_at;
}

inline void create_clear(Inst self) {
    instance_create(x(self), y(self), obj_ctrl_clear);
}

// Whatever sleeps wakes once the strip from 32 pixels above the view to 288 below its top meets it.
inline void wake_near_view() {
    instance_activate_region(0, global[var::yview] - 32.0, 240, 320, 1);
}

// The clock: advances unless held or the game is over; the new value, or -1 on a stopped step.
inline int tick(Inst self, bool holdable = true) {
    if (holdable && std::trunc(game::real_of(self[var::stage_hold])) > 0) return -1;
    if (!(global[var::gamebegin] > 0.5)) return -1;
    self[var::stage_time] += 1;
    return int(std::trunc(game::real_of(self[var::stage_time])));
}

// Create of a stage whose ground sleeps: down it goes at once, and again on the first step.
inline void sleepers_down(Inst self) {
    self[var::deactivated] = 0;
    put_ground_to_sleep();
}

// Whether the saucer slots (ufo[], counted by iteration) start again from 0 past 63.
enum class Saucers : uint8_t { kNone, kWrap };

// The Step of the stages whose ground sleeps until the view nears it: the end count past 10000,
// the sleepers put down once more on the first step, the wake-up strip, then the clock and the
// script.
inline void step_with_sleepers(Inst self, const Schedule& schedule, Saucers saucers = Saucers::kNone) {
    if (count_to_clear(self, 10000)) create_clear(self);
    if (self[var::deactivated] == 0) {
        put_ground_to_sleep();
        self[var::deactivated] = 1;
    }
    wake_near_view();
    const int time = tick(self);
    if (time < 0) return;
    if (saucers == Saucers::kWrap && self[var::iteration] > 63) self[var::iteration] = 0;
    schedule.perform(self, time);
}

}  // namespace stage

// The in-game controller of every play room: carries the run from room to room, spawns the ship,
// keeps the chain, the medal timer, the threat level and rank, gives the score extends, respawns
// the ship after a death and opens the continue screen when the lives are gone.

#include "game/common/game_code.h"

namespace {

// The ship of each choice 1 to 5.
constexpr int32_t kShips[5] = {obj_makoto, obj_axel, obj_arashi, obj_karin, obj_amelia};

// The scores that give an extra life, in the order they are given.
constexpr double kExtends[7] = {5000000, 10000000, 20000000, 30000000, 50000000, 75000000, 100000000};

void clear_window(Inst self) {
    if (self[var::cleared] == 1) self[var::timer] += 1;
    if (self[var::timer] > 1 && self[var::timer] < 200) script(pvl_Script_scr_clearbullets);
    if (self[var::timer] == 200) {
        self[var::timer] = 0;
        self[var::cleared] = 0;
    }
}

// The threat level follows the mode and the medal level; a lowered rank recovers by the threat.
void threat_and_rank() {
    const ScriptValue mode = global[var::QZMode];
    double recovery = 0;
    bool level_rank = true;
    if (mode == 0 || mode == 2) {
        const bool high = global[var::medallevel] >= 6;
        global[var::threatlevel] = high ? 2 : 1;
        recovery = high ? 0.004 : 0.002;
        level_rank = high;
    } else if (mode == 1 || mode == 3) {
        global[var::threatlevel] = 3;
        recovery = 0.008;
    } else {
        return;
    }
    if (global[var::rank] < 0)
        global[var::rank] += recovery;
    else if (level_rank)
        global[var::rank] = 0;
}

// Counts down to the respawn; the count ends once, at zero or below, even when the lives changed
// while it ran (the step is 1 with lives left and 0.5 without).
void respawn(Inst self) {
    if (self[var::respawntimer] > 0) {
        self[var::respawntimer] -= lives() > 0 ? 1 : 0.5;
        WITH(obj_bullettarget) {
            const ScriptValue spark = instance_create(x(self), y(self), obj_bulletcancel);
            direction(on(spark)) = direction(self);
            speed(on(spark)) = speed(self);
            instance_destroy();
        }
    }
    if (self[var::respawntimer] <= 0 && self[var::respawntimer] > -1) {
        if (lives() > 0)
            event_user(0);
        else
            instance_create(x(self), y(self), obj_ctrl_continue);
        self[var::respawntimer] = -1;
    }
}

void extends(Inst self) {
    for (int row = 0; row < 7; ++row) {
        if (global[var::myscore] >= kExtends[row] && global[var::extend_number] < row + 1) {
            lives() += 1;
            global[var::extend_number] += 1;
            script(pvl_Script_scr_playsnd, snd_extendpickup, 1);
            self[var::a] = instance_create(x(self), y(self), obj_popup);
            on(self[var::a])[var::msg] = "EXTEND";
        }
    }
}

}  // namespace

GAME_EVENT(obj_ctrl_game, Create, 0) {
    self[var::medalranktimer] = 0;
    global[var::bombs] = global[var::bombs_stored];
    lives() = global[var::lives_stored];
    global[var::wasmedalrank_stored] = 0;
    global[var::poweruplevel] = global[var::poweruplevel_stored];
    if (global[var::stageselect] == 1) {
        global[var::poweruplevel] = 4;
        global[var::poweruplevel_stored] = 4;
    }
    global[var::medallevel] = global[var::medallevel_stored];
    global[var::timermedals] = 0;
    global[var::imageframe] = 0;
    global[var::medalbonus] = 0;
    global[var::wasmedalrank] = global[var::wasmedalrank_stored];
    self[var::respawntimer] = -1;
    event_user(0);
    global[var::myscore] = global[var::score_stored];
    global[var::chain] = 0;
    global[var::countdown] = 0;
    self[builtin_var::show_score] = 0;
    self[var::cleared] = 0;
    self[var::timer] = 0;
}

// Spawn: the hitbox when it is missing, and the chosen ship when none is in play.
GAME_EVENT(obj_ctrl_game, Other, 10) {
    if (!instance_exists(obj_hitbox)) instance_create(x(self), y(self), obj_hitbox);
    WITH(obj_hitbox) {
        visible(self) = global[var::hitbox_visible];
    }
    if (!instance_exists(obj_player)) {
        const ScriptValue choice = global[var::shipselect];
        for (int k = 1; k <= 5; ++k)
            if (choice == k) instance_create(x(self), y(self), kShips[k - 1]);
    }
}

GAME_EVENT(obj_ctrl_game, Step, 0) {
    x(self) = global[var::xview] + 120;
    y(self) = global[var::yview] + 240;
    clear_window(self);
    if (global[var::medaltimer] > 0)
        global[var::medaltimer] -= 2;
    else
        global[var::medalbonus] = 0;
    if (!instance_exists(obj_ctrl_clear)) threat_and_rank();
    if (global[var::medalbonus] > 10000) global[var::medalbonus] = 10000;
    respawn(self);
    // The HUD's medal marker climbs one level a second toward the medal level.
    if (global[var::wasmedalrank] < global[var::medallevel]) {
        self[var::medalranktimer] += 1;
        if (self[var::medalranktimer] == 60) {
            global[var::wasmedalrank] += 1;
            self[var::medalranktimer] = 0;
        }
    }
    if (global[var::countdown] > 0) global[var::countdown] -= 1;
    if (global[var::countdown] > 180) global[var::countdown] = 180;
    if (global[var::countdown] == 0) global[var::chain] = 0;
    extends(self);
}

// Room end: the run goes on in the next room only when that is another room.
GAME_EVENT(obj_ctrl_game, Other, 5) {
    if (global[var::nextroom] == room()) return;
    global[var::bombs_stored] = global[var::bombs];
    global[var::lives_stored] = lives();
    global[var::score_stored] = global[var::myscore];
    global[var::poweruplevel_stored] = global[var::poweruplevel];
    global[var::medallevel_stored] = global[var::medallevel];
    global[var::wasmedalrank_stored] = global[var::wasmedalrank];
}

GAME_EVENT(obj_ctrl_game, Draw, 0) {
    script(pvl_Script_scr_hud_p1);
}

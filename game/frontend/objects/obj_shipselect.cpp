// Ship, mode and stage select: the ship strip, standard or expert, the stage list or the tutorial
// question, then the start of the run.

#include "game/frontend/menu_input.h"

namespace {

using frontend::pressed;
using frontend::whole;

constexpr const char* kStages[6] = {"ST1 City",   "ST2 Sea",    "ST3 Airship",
                                    "ST4 Island", "ST5 Base 1", "ST6 Base 2"};
// One entry more than kStages: the seventh row's label depends on the mode and the unlock, so Draw
// picks it.
constexpr int32_t kStageRooms[7] = {rm_stage1, rm_stage2, rm_stage3, rm_stage4,
                                    rm_stage5, rm_stage6, rm_stage7};
constexpr int32_t kPortraits[5] = {spr_makotochar, spr_axelchar, spr_arashichar, spr_karinchar,
                                   spr_ameliachar};
// The -1 fills the first ship's place and is no variable: available() answers for ship 1 before it
// reads the table.
constexpr int32_t kUnlocks[5] = {-1, var::axelunlocked, var::raijinunlocked, var::karinunlocked,
                                 var::ameliaunlocked};
// Colours keep blue in the high byte and red in the low one, so 65535 is full red and green:
// yellow.
constexpr double kGreen = 8454016, kYellow = 65535, kShipselectWhite = 16777215, kShipselectGrey = 8421504;

// Takes a ship number from 1. The range check comes before the table is read, so a choice past the
// fifth ship, which max_ships may allow, counts as locked.
bool available(int ship) {
    if (ship == 1) return true;
    if (ship < 1 || ship > 5) return false;
    return global[kUnlocks[ship - 1]] > 0.5;
}

// True when a press may act. The handlers test this but do not set the hook themselves; Step does
// so after they return.
bool free_latch(code::Inst self) {
    return !frontend::set(self[var::hook]);
}

// The wipe into the first play room, and the music fading out.
void run_start(const ScriptValue& room) {
    frontend::wipe_to(room);
    script(pvl_Script_scr_fademusic, global[var::music_volume], 0.02);
}

}  // namespace

// The hook starts set and the timer at 60. Step opens the hook only at timer 0 and the ship choice
// takes one off each step, so the first press can act in step 61 at the earliest.
GAME_EVENT(obj_shipselect, Create, 0) {
    self[var::hook] = 1;
    self[var::mode] = 1;
    self[var::choice] = 1;
    self[var::choice2] = 1;
    self[var::choice3] = 1;
    self[var::choice4] = 1;
    self[var::timer] = 60;
    global[var::coinrun] = 0;
    global[var::rank] = 0;
    global[var::creds2] = 2;
    global[var::shipselect] = 1;
    global[var::startstage] = rm_stage1;
    // Loads the first ship's details before Draw reads ship_info; moving the choice repeats the
    // call with the new number.
    script(pvl_Script_scr_getshipinfo, global[var::shipselect]);
    self[var::base_x] = 0;
    self[var::goto_x] = 0;
}

GAME_EVENT(obj_shipselect, Step, 0) {
    // User event n is Other 10 + n, so mode 1 runs Other 11 and mode 4 runs Other 14. A new mode
    // number must have its event there.
    event_user(self[var::mode]);
    bool any = false;
    for (const int32_t flag : {var::button1, var::jleft, var::jright, var::jup, var::jdown})
        any = any || pressed(flag);
    // Has to follow the mode's event: set earlier, the hook would block the very press it is meant
    // to let through once. Set here, it keeps a press that changed the mode from also confirming
    // on the next screen.
    if (any) self[var::hook] = 1;
    // Opens again once the inputs are let go, no obj_trans is left and the opening wait is over,
    // so presses during a transition do nothing.
    if (!frontend::any_latch_input_held() && !instance_exists(obj_trans) && self[var::timer] == 0)
        self[var::hook] = 0;
}

// Ship choice.
GAME_EVENT(obj_shipselect, Other, 11) {
    // Slides the strip 8 pixels a step. Targets are multiples of 240, itself 30 times 8, so the
    // strip lands exactly on them and does not swing around; one ship takes 30 steps. A step size
    // that does not divide 240 would break this.
    if (self[var::base_x] < self[var::goto_x]) self[var::base_x] += 8;
    if (self[var::base_x] > self[var::goto_x]) self[var::base_x] -= 8;
    const int choice = whole(self[var::choice]);
    // Ship 1 is at 0 and ship 3 at -480.
    if (self[var::choice] == choice && choice >= 1 && choice <= 6) self[var::goto_x] = -240.0 * (choice - 1);
    if (self[var::timer] > 0) self[var::timer] -= 1;
    if (pressed(var::jleft) && self[var::choice] > 1 && free_latch(self)) {
        self[var::choice] -= 1;
        frontend::click(1);
        script(pvl_Script_scr_getshipinfo, self[var::choice]);
    }
    if (pressed(var::jright) && self[var::choice] < global[var::max_ships] && free_latch(self)) {
        self[var::choice] += 1;
        frontend::click(1);
        script(pvl_Script_scr_getshipinfo, self[var::choice]);
    }
    // Tested after the moves, so a direction and button1 in the same step confirm the ship just
    // moved to.
    if (!pressed(var::button1) || !free_latch(self) || self[var::timer] != 0) return;
    // A locked ship can be looked at, but button1 does nothing on it.
    if (!available(whole(self[var::choice]))) return;
    global[var::shipselect] = self[var::choice];
    frontend::click(1);
    // Both boss rush values start the run from here and pass over the mode, stage and tutorial
    // screens.
    if (global[var::bossrush] == 1) {
        // The boss rush is played at its own level, whatever an earlier run left.
        global[var::QZMode] = 0;
        global[var::threatlevel] = 1;
        run_start(rm_bossrush);
    } else if (global[var::bossrush] == 2) {
        global[var::QZMode] = 3;
        global[var::rank] = 3;
        global[var::threatlevel] = 3;
        run_start(rm_bossrushEX);
    } else {
        self[var::mode] = 2;
        self[var::choice2] = 1;
    }
}

// Mode choice: standard or expert.
GAME_EVENT(obj_shipselect, Other, 12) {
    // Written from the cursor as it stood before this step's move. A move sets the hook, so the
    // new mode's values are in place before a later press can confirm it.
    if (self[var::choice2] == 1) {
        global[var::QZMode] = 0;
        global[var::rank] = 1;
    } else if (self[var::choice2] == 2) {
        global[var::QZMode] = 1;
        global[var::rank] = 2;
    }
    if (pressed(var::jleft) && self[var::choice2] > 1 && free_latch(self)) self[var::choice2] -= 1;
    if (pressed(var::jright) && self[var::choice2] < 2 && free_latch(self)) self[var::choice2] += 1;
    if (pressed(var::button1) && free_latch(self)) {
        // Stage select goes before the tutorial question: with both on, the question is not asked.
        // With neither, the run starts in the room held in startstage, which Create set to
        // rm_stage1.
        if (global[var::stageselect] == 1) {
            self[var::mode] = 3;
            self[var::choice] = 1;
        } else if (global[var::tutorial_nag] > 0.5) {
            self[var::mode] = 4;
        } else {
            run_start(global[var::startstage]);
        }
    }
    if (pressed(var::button2) && free_latch(self)) self[var::mode] = 1;
}

// Stage list.
GAME_EVENT(obj_shipselect, Other, 13) {
    const int row = whole(self[var::choice3]);
    // Follows the cursor on every step, so the room is already set when button1 confirms the row.
    if (row >= 1 && row <= 6 && self[var::choice3] == row) global[var::startstage] = kStageRooms[row - 1];
    // While the seventh stage is locked, row 7 leaves startstage on the room of the row before it.
    // That is why the confirmation below has its own test for row 7.
    if (row == 7 && global[var::TLBStageSelect] == 1) global[var::startstage] = kStageRooms[6];
    if (self[var::timer] > 0) self[var::timer] -= 1;
    if (pressed(var::jup) && self[var::choice3] > 1 && free_latch(self)) {
        self[var::choice3] -= 1;
        frontend::click(1);
    }
    if (pressed(var::jdown) && self[var::choice3] < 7 && free_latch(self)) {
        self[var::choice3] += 1;
        frontend::click(1);
    }
    if (!pressed(var::button1) || !free_latch(self)) return;
    // Rows 1 to 6 start in either mode. Row 7 needs expert (choice2 of 2) as well as the unlock;
    // otherwise the press is ignored. Draw's "N/A" and "LOCKED" labels follow the same two tests.
    if (self[var::choice3] != 7)
        run_start(global[var::startstage]);
    else if (self[var::choice2] == 2 && global[var::TLBStageSelect] == 1)
        run_start(global[var::startstage]);
}

// The tutorial question.
GAME_EVENT(obj_shipselect, Other, 14) {
    // Row 1 is YES and leads to the tutorial, row 2 is NO and leads to the first stage.
    global[var::startstage] = whole(self[var::choice4]) == 1 ? rm_tutorial : rm_stage1;
    if (self[var::timer] > 0) self[var::timer] -= 1;
    if (pressed(var::jup) && self[var::choice4] > 1 && free_latch(self)) {
        self[var::choice4] -= 1;
        frontend::click(1);
    }
    if (pressed(var::jdown) && self[var::choice4] < 2 && free_latch(self)) {
        self[var::choice4] += 1;
        frontend::click(1);
    }
    if (pressed(var::button1) && free_latch(self)) run_start(global[var::startstage]);
}

// Room end: a fresh stored run state for the run that begins.
GAME_EVENT(obj_shipselect, Other, 5) {
    // Going back to rm_init begins no run, so the stored values are left alone.
    if (global[var::nextroom] == rm_init) return;
    global[var::score_stored] = 0;
    global[var::extend_number] = 0;
    global[var::lives_stored] = 3;
    global[var::bombs_stored] = global[var::init_bombs];
    global[var::poweruplevel_stored] = 1;
    global[var::medallevel_stored] = 1;
    global[var::medalcollect_stored] = 0;
    global[var::continues] = 0;
    global[var::gamecomplete] = 0;
    global[var::medalcounter] = 0;
    global[var::medalmax] = 50;
}

namespace {

// Rows count from 1, as the choice variables do. All the sprites are drawn before the first text,
// so no row's sprite can cover a label. Row 3 has its sprite at 158 and its text at 150.
void draw_panel_rows(const ScriptValue& xv, const ScriptValue& yv, const ScriptValue& chosen,
                     std::initializer_list<ScriptValue> rows) {
    int k = 0;
    for (const ScriptValue& row : rows) {
        (void)row;
        ++k;
        draw_sprite(spr_menugraphic, chosen == k ? 1 : 0, xv + 120.0, yv + (98.0 + 30.0 * (k - 1)));
    }
    k = 0;
    for (const ScriptValue& row : rows) {
        ++k;
        draw_set_colour(chosen == k ? kShipselectWhite : kShipselectGrey);
        draw_text(xv + 120.0, yv + (90.0 + 30.0 * (k - 1)), row);
    }
}

// Call this before draw_panel_rows, which sets colours but no font. The bottom has to suit the
// number of rows: seven put the last sprite at 278, inside 304, and two put it at 128, inside 160.
void draw_panel(const ScriptValue& xv, const ScriptValue& yv, double bottom, const char* heading) {
    draw_set_alpha(0.75);
    draw_set_colour(0);
    draw_rectangle(xv + 20.0, yv + 16.0, xv + 220.0, yv + bottom, 0);
    draw_set_alpha(1);
    script(pvl_Script_scr_draw_vars, global[var::fnt_big], 1, kYellow);
    draw_text(xv + 120.0, yv + 40.0, heading);
    script(pvl_Script_scr_draw_vars, global[var::fnt_big], 1, kGreen);
}

}  // namespace

GAME_EVENT(obj_shipselect, Draw, 0) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(1);
    // Ships stand 240 apart and the chosen one comes to rest at 120: for ship 3, base_x of -480
    // cancels its own offset of 480.
    const ScriptValue strip = xv + self[var::base_x] + 120.0;
    for (int k = 1; k <= 5; ++k) {
        const ScriptValue px = strip + 240.0 * (k - 1);
        if (available(k))
            draw_sprite(kPortraits[k - 1], 2, px, yv + 160.0);
        else
            draw_sprite(spr_qmark, 0, px, yv + 160.0);
    }
    draw_set_alpha(1);
    // Drawn after the portraits, so the frame lies over the sliding strip.
    draw_sprite(spr_charselect, 0, 0, 0);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 1, kGreen);
    draw_text(xv + 80.0, yv + 238.0, string(global[var::ship_info][2]));
    draw_text(xv + 80.0, yv + 266.0, string(global[var::ship_info][6]));
    draw_text(xv + 80.0, yv + 294.0, string(global[var::ship_info][7]));
    const double bar_x[3] = {2, 112, 206};
    for (int r = 0; r < 3; ++r) {
        // Three ratings, from entries 3 to 5. The whole value picks the bar: 1 to 2, 3 to 5 or 6
        // to 8, and outside these no bar is drawn. The length is four times the rating, so a 5
        // draws spr_bar2 at 20 times its width.
        const ScriptValue rating = global[var::ship_info][3 + r];
        const int v = whole(rating);
        const int bar = v >= 1 && v <= 2   ? spr_bar1
                        : v >= 3 && v <= 5 ? spr_bar2
                        : v >= 6 && v <= 8 ? spr_bar3
                                           : -1;
        if (bar < 0) continue;
        draw_sprite_ext(bar, 0, xv + bar_x[r], yv + 226.0, rating * 4.0, 1, 0, kShipselectWhite, 1);
    }
    if (self[var::choice] > 1) draw_sprite(spr_shipselect2, image_index(self), xv + 20.0, yv + 200.0);
    if (self[var::choice] < global[var::max_ships])
        draw_sprite(spr_shipselect, image_index(self), xv + 220.0, yv + 200.0);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 0, kGreen);
    draw_text(xv + 130.0, yv + 248.0, string(global[var::ship_info][8]));
    // The later screens are drawn last, over the ship display, which stays visible around them.
    if (self[var::mode] == 2) {
        draw_sprite(spr_difficulty, 0, xv + 40.0, yv);
        draw_sprite(spr_upcursor, image_index(self), xv + (self[var::choice2] == 1 ? 80.0 : 160.0),
                    yv + 200.0);
    }
    if (self[var::mode] == 3) {
        draw_panel(xv, yv, 304, "SELECT YOUR STAGE!");
        ScriptValue last = "N/A";
        if (self[var::choice2] == 2) last = global[var::TLBStageSelect] == 1 ? "ST7 TLB" : "LOCKED";
        draw_panel_rows(xv, yv, self[var::choice3],
                        {kStages[0], kStages[1], kStages[2], kStages[3], kStages[4], kStages[5], last});
    }
    if (self[var::mode] == 4) {
        draw_panel(xv, yv, 160, "PLAY TUTORIAL?");
        draw_panel_rows(xv, yv, self[var::choice4], {"YES", "NO"});
    }
}

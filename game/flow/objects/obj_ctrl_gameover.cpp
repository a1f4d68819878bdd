// The end of a run: game over (or game complete), the progress file written, three initials taken
// when the run enters the hiscore table of its mode, and back to the title room.

#include "game/boot/scripts/hiscore_table.h"

namespace {

// The initials alphabet: character codes 35 (#) to 90 (Z).
constexpr double kFirstLetter = 35, kLastLetter = 90;

// Drawn by the Draw event whenever save_failed is 1, whether the progress file in Create or the
// score file in Other 13 could not be written.
constexpr const char* kSaveFailed = "Could not save!";

// Keeps the two forms of a letter in step: ltnum holds the code that up and down count on, letter
// the one-character string that is drawn and filed. Slots run from 1 to 3, matching pos, so a
// change to one array alone would show one letter and remember another.
void set_letter(Inst self, int k, const ScriptValue& code) {
    self[var::ltnum][k] = code;
    self[var::letter][k] = string(call(builtin_fn::chr, code));
}

void to_title() {
    script(pvl_Script_scr_trans, rm_menu, 2, 16777215, 0.025, 0.05, 0);
}

}  // namespace

GAME_EVENT(obj_ctrl_gameover, Create, 0) {
    self[var::paused_game] = 0;
    if (global[var::gamecomplete] == 0) {
        WITH(obj_ctrl_music) {
            event_user(13);
        }
        // Asked before the pause, since a deactivated instance no longer counts as existing. With
        // a continue screen that object is activated again after the pause; without one
        // paused_game becomes 1, which makes Draw call the pause drawing under the fade.
        const bool continue_screen = instance_exists(obj_ctrl_continue);
        script(pvl_Script_scr_pause);
        if (continue_screen)
            instance_activate_object(obj_ctrl_continue);
        else
            self[var::paused_game] = 1;
    }
    global[var::pausable] = 0;
    alarm(self)[0] = 10;
    instance_create(x(self), y(self), obj_led_gameover);
    self[var::ready] = 0;
    // Input rests for 30 steps. Step then sets ready once SHOT is up and levelend is 0, so a
    // button still held from play confirms nothing.
    self[var::delay] = 30;
    // The run enters its mode's table by the same rule the table's insertion uses.
    const int32_t table = hiscore_table::of_current_mode();
    // The score (column 3) of row 5, the lowest place on the board. A negative table number falls
    // back to the standard table here, while the entry test below still gets the number as it is.
    self[var::minpos] = hiscore_table::field(table < 0 ? int32_t(var::hiscore) : table, 5, 3);
    // Three conditions must hold together: no continue used, stageselect not above 0.5, and a
    // score that enters the table.
    const bool qualifies = global[var::continues] == 0 && !(global[var::stageselect] > 0.5) &&
                           hiscore_table::enters(table, global[var::myscore]);
    // The mode is the number of the user event that Step runs: 1 takes initials, 2 waits for SHOT,
    // 3 files the entry, and 4 runs nothing.
    self[var::mode] = qualifies ? 1 : 2;
    set_letter(self, 1, global[var::hi_letter1]);
    set_letter(self, 2, global[var::hi_letter2]);
    set_letter(self, 3, global[var::hi_letter3]);
    self[var::pos] = 1;
    self[var::flash] = 0;
    self[var::bkg_a] = 0;
    // A progress file that could not be written is told on the screen, not passed over.
    self[var::save_failed] = script(pvl_Script_scr_unlock_save, "unlock.qzr") != 0 ? 1 : 0;
}

GAME_EVENT(obj_ctrl_gameover, Alarm, 0) {
    script(pvl_Script_scr_playsnd, snd_gameovervoice, 1);
}

GAME_EVENT(obj_ctrl_gameover, Step, 0) {
    // Stops at 0. The -1 set when the entry is filed is left alone and never equals 0, so ready
    // cannot come back after that.
    if (self[var::delay] > 0) self[var::delay] -= 1;
    // Asking for a released SHOT makes each confirmation a new press; holding the button does not
    // run through all three letters.
    if (self[var::ready] == 0 && !(global[var::button1] == 1) && self[var::delay] == 0 &&
        global[var::levelend] == 0)
        self[var::ready] = 1;
    // The mode is read once per step, so a mode set inside a user event takes effect on the next
    // step.
    if (self[var::mode] < 4) event_user(self[var::mode]);
}

// Initials entry: SHOT confirms a letter, BOMB steps back, up and down change the letter.
GAME_EVENT(obj_ctrl_gameover, Other, 11) {
    // Runs through 0 to 10 and starts over. Draw hides the current letter above 7, so it is dark
    // for 3 steps of every 11.
    self[var::flash] += 1;
    if (self[var::flash] > 10) self[var::flash] = 0;
    if (global[var::button1] == 1 && self[var::ready] == 1) {
        if (self[var::pos] < 3)
            self[var::pos] += 1;
        else
            self[var::mode] = 3;
        // Both are needed: the delay sets a pause of 20 steps, and ready also waits for the
        // release. Clearing ready here also keeps BOMB from acting in the same step.
        self[var::ready] = 0;
        self[var::delay] = 20;
        self[var::flash] = 0;
    }
    if (global[var::button2] == 1 && self[var::ready] == 1) {
        // On the first letter BOMB moves nothing, but the wait below still starts again.
        if (self[var::pos] > 1) self[var::pos] -= 1;
        self[var::ready] = 0;
        self[var::delay] = 20;
    }
    const int pos = int(self[var::pos].real());
    if (global[var::jup] == 1 && self[var::delay] == 0) {
        // A held direction repeats every 8 steps. As the delay is no longer 0, the down test that
        // follows fails when both directions are held.
        self[var::delay] = 8;
        const ScriptValue code = self[var::ltnum][pos];
        // Wraps below the first code: 66 becomes 65, and 35 becomes 90.
        set_letter(self, pos, code > kFirstLetter ? code - 1 : ScriptValue(kLastLetter));
    }
    if (global[var::jdown] == 1 && self[var::delay] == 0) {
        self[var::delay] = 8;
        const ScriptValue code = self[var::ltnum][pos];
        // Wraps the other way: 65 becomes 66, and 90 becomes 35.
        set_letter(self, pos, code < kLastLetter ? code + 1 : ScriptValue(kFirstLetter));
    }
}

// No entry: SHOT returns to the title room.
GAME_EVENT(obj_ctrl_gameover, Other, 12) {
    if (global[var::button1] == 1 && self[var::ready] == 1) {
        to_title();
        // Mode 4 ends the user events, so the transition is started only once.
        self[var::mode] = 4;
    }
}

// The entry is filed and the score file written.
GAME_EVENT(obj_ctrl_gameover, Other, 13) {
    self[var::ready] = 0;
    self[var::delay] = -1;
    global[var::gamebegin] = 0;
    // The parts are strings, so the plus signs join them: "A", "B" and "C" give "ABC".
    const ScriptValue initials = self[var::letter][1] + self[var::letter][2] + self[var::letter][3];
    script(pvl_Script_scr_hiscore_update, initials, global[var::level], global[var::shipselect],
           global[var::myscore]);
    // Saved after the update so that the file holds the new entry. Success leaves the flag as it
    // was, keeping a failure noted in Create.
    if (script(pvl_Script_scr_hiscore_save, "score.qzr") != 0) self[var::save_failed] = 1;
    // Codes, not characters, are remembered, because Create passes them to set_letter as the
    // starting letters of the next entry.
    global[var::hi_letter1] = self[var::ltnum][1];
    global[var::hi_letter2] = self[var::ltnum][2];
    global[var::hi_letter3] = self[var::ltnum][3];
    to_title();
    self[var::mode] = 4;
}

// Runs at room end and undoes the pause under the same condition that Create used to set it.
GAME_EVENT(obj_ctrl_gameover, Other, 5) {
    if (global[var::gamecomplete] == 0) script(pvl_Script_scr_unpause);
    if (instance_exists(obj_ctrl_clear)) {
        WITH(obj_warp_bkg) {
            instance_destroy();
        }
        WITH(obj_led_clear) {
            instance_destroy();
        }
        script(pvl_Script_scr_stopallsnd);
    }
}

GAME_EVENT(obj_ctrl_gameover, Draw, 0) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(1);
    script(pvl_Script_scr_draw_vars, global[var::fnt_big], 1, 16777215);
    if (global[var::gamecomplete] == 1) {
        draw_text(xv + 120, yv + 24, "Game  Complete!");
    } else {
        // The black cover gains 0.05 a draw, about 20 draws to full. The paused picture is needed
        // only until then, as the cover hides it afterwards.
        if (self[var::bkg_a] < 1) {
            if (self[var::paused_game] == 1) script(pvl_Script_scr_pause_draw);
            self[var::bkg_a] += 0.05;
        }
        draw_set_alpha(self[var::bkg_a]);
        draw_set_colour(0);
        draw_rectangle(xv, yv, xv + 240, yv + 320, 0);
        draw_set_colour(16777215);
    }
    if (self[var::mode] == 1 && global[var::myscore] >= self[var::minpos]) {
        draw_text(xv + 120, yv + 150, "Enter Initials");
        draw_set_halign(0);
        // The letters stand at 90, 110 and 130 from the left edge of the view.
        for (int k = 1; k <= 3; ++k)
            if (!(self[var::pos] == k && self[var::flash] > 7))
                draw_text(xv + 70 + 20 * k, yv + 170, self[var::letter][k]);
    }
    if (self[var::save_failed] == 1) {
        draw_set_halign(1);
        draw_set_colour(255);
        draw_text(xv + 120, yv + 210, kSaveFailed);
        draw_set_colour(16777215);
    }
    draw_set_alpha(1);
}

// The stage clear: the three bonuses, the clear recorded, the ship flown out, the tally with its
// explosions, then the next stage, the ending or the end of the run.

#include <cmath>

#include "game/common/game_code.h"

namespace {

// The bursts land at random up to 80 pixels either side of the view's centre column (xview + 120),
// all at one height. Step passes 80 times the row number, so row 2 bursts at yview + 160.
void explosions(double row_y) {
    for (int k = 0; k < 3; ++k)
        instance_create(global[var::xview] + 120 + irandom_range(-80, 80), global[var::yview] + row_y,
                        obj_explosion);
}

// Goes to whatever room nextroom holds at the call, so each caller must set nextroom first.
void transition() {
    script(pvl_Script_scr_trans, global[var::nextroom], 1, spr_trans, 0.2, 0.25, 0);
}

// gamecomplete is set before the instance is created, so anything its creation runs already sees
// the flag.
void end_run(Inst self) {
    global[var::gamecomplete] = 1;
    instance_create(x(self), y(self), obj_ctrl_gameover);
}

// One row of the tally: its box, its title in aqua and its amount in white.
void row(const ScriptValue& alpha, double dy, const char* title, const ScriptValue& amount) {
    // Draw passes dy 0, 60 and 120, which puts the boxes at yview + 75, + 135 and + 195.
    const ScriptValue cx = global[var::xview] + 120, cy = global[var::yview] + 75 + dy;
    draw_set_alpha(alpha);
    draw_sprite(spr_clearbox, 0, cx, cy);
    draw_set_font(global[var::fnt_default]);
    draw_set_colour(c_aqua);
    draw_text(cx, cy - 14, title);
    draw_set_font(global[var::fnt_newscore]);
    draw_set_colour(c_white);
    draw_text(cx, cy + 6, string(amount));
}

}  // namespace

// Runs once when the stage is won. The bonuses are worked out and paid here, while the tally drawn
// later only displays the stored amounts.
GAME_EVENT(obj_ctrl_clear, Create, 0) {
    WITH(obj_aurashot) {
        instance_destroy();
    }
    WITH(obj_medalmagnet) {
        instance_destroy();
    }
    WITH(obj_ctrl_steam) {
        event_user(0);
    }
    global[var::pausable] = 0;
    // enabled at 0 keeps Step and Draw from running the tally until user event 0 has flown the
    // ship out.
    for (const int32_t name : {var::mode, var::timer, var::enabled, var::alpha1, var::alpha2, var::alpha3,
                               var::alr1, var::alr2, var::alr3, var::r_h})
        self[name] = 0;
    self[var::medal_bonus] = global[var::medalcounter] * 1000;
    // Clearing level 2 with 3 lives gives 3 * 2 * 100000 = 600000. The amount is stored before the
    // score grows, so an extra life earned by the bonus itself does not raise it.
    self[var::lives_bonus] = lives() * global[var::level] * 100000;
    // One counted death is enough to lose this bonus entirely; without any, level 4 gives 8000000.
    self[var::nomiss_bonus] = global[var::deathcount2] > 0 ? ScriptValue(0) : global[var::level] * 2000000;
    global[var::myscore] += self[var::medal_bonus] + self[var::lives_bonus] + self[var::nomiss_bonus];
    if (global[var::level] == 6) global[var::TLBStageSelect] = 1;
    // The event copies the ship's position and sprite, so it needs a ship in play. If there is
    // none now, Step tries again on every step until one appears.
    if (instance_exists(obj_player)) event_user(0);
    script(pvl_Script_scr_unlock_save, "unlock.qzr");
}

// The ship leaves and the tally starts.
GAME_EVENT(obj_ctrl_clear, Other, 10) {
    WITH(obj_ctrl_music) {
        event_user(11);
    }
    // The backgrounds take over the view's scrolling, and the view stops.
    for (self[var::i] = 0; self[var::i] < 7; self[var::i] += 1) {
        const int i = int(self[var::i].real());
        background_hspeed(self)[i] -= global[var::spd_x];
        background_vspeed(self)[i] -= global[var::spd_y];
    }
    script(pvl_Script_scr_camera_spd, 0, 0);
    // obj_player_clear takes over the ship's place, sprite, frame and angle. All of it is copied
    // before the ship is destroyed below, since afterwards there would be nothing to read.
    self[var::p] = instance_create(x(on(obj_player)), y(on(obj_player)), obj_player_clear);
    sprite_index(on(self[var::p])) = sprite_index(on(obj_player));
    image_index(on(self[var::p])) = image_index(on(obj_player));
    image_angle(on(self[var::p])) = image_angle(on(obj_player));
    WITH(obj_en_parent) {
        instance_destroy();
    }
    WITH(obj_player) {
        instance_destroy();
    }
    WITH(obj_hitbox) {
        instance_destroy();
    }
    // Opens the gate in Step and Draw. The ship is gone by now, so Step does not call this event
    // again.
    self[var::enabled] = 1;
}

GAME_EVENT(obj_ctrl_clear, Step, 0) {
    // Catches the case where the stage was cleared with no ship in play, such as during a respawn.
    if (instance_exists(obj_player)) event_user(0);
    if (!(self[var::enabled] > 0.5)) return;
    // A row whose flag is set fades in over about 20 steps.
    if (self[var::alr1] == 1) self[var::alpha1] += 0.05;
    if (self[var::alr2] == 1) self[var::alpha2] += 0.05;
    if (self[var::alr3] == 1) self[var::alpha3] += 0.05;
    // The timer stands still in mode 0, so the wait for the first row starts only after that mode
    // ends.
    if (self[var::mode] > 0) self[var::timer] += 1;
    switch (int(std::trunc(self[var::mode].real()))) {
        case 0:
            // Rises by 2 from 0 and so meets 80 exactly, on the 40th step. The equality test
            // relies on that; a step that does not divide 80 would leave the tally stuck in mode
            // 0.
            self[var::r_h] += 2;
            if (self[var::r_h] == 80) self[var::mode] = 1;
            break;
        case 1:
        case 2:
        case 3: {
            // Each row is revealed with three explosions at its height.
            const int row = int(std::trunc(self[var::mode].real()));
            // The first row waits 30 steps and the others 45. With the 40 steps of mode 0, the
            // rows appear on steps 70, 115 and 160 of the tally.
            if (self[var::timer] == (row == 1 ? 30 : 45)) {
                explosions(80 * row);
                self[row == 1 ? var::alr1 : row == 2 ? var::alr2 : var::alr3] = 1;
                // Back to zero so that the next mode counts its own wait; mode 4 also relies on
                // this for its 120 steps.
                self[var::timer] = 0;
                self[var::mode] += 1;
            }
            break;
        }
        case 4:
            // With skiponclear at 1 the stage is left 120 steps after the last row, without input.
            // At 0 it waits for button 1. Either way the event clears enabled, so it is not fired
            // again on the next step.
            if (global[var::skiponclear] == 1) {
                if (self[var::timer] == 120) event_user(1);
            } else if (global[var::skiponclear] == 0 && global[var::button1] > 0) {
                event_user(1);
            }
            break;
        default:
            break;
    }
}

// Leaving the stage.
GAME_EVENT(obj_ctrl_clear, Other, 11) {
    // A run started from stage select covers one stage, so it ends here whatever the level.
    if (global[var::stageselect] > 0.5) {
        end_run(self);
    } else {
        // Persistent instances survive a room change, so the warp carries over into the next room.
        WITH(obj_warp) {
            self[builtin_var::persistent] = 1;
        }
        global[var::prevroom] = room();
        const double level = std::trunc(global[var::level].real());
        const bool bossrush = global[var::bossrush] != 0;
        // The table is indexed by level - 1: level 1 leads to rm_stage2 and level 5 to rm_stage6.
        // The boss rush flag makes no difference in this range.
        if (level >= 1 && level <= 5) {
            constexpr int32_t kNext[5] = {rm_stage2, rm_stage3, rm_stage4, rm_stage5, rm_stage6};
            global[var::nextroom] = kNext[int(level) - 1];
            transition();
        } else if (level == 6 && !bossrush && global[var::threatlevel] == 3) {
            global[var::nextroom] = rm_stage7;
            transition();
        } else if (level == 6 && !bossrush) {
            // Level 6 below threat level 3 skips stage 7 and goes straight to the ending, with
            // level moved on to 8.
            global[var::gamecomplete] = 1;
            global[var::level] = 8;
            global[var::nextroom] = rm_end;
            transition();
        } else if (level >= 6 && level <= 13 && bossrush) {
            end_run(self);
        } else {
            // Whatever is left ends here, chiefly level 7 outside the boss rush.
            global[var::gamecomplete] = 1;
            global[var::nextroom] = rm_end;
            transition();
        }
    }
    // Stops Step and Draw, so the stage is left only once even while button 1 stays down.
    self[var::enabled] = 0;
}

GAME_EVENT(obj_ctrl_clear, Draw, 0) {
    if (!(self[var::enabled] > 0.5)) return;
    script(pvl_Script_scr_draw_vars, global[var::fnt_default], fa_center, c_aqua);
    row(self[var::alpha1], 0, "LIVES BONUS", self[var::lives_bonus]);
    row(self[var::alpha2], 60, "MEDALS COLLECTED BONUS", self[var::medal_bonus]);
    row(self[var::alpha3], 120, "NO-MISS BONUS", self[var::nomiss_bonus]);
    // The prompt appears only when Step is really waiting for the button, not when the stage is
    // left by the clock.
    if (self[var::mode] == 4 && !(global[var::skiponclear] > 0.5)) {
        const ScriptValue cx = global[var::xview] + 120, cy = global[var::yview] + 75;
        script(pvl_Script_scr_draw_vars, global[var::fnt_default], fa_center, c_white);
        draw_sprite(spr_clearbox2, 0, cx, cy + 166);
        draw_text(cx, cy + 162, "PRESS BUTTON 1 TO PROCEED");
    }
}

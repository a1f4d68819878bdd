// The continue screen: the game halts under a black cover, and a continue is bought with the coins
// of the run at a price that rises with every continue used.

#include <cmath>

#include "game/common/game_code.h"

namespace {

// The price of the next continue by the continues used; unlimited continues (999) cost nothing.
double price(const ScriptValue& continues) {
    // Indexed by the continues already used: the first costs 50 (index 0), the seventh 600 (index
    // 6).
    static constexpr double kPrices[13] = {50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 9999};
    const double used = std::trunc(game::real_of(continues));
    // Must be tested before the range check, which would otherwise price 999 at 9999.
    if (used == 999) return 0;
    return used >= 0 && used <= 12 ? kPrices[int(used)] : 9999;
}

bool value_held(const ScriptValue& input) {
    return input == 1;
}

void cover(const ScriptValue& xview, const ScriptValue& yview) {
    draw_set_colour(0);
    draw_rectangle(xview, yview, xview + 240, yview + 320, 0);
}

}  // namespace

// Halts the game and its music and blocks pausing; user event 1 undoes all three once an answer
// takes effect.
GAME_EVENT(obj_ctrl_continue, Create, 0) {
    self[var::enabled] = 0;
    script(pvl_Script_scr_pause);
    script(pvl_Script_scr_pausemusic, global[var::music], 1);
    global[var::pausable] = 0;
    WITH(obj_ctrl_music) {
        event_user(12);
    }
    self[var::contvalue] = 0;
    self[var::selection] = 1;
    // Starts set, so a button still held from play cannot answer the question. Step clears it once
    // every direction and button 1 are released.
    self[var::hook] = 1;
    self[var::alpha] = 0;
    self[var::has_chosen] = 0;
    script(pvl_Script_scr_playsnd, choose(snd_continuevoice, snd_continuevoice2), 1);
    // 999 is the value that price() treats as free.
    if (global[var::unlimitedcontinues] == 1) global[var::continues] = 999;
    self[var::enabled] = 1;
}

GAME_EVENT(obj_ctrl_continue, Step, 0) {
    // has_chosen picks the stage of the screen: 0 runs the choice (Other 10), 1 the answer (Other
    // 11), 2 the fade-out after a refusal (Other 12).
    event_user(self[var::has_chosen]);
    if (!(global[var::jup] > 0.5) && !(global[var::jdown] > 0.5) && !(global[var::jleft] > 0.5) &&
        !(global[var::jright] > 0.5) && !(global[var::button1] > 0.5) && self[var::has_chosen] == 0)
        self[var::hook] = 0;
    // Set after the event, so the choice works with the price from the step before. The 0 from
    // Create would count as free, but the fade-in returns before any input is read, and by its end
    // the real price is in place.
    self[var::contvalue] = price(global[var::continues]);
}

// Fade-in, then the choice. A continue is bought with more coins than its price; a free one (unlimited
// continues) with any coins, none included.
GAME_EVENT(obj_ctrl_continue, Other, 10) {
    if (self[var::alpha] < 1) {
        self[var::alpha] += 0.05;
        return;
    }
    // hook lets one press move the marker once; it also makes a button 1 press in the same step
    // wait for a release. The selection stays within 1 (yes) and 2 (no).
    if (value_held(global[var::jup]) && self[var::hook] == 0) {
        if (self[var::selection] > 1) self[var::selection] -= 1;
        self[var::hook] = 1;
    }
    if (value_held(global[var::jdown]) && self[var::hook] == 0) {
        if (self[var::selection] < 2) self[var::selection] += 1;
        self[var::hook] = 1;
    }
    if (value_held(global[var::button1]) && self[var::hook] == 0) {
        if (self[var::selection] == 1) {
            // At a price of 50, 50 coins are refused and 51 leave 1. When the coins fall short
            // nothing changes and the question stays open.
            if (self[var::contvalue] == 0 || global[var::coinrun] > self[var::contvalue]) {
                // From the next step on Other 11 runs instead of this event, so the coins are
                // taken only once.
                self[var::has_chosen] = 1;
                global[var::coinrun] -= self[var::contvalue];
                self[var::hook] = 1;
            }
        } else if (self[var::selection] == 2) {
            self[var::has_chosen] = 1;
            self[var::hook] = 1;
        }
    }
}

// The answer takes effect: after the fade-out for a continue, at once for a refusal.
GAME_EVENT(obj_ctrl_continue, Other, 11) {
    // For a yes, this event repeats each step and returns until alpha has run down to zero;
    // everything below then happens in a single step.
    if (self[var::selection] == 1) {
        self[var::alpha] -= 0.05;
        if (self[var::alpha] > 0) return;
    }
    WITH(obj_ctrl_music) {
        // Inside WITH, self is the music controller, so this sets its timer and runs its event,
        // not this screen's.
        self[var::timer] = 360;
        event_user(12);
    }
    script(pvl_Script_scr_pausemusic, global[var::music], 0);
    script(pvl_Script_scr_unpause);
    global[var::pausable] = 1;
    const double selection = std::trunc(self[var::selection].real());
    if (selection == 1) {
        lives() = 3;
        global[var::bombs] = global[var::init_bombs];
        // Counted only when continues are limited, so the 999 of unlimited mode stays intact and
        // the price stays 0.
        if (global[var::unlimitedcontinues] == 0) global[var::continues] += 1;
        // The score restarts at the number of continues used, at most 9. It is read after the
        // increment, so the first continue gives 1, while unlimited mode gives 9.
        global[var::myscore] =
            global[var::continues] < 9 ? ScriptValue(global[var::continues]) : ScriptValue(9);
        global[var::countdown] = 0;
        global[var::chain] = 0;
        // With the score back near zero, the game controller's extends can be earned again from
        // the first.
        global[var::extend_number] = 0;
        WITH(obj_ctrl_game) {
            // The game controller's next count takes this from 1 to 0 with lives left, which
            // spawns the ship and sets the timer back to -1.
            self[var::respawntimer] = 1;
        }
        WITH(obj_hitbox) {
            self[var::invincible] = 180;
        }
        instance_destroy();
    } else if (selection == 2) {
        // Moves Step on to Other 12, so the game over instance is created once. This screen stays
        // alive until its own fade-out ends.
        self[var::has_chosen] = 2;
        instance_create(x(self), y(self), obj_ctrl_gameover);
    }
}

// Fade-out after a refusal.
GAME_EVENT(obj_ctrl_continue, Other, 12) {
    self[var::hook] = 1;
    self[var::alpha] -= 0.05;
    if (self[var::alpha] <= 0) instance_destroy();
}

GAME_EVENT(obj_ctrl_continue, Draw, 0) {
    if (self[var::enabled] != 1) return;
    script(pvl_Script_scr_view_vars);
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    // After a refusal a full black cover is laid before anything else, at full alpha whatever the
    // fade has reached.
    if (self[var::has_chosen] == 2) {
        draw_set_alpha(1);
        cover(xv, yv);
    }
    draw_set_alpha(self[var::alpha]);
    // Needed only while the cover is partly transparent; at alpha 1 it hides everything beneath.
    if (self[var::alpha] < 1) script(pvl_Script_scr_pause_draw);
    cover(xv, yv);
    draw_set_font(global[var::fnt_default]);
    draw_set_halign(0);
    draw_set_colour(0xFFFFFF);
    draw_text(xv + 16, yv + 270, "Coins Collected");
    draw_text(xv + 160, yv + 270, "Coins needed");
    draw_sprite(spr_coin, 0, xv + 24, yv + 294);
    draw_text(xv + 80, yv + 290, string(global[var::coinrun]));
    draw_text(xv + 160, yv + 290,
              global[var::unlimitedcontinues] == 0 ? string(self[var::contvalue]) : ScriptValue("None"));
    // Colours 0xBBGGRR: (150, 150, 255) and (220, 220, 255).
    constexpr double kDim = 0xFF9696, kBright = 0xFFDCDC;
    draw_set_colour(kDim);
    draw_text(xv + 60, yv + 112, "Will you continue?");
    draw_set_colour(kBright);
    draw_text(xv + 110, yv + 130, "Yes");
    draw_set_colour(self[var::selection] == 2 ? kBright : kDim);
    draw_text(xv + 110, yv + 140, "No");
    // The marker sits 5 pixels below the top of the chosen line, at 135 for "Yes" and 145 for
    // "No".
    draw_sprite(spr_shipselect, -1, xv + 95, yv + (self[var::selection] == 1 ? 135 : 145));
    // Drawing alpha is shared state, so it is restored to keep later drawing from fading with this
    // screen.
    draw_set_alpha(1);
}

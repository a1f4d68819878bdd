// The ending: epilogue pages fading in and out over the water, then the credits rising until
// SHOT opens the initials entry of a completed game.

#include <cmath>

#include "game/common/game_code.h"

namespace {

// Page 1, which every ending shows first.
constexpr const char* kStageSixEpilogue =
    "~ THE FALL OF THE TOWER ~\r\n"
    "The storm engine fell silent over the bay,\r\n"
    "and the grey clouds broke apart at last.\r\n"
    "\r\n"
    "For the first time in a year,\r\n"
    "the city woke up under a blue sky.";

// Page 2, shown only when QZMode is 1; otherwise Step goes from page 1 straight to page 3.
constexpr const char* kFinalBossEpilogue =
    "~ BEYOND THE LAST CLOUD ~\r\n"
    "High above the storm waited its maker,\r\n"
    "a machine that wanted the sky for itself.\r\n"
    "\r\n"
    "Its wings burned out above the sea,\r\n"
    "and the sky belonged to no one again.";

// Page 3, shared by every ending and every ship.
constexpr const char* kClosingWords =
    "~ SKYWARD ~\r\n"
    "The squadron flew home in a loose line,\r\n"
    "tired, loud and a little proud.\r\n"
    "\r\n"
    "Somewhere a new storm is gathering.\r\n"
    "They will be ready for it.";

constexpr const char* kMakotoAxelMessage =
    "- HOME BY DINNER -\r\n"
    "We did it! Nobody got lost this time,\r\n"
    "not even the ones who never read a map.\r\n"
    "\r\n"
    "Thanks for flying with us, friend.\r\n"
    "- Makoto";

constexpr const char* kArashiMessage =
    "- LATE, AS ALWAYS -\r\n"
    "I arrived after the thunder, I know.\r\n"
    "But the thunder was mine, so it counts.\r\n"
    "\r\n"
    "Until the next storm, pilot.\r\n"
    "- Arashi";

constexpr const char* kKarinMessage =
    "Did you see that? Did everyone see that?\r\n"
    "Fastest ship in the fleet, told you so!\r\n"
    "Next time I want the lead position.\r\n"
    "\r\n"
    "And a medal. A big one.\r\n"
    "- Karin";

constexpr const char* kAmeliaMessage =
    "The job is done and the pay was fair.\r\n"
    "You fly well for someone so young.\r\n"
    "\r\n"
    "Call me if the sky needs me again.\r\n"
    "- Amelia";

// Drawn as one block of text that moves up as a whole, so the skip notice at its head comes into
// view first.
constexpr const char* kCredits =
    "\r\n"
    "IF YOU WANT TO SKIP CREDITS\r\n"
    "PRESS FIRE BUTTON NOW!\r\n"
    "\r\n"
    "SKYWARD BARRAGE (C) 2026\r\n"
    "MADE BY THE SKYWARD BARRAGE TEAM\r\n"
    "\r\n"
    "GAME DESIGN AND PROGRAMMING\r\n"
    "- Ines Caldwell\r\n"
    "\r\n"
    "ENGINE PROGRAMMING\r\n"
    "- Tomas Reiner\r\n"
    "\r\n"
    "PILOT ART AND PORTRAITS\r\n"
    "- Mara Okafor\r\n"
    "\r\n"
    "BACKGROUNDS, EFFECTS\r\n"
    "AND ENEMY ART\r\n"
    "- Jonas Lindqvist\r\n"
    "\r\n"
    "MUSIC AND SOUND\r\n"
    "- Priya Natarajan\r\n"
    "\r\n"
    "STORY AND TEXTS\r\n"
    "- Elena Voss\r\n"
    "\r\n"
    "TESTERS\r\n"
    "- Ada Brennan\r\n"
    "- Bruno Almeida\r\n"
    "- Chiara Russo\r\n"
    "- Dmitri Sokolov\r\n"
    "- Emma Larsen\r\n"
    "- Farid Haddad\r\n"
    "- Greta Novak\r\n"
    "- Hugo Martens\r\n"
    "- Iris Tanaka\r\n"
    "\r\n"
    "SPECIAL THANKS\r\n"
    "- The shoot-'em-up players' forum\r\n"
    "- The free software community\r\n"
    "- The pixel art community\r\n"
    "- Everyone at the local game jam\r\n"
    "- Our friends and families\r\n"
    "- And you, for playing!\r\n";

// The picture of the fourth page by ship: ships 1 and 2 share one.
int pilot_frame(const ScriptValue& ship) {
    if (ship < 3) return 3;
    if (ship == 3) return 4;
    if (ship == 4) return 5;
    if (ship == 5) return 6;
    // No picture for any other ship; Draw leaves the picture out for a negative frame.
    return -1;
}

}  // namespace

GAME_EVENT(obj_ctrl_endQZ, Create, 0) {
    background_vspeed(self)[0] = 0.1;
    background_vspeed(self)[1] = 0.15;
    background_hspeed(self)[1] = -0.15;
    // The ending opens under full black. Step copies this value to the alpha of background 5 and
    // lowers it to reveal each page.
    self[var::blackalpha] = 1;
    background_alpha(self)[5] = self[var::blackalpha];
    self[var::yscroll] = 0;
    self[var::timer] = 0;
    // Becomes 1 once the game over instance exists, so a held button does not create another every
    // step.
    self[var::created] = 0;
    // Pages 1 to 4 are the epilogue and 5 is the credits. The number also picks the user event
    // that supplies the text, page 1 using Other 11.
    self[var::currentimg] = 1;
    self[var::textstring] = "";
    self[var::creditstring] = "";
    global[var::gamecomplete] = 1;
    script(pvl_Script_scr_unlock_save, "unlock.qzr");
}

GAME_EVENT(obj_ctrl_endQZ, Step, 0) {
    // The credits rise one pixel every 5 steps, so their first line takes 1600 steps to climb 320
    // pixels.
    if (self[var::currentimg] == 5) self[var::yscroll] -= 0.2;
    // Copied before the fades below change it, so the background follows one step behind.
    background_alpha(self)[5] = self[var::blackalpha];
    self[var::timer] += 1;
    // Fetches the current page's text again on every step, so a page turn needs only a new
    // currentimg.
    event_user(self[var::currentimg]);
    // The button counts only on the credits page; the epilogue pages cannot be skipped.
    if (std::trunc(global[var::button1].real()) > 0 && self[var::created] == 0 &&
        self[var::currentimg] == 5) {
        instance_create(x(self), y(self), obj_ctrl_gameover);
        // Without music (the library did not start) there is no music controller to tell.
        if (instance_exists(obj_ctrl_music)) on(obj_ctrl_music)[var::gameover] = 1;
        self[var::created] = 1;
    }
    // An epilogue page lasts 600 steps: steps 1 to 100 take the black from 1 to 0, 500 to 599
    // bring it back, and 600 turns the page under full black. The credits fade in the same way but
    // never out.
    if (self[var::timer] > 0 && self[var::timer] < 101) {
        self[var::blackalpha] -= 0.01;
    } else if (self[var::timer] > 499 && self[var::timer] < 600 && self[var::currentimg] != 5) {
        self[var::blackalpha] += 0.01;
    } else if (self[var::timer] == 600 && self[var::currentimg] < 5) {
        // Adding 2 on page 1 jumps over the final boss page when QZMode is not 1.
        if (self[var::currentimg] == 1 && global[var::QZMode] != 1)
            self[var::currentimg] += 2;
        else
            self[var::currentimg] += 1;
        // The next step counts 1, which starts the new page's fade-in.
        self[var::timer] = 0;
    }
}

GAME_EVENT(obj_ctrl_endQZ, Other, 11) {
    self[var::textstring] = kStageSixEpilogue;
}

GAME_EVENT(obj_ctrl_endQZ, Other, 12) {
    self[var::textstring] = kFinalBossEpilogue;
}

GAME_EVENT(obj_ctrl_endQZ, Other, 13) {
    self[var::textstring] = kClosingWords;
}

GAME_EVENT(obj_ctrl_endQZ, Other, 14) {
    // Ships 1 and 2 share a message, as they share a picture. For a ship outside 1 to 5 the
    // closing words of page 3 stay in place.
    const ScriptValue ship = global[var::shipselect];
    if (ship == 1 || ship == 2) self[var::textstring] = kMakotoAxelMessage;
    if (ship == 3) self[var::textstring] = kArashiMessage;
    if (ship == 4) self[var::textstring] = kKarinMessage;
    if (ship == 5) self[var::textstring] = kAmeliaMessage;
}

GAME_EVENT(obj_ctrl_endQZ, Other, 15) {
    self[var::creditstring] = kCredits;
}

GAME_EVENT(obj_ctrl_endQZ, Draw, 0) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(1);
    if (self[var::currentimg] < 5) {
        const int page = int(std::trunc(self[var::currentimg].real()));
        // Pages 1 to 3 use frames 0 to 2. Page 4 takes its frame from the ship, so ship 4 gets
        // frame 5.
        const int frame = page == 4 ? pilot_frame(global[var::shipselect]) : page - 1;
        if (frame >= 0 && !(page == 4 && global[var::shipselect] > 5))
            draw_sprite_ext(spr_endimage, frame, xv, yv, 1, 1, 0, 16777215, 1);
        draw_sprite_ext(spr_messagebox, 0, xv, yv + 240.0, 1, 1, 0, 16777215, 1);
        script(pvl_Script_scr_draw_vars, global[var::fnt_default], 1, 16777215);
        draw_text(xv + 120.0, 248, self[var::textstring]);
    } else {
        script(pvl_Script_scr_draw_vars, global[var::fnt_default], 1, 16777215);
        // yscroll stays 0 until the credits begin and then only falls, so the text starts at y 320
        // and stands at 300 after 100 steps.
        draw_text(xv + 120.0, 320.0 + self[var::yscroll], self[var::creditstring]);
    }
}

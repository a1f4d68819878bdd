// The options window: eight pages of settings, one user event each, the music list picker, and
// the settings file written when the window closes.

#include "game/frontend/menu_input.h"

namespace {

using frontend::pressed;
using frontend::whole;

constexpr double kItemColour = 8454016, kWhite = 16777215, kRed = 255;
// The credit marks of the two wallpaper artists.
constexpr const char* kArtistOne = "-MARA-";
constexpr const char* kArtistTwo = "-JONAS-";
// wallpaper_label indexes this with (k - 1) % 5, so the order fixes which name goes with a stored
// wallpaper number, and one list serves both artists.
constexpr const char* kPilots[5] = {"MAKOTO", "AXEL", "ARASHI", "KARIN", "AMELIA"};
// Counts files only; "CANCEL" comes on top. A full list puts the panel's bottom edge 200 below its
// heading.
constexpr int kMusicListMax = 16;

// The one latch is shared by the eight pages, the music picker and the up and down handling in
// Step, so a press used by one of them is dead for the others until the inputs are released.
bool latched(code::Inst self) {
    return frontend::set(self[var::hook]);
}

// An accepted left, right or confirm press sets the latch; the confirm also clicks.
bool take(code::Inst self, int32_t input) {
    // Whoever asks first in a step gets the press: once this has returned true, further calls in
    // the same step return false. The callers' order therefore decides which input wins when two
    // are held.
    if (!pressed(input) || latched(self)) return false;
    // Set even when the current row has no use for the input, so the press is spent either way.
    self[var::hook] = 1;
    if (input == var::button1) frontend::click(1);
    return true;
}

// Rows count from 1, so the page events' case labels are row positions and have to move with the
// rows that Draw lists.
int item(code::Inst self) {
    return whole(self[var::selection]);
}

// Each page event calls this first, on every step, so the heading, row count and panel height
// follow the category without separate setup. A negative extra leaves max_h as it was.
void page(code::Inst self, const char* heading, int items, double extra) {
    self[var::category_type] = heading;
    self[var::selection_max] = items;
    if (extra >= 0) self[var::max_h] = extra;
}

// Runs after the old page has called page(), so selection_max still belongs to that page until the
// next step. The confirm's latch keeps up and down from wrapping against the old count meanwhile.
void go(code::Inst self, int category) {
    self[var::selection] = 1;
    self[var::category] = category;
}

// A setting that stops at its ends.
void step_down(int32_t setting, double low, double by) {
    // The bound is tested before the change: with low 15 and by 5, a setting of 20 goes to 15 and
    // then stays. Bounds should lie a whole number of steps from the stored values.
    if (global[setting] > low) global[setting] -= by;
}
void step_up(int32_t setting, double high, double by) {
    // A value already above high is left where it is, not pulled down. That matters where the
    // limit is looked up at run time, as for antialiasing and window size.
    if (global[setting] < high) global[setting] += by;
}

// Decides whether window aspect, scaling and wallpaper can be changed, and which renderer object
// the window size is read from.
bool new_renderer() {
    return global[var::use_new_renderer] > 0.5;
}

// Rounding comes before the text is made, so a fraction left by repeated 0.1 steps does not show:
// 30.000000000000004 becomes "30%".
ScriptValue percent(const ScriptValue& value) {
    return string(call(builtin_fn::round, value)) + "%";
}
ScriptValue on_off(const ScriptValue& value) {
    return value == 1 ? "ON" : "OFF";
}
// The two ends replace the number: 70 gives "70%", 100 gives "MAX" and 0 gives "OFF".
ScriptValue volume_text(const ScriptValue& value) {
    ScriptValue text = percent(value);
    if (value == 100) text = "MAX";
    if (value == 0) text = "OFF";
    return text;
}
// A word by the setting's whole value; "" outside the list.
ScriptValue word(const ScriptValue& value, std::initializer_list<const char*> words) {
    // A setting may hold something other than a number; it is turned away here, before real_of has
    // to convert it.
    if (!game::is_number(value)) return "";
    // Truncated, so with three words 1.6 picks the second one. An index of 3 or more, or of -1 or
    // less, matches none.
    const double index = std::trunc(game::real_of(value));
    int k = 0;
    for (const char* w : words)
        if (index == k++) return w;
    return "";
}
ScriptValue wallpaper_label(const ScriptValue& value) {
    if (value == 0) return "OFF";
    // Values 1 to 5 carry the first artist's mark and 6 to 10 the second's over the same names: 7
    // gives index (7 - 1) % 5 = 1 with the second mark.
    for (int k = 1; k <= 10; ++k)
        if (value == k) return ScriptValue(kPilots[(k - 1) % 5]) + " " + (k <= 5 ? kArtistOne : kArtistTwo);
    if (value == 11) return ScriptValue("BEACH ") + kArtistTwo;
    return "NULL";
}
ScriptValue renderer_size_text() {
    // Only the renderer in use is asked, and its instance may not exist yet, hence the test before
    // reading l_res.
    const int32_t renderer = new_renderer() ? obj_ctrl_render : obj_ctrl_render_old;
    if (!instance_exists(renderer)) return "";
    return string(on(renderer)[var::l_res]);
}

// The music list picker: the ".ini" files of the save folder and the game folder but the settings
// file, by name, then "CANCEL".
void open_music_list(code::Inst self) {
    int count = 0;
    ScriptValue name = call(builtin_fn::file_find_first, "*.ini", 0);
    // The cap ends the search as well, so with more files than that the list holds the first ones
    // found.
    while (name != ScriptValue("") && count < kMusicListMax) {
        // Compared in lower case, so "Config.INI" is left out too. A skipped file does not advance
        // count, which keeps the entries without gaps.
        if (call(builtin_fn::string_lower, name) != ScriptValue("config.ini"))
            self[var::music_list][count++] = name;
        name = call(builtin_fn::file_find_next);
    }
    // Reached whether the search ran out or hit the cap, so the search does not stay open.
    call(builtin_fn::file_find_close);
    // Names from an earlier, longer listing can remain in the array; readers must stop at
    // music_count.
    self[var::music_count] = count;
    self[var::pick] = 0;
    // From here Step and Draw go to the picker instead of the page, until close_music_list clears
    // the flag.
    self[var::picking] = 1;
}

void close_music_list(code::Inst self) {
    self[var::picking] = 0;
    // The audio page dropped out of fullscreen before the picker opened but left the global alone,
    // so the global still says what to return to.
    if (global[var::fullscreen] > 0.5) script(pvl_Script_scr_fullscreen, 1);
}

void step_music_list(code::Inst self) {
    // One more than the files, for "CANCEL". With 3 files pick runs from 0 to 3 and 3 is "CANCEL";
    // with none, the sole entry is 0.
    const ScriptValue entries = self[var::music_count] + 1.0;
    if (take(self, var::jup)) {
        // take() clicks only for the confirm, so the moves play their own sound.
        frontend::click(0);
        self[var::pick] -= 1;
        if (self[var::pick] < 0) self[var::pick] = entries - 1.0;
    }
    if (take(self, var::jdown)) {
        frontend::click(0);
        self[var::pick] += 1;
        if (self[var::pick] >= entries) self[var::pick] = 0;
    }
    if (take(self, var::button1)) {
        // A pick equal to the count is "CANCEL": no list is loaded, and the picker closes just the
        // same.
        if (self[var::pick] < self[var::music_count])
            script(pvl_Script_scr_pickmusicini, self[var::music_list][whole(self[var::pick])]);
        close_music_list(self);
    }
}

void draw_music_list(code::Inst self, const ScriptValue& xv, const ScriptValue& yv) {
    const int count = whole(self[var::music_count]);
    const ScriptValue top = yv + self[var::s];
    draw_set_alpha(0.75);
    draw_set_colour(self[var::b]);
    // Heading, files, a blank row and "CANCEL" with a margin below: for 3 files "CANCEL" sits at
    // top + 50 and the panel ends at top + 70.
    draw_rectangle(xv + 3.0, top - 8.0, xv + 237.0, top + 10.0 * (count + 4), 0);
    draw_set_alpha(1);
    draw_set_colour(kWhite);
    draw_text(xv + 60.0, top, "< MUSIC PACK >");
    draw_set_colour(kItemColour);
    for (int k = 0; k < count; ++k) {
        const ScriptValue name = self[var::music_list][k];
        // The star marks the list that is in use now.
        draw_text(xv + 60.0, top + 10.0 * (k + 1), (name == global[var::music_ini] ? "* " : "") + name);
    }
    draw_text(xv + 60.0, top + 10.0 * (count + 2), "CANCEL");
    // Turns a pick into a drawn row. With 3 files, pick 1 points at row 2, while pick 3, "CANCEL",
    // jumps the blank row to 5.
    const double row = self[var::pick] < count ? self[var::pick].real() + 1 : count + 2;
    draw_sprite(spr_shipselect, -1, xv + 45.0, top + (5.0 + 10.0 * row));
}

}  // namespace

GAME_EVENT(obj_ctrl_config, Create, 0) {
    // Draw shows nothing while this is 0. The first Step sets it after a page event has filled in
    // the heading and row count, which Draw reads.
    self[var::enabled] = 0;
    // Starts latched, so the confirm press that opened the window must be let go before it can
    // choose a row here.
    self[var::hook] = 1;
    self[var::category] = 0;
    self[var::selection] = 1;
    self[var::warning] = "";
    self[var::max_h] = 0;
    self[var::timer] = 0;
    self[var::b] = 0;
    // Distance from the top of the view to the heading; the panel, rows, pointer and picker are
    // all placed from it.
    self[var::s] = 130;
    self[var::picking] = 0;
}

// The page or the picker acts first, then up and down, then the latch is released. A page that
// took an input in this step has set the latch, so the selection cannot move under it.
GAME_EVENT(obj_ctrl_config, Step, 0) {
    if (frontend::set(self[var::picking])) {
        step_music_list(self);
    } else {
        // User event n is the event Other 10 + n, so category 4 runs Other 14. A new page needs a
        // matching event and a matching case in Draw.
        event_user(self[var::category]);
        self[var::enabled] = 1;
        if (pressed(var::jup) && !latched(self)) {
            frontend::click(0);
            self[var::hook] = 1;
            self[var::selection] -= 1;
            // Wraps to the last row using the count that the page event has just set.
            if (self[var::selection] < 1) self[var::selection] = self[var::selection_max];
        }
        if (pressed(var::jdown) && !latched(self)) {
            frontend::click(0);
            self[var::hook] = 1;
            self[var::selection] += 1;
            if (self[var::selection] > self[var::selection_max]) self[var::selection] = 1;
        }
    }
    // Runs for the picker as well. All five inputs must be up together: letting go of one while
    // holding another keeps the latch.
    if (!frontend::any_latch_input_held()) self[var::hook] = 0;
}

// "DEFINE MUSIC PACK", two steps on: the in-game list of music lists.
GAME_EVENT(obj_ctrl_config, Alarm, 0) {
    open_music_list(self);
}

// Control goes back to whichever of the title menu and the pause controller exists, and only then
// is the file written, so a failed save does not leave them disabled.
GAME_EVENT(obj_ctrl_config, Destroy, 0) {
    frontend::enable_title_menu();
    if (instance_exists(obj_ctrl_pause)) on(obj_ctrl_pause)[var::enabled] = 1;
    // A settings file that could not be written is told to the player, as the other saves are:
    // the changes last only until the game ends.
    if (script(pvl_Script_scr_config_save, "config.ini") != 0) {
        call(builtin_fn::show_debug_message, "ERROR!!! :: Failed to write file: config.ini");
        show_message("Could not save the settings: config.ini could not be written");
    }
}

// The main page.
GAME_EVENT(obj_ctrl_config, Other, 10) {
    page(self, "CONFIGURATION", 6, 0);
    if (!take(self, var::button1)) return;
    switch (item(self)) {
        case 1:
            self[var::category] = 1;
            break;
        case 2:
            self[var::category] = 2;
            break;
        case 3:
            // Rows and categories part here: 3 and 5 are the subpages reached from video and game
            // settings, so the third row opens 4 and the fourth opens 6.
            self[var::category] = 4;
            break;
        case 4:
            self[var::category] = 6;
            break;
        case 5:
            self[var::category] = 7;
            break;
        case 6:
            // Destroying the window runs its Destroy event, which is where the settings are saved.
            instance_destroy();
            break;
        default:
            break;
    }
    self[var::selection] = 1;
}

// Controls.
GAME_EVENT(obj_ctrl_config, Other, 11) {
    page(self, "CONTROL SETTINGS", 5, 0);
    // While the rebind instance exists, this page leaves left, right and confirm untaken, so a key
    // being defined does not also change a setting here.
    if (instance_exists(obj_ctrl_rebind)) return;
    if (take(self, var::jleft)) {
        if (item(self) == 3) step_down(var::deadzone, 0.1, 0.1);
        if (item(self) == 4) step_down(var::joytype, 0, 1);
    }
    if (take(self, var::jright)) {
        if (item(self) == 3) step_up(var::deadzone, 1, 0.1);
        if (item(self) == 4) step_up(var::joytype, 2, 1);
    }
    if (!take(self, var::button1)) return;
    if (item(self) == 1 || item(self) == 2) {
        self[var::c] = instance_create(x(self), y(self), obj_ctrl_rebind);
        // Tells the new instance which row opened it: 1 for the keyboard, 2 for the joystick.
        on(self[var::c])[var::control] = item(self);
    }
    if (item(self) == 5) go(self, 0);
}

// Video.
GAME_EVENT(obj_ctrl_config, Other, 12) {
    page(self, "VIDEO SETTINGS", 10, 0);
    // Cleared on each step and set again below while the cursor is on a row the old renderer
    // lacks, so the text goes away when the cursor leaves.
    self[var::warning] = "";
    if (!new_renderer() && (item(self) == 5 || item(self) == 7 || item(self) == 8)) {
        // page() has just put this back to 0; the extra height makes room for the three warning
        // lines under the rows.
        self[var::max_h] = 45;
        self[var::warning] = "NEW RENDERER DISABLED.\r\nCERTAIN FEATURES CURRENTLY\r\nNOT AVAILABLE.";
    }
    const bool left = take(self, var::jleft);
    // At most one of the two is true, and left wins when both are held. The cases below can
    // therefore read "not right" as left.
    const bool right = !left && take(self, var::jright);
    if (left || right) {
        switch (item(self)) {
            case 1:
                // Left means off and right means on; it is not a toggle, so a second press the
                // same way changes nothing.
                global[var::fullscreen] = right ? 1 : 0;
                script(pvl_Script_scr_fullscreen, global[var::fullscreen]);
                break;
            case 2:
                global[var::vsync] = right ? 1 : 0;
                // The display script takes both values together, so a change to either one passes
                // the other along unchanged.
                script(pvl_Script_scr_setdisplay, global[var::aa], global[var::vsync]);
                break;
            case 3:
                if (left) step_down(var::aa, 0, 1);
                if (right) step_up(var::aa, game::real_of(script(pvl_Script_scr_max_aa)), 1);
                script(pvl_Script_scr_setdisplay, global[var::aa], global[var::vsync]);
                break;
            case 4:
                global[var::rotation] += right ? 90.0 : -90.0;
                // Quarter turns wrap around: 270 + 90 = 360 becomes 0, and 0 - 90 becomes 270.
                if (global[var::rotation] < 0) global[var::rotation] = 270;
                if (global[var::rotation] > 270) global[var::rotation] = 0;
                break;
            case 5:
                if (new_renderer()) global[var::window_aspect] += right ? 1.0 : -1.0;
                if (global[var::window_aspect] < 0) global[var::window_aspect] = 3;
                if (global[var::window_aspect] > 3) global[var::window_aspect] = 0;
                break;
            case 6:
                if (left) step_down(var::window_size, 0, 1);
                if (right) {
                    // The old renderer has sizes 0 to 2. The new one gives its own maximum, and
                    // with no instance to ask the limit is 0, so the size cannot grow.
                    double limit = 2;
                    if (new_renderer())
                        limit = instance_exists(obj_ctrl_render)
                                    ? game::real_of(on(obj_ctrl_render)[var::l_max_size])
                                    : 0;
                    step_up(var::window_size, limit, 1);
                }
                break;
            case 7:
                if (new_renderer()) global[var::scaling] = right ? 1 : 0;
                break;
            case 8:
                if (!new_renderer()) break;
                if (left) step_down(var::use_wallpaper, 0, 1);
                // Ten wallpapers are open to everyone; a secretwallpaper of 1 raises the limit to
                // 11, the last value wallpaper_label has a name for.
                if (right) step_up(var::use_wallpaper, 10 + game::real_of(global[var::secretwallpaper]), 1);
                break;
            default:
                break;
        }
    }
    if (!take(self, var::button1)) return;
    // The two exits are found from the row count: with ten rows, 9 opens the filters and 10 goes
    // back. Confirm on the setting rows clicks but changes nothing.
    if (self[var::selection] == self[var::selection_max] - 1.0) {
        self[var::max_h] = 0;
        go(self, 3);
    } else if (self[var::selection] == self[var::selection_max]) {
        self[var::max_h] = 0;
        go(self, 0);
    }
}

// Display filters.
GAME_EVENT(obj_ctrl_config, Other, 13) {
    page(self, "DISPLAY FILTERS", 6, 0);
    const bool left = take(self, var::jleft);
    const bool right = !left && take(self, var::jright);
    if (left || right) {
        switch (item(self)) {
            case 1:
                // Tested here and not through step_down, so that the brightness script runs only
                // when the value has changed.
                if (left && global[var::brightness] > 15) {
                    global[var::brightness] -= 5;
                    script(pvl_Script_scr_brightness);
                }
                if (right && global[var::brightness] < 100) {
                    global[var::brightness] += 5;
                    script(pvl_Script_scr_brightness);
                }
                break;
            case 2:
                if (left) step_down(var::wallbrightness, 15, 5);
                if (right) step_up(var::wallbrightness, 100, 5);
                break;
            case 3:
                global[var::filter] = right ? 1 : 0;
                break;
            case 4:
                global[var::scanlines] += right ? 1.0 : -1.0;
                if (global[var::scanlines] < 0) global[var::scanlines] = 2;
                if (global[var::scanlines] > 2) global[var::scanlines] = 0;
                break;
            case 5:
                if (left) step_down(var::scanline_alpha, 10, 5);
                if (right) step_up(var::scanline_alpha, 100, 5);
                break;
            default:
                break;
        }
    }
    // take() stands first, so confirm on a setting row is still spent and still clicks.
    if (take(self, var::button1) && self[var::selection] == self[var::selection_max]) {
        self[var::max_h] = 0;
        go(self, 2);
    }
}

// Game settings.
GAME_EVENT(obj_ctrl_config, Other, 14) {
    page(self, "GAME SETTINGS", 7, 0);
    const bool left = take(self, var::jleft);
    const bool right = !left && take(self, var::jright);
    if (left || right) {
        switch (item(self)) {
            case 1:
                global[var::hitbox_visible] = right ? 1 : 0;
                break;
            case 2:
                if (left) step_down(var::hitbox_color, 0, 1);
                if (right) step_up(var::hitbox_color, 5, 1);
                break;
            case 3:
                global[var::transmedals] = right ? 1 : 0;
                break;
            case 4:
                global[var::skiponclear] = right ? 1 : 0;
                break;
            case 5:
                global[var::tutorial_nag] = right ? 0 : 1;
                // The row reads "SKIP TUTORIAL" but the global holds the nag, its opposite: right,
                // shown as "ON", stores 0.
                break;
            default:
                break;
        }
    }
    if (!take(self, var::button1)) return;
    // go() puts the selection back to 1, so the next test cannot match in the same step and undo
    // this move.
    if (self[var::selection] == self[var::selection_max] - 1.0) go(self, 5);
    if (self[var::selection] == self[var::selection_max]) go(self, 0);
}

// Bullet colours.
GAME_EVENT(obj_ctrl_config, Other, 15) {
    // The extra 21 covers the gap for the bullet previews above the rows, together with the
    // one-pixel shift Draw gives them.
    page(self, "BULLET COLOURS", 5, 21);
    const bool left = take(self, var::jleft);
    const bool right = !left && take(self, var::jright);
    const int k = item(self);
    // Rows 1 to 4 are entries 0 to 3 of bullet_color; row 5 is the way back and must not index the
    // array.
    if ((left || right) && k >= 1 && k <= 4) {
        const Var colour = global[var::bullet_color][k - 1];
        if (left && colour > 0) global[var::bullet_color][k - 1] -= 1;
        if (right && colour < 6) global[var::bullet_color][k - 1] += 1;
        script(pvl_Script_scr_bulletspr_set);
    }
    if (take(self, var::button1) && k == 5) go(self, 4);
}

// Audio.
GAME_EVENT(obj_ctrl_config, Other, 16) {
    // The -1 keeps max_h. This page is entered from the main page alone, which has just set it to
    // 0.
    page(self, "AUDIO SETTINGS", 4, -1);
    const bool left = take(self, var::jleft);
    const bool right = !left && take(self, var::jright);
    if (left || right) {
        if (item(self) == 1) {
            if (left) step_down(var::music_volume, 0, 10);
            if (right) step_up(var::music_volume, 100, 10);
        }
        if (item(self) == 2) {
            if (left) step_down(var::sfx_volume, 0, 10);
            if (right) step_up(var::sfx_volume, 100, 10);
            // Left and right are silent in take(), so the effects row plays the click itself.
            frontend::click(1);
        }
        script(pvl_Script_scr_setvolmusic, global[var::music]);
        script(pvl_Script_scr_setvolsnd);
    }
    if (!take(self, var::button1)) return;
    if (item(self) == 3) {
        // Changes the window but not the global, which close_music_list reads to restore
        // fullscreen.
        if (global[var::fullscreen] > 0.5) script(pvl_Script_scr_fullscreen, 0);
        alarm(self)[0] = 2;
    }
    if (item(self) == 4) go(self, 0);
}

// Misc.
GAME_EVENT(obj_ctrl_config, Other, 17) {
    page(self, "MISC. SETTINGS", 4, 30);
    // The message outlives the countdown by one step at most; Draw shows it only while the timer
    // is above 0.
    if (self[var::timer] == 0) self[var::msg] = "";
    if (self[var::timer] > 0) self[var::timer] -= 1;
    const bool left = take(self, var::jleft);
    const bool right = !left && take(self, var::jright);
    if ((left || right) && item(self) == 1) global[var::debug] = right ? 1 : 0;
    if (!take(self, var::button1)) return;
    switch (item(self)) {
        case 2:
            self[var::timer] = 90;
            script(pvl_Script_scr_hiscore_reset);
            // The text depends on the save, not on the reset: a result of 0 counts as written.
            self[var::msg] = script(pvl_Script_scr_hiscore_save, "score.qzr") == 0 ? "HIGH SCORE RESET!#"
                                                                                   : "Could not save!#";
            break;
        case 3:
            self[var::timer] = 90;
            self[var::msg] = script(pvl_Script_scr_config_reset, "config.ini") == 0 ? "CONFIG RESET!#"
                                                                                    : "Could not save!#";
            break;
        case 4:
            // The timer runs only while this page does, so without this a message cut short would
            // show again on the next visit.
            self[var::timer] = 0;
            go(self, 0);
            break;
        default:
            break;
    }
}

namespace {

struct Row {
    int row;
    ScriptValue text;
};

// A row number is a multiple of the row height g, so skipping a number leaves a blank line; shift
// moves the whole group by pixels. Draw must set g before calling this.
void draw_rows(const ScriptValue& xv, const ScriptValue& yv, code::Inst self, std::initializer_list<Row> rows,
               double shift = 0) {
    for (const Row& r : rows)
        draw_text(xv + 60.0, yv + self[var::s] + (self[var::g] * r.row + shift), r.text);
}

}  // namespace

GAME_EVENT(obj_ctrl_config, Draw, 0) {
    if (!frontend::set(self[var::enabled])) return;
    script(pvl_Script_scr_view_vars);
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    if (frontend::set(self[var::picking])) {
        draw_set_font(global[var::fnt_default]);
        draw_set_halign(0);
        draw_music_list(self, xv, yv);
        return;
    }
    draw_set_font(global[var::fnt_default]);
    draw_set_halign(0);
    self[var::g] = 10;
    draw_set_alpha(0.75);
    draw_set_colour(self[var::b]);
    // Three rows are added to the row count for the heading, the blank line and a margin: six rows
    // of 10 end 90 below the heading.
    draw_rectangle(xv + 3.0, yv + self[var::s] - 8.0, xv + 237.0,
                   yv + self[var::s] + self[var::g] * (self[var::selection_max] + 3.0) + self[var::max_h], 0);
    draw_set_alpha(1);
    draw_set_colour(kWhite);
    draw_text(xv + 60.0, yv + self[var::s], string("< " + self[var::category_type] + " >"));
    draw_set_colour(kItemColour);
    const int category = whole(self[var::category]);
    switch (category) {
        case 0:
            draw_rows(xv, yv, self,
                      {{1, "CONTROL SETTINGS"},
                       {2, "VIDEO SETTINGS"},
                       {3, "GAME SETTINGS"},
                       {4, "AUDIO SETTINGS"},
                       {5, "MISC. SETTINGS"},
                       {7, "EXIT CONFIG"}});
            break;
        case 1:
            self[var::dz] = percent(global[var::deadzone] * 100.0);
            if (global[var::deadzone] == 0) self[var::dz] = "EXACT";
            self[var::du] = word(global[var::joytype], {"AXES", "DPAD", "BOTH"});
            draw_rows(xv, yv, self,
                      {{1, "DEFINE KEYBOARD"},
                       {2, "DEFINE JOYSTICK"},
                       {3, "DEADZONE: " + self[var::dz]},
                       {4, "JOYSTICK U/D/L/R: " + self[var::du]},
                       {6, "RETURN TO MENU"}});
            break;
        case 2: {
            const bool fresh = new_renderer();
            self[var::full_str] = on_off(global[var::fullscreen]);
            self[var::vsync_str] = on_off(global[var::vsync]);
            self[var::aa_str] = word(global[var::aa], {"OFF", "2xAA", "4xAA", "8xAA"});
            self[var::tate_str] = string(global[var::rotation]) + "*";
            self[var::aspect_str] =
                fresh ? word(global[var::window_aspect], {"3:4 (NATIVE)", "4:3", "16:9", "16:10"})
                      : ScriptValue("3:4 (NATIVE)");
            self[var::winsize_str] = renderer_size_text();
            // With the old renderer this reads "CLEAN" whatever is stored, as the rows around it
            // show fixed words; the stored settings are not touched.
            self[var::scale_str] = fresh && global[var::scaling] == 0 ? "STRETCH" : "CLEAN";
            self[var::wallpaper_str] =
                fresh ? wallpaper_label(global[var::use_wallpaper]) : ScriptValue("OFF");
            draw_rows(xv, yv, self,
                      {{1, "FULLSCREEN: " + self[var::full_str]},
                       {2, "VSYNC: " + self[var::vsync_str]},
                       {3, "ANTIALIASING: " + self[var::aa_str]},
                       {4, "ROTATION: " + self[var::tate_str]}});
            // Red marks the rows whose left and right do nothing under the old renderer.
            draw_set_colour(fresh ? kItemColour : kRed);
            draw_rows(xv, yv, self, {{5, "WIN. ASPECT: " + self[var::aspect_str]}});
            draw_set_colour(kItemColour);
            draw_rows(xv, yv, self, {{6, "WIN. SIZE: " + self[var::winsize_str]}});
            draw_set_colour(fresh ? kItemColour : kRed);
            draw_rows(
                xv, yv, self,
                {{7, "SCALING: " + self[var::scale_str]}, {8, "WALLPAPER: " + self[var::wallpaper_str]}});
            draw_set_colour(kItemColour);
            draw_rows(xv, yv, self, {{10, "CONFIGURE FILTERS"}, {11, "RETURN TO MENU"}});
            if (self[var::warning] != ScriptValue("")) {
                draw_set_halign(1);
                draw_set_colour(kRed);
                draw_text(xv + 120.0, yv + self[var::s] + self[var::g] * 15.0, string(self[var::warning]));
            }
            break;
        }
        case 3:
            self[var::bright_str] = percent(global[var::brightness]);
            self[var::wallbright_str] = percent(global[var::wallbrightness]);
            self[var::filter_str] = on_off(global[var::filter]);
            self[var::scan_str] = word(global[var::scanlines], {"NONE", "HORIZONTAL", "VERTICAL"});
            self[var::alpha_str] = percent(global[var::scanline_alpha]);
            draw_rows(xv, yv, self,
                      {{1, "BKG. BRIGHTNESS: " + self[var::bright_str]},
                       {2, "ART BRIGHTNESS: " + self[var::wallbright_str]},
                       {3, "BILINEAR FILTER: " + self[var::filter_str]},
                       {4, "SCANLINES: " + self[var::scan_str]},
                       {5, "SCANLINE ALPHA: " + self[var::alpha_str]},
                       {7, "RETURN TO VIDEO"}});
            break;
        case 4:
            self[var::hitbox_str] = global[var::hitbox_visible] == 1 ? "VISIBLE" : "HIDDEN";
            self[var::hitbox_col_str] =
                word(global[var::hitbox_color], {"GREEN", "YELLOW", "PURPLE", "TEAL", "BLUE", "RED"});
            self[var::medal_str] = on_off(global[var::transmedals]);
            self[var::clr_str] = on_off(global[var::skiponclear]);
            self[var::clr_tut] = global[var::tutorial_nag] == 0 ? "ON" : "OFF";
            draw_rows(xv, yv, self,
                      {{1, "SHOW HITBOX: " + self[var::hitbox_str]},
                       {2, "HITBOX COLOUR: " + self[var::hitbox_col_str]},
                       {3, "CLEAR MEDALS: " + self[var::medal_str]},
                       {4, "SKIP ON CLEAR: " + self[var::clr_str]},
                       {5, "SKIP TUTORIAL: " + self[var::clr_tut]},
                       {7, "DEFINE BULLET COLOURS"},
                       {8, "RETURN TO MENU"}});
            break;
        case 5: {
            constexpr double kPreviewX[4] = {65, 100, 145, 190};
            for (int k = 0; k < 4; ++k) {
                self[var::i] = k;
                const ScriptValue colour = global[var::bullet_color][k];
                const double index = image_index(self).real();
                // The first two previews animate at a quarter of the speed: at image index 10 they
                // show frame 2, the other two frame 10.
                const double frame = std::trunc(k < 2 ? index * 0.25 : index);
                const int c = game::is_number(colour) ? whole(colour) : 0;
                // The sprite table is flat, with 32000 places for each bullet: bullet index 2 with
                // colour 3 reads entry 64003.
                draw_sprite(global[var::bullet_spr][k * 32000 + c], frame, xv + kPreviewX[k],
                            yv + self[var::s] + 20.0);
                self[var::bullet_col_str][k] =
                    c >= 1 && c <= 6
                        ? word(colour, {"DEFAULT", "RED", "BLUE", "AQUA", "GREEN", "PURPLE", "PINK"})
                        : ScriptValue("DEFAULT");
            }
            draw_rows(xv, yv, self,
                      {{3, "BULLET 1: " + self[var::bullet_col_str][0]},
                       {4, "BULLET 2: " + self[var::bullet_col_str][1]},
                       {5, "BULLET 3: " + self[var::bullet_col_str][2]},
                       {6, "BULLET 4: " + self[var::bullet_col_str][3]},
                       {8, "RETURN TO PREVIOUS"}},
                      1);
            break;
        }
        case 6:
            self[var::vol_music] = volume_text(global[var::music_volume]);
            self[var::vol_sfx] = volume_text(global[var::sfx_volume]);
            draw_rows(xv, yv, self,
                      {{1, "MUSIC VOLUME: " + self[var::vol_music]},
                       {2, "SFX VOLUME: " + self[var::vol_sfx]},
                       {3, "DEFINE MUSIC PACK"},
                       {5, "RETURN TO MENU"}});
            break;
        case 7:
            self[var::debug_str] = on_off(global[var::debug]);
            draw_rows(xv, yv, self,
                      {{1, "DEBUG DISPLAY: " + self[var::debug_str]},
                       {2, "RESET HIGHSCORES"},
                       {3, "RESET CONFIG"},
                       {5, "RETURN TO MENU"}});
            if (self[var::timer] > 0) {
                draw_set_colour(kWhite);
                draw_text(xv + 60.0, yv + self[var::s] + self[var::g] * 7.0, self[var::msg]);
            }
            script(pvl_Script_scr_draw_vars, global[var::fnt_little], 1, kWhite);
            draw_text(xv + 120.0, yv + self[var::s] + self[var::g] * 8.0, "VERSION: 1.1");
            break;
        default:
            break;
    }
    // Draw borrows i as the preview index above, so it is cleared before it becomes the pointer's
    // offset over blank rows. On the main page row 6 gives 5 + 60 + 10 = 75, level with "EXIT
    // CONFIG" at 70.
    self[var::i] = 0;
    if (self[var::selection] == self[var::selection_max]) self[var::i] = 10;
    if ((category == 2 || category == 4) && self[var::selection] == self[var::selection_max] - 1.0)
        self[var::i] = 10;
    if (category == 5) self[var::i] = self[var::selection] == self[var::selection_max] ? 31 : 21;
    draw_sprite(spr_shipselect, -1, xv + 45.0,
                yv + self[var::s] + 5.0 + self[var::g] * self[var::selection] + self[var::i]);
}

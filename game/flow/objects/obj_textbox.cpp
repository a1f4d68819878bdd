// The tutorial's text box: fifteen pages typed out one character a step in a band near the top of
// the view, each left by SHOT once complete or by doing what it asks. It sends the tutorial
// controller's drones while a drill needs them, and after the last page it sets up the run that
// goes on in stage 1 and closes.

#include <initializer_list>

#include "game/common/game_code.h"
#include "game/flow/tutorial_pages.h"

namespace {

constexpr double kWhite = 16777215;
constexpr int32_t kCounters[6] = {var::jup_p,    var::jdown_p, var::jleft_p,
                                  var::jright_p, var::j1_p,    var::j2_p};
constexpr int32_t kDirections[4] = {var::jup, var::jdown, var::jleft, var::jright};
constexpr int32_t kDirectionCounters[4] = {var::jup_p, var::jdown_p, var::jleft_p, var::jright_p};

bool page_is(Inst self, double page) {
    return self[var::mode] == page;
}

bool global_held(int32_t input) {
    return global[input] == 1;
}

// The drones' pace of every tutorial controller: 0 none, 1 a pair every 90 steps, 2 every 30.
void set_drones(double pace) {
    WITH(obj_ctrl_tutorial) game::self_var(var::mode) = pace;
}

void next_page(Inst self) {
    self[var::mode] += 1;
}

// Pages left by SHOT, once complete.
bool turns_by_shot(Inst self) {
    for (const double page : {1, 3, 5, 8, 9, 11, 12})
        if (page_is(self, page)) return true;
    return self[var::mode] >= 14;
}

bool complete(Inst self) {
    return string_length(self[var::text]) == string_length(self[var::msg]);
}

// Medals picked up since page 12 was last shown. The medal total is the shop's currency, so it is
// only read: the page counts from its value on page 12.
ScriptValue medals_since_mark(Inst self) {
    return global[var::medaltotal] - self[var::medalmark];
}

// The run that follows starts afresh: stock, lives, levels, score and chain.
void end_tutorial(Inst self) {
    global[var::bombs] = global[var::bombs_stored];
    lives() = 3;
    global[var::wasmedalrank_stored] = 0;
    global[var::poweruplevel] = 1;
    global[var::medallevel] = 1;
    for (const int32_t zero : {var::medalcollect, var::timermedals, var::bossscore, var::bossvalue,
                               var::imageframe, var::medalbonus, var::myscore, var::chain, var::countdown})
        global[zero] = 0;
    self[builtin_var::show_score] = 0;
}

void page_tasks(Inst self) {
    if (page_is(self, 2)) {
        for (int d = 0; d < 4; ++d)
            if (global_held(kDirections[d])) self[kDirectionCounters[d]] += 1;
        bool all = true;
        for (const int32_t counter : kDirectionCounters) all = all && self[counter] >= 20;
        if (all) {
            next_page(self);
            self[var::chr1] = 0;
        }
    }
    if (page_is(self, 4)) {
        if (global_held(var::button1)) self[var::j1_p] += 1;
        if (self[var::j1_p] > 60) {
            next_page(self);
            self[var::chr1] = 0;
        }
    }
    if (page_is(self, 6)) {
        set_drones(1);
        if (self[var::enemiesdead] > 5) {
            set_drones(0);
            next_page(self);
            self[var::chr1] = 0;
        }
    }
    if (page_is(self, 7)) {
        global[var::bombs] = 2;
        if (global_held(var::button2)) self[var::j2_p] += 1;
        if (self[var::j2_p] > 1) {
            next_page(self);
            self[var::chr1] = 0;
        }
    }
    // The next two drills leave the typing count as it is: their short pages show complete at once.
    if (page_is(self, 10)) {
        set_drones(2);
        if (global[var::medallevel] > 1) {
            set_drones(0);
            next_page(self);
        }
    }
    if (page_is(self, 12)) self[var::medalmark] = global[var::medaltotal];
    if (page_is(self, 13)) {
        set_drones(2);
        if (medals_since_mark(self) > 10) {
            set_drones(0);
            next_page(self);
        }
    }
    if (page_is(self, 16)) end_tutorial(self);
}

}  // namespace

GAME_EVENT(obj_textbox, Create, 0) {
    self[var::mode] = 1;
    self[var::msg] = "";
    self[var::text] = "";
    self[var::chr1] = 0;
    self[var::hook] = 1;
    self[var::subimg] = 2;
    self[var::enemiesdead] = 0;
    for (const int32_t counter : kCounters) self[counter] = 0;
    self[var::medalmark] = global[var::medaltotal];
}

GAME_EVENT(obj_textbox, Step, 0) {
    self[var::chr1] += 1;
    self[var::text] = call(builtin_fn::string_copy, self[var::msg], 1, self[var::chr1]);
    if (room() != rm_tutorial) return;
    const bool shot = global_held(var::button1);
    if (!shot) self[var::hook] = 0;
    if (shot && self[var::hook] == 0 && complete(self) && turns_by_shot(self)) {
        self[var::hook] = 1;
        self[var::chr1] = 0;
        if (page_is(self, 3) || page_is(self, 9))
            for (const int32_t counter : kCounters) self[counter] = 0;
        next_page(self);
    }
    page_tasks(self);
    event_user(1);
}

GAME_EVENT(obj_textbox, Draw, 0) {
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 0, kWhite);
    draw_set_alpha(1);
    x(self) = global[var::xview];
    y(self) = global[var::yview] + 70;
    const ScriptValue left = x(self), top = y(self);
    call(builtin_fn::draw_sprite_stretched_ext, spr_blackpixel, 0, left, top, 240, 64, kWhite, 0.25);
    draw_sprite(spr_portraits, self[var::subimg], left, top);
    draw_text(left + 40, top, script(pvl_Script_string_spacefix, self[var::text]));
}

// The text of the current page; past the last one the box closes.
GAME_EVENT(obj_textbox, Other, 11) {
    self[var::subimg] = 2;
    for (int page = 1; page <= 15; ++page)
        if (page_is(self, page)) {
            self[var::msg] = tutorial_pages::kPages[page - 1];
            return;
        }
    self[var::msg] = "";
    instance_destroy();
}

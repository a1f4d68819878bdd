// The boss dialogue: two panels slide in over the play field (the boss's line, the pilot's reply),
// rest, and slide out on a fixed clock. Every boss is held (no timeline, no damage) from its
// creation; the bosses are released when the last dialogue on the field has ended.

#include "game/common/game_code.h"
#include "game/flow/boss_dialogue_lines.h"

namespace {

void set_bosses(double held_or_free) {
    for (const int32_t base : {obj_en_boss_air, obj_en_boss_gr}) {
        WITH(base) {
            game::self_var(var::ready) = held_or_free;
            game::self_var(var::can_damage) = held_or_free;
        }
    }
}

const char* pilot_name(const ScriptValue& ship) {
    static constexpr const char* kNames[] = {"Makoto", "Axel", "Arashi", "Karin", "Amelia"};
    for (int k = 0; k < 5; ++k)
        if (ship == k + 1) return kNames[k];
    return "???";
}

// The user event that fills the texts after a fallen form, by room.
double member_of_room(const ScriptValue& room) {
    struct Pair {
        int32_t room;
        double member;
    };
    static constexpr Pair kRooms[] = {{rm_stage1, 1}, {rm_stage2, 2}, {rm_stage3, 3},
                                      {rm_stage4, 4}, {rm_stage5, 5}, {rm_stage6, 6},
                                      {rm_stage7, 7}, {rm_test1, 1},  {rm_test2, 4}};
    for (const Pair& pair : kRooms)
        if (room == pair.room) return pair.member;
    return 0;
}

// The reply of ship 1 to 5; `fallback` (may be nullptr: none) for any other ship.
void set_reply(Inst self, const boss_lines::Replies& replies, const char* fallback) {
    const ScriptValue ship = global[var::shipselect];
    for (int k = 0; k < 5; ++k)
        if (ship == k + 1) {
            self[var::playtext] = replies[size_t(k)];
            return;
        }
    if (fallback != nullptr) self[var::playtext] = fallback;
}

void fill_entrance(Inst self) {
    if (room() != rm_bossrush && room() != rm_bossrushEX) script(pvl_Script_scr_playsnd, snd_warn, 1);
    for (const boss_lines::Entrance& e : boss_lines::kEntrances) {
        if (global[var::level] != e.level) continue;
        self[var::boss_img] = e.portrait;
        self[var::bossname] = e.speaker;
        self[var::bosstext] = e.line;
        set_reply(self, e.replies, nullptr);
    }
}

void fill_phase(Inst self, int member) {
    const boss_lines::Member& m = boss_lines::kMembers[member - 1];
    if (m.speaker != nullptr) self[var::bossname] = m.speaker;
    if (m.portrait >= 0) self[var::boss_img] = m.portrait;
    for (const boss_lines::Phase& p : m.phases) {
        if (self[var::phase] != p.phase) continue;
        if (p.speaker != nullptr) self[var::bossname] = p.speaker;
        if (p.portrait >= 0) self[var::boss_img] = p.portrait;
        self[var::bosstext] = p.line;
        set_reply(self, p.replies, m.fallback);
    }
}

// The panels' move of one step: in 4 pixels a step to rest at the view's edges, out 7 a step. It
// comes last in the Step, before the frame's drawing, so a run that draws nothing releases the
// bosses on the same step as one that draws.
void slide(Inst self) {
    const ScriptValue xview = global[var::xview];
    if (self[var::reverse] == 0) {
        if (self[var::x1] < xview)
            self[var::x1] += 4;
        else
            self[var::x1] = xview;
        if (self[var::x2] <= xview + 240)
            self[var::x2] = xview + 240;
        else
            self[var::x2] -= 4;
    } else {
        self[var::x1] -= 7;
        self[var::x2] += 7;
    }
}

}  // namespace

GAME_EVENT(obj_ctrl_bosstext, Create, 0) {
    self[var::x1] = global[var::xview] - 232;
    self[var::x2] = (global[var::xview] + 240) + 232;
    self[var::y1] = global[var::yview] + 80;
    self[var::y2] = global[var::yview] + 144;
    self[var::timer] = 0;
    self[var::reverse] = 0;
    self[var::boss_img] = 0;
    for (const int32_t text : {var::bossname, var::bosstext, var::playname, var::playtext}) self[text] = "";
    self[var::phase] = 0;
    self[var::mode] = 0;
    set_bosses(0);
}

GAME_EVENT(obj_ctrl_bosstext, Step, 0) {
    const ScriptValue name = self[var::bossname];
    if (name.kind_of() == VALUE_STRING && name == ScriptValue("")) {
        self[var::playname] = pilot_name(global[var::shipselect]);
        if (self[var::phase] > 0) self[var::mode] = member_of_room(room());
        event_user(self[var::mode]);
    }
    self[var::timer] += 1;
    if ((self[var::timer] == 360 && self[var::mode] == 0) ||
        (self[var::timer] == 300 && self[var::mode] != 0))
        self[var::reverse] = 1;
    if (self[var::x1] < global[var::xview] - 232 && self[var::x2] > (global[var::xview] + 240) + 232) {
        // Another dialogue still on the field keeps the bosses held until it ends.
        instance_destroy();
        if (instance_number(obj_ctrl_bosstext) == 0) set_bosses(1);
        return;
    }
    slide(self);
}

GAME_EVENT(obj_ctrl_bosstext, Draw, 0) {
    const ScriptValue yview = global[var::yview];
    self[var::y1] = yview + 80;
    self[var::y2] = yview + 144;
    const ScriptValue x1 = self[var::x1], y1 = self[var::y1], x2 = self[var::x2], y2 = self[var::y2];
    draw_set_alpha(1);
    draw_sprite(spr_dialoguebox, 0, x1, y1);
    draw_sprite(spr_boss_portrait, self[var::boss_img], x1, y1);
    draw_sprite(spr_dialoguebox2, 0, x2, y2);
    draw_sprite(spr_player_portrait, global[var::shipselect], x2, y2);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 0, 255);
    draw_text(x1 + 64, y1 + 4, self[var::bossname]);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 0, 16777215);
    draw_text(x1 + 54, y1 + 24, self[var::bosstext]);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 2, 16777215);
    draw_text(x2 - 64, y2 + 4, self[var::playname]);
    draw_text(x2 - 54, y2 + 24, self[var::playtext]);
}

// The entrance of the stage's boss, by level.
GAME_EVENT(obj_ctrl_bosstext, Other, 10) {
    fill_entrance(self);
}
// After a fallen form, one event per stage's boss.
GAME_EVENT(obj_ctrl_bosstext, Other, 11) {
    fill_phase(self, 1);
}
GAME_EVENT(obj_ctrl_bosstext, Other, 12) {
    fill_phase(self, 2);
}
GAME_EVENT(obj_ctrl_bosstext, Other, 13) {
    fill_phase(self, 3);
}
GAME_EVENT(obj_ctrl_bosstext, Other, 14) {
    fill_phase(self, 4);
}
GAME_EVENT(obj_ctrl_bosstext, Other, 15) {
    fill_phase(self, 5);
}
GAME_EVENT(obj_ctrl_bosstext, Other, 16) {
    fill_phase(self, 6);
}
GAME_EVENT(obj_ctrl_bosstext, Other, 17) {
    fill_phase(self, 7);
}

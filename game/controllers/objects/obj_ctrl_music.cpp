// The music controller: starts the music library, pumps it every step, frees and loads each
// room's tracks when a room is left, plays the room's own track when it is entered, plays the
// situation tracks its user events ask for, and fades the current track's caption in and out.

#include <initializer_list>

#include "game/common/game_code.h"

namespace {

struct Track {
    const char* key;
    int32_t source;
};

// The tracks a room loads when it is about to be entered, and the caption it looks up.
struct RoomTracks {
    int32_t room;
    std::initializer_list<Track> loads;
    const char* caption;
};
const RoomTracks kLoads[] = {
    {rm_stage1, {{"Boss1", var::snd_boss}, {"Stage1", var::snd_st1}}, "Stage1"},
    {rm_stage2, {{"Boss2", var::snd_boss2}, {"Stage2", var::snd_st2}}, "Stage2"},
    {rm_stage3, {{"Boss1", var::snd_boss}, {"Stage3", var::snd_st3}}, "Stage3"},
    {rm_stage4, {{"Boss2", var::snd_boss2}, {"Stage4", var::snd_st4}}, "Stage4"},
    {rm_stage5, {{"Boss5", var::snd_boss5}, {"Stage5", var::snd_st5}}, "Stage5"},
    {rm_stage6, {{"Boss6", var::snd_boss6}, {"Stage6", var::snd_st6}}, "Stage6"},
    {rm_stage7, {{"Boss7", var::snd_boss7}, {"Boss7B", var::snd_boss7b}}, "Boss7"},
    {rm_end, {{"Ending", var::snd_ending}}, "Ending"},
    {rm_test1, {{"Boss6", var::snd_boss6}, {"Boss1", var::snd_boss}}, "Boss6"},
};
constexpr Track kBossRushLoads[] = {
    {"Boss1", var::snd_boss},  {"Boss2", var::snd_boss2}, {"Boss5", var::snd_boss5},
    {"Boss6", var::snd_boss6}, {"Boss7", var::snd_boss7}, {"Boss7B", var::snd_boss7b},
};
// Loaded on the way from the title room to ship select; they stay for the whole run.
constexpr Track kRunJingles[] = {
    {"StageComplete", var::snd_stageclear},
    {"GameComplete", var::snd_stageclear2},
    {"Continue", var::snd_continue},
    {"GameOver", var::snd_gameover},
};

// The tracks freed when a room is left, in order.
struct RoomFrees {
    int32_t room;
    std::initializer_list<int32_t> sources;
};
const RoomFrees kFrees[] = {
    {rm_menu, {var::snd_intro}},
    {rm_shipselect, {var::snd_shipselect}},
    {rm_stage1, {var::snd_st1, var::snd_boss}},
    {rm_stage2, {var::snd_st2, var::snd_boss2}},
    {rm_stage3, {var::snd_st3, var::snd_boss}},
    {rm_stage4, {var::snd_st4, var::snd_boss2}},
    {rm_stage5, {var::snd_st5, var::snd_boss5}},
    {rm_stage6, {var::snd_st6, var::snd_boss6}},
    {rm_stage7, {var::snd_boss7, var::snd_boss7b}},
    {rm_end, {var::snd_ending}},
    {rm_test1, {var::snd_boss6, var::snd_boss}},
    {rm_bossrush,
     {var::snd_boss7, var::snd_boss7b, var::snd_boss6, var::snd_boss5, var::snd_boss2, var::snd_boss}},
    {rm_bossrushEX,
     {var::snd_boss7, var::snd_boss7b, var::snd_boss6, var::snd_boss5, var::snd_boss2, var::snd_boss}},
};

// The track a room plays when it is entered.
struct RoomTrack {
    int32_t room;
    int32_t source;
};
constexpr RoomTrack kRoomTracks[] = {
    {rm_shipselect, var::snd_shipselect},
    {rm_stage1, var::snd_st1},
    {rm_stage2, var::snd_st2},
    {rm_stage3, var::snd_st3},
    {rm_stage4, var::snd_st4},
    {rm_stage5, var::snd_st5},
    {rm_stage6, var::snd_st6},
    {rm_stage7, var::snd_boss7},
    {rm_end, var::snd_ending},
    {rm_bossrush, var::snd_boss},
    {rm_bossrushEX, var::snd_boss},
};

// Boss theme by stage; level 7 differs between user events 1 and 2.
constexpr Track kBossThemes[] = {
    {"Boss1", var::snd_boss},  {"Boss2", var::snd_boss2}, {"Boss1", var::snd_boss},
    {"Boss2", var::snd_boss2}, {"Boss5", var::snd_boss5}, {"Boss6", var::snd_boss6},
};

void free_track(int32_t source) {
    script(pvl_Script_scr_freemusic, global[source]);
    global[source] = 0;
}

void load_track(const Track& track) {
    global[track.source] = script(pvl_Script_scr_loadmusic, track.key);
}

void look_up_caption(code::Inst self, const char* key) {
    self[var::info] = script(pvl_Script_scr_loadmusicinfo, global[var::music_ini], key);
}

void restart_caption(code::Inst self) {
    self[var::timer] = 0;
    self[var::alpha] = 0;
}

void boss_theme(code::Inst self, bool final_form) {
    if (instance_exists(obj_ctrl_gameover)) return;
    if (instance_exists(obj_fade)) WITH(obj_fade) instance_destroy();
    restart_caption(self);
    script(pvl_Script_scr_stopmusic, global[var::music]);
    const double level = call(builtin_fn::floor, global[var::level]).real;
    const Track* theme = nullptr;
    if (level >= 1 && level <= 6) theme = &kBossThemes[int(level) - 1];
    static constexpr Track kFinal = {"Boss7B", var::snd_boss7b};
    static constexpr Track kLast = {"Boss7", var::snd_boss7};
    if (level == 7) theme = final_form ? &kFinal : &kLast;
    if (theme != nullptr) {
        look_up_caption(self, theme->key);
        global[var::music] = script(pvl_Script_scr_playmusic, global[theme->source], 1);
    }
    script(pvl_Script_scr_setvolmusic, global[var::music]);
}

}  // namespace

GAME_EVENT(obj_ctrl_music, Create, 0) {
    self[var::e] = script(pvl_Script_AInit);
    if (self[var::e] == -1) {
        show_message("PVALP failed to start. Music will not play.");
        instance_destroy();
    }
    global[var::music] = 0;
    self[var::timer] = 360;
    self[var::alpha] = 0;
    self[var::info] = -1;
    self[var::con] = 1;
    self[var::gameover] = 0;
    script(pvl_Script_scr_setvolsnd);
}

GAME_EVENT(obj_ctrl_music, Step, 0) {
    script(pvl_Script_AUpdate);
}

// Game end.
GAME_EVENT(obj_ctrl_music, Other, 3) {
    script(pvl_Script_scr_stopallmusic);
    script(pvl_Script_ASourceFreeAll);
    script(pvl_Script_AFree);
}

// Room start: the room's own track.
GAME_EVENT(obj_ctrl_music, Other, 4) {
    if (global[var::update] > 0.5) return;
    restart_caption(self);
    const ScriptValue entered = room();
    if (entered == rm_menu) self[var::timer] = 360;
    for (const RoomTrack& track : kRoomTracks)
        if (entered == track.room)
            global[var::music] = script(pvl_Script_scr_playmusic, global[track.source], 1);
    script(pvl_Script_scr_setvolmusic, global[var::music]);
}

// Room end: every stream stops, the room's tracks are freed and the next room's loaded.
GAME_EVENT(obj_ctrl_music, Other, 5) {
    if (global[var::update] > 0.5) return;
    script(pvl_Script_scr_stopallmusic);
    const ScriptValue leaving = room();
    for (const RoomFrees& row : kFrees)
        if (leaving == row.room)
            for (const int32_t source : row.sources) free_track(source);
    const ScriptValue next = global[var::nextroom];
    if (leaving == next) return;
    if (next == rm_menu) {
        if (self[var::gameover] == 1) {
            for (const Track& jingle : kRunJingles) free_track(jingle.source);
            self[var::gameover] = 0;
        }
        load_track({"Intro", var::snd_intro});
        look_up_caption(self, "Intro");
    } else if (next == rm_shipselect) {
        load_track({"Selection", var::snd_shipselect});
        look_up_caption(self, "Selection");
        if (leaving == rm_menu)
            for (const Track& jingle : kRunJingles) load_track(jingle);
    } else if (next == rm_bossrush || next == rm_bossrushEX) {
        for (const Track& track : kBossRushLoads) load_track(track);
        look_up_caption(self, "Boss1");
    } else {
        for (const RoomTracks& row : kLoads) {
            if (!(next == row.room)) continue;
            for (const Track& track : row.loads) load_track(track);
            look_up_caption(self, row.caption);
        }
    }
    script(pvl_Script_scr_setvolmusic, global[var::music]);
    script(pvl_Script_scr_setvolsnd);
}

// Draw: the caption, two lines fading in, holding and fading out, where no screen draws anything
// else. In the title and ending rooms and in ship select that is the top left of the view, over
// pictures only. In the play rooms it is a band at the left just above the heads-up display's
// bottom row, between the stage clear's prompt (above 250) and the continue screen's coin lines
// (from 270 on).
GAME_EVENT(obj_ctrl_music, Draw, 0) {
    // The controller draws last in every frame of every room: the room it draws in is the one the
    // application surface shows from now on, which the pause snapshot needs to know.
    global[var::shown_room] = room();
    if (room() == rm_init || !(self[var::info] == 0)) return;
    script(pvl_Script_scr_view_vars);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 2,
           call(builtin_fn::make_colour_rgb, 60, 230, 255));
    draw_set_halign(0);
    if (!instance_exists(obj_ctrl_pause)) {
        self[var::timer] += 1;
        if (self[var::timer] < 360 && self[var::alpha] < 1) self[var::alpha] += 0.01;
        if (self[var::timer] > 360 && self[var::alpha] > 0) self[var::alpha] -= 0.01;
    }
    draw_set_alpha(self[var::alpha]);
    const bool menus = global[var::room_id] > 251 || room() == rm_shipselect;
    const ScriptValue left = global[var::xview] + 4;
    const ScriptValue top = global[var::yview] + (menus ? 4 : 250);
    const ScriptValue second =
        self[var::timer] < 180 ? global[var::music_info][5] : global[var::music_info][6];
    if (!(global[var::room_id] == 251)) {
        draw_text(left, top, "* " + string(global[var::music_info][4]));
        draw_text(left, top + 10, "* " + string(second));
    }
    draw_set_alpha(1);
}

// User event 1: the boss theme by level, the final form's at level 7.
GAME_EVENT(obj_ctrl_music, Other, 11) {
    boss_theme(self, true);
}

// User event 2: the boss theme by level, the last boss's at level 7.
GAME_EVENT(obj_ctrl_music, Other, 12) {
    boss_theme(self, false);
}

// User event 11: the stage-clear jingle, or the game-complete one from level 6 on; once.
GAME_EVENT(obj_ctrl_music, Other, 21) {
    restart_caption(self);
    script(pvl_Script_scr_stopmusic, global[var::music]);
    const bool complete = !(global[var::level] < 6);
    look_up_caption(self, complete ? "GameComplete" : "StageComplete");
    global[var::music] =
        script(pvl_Script_scr_playmusic, global[complete ? var::snd_stageclear2 : var::snd_stageclear], 0);
    script(pvl_Script_scr_setvolmusic, global[var::music]);
}

// User event 12: the continue theme on its own stream, on and off in turn.
GAME_EVENT(obj_ctrl_music, Other, 22) {
    if (self[var::con] == 0) {
        script(pvl_Script_scr_stopmusic, self[var::continue_music]);
    } else {
        restart_caption(self);
        look_up_caption(self, "Continue");
        self[var::continue_music] = script(pvl_Script_scr_playmusic, global[var::snd_continue], 1);
        script(pvl_Script_scr_setvolmusic, self[var::continue_music]);
    }
    self[var::con] = self[var::con] <= 0.5 ? 1 : 0;
}

// User event 13: the game-over jingle, once; the run is over.
GAME_EVENT(obj_ctrl_music, Other, 23) {
    restart_caption(self);
    script(pvl_Script_scr_stopmusic, global[var::music]);
    look_up_caption(self, "GameOver");
    global[var::music] = script(pvl_Script_scr_playmusic, global[var::snd_gameover], 0);
    script(pvl_Script_scr_setvolmusic, global[var::music]);
    self[var::gameover] = 1;
}

// User event 14: the title theme.
GAME_EVENT(obj_ctrl_music, Other, 24) {
    global[var::music] = script(pvl_Script_scr_playmusic, global[var::snd_intro], 1);
    script(pvl_Script_scr_setvolmusic, global[var::music]);
    self[var::timer] = 0;
}

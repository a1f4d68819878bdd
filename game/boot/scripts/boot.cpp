// The boot: from an empty engine to the title room in one pass, run by the boot object's create
// event on every start and restart.

#include "game/common/game_code.h"

namespace {

struct FontOfSprite {
    int32_t variable;
    int32_t sprite;
    double first;
};
constexpr FontOfSprite kFonts[] = {
    {var::fnt_menu, spr_fnt_menu, 32},         {var::fnt_default, spr_fnt_default, 32},
    {var::fnt_little, spr_fnt_little, 32},     {var::fnt_big, spr_fnt_big, 32},
    {var::fnt_litscore, spr_fnt_litscore, 33}, {var::fnt_newscore, spr_fnt_newscore, 33},
};

// A font variable that names a font was set by an earlier boot of the process (a fresh start's
// variables are unset): a restart keeps the font table and the game's variables, and builds each
// font again in its own place instead of adding six more.
void build_fonts() {
    for (const FontOfSprite& font : kFonts) {
        if (game::is_number(global[font.variable]) && call(builtin_fn::font_exists, global[font.variable]))
            call(builtin_fn::font_replace_sprite, global[font.variable], font.sprite, font.first, 1, 1);
        else
            global[font.variable] = call(builtin_fn::font_add_sprite, font.sprite, font.first, 1, 1);
    }
}

constexpr int32_t kInputFlags[] = {var::jup,     var::jdown,   var::jleft,   var::jright,
                                   var::button1, var::button2, var::button3, var::button4};

// The run state at the start of every game, in this order.
struct StartValue {
    int32_t variable;
    double value;
};
constexpr StartValue kRunState[] = {
    {var::update, 0},
    {var::pausable, 0},
    {var::levelend, 0},
    {var::nextroom, rm_menu},
    {var::startstage, rm_stage1},
    {var::stageselect, 0},
    {var::level, 0},
    {var::bossrush, 0},
    {var::medalmax, 50},
    {var::medallevel, 1},
    {var::timermax, 100},
    {var::medaltimer, 0},
    {var::medalbonus, 0},
    {var::wasmedalrank, 0},
    {var::rank, 0},
    {var::paused, 0},
    {var::QZMode, 0},
    {var::rankmax, 0},
    {var::threatlevel, 0},
    {var::coinrun, 0},
    {var::tavmode, 0},
    {var::hi_letter1, 65},
    {var::hi_letter2, 65},
    {var::hi_letter3, 65},
    {var::steam_api, 0},
};

}  // namespace

GAME_SCRIPT(scr_main_init) {
    call(builtin_fn::math_set_epsilon, 0.0001);
    global[var::USE_EXT] = 1;
    global[var::main_dir] = self[builtin_var::game_save_id];
    if (!call(builtin_fn::directory_exists, global[var::main_dir])) {
        file_text_close(call(builtin_fn::file_text_open_write, "test.txt"));
        call(builtin_fn::file_delete, "test.txt");
    }
    const ScriptValue length = string_length(global[var::main_dir]);
    const ScriptValue last = string_char_at(global[var::main_dir], length);
    if (last == ScriptValue("/") || last == ScriptValue("\\"))
        global[var::main_dir] = call(builtin_fn::string_copy, global[var::main_dir], 1, length - 1);
    if (global[var::USE_EXT] > 0.5) {
        const ScriptValue available = global[var::g_nsfs_is_available];
        if (!(game::is_number(available) && available == 1)) global[var::USE_EXT] = 0;
    }
    build_fonts();
    for (const int32_t flag : kInputFlags) global[flag] = 0;
    script(pvl_Script_scr_config_load, "config.ini");
    script(pvl_Script_scr_unlock_load, "unlock.qzr");
    call(builtin_fn::application_surface_draw_enable, 1);
    instance_create(0, 0, global[var::use_new_renderer] > 0.5 ? obj_ctrl_render : obj_ctrl_render_old);
    script(pvl_Script_scr_bulletspr_init);
    script(pvl_Script_scr_hiscore_load, "score.qzr");
    for (const StartValue& start : kRunState) global[start.variable] = start.value;
    for (const int32_t controller : {obj_debug, obj_ctrl_input, obj_ctrl_music, obj_ctrl_steam})
        instance_create(0, 0, controller);
    call(builtin_fn::room_goto, rm_menu);
    return 0;
}

// F2: the engine ends the game and starts it again, which boots afresh.
GAME_SCRIPT(scr_main_reset) {
    call(builtin_fn::game_restart);
    return 0;
}

// Names the two test rooms; never called by the game itself.
GAME_SCRIPT(scr_checkstages) {
    if (room() == 5) return "TEST";
    if (room() == 6) return "TEST2";
    return "?";
}

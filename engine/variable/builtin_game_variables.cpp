// Built-in variables of the game as a whole: score, lives and health with their display flags and
// captions, the room transition, the game's names and folders, input state, the frame rate and
// clock, the current event and the error state.

#include <cstring>
#include <ctime>
#include <string>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/base/utf8_text.h"
#include "engine/code/builtin_call.h"
#include "engine/code/consoles.h"
#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/event/game_run.h"
#include "engine/event/game_values.h"
#include "engine/event/step_hooks.h"
#include "engine/font/font_table.h"
#include "engine/graphics/frame_rate.h"
#include "engine/graphics/window_views.h"
#include "engine/io/clock.h"
#include "engine/io/date_builtins.h"
#include "engine/io/date_time.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/load_save.h"
#include "engine/support/runner_paths.h"
#include "engine/support/support_file.h"
#include "engine/variable/builtin_variable_families.h"

namespace {

using I = CInstance;
using V = ScriptValue;

bool give(V* result, double x) {
    value_set_real(result, x);
    return true;
}

bool give_text(V* result, const char* text) {
    text_set(result, text != nullptr ? text : "");
    return true;
}

GameValues& game() {
    return game_values();
}

// ---- the action library and the room transition ----

bool get_argument_relative(I*, int32_t, V* r) {
    return give(r, action_relative() ? 1.0 : 0.0);
}

bool get_transition_kind(I*, int32_t, V* r) {
    return give(r, double(transition_kind()));
}
bool set_transition_kind(I*, int32_t, V* v) {
    transition_kind_set(builtin_value_int(v));
    OutputConsole.Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
        "SV_TransitionKind() "
        ".\n");
    transition_kind_set(0);
    return true;
}
bool get_transition_steps(I*, int32_t, V* r) {
    return give(r, 0.0);
}
bool set_transition_steps(I*, int32_t, V*) {
    return true;
}

// ---- score, lives and health ----

bool get_score(I*, int32_t, V* r) {
    return give(r, double(game().score));
}
bool set_score(I*, int32_t, V* v) {
    game().score = builtin_value_int(v);
    return true;
}
bool get_lives(I*, int32_t, V* r) {
    return give(r, double(game().lives));
}
bool set_lives(I*, int32_t, V* v) {
    game_set_lives(builtin_value_int(v));
    return true;
}
bool get_health(I*, int32_t, V* r) {
    return give(r, game().health);
}
bool set_health(I*, int32_t, V* v) {
    game_set_health(builtin_value_real(v));
    return true;
}

#define SHOW_FLAG(name)                          \
    bool get_##name(I*, int32_t, V* r) {         \
        return give(r, game().name ? 1.0 : 0.0); \
    }                                            \
    bool set_##name(I*, int32_t, V* v) {         \
        game().name = builtin_value_bool(v);     \
        return true;                             \
    }
SHOW_FLAG(show_lives)
SHOW_FLAG(show_health)
#undef SHOW_FLAG
bool get_show_score(I*, int32_t, V* r) {
    return give(r, game().show_score ? 1.0 : 0.0);
}
bool set_show_score(I*, int32_t, V* v) {
    game().show_score = builtin_value_bool(v);
    game().caption_set = true;
    return true;
}

// A string shares its text with the caption; any other kind leaves the caption without text.
void set_caption(SharedText** caption, V* v) {
    game_caption_hold(caption, v->kind_of() == VALUE_STRING ? v->text : nullptr);
}
#define CAPTION(name)                                        \
    bool get_##name(I*, int32_t, V* r) {                     \
        return give_text(r, game_caption_text(game().name)); \
    }                                                        \
    bool set_##name(I*, int32_t, V* v) {                     \
        set_caption(&game().name, v);                        \
        return true;                                         \
    }
CAPTION(caption_score)
CAPTION(caption_lives)
CAPTION(caption_health)
#undef CAPTION

bool get_cursor_sprite(I*, int32_t, V* r) {
    return give(r, double(game().cursor_sprite));
}
bool set_cursor_sprite(I*, int32_t, V* v) {
    game().cursor_sprite = builtin_value_int(v);
    return true;
}

// ---- the game's names and folders ----

bool get_game_id(I*, int32_t, V* r) {
    return give(r, double(GameHeader().game_id));
}
bool get_game_guid(I*, int32_t, V* r) {
    return give_text(r, "");
}
bool get_game_display_name(I*, int32_t, V* r) {
    return give_text(r, GameHeader().display_name.c_str());
}
bool get_game_project_name(I*, int32_t, V* r) {
    return give_text(r, GameHeader().project_name.c_str());
}
bool get_game_save_id(I*, int32_t, V* r) {
    return give_text(r, SavePrefix_Get());
}
bool get_working_directory(I*, int32_t, V* r) {
    return give_text(r, WorkingDirectory_Get());
}
bool get_temp_directory(I*, int32_t, V* r) {
    return give_text(r, File_TempDirectory());
}
bool get_program_directory(I*, int32_t, V* r) {
    char* folder = File_PathPart(ExecutablePath_Get());
    std::string text = folder != nullptr ? folder : "";
    if (folder != nullptr) MemFree(folder);
    if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return give_text(r, text.c_str());
}
bool get_secure_mode(I*, int32_t, V* r) {
    return give(r, 0.0);
}

// ---- input ----

bool get_mouse_x(I*, int32_t, V* r) {
    return give(r, double(mouse_room_x(0)));
}
bool get_mouse_y(I*, int32_t, V* r) {
    return give(r, double(mouse_room_y(0)));
}
bool get_mouse_button(I*, int32_t, V* r) {
    return give(r, double(IO_MouseCurrentButton(0)));
}
bool set_mouse_button(I*, int32_t, V* v) {
    IO_SetMouseCurrentButton(builtin_value_int(v), 0);
    return true;
}
bool get_mouse_lastbutton(I*, int32_t, V* r) {
    return give(r, double(IO_MouseLastButton(0)));
}
bool set_mouse_lastbutton(I*, int32_t, V* v) {
    IO_SetMouseLastButton(builtin_value_int(v), 0);
    return true;
}
bool get_keyboard_key(I*, int32_t, V* r) {
    return give(r, double(IO_GetCurrentKey()));
}
bool set_keyboard_key(I*, int32_t, V* v) {
    IO_SetCurrentKey(builtin_value_int(v));
    return true;
}
bool get_keyboard_lastkey(I*, int32_t, V* r) {
    return give(r, double(IO_GetLastKey()));
}
bool set_keyboard_lastkey(I*, int32_t, V* v) {
    IO_SetLastKey(builtin_value_int(v));
    return true;
}
bool get_keyboard_lastchar(I*, int32_t, V* r) {
    char text[8] = {};
    char* cursor = text;
    utf8_put(&cursor, uint16_t(IO_GetLastChar()));
    *cursor = '\0';
    return give_text(r, text);
}
bool set_keyboard_lastchar(I*, int32_t, V* v) {
    const char* text = value_get_text(v);
    if (text != nullptr && text[0] != '\0') IO_SetLastChar(static_cast<unsigned char>(text[0]));
    return true;
}
bool get_keyboard_string(I*, int32_t, V* r) {
    return give_text(r, IO_GetKeyboardString());
}
bool set_keyboard_string(I*, int32_t, V* v) {
    const char* text = value_get_text(v);
    IO_SetKeyboardString(text != nullptr ? text : "");
    return true;
}

// ---- frame rate, clock and fonts ----

bool get_fps(I*, int32_t, V* r) {
    return give(r, double(main_loop_pacing().frames_per_second));
}
bool get_fps_real(I*, int32_t, V* r) {
    return give(r, double(frame_rate_real()));
}
bool get_current_time(I*, int32_t, V* r) {
    return give(r, double(time_microseconds() / 1000));
}

// The current date and time in the date built-ins' time zone.
struct tm now_fields() {
    struct tm fields {};
    if (!date_fields(date_from_seconds(double(std::time(nullptr))), &fields))
        std::memset(&fields, 0, sizeof(fields));
    return fields;
}
bool get_current_year(I*, int32_t, V* r) {
    return give(r, double(now_fields().tm_year + 1900));
}
bool get_current_month(I*, int32_t, V* r) {
    return give(r, double(now_fields().tm_mon + 1));
}
bool get_current_day(I*, int32_t, V* r) {
    return give(r, double(now_fields().tm_mday));
}
bool get_current_weekday(I*, int32_t, V* r) {
    return give(r, double(now_fields().tm_wday));
}
bool get_current_hour(I*, int32_t, V* r) {
    return give(r, double(now_fields().tm_hour));
}
bool get_current_minute(I*, int32_t, V* r) {
    return give(r, double(now_fields().tm_min));
}
bool get_current_second(I*, int32_t, V* r) {
    return give(r, double(now_fields().tm_sec));
}

bool get_font_texture_page_size(I*, int32_t, V* r) {
    value_release(r);
    r->i64 = font_texture_page_size();
    r->kind = VALUE_INT64;
    return true;
}
bool set_font_texture_page_size(I*, int32_t, V* v) {
    font_set_texture_page_size(value_to_int64(v));
    return true;
}

// ---- the current event and errors ----

bool get_event_type(I*, int32_t, V* r) {
    return give(r, double(g_hot.code.current_event().type));
}
bool get_event_number(I*, int32_t, V* r) {
    return give(r, double(g_hot.code.current_event().number));
}
bool get_event_object(I*, int32_t, V* r) {
    return give(r, double(g_hot.code.current_event().object));
}
bool get_event_action(I*, int32_t, V* r) {
    return give(r, double(g_hot.code.current_event().action));
}

bool get_error_occurred(I*, int32_t, V* r) {
    return give(r, g_hot.code.error_occurred() ? 1.0 : 0.0);
}
bool set_error_occurred(I*, int32_t, V* v) {
    code_set_error_occurred(builtin_value_real(v) >= 0.5);
    return true;
}
bool get_error_last(I*, int32_t, V* r) {
    return give_text(r, error_last_text());
}
// A string shares its text as the last error text; any other kind leaves none.
bool set_error_last(I*, int32_t, V* v) {
    game_caption_hold(&error_state().last_text, v->kind_of() == VALUE_STRING ? v->text : nullptr);
    return true;
}

const BuiltinVariableDef kDefs[] = {
    BUILTIN_VARIABLE_RO(argument_relative),
    BUILTIN_VARIABLE_RW(transition_kind),
    BUILTIN_VARIABLE_RW(transition_steps),
    BUILTIN_VARIABLE_RW(score),
    BUILTIN_VARIABLE_RW(lives),
    BUILTIN_VARIABLE_RW(health),
    BUILTIN_VARIABLE_RO(game_id),
    BUILTIN_VARIABLE_RO(game_guid),
    BUILTIN_VARIABLE_RO(game_display_name),
    BUILTIN_VARIABLE_RO(game_project_name),
    BUILTIN_VARIABLE_RO(game_save_id),
    BUILTIN_VARIABLE_RO(working_directory),
    BUILTIN_VARIABLE_RO(temp_directory),
    BUILTIN_VARIABLE_RO(program_directory),
    BUILTIN_VARIABLE_RO(mouse_x),
    BUILTIN_VARIABLE_RO(mouse_y),
    BUILTIN_VARIABLE_RW(mouse_button),
    BUILTIN_VARIABLE_RW(mouse_lastbutton),
    BUILTIN_VARIABLE_RW(keyboard_key),
    BUILTIN_VARIABLE_RW(keyboard_lastkey),
    BUILTIN_VARIABLE_RW(keyboard_lastchar),
    BUILTIN_VARIABLE_RW(keyboard_string),
    BUILTIN_VARIABLE_RW(cursor_sprite),
    BUILTIN_VARIABLE_RW(show_score),
    BUILTIN_VARIABLE_RW(show_lives),
    BUILTIN_VARIABLE_RW(show_health),
    BUILTIN_VARIABLE_RW(caption_score),
    BUILTIN_VARIABLE_RW(caption_lives),
    BUILTIN_VARIABLE_RW(caption_health),
    BUILTIN_VARIABLE_RO(fps),
    BUILTIN_VARIABLE_RO(fps_real),
    BUILTIN_VARIABLE_RO(current_time),
    BUILTIN_VARIABLE_RO(current_year),
    BUILTIN_VARIABLE_RO(current_month),
    BUILTIN_VARIABLE_RO(current_day),
    BUILTIN_VARIABLE_RO(current_weekday),
    BUILTIN_VARIABLE_RO(current_hour),
    BUILTIN_VARIABLE_RO(current_minute),
    BUILTIN_VARIABLE_RO(current_second),
    BUILTIN_VARIABLE_RO(event_type),
    BUILTIN_VARIABLE_RO(event_number),
    BUILTIN_VARIABLE_RO(event_object),
    BUILTIN_VARIABLE_RO(event_action),
    BUILTIN_VARIABLE_RO(secure_mode),
    BUILTIN_VARIABLE_RW(error_occurred),
    BUILTIN_VARIABLE_RW(error_last),
    BUILTIN_VARIABLE_RW(font_texture_page_size),
};

}  // namespace

std::span<const BuiltinVariableDef> game_variable_defs() {
    return kDefs;
}

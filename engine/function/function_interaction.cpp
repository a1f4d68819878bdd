#include "engine/function/function_interaction.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/value_text.h"
#include "engine/function/function_common.h"
#include "engine/function/highscore_table.h"
#include "engine/graphics/graphics_text.h"
#include "engine/io/dialogs.h"
#include "engine/io/file_dialogs.h"
#include "engine/io/input_state.h"
#include "engine/io/load_save.h"
#include "engine/room/hash_newlines.h"
#include "engine/run/game_score.h"
#include "engine/runner/game_header.h"
#include "engine/runner/process_messages.h"
#include "platform/window/message_box.h"

namespace {

std::string g_dialogCaption;

// A value as text with the '#' rule applied.
std::string HashText(const ScriptValue* value) {
    int capacity = 64;
    char* start = static_cast<char*>(std::malloc(size_t(capacity)));
    char* cursor = start;
    value_to_text(&cursor, &start, &capacity, value);
    *cursor = '\0';
    convert_hash_newlines(start);
    std::string text = start;
    std::free(start);
    return text;
}

// The message box of show_message: the platform's box with the dialog caption, or the plain
// message sink where no box can be shown.
void ShowMessage(const std::string& text) {
    if (message_box_available()) {
        const char* const ok[] = {"OK"};
        message_box_choose(g_dialogCaption.c_str(), text.c_str(), ok, 1, 0, 0);
    } else {
        ShowMessageBox(text.c_str());
    }
}

BUILTIN_ROUTINE(show_message) {
    ShowMessage(HashText(&args[0]));
    IO_ClearState();
}

BUILTIN_ROUTINE(show_question) {
    const bool yes = show_question_direct(g_dialogCaption.c_str(), HashText(&args[0]).c_str());
    result_set_real(result, yes ? 1 : 0);
    IO_ClearState();
}

BUILTIN_ROUTINE(show_message_async) {
    result_set_real(result, show_message_async_direct(g_dialogCaption.c_str(), HashText(&args[0]).c_str()));
    IO_ClearState();
}

BUILTIN_ROUTINE(show_question_async) {
    result_set_real(result, show_question_async_direct(g_dialogCaption.c_str(), HashText(&args[0]).c_str()));
    IO_ClearState();
}

BUILTIN_ROUTINE(get_string) {
    std::string answer;
    const char* prompt = arg_string(args, 0);
    if (!get_string_direct(g_dialogCaption.c_str(), prompt, HashText(&args[1]).c_str(), &answer))
        answer.clear();
    result_set_text(result, answer);
    IO_ClearState();
}

BUILTIN_ROUTINE(get_integer) {
    std::string answer;
    const char* prompt = arg_string(args, 0);
    if (get_string_direct(g_dialogCaption.c_str(), prompt, HashText(&args[1]).c_str(), &answer))
        result_set_real(result, std::atof(answer.c_str()));
    IO_ClearState();
}

BUILTIN_ROUTINE(get_string_async) {
    const char* prompt = arg_string(args, 0);
    result_set_real(result,
                    get_string_async_direct(g_dialogCaption.c_str(), prompt, HashText(&args[1]).c_str()));
}

BUILTIN_ROUTINE(get_login_async) {
    const char* user = arg_string(args, 0);
    const char* password = arg_string(args, 1);
    result_set_real(result, get_login_async_direct(user, password));
}

BUILTIN_ROUTINE(show_error) {
    const char* text = arg_string(args, 0);
    ShowRuntimeError(text, arg_bool(args, 1));
}

// The chosen path joins the allow-list of its kind; a cancelled dialog gives "".
void FileDialog(ScriptValue& result, const char* chosen, bool save) {
    if (chosen != nullptr && *chosen != 0) {
        if (save)
            LoadSave_AllowWrite(chosen, false);
        else
            LoadSave_AllowRead(chosen, false);
    }
    result_set_text(result, chosen != nullptr ? chosen : "");
    IO_ClearState();
}

BUILTIN_ROUTINE(get_open_filename) {
    const char* filter = arg_string(args, 0);
    const char* name = arg_string(args, 1);
    FileDialog(result, get_open_filename_direct(filter, name, nullptr, nullptr), false);
}
BUILTIN_ROUTINE(get_save_filename) {
    const char* filter = arg_string(args, 0);
    const char* name = arg_string(args, 1);
    FileDialog(result, get_save_filename_direct(filter, name, nullptr, nullptr), true);
}
BUILTIN_ROUTINE(get_open_filename_ext) {
    const char* filter = arg_string(args, 0);
    const char* name = arg_string(args, 1);
    const char* folder = arg_string(args, 2);
    const char* title = arg_string(args, 3);
    FileDialog(result, get_open_filename_direct(filter, name, folder, title), false);
}
BUILTIN_ROUTINE(get_save_filename_ext) {
    const char* filter = arg_string(args, 0);
    const char* name = arg_string(args, 1);
    const char* folder = arg_string(args, 2);
    const char* title = arg_string(args, 3);
    FileDialog(result, get_save_filename_direct(filter, name, folder, title), true);
}

BUILTIN_ROUTINE(highscore_clear) {
    highscore_clear();
}
BUILTIN_ROUTINE(highscore_add) {
    const char* name = arg_string(args, 0);
    highscore_add(name, arg_int32(args, 1));
}
BUILTIN_ROUTINE(highscore_add_current) {
    highscore_add("DEFAULT", g_score);
    IO_ClearState();
}
BUILTIN_ROUTINE(highscore_value) {
    result_set_real(result, highscore_value(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(highscore_name) {
    const char* name = highscore_name(arg_int32(args, 0));
    result_set_text(result, name != nullptr ? name : "");
}
BUILTIN_ROUTINE(draw_highscore) {
    const int x1 = arg_int32(args, 0), y1 = arg_int32(args, 1), x2 = arg_int32(args, 2),
              y2 = arg_int32(args, 3);
    int y = y1;
    for (int place = 1; place <= 10; ++place) {
        const char* name = highscore_name(place);
        std::string text = name != nullptr ? name : "";
        text_draw(float(x1), float(y), text.data(), -1, -1);
        char score[256];
        std::snprintf(score, sizeof score, "%d", highscore_value(place));
        const int width = text_measure_width(score, -1, -1);
        text_draw(float(x2 - width), float(y), score, -1, -1);
        y += (y2 - y1) / 10;
    }
}
BUILTIN_ROUTINE(highscore_set_strings) {
    highscore_set_default_name(arg_string(args, 1));
}
BUILTIN_ROUTINE(clear_input) {
    IO_ClearState();
}
BUILTIN_ROUTINE(nothing) {}

BUILTIN_ROUTINE(keyboard_check) {
    result_set_real(result, keyboard_check_fast(arg_int32(args, 0)));
}

// Key 0: no key 0-255 in the state; key 1: any; keys 2-255: that one; other codes 0.
template <bool (*State)(int)>
double KeyCheck(int key) {
    if (key == 0 || key == 1) {
        bool any = false;
        for (int k = 0; k < 256 && !any; ++k) any = State(k);
        return (key == 1) == any ? 1 : 0;
    }
    return key >= 2 && key <= 255 && State(key) ? 1 : 0;
}

BUILTIN_ROUTINE(keyboard_check_pressed) {
    result_set_real(result, KeyCheck<IO_KeyPressed>(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(keyboard_check_released) {
    result_set_real(result, KeyCheck<IO_KeyReleased>(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(keyboard_set_map) {
    const int key = arg_int32(args, 0);
    if (key >= 0 && key <= 255) IO_KeyboardSetMap(key, arg_int32(args, 1));
}
BUILTIN_ROUTINE(keyboard_get_map) {
    const int key = arg_int32(args, 0);
    result_set_real(result, key >= 0 && key <= 255 ? IO_KeyboardGetMap(key) : key);
}
BUILTIN_ROUTINE(keyboard_unset_map) {
    for (int key = 0; key < 256; ++key) IO_KeyboardSetMap(key, key);
}
BUILTIN_ROUTINE(keyboard_clear) {
    ProcessMessages();
    IO_KeyClear(arg_int32(args, 0));
}
BUILTIN_ROUTINE(mouse_clear) {
    const int button = arg_int32(args, 0);
    ProcessMessages();
    if (button == -1)
        for (int b = 1; b <= 3; ++b) IO_MouseClear(b, 0);
    else
        IO_MouseClear(button, 0);
}
BUILTIN_ROUTINE(io_clear) {
    ProcessMessages();
    IO_ClearState();
}
BUILTIN_ROUTINE(io_handle) {
    ProcessMessages();
}
BUILTIN_ROUTINE(mouse_wheel_up) {
    result_set_real(result, IO_MouseWheelUp(0) ? 1 : 0);
}
BUILTIN_ROUTINE(mouse_wheel_down) {
    result_set_real(result, IO_MouseWheelDown(0) ? 1 : 0);
}

BUILTIN_ROUTINE(show_message_ext) {
    DebugConsole.Output("show_message_ext(str,but1,but2,but3) not impleneted\n");
    result_set_real(result, 1);
    IO_ClearState();
}

#define PRINTS(name, line)               \
    BUILTIN_ROUTINE(name) {              \
        DebugConsole.Output("%s", line); \
    }
PRINTS(message_background, "message_background(back) not impleneted\n")
PRINTS(message_button, "message_button(spr) not impleneted\n")
PRINTS(message_alpha, "message_alpha(alpha) not impleneted\n")
PRINTS(message_text_font, "message_text_font(name,size,color,style) not impleneted\n")
PRINTS(message_button_font, "message_button_font(name,size,color,style) not impleneted\n")
PRINTS(message_input_font, "message_input_font(name,size,color,style) not impleneted\n")
PRINTS(message_mouse_color, "message_mouse_color(col) not impleneted\n")
PRINTS(message_input_color, "message_input_color(col) not impleneted\n")
PRINTS(message_position, "message_position(x,y) not impleneted\n")
PRINTS(message_size, "message_size(w,h)not impleneted\n")
PRINTS(message_caption, "message_caption(show,str) not impleneted\n")
#undef PRINTS

BUILTIN_ROUTINE(show_info) {
    DebugConsole.Output("show_info(str) not supported\n");
    IO_ClearState();
}
BUILTIN_ROUTINE(load_info) {
    DebugConsole.Output("load_info(str) not supported\n");
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(show_menu) {
    DebugConsole.Output("show_menu(str,default) not implemented.\n");
    result_set_real(result, 0);
    IO_ClearState();
}
BUILTIN_ROUTINE(show_menu_pos) {
    DebugConsole.Output("show_menu_pos(X,Y,str,default) not implemented.\n");
    result_set_real(result, 0);
    IO_ClearState();
}
BUILTIN_ROUTINE(get_color) {
    DebugConsole.Output("get_color(def) is not implemented\n");
    result_set_real(result, 0);
    IO_ClearState();
}
BUILTIN_ROUTINE(get_directory) {
    DebugConsole.Output("get_directory(dname) not implemented.\n");
    result_set_text(result, "");
    IO_ClearState();
}
BUILTIN_ROUTINE(get_directory_alt) {
    DebugConsole.Output("get_directory_alt(capt,root) not implemented.\n");
    result_set_text(result, "");
    IO_ClearState();
}

// Stands for a built-in of the input unit until that unit registers its own routine.
BUILTIN_ROUTINE(input_unit_pending) {}

}  // namespace

double keyboard_check_fast(int key) {
    return KeyCheck<IO_KeyDown>(key);
}

const std::string& interaction_dialog_caption() {
    return g_dialogCaption;
}

void register_interaction_functions(BuiltinRegistrar add) {
    const std::string& name = GameHeader().displayName;
    g_dialogCaption = name.empty() ? "Made with Plovik: Kelmor" : name;
    const TRoutine input = F_input_unit_pending;
    const char* const kSplashSetters[] = {
        "splash_set_caption",   "splash_set_fullscreen", "splash_set_border",    "splash_set_size",
        "splash_set_adapt",     "splash_set_top",        "splash_set_color",     "splash_set_main",
        "splash_set_scale",     "splash_set_cursor",     "splash_set_interrupt", "splash_set_stop_key",
        "splash_set_stop_mouse"};
    for (const char* setter : kSplashSetters)
        add(setter, F_nothing, std::string(setter) == "splash_set_size" ? 2 : 1, 1);
    add("splash_show_video", F_clear_input, 2, 1);
    add("splash_show_image", F_clear_input, 2, 1);
    add("splash_show_text", F_clear_input, 2, 1);
    add("show_image", F_clear_input, 3, 1);
    add("show_video", F_clear_input, 3, 1);
    add("show_text", F_clear_input, 4, 1);
    add("show_message", F_show_message, 1, 0);
    add("show_question", F_show_question, 1, 0);
    add("show_message_async", F_show_message_async, 1, 0);
    add("show_question_async", F_show_question_async, 1, 0);
    add("show_error", F_show_error, 2, 0);
    add("show_info", F_show_info, 0, 0);
    add("load_info", F_load_info, 1, 0);
    add("highscore_show", F_clear_input, 1, 0);
    add("highscore_set_background", F_nothing, 1, 0);
    add("highscore_set_border", F_nothing, 1, 0);
    add("highscore_set_font", F_nothing, 3, 0);
    add("highscore_set_strings", F_highscore_set_strings, 3, 0);
    add("highscore_set_colors", F_nothing, 3, 0);
    add("highscore_show_ext", F_clear_input, 7, 0);
    add("highscore_clear", F_highscore_clear, 0, 0);
    add("highscore_add", F_highscore_add, 2, 0);
    add("highscore_add_current", F_highscore_add_current, 0, 0);
    add("highscore_value", F_highscore_value, 1, 0);
    add("highscore_name", F_highscore_name, 1, 0);
    add("draw_highscore", F_draw_highscore, 4, 0);
    add("show_message_ext", F_show_message_ext, 4, 0);
    add("message_background", F_message_background, 1, 0);
    add("message_button", F_message_button, 1, 0);
    add("message_alpha", F_message_alpha, 1, 0);
    add("message_text_font", F_message_text_font, 4, 0);
    add("message_button_font", F_message_button_font, 4, 0);
    add("message_input_font", F_message_input_font, 4, 0);
    add("message_mouse_color", F_message_mouse_color, 1, 0);
    add("message_input_color", F_message_input_color, 1, 0);
    add("message_position", F_message_position, 2, 0);
    add("message_size", F_message_size, 2, 0);
    add("message_caption", F_message_caption, 2, 0);
    add("show_menu", F_show_menu, 2, 0);
    add("show_menu_pos", F_show_menu_pos, 4, 0);
    add("get_integer", F_get_integer, 2, 0);
    add("get_integer_async", F_get_string_async, 2, 0);
    add("get_string", F_get_string, 2, 0);
    add("get_string_async", F_get_string_async, 2, 0);
    add("get_login_async", F_get_login_async, 2, 0);
    add("get_color", F_get_color, 1, 0);
    add("get_open_filename", F_get_open_filename, 2, 0);
    add("get_save_filename", F_get_save_filename, 2, 0);
    add("get_open_filename_ext", F_get_open_filename_ext, 4, 0);
    add("get_save_filename_ext", F_get_save_filename_ext, 4, 0);
    add("get_directory", F_get_directory, 1, 0);
    add("get_directory_alt", F_get_directory_alt, 2, 0);
    add("keyboard_get_numlock", input, 0, 0);
    add("keyboard_set_numlock", input, 1, 0);
    add("keyboard_key_press", input, 1, 0);
    add("keyboard_key_release", input, 1, 0);
    add("keyboard_set_map", F_keyboard_set_map, 2, 0);
    add("keyboard_get_map", F_keyboard_get_map, 1, 0);
    add("keyboard_unset_map", F_keyboard_unset_map, 0, 0);
    add("keyboard_check", F_keyboard_check, 1, 0);
    add("keyboard_check_pressed", F_keyboard_check_pressed, 1, 0);
    add("keyboard_check_released", F_keyboard_check_released, 1, 0);
    add("keyboard_check_direct", input, 1, 0);
    add("mouse_check_button", input, 1, 0);
    add("mouse_check_button_pressed", input, 1, 0);
    add("mouse_check_button_released", input, 1, 0);
    add("mouse_wheel_up", F_mouse_wheel_up, 0, 0);
    add("mouse_wheel_down", F_mouse_wheel_down, 0, 0);
    const char* const kJoystick[] = {"joystick_exists", "joystick_direction", "joystick_name",
                                     "joystick_axes",   "joystick_buttons",   "joystick_has_pov"};
    for (const char* joystick : kJoystick) add(joystick, input, 1, 0);
    add("joystick_check_button", input, 2, 0);
    const char* const kAxes[] = {"joystick_xpos", "joystick_ypos", "joystick_zpos", "joystick_rpos",
                                 "joystick_upos", "joystick_vpos", "joystick_pov"};
    for (const char* axis : kAxes) add(axis, input, 1, 0);
    add("keyboard_clear", F_keyboard_clear, 1, 0);
    add("mouse_clear", F_mouse_clear, 1, 0);
    add("io_clear", F_io_clear, 0, 0);
    add("io_handle", F_io_handle, 0, 0);
    add("device_mouse_dbclick_enable", F_nothing, 0, 0);
    add("keyboard_wait", input, 0, 0);
    add("mouse_wait", input, 0, 0);
    add("browser_input_capture", F_nothing, 1, 0);
    add("gpio_set", F_nothing, 2, 0);
    add("gpio_clear", F_nothing, 1, 0);
    add("gpio_get", F_nothing, 1, 0);
    add("gpio_set_mode", F_nothing, 2, 0);
    add("F_GPIO_Set_Function", F_nothing, 2, 0);
}

/*
 * Implements script built-ins for dialogs, file pickers, the highscore table and input checks, and
 * registers them. A routine turns its script arguments into text or numbers, passes them to a
 * direct function of another unit and stores the answer in the result. The modal dialogs also open
 * a debugger scope and clear the input state once the user is done, so that input from the dialog
 * does not leak into the game. Names without support here stay listed, and either do nothing or
 * print a line to the debug console. The shared state is the dialog caption in g_function, set at
 * registration and read by the dialog routines.
 */
#include "engine/function/function_interaction.h"

#include "engine/code/builtin_registrar.h"

#include "engine/font/highscore_draw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/code/function_table.h"
#include "engine/code/user_message.h"
#include "engine/code/value_text.h"
#include "engine/data/game_header.h"
#include "engine/event/game_values.h"
#include "engine/font/graphics_text.h"
#include "engine/function/function_state.h"
#include "engine/graphics/hash_newlines.h"
#include "engine/io/dialogs.h"
#include "engine/io/file_dialogs.h"
#include "engine/io/highscore_table.h"
#include "engine/io/joystick_legacy.h"
#include "engine/io/keyboard_direct.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/load_save.h"
#include "engine/io/mouse_builtins.h"
#include "platform/window/message_box.h"
#include "platform/window/process_messages.h"

namespace {

// Fallback title, used by dialog_caption() while the stored caption is empty.
constexpr const char* kDefaultCaption = "Made with Plovik: Kelmor";

// Key 0: none of 0..255 set; 1: any set; 2..255: that one; other codes 0.
double check_key(int key, bool (*flag)(int)) {
    // One scan answers both codes and stops at the first set key. With nothing held, any is false:
    // key 0 compares false with false and gives 1, key 1 compares true with false and gives 0.
    if (key == 0 || key == 1) {
        bool any = false;
        for (int k = 0; k < kInputKeyCount && !any; ++k) any = flag(k);
        return (key == 1) == any ? 1.0 : 0.0;
    }
    // Scripts can pass any integer, so the range is tested before flag is called; -1 gives 0
    // without reaching the input tables.
    if (key < 0 || key >= kInputKeyCount) return 0.0;
    return flag(key) ? 1.0 : 0.0;
}

// The value's text form (built in a memory-manager block, which is how the builder grows it).
std::string value_text(const ScriptValue* value) {
    // All three start empty because value_to_text receives their addresses and sets up the block
    // itself.
    char* start = nullptr;
    char* cursor = nullptr;
    int capacity = 0;
    value_to_text(&cursor, &start, &capacity, value);
    // The length comes from the cursor, not from a search for a terminator. The text has to be
    // copied out before the block is freed below; a start still null gives an empty string.
    std::string text = start != nullptr ? std::string(start, size_t(cursor - start)) : std::string();
    MemFree(start);
    return text;
}

// The '#' rule applied to a copy.
std::string hash_rule(std::string text) {
    // The conversion edits its text in place, so it needs a writable, terminated buffer. There is
    // room for the text and its terminator and no more, so this relies on the conversion not
    // lengthening it. Reading back stops at the first terminator, which picks up a shortened text
    // correctly.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    convert_hash_newlines(buffer.data());
    return std::string(buffer.data());
}

// A message box titled with the dialog caption; without a display the text goes to the log.
void show_message_box(const char* text) {
    static const char* const kButtons[] = {"OK"};
    // Both conditions must hold for a real box; a headless run must not wait for a click that
    // nobody can give. With a single button the returned choice carries no information and is
    // dropped.
    if (!CommandLine_Options().headless && message_box_available()) {
        message_box_choose(dialog_caption(), text, kButtons, 1, 0, 0);
        return;
    }
    ShowMessageBox(text);
}

// Placeholder of a member that another family's registration puts in place.
BUILTIN_ROUTINE(input_unit_member) {}
// Leaves the result as it was on entry. The table points many names here, with differing argument
// counts, which works because the arguments are not looked at.
BUILTIN_ROUTINE(no_effect) {}
// Stands in for the splash and show_image style calls: nothing is shown, but the input state is
// cleared just as it is after the dialogs below.
BUILTIN_ROUTINE(clear_input) {
    IO_ClearState();
}

// Dialogs.
BUILTIN_ROUTINE(show_message) {
    // The served object has to be a named local: it then lasts to the end of the routine and
    // covers the whole time the box is open, whereas a temporary would end at once. The input
    // state is cleared last, after the box has closed.
    debug_add_event_tag(1, "Show modal dialog");
    const DebuggerServedDialog served;
    show_message_box(hash_rule(value_text(&args[0])).c_str());
    IO_ClearState();
}
BUILTIN_ROUTINE(show_question) {
    const std::string text = hash_rule(value_text(&args[0]));
    debug_add_event_tag(1, "Show modal dialog");
    const DebuggerServedDialog served;
    // The call waits for the answer, so the result is stored first and the input state cleared
    // afterwards.
    result_set_real(result, show_question_direct(dialog_caption(), text.c_str()) ? 1.0 : 0.0);
    IO_ClearState();
}
BUILTIN_ROUTINE(show_message_async) {
    // Unlike the modal form, there is no debugger scope here. The number returned by the direct
    // call is handed to the script as it is.
    const std::string text = hash_rule(value_text(&args[0]));
    result_set_real(result, show_message_async_direct(dialog_caption(), text.c_str()));
    IO_ClearState();
}
BUILTIN_ROUTINE(show_question_async) {
    const std::string text = hash_rule(value_text(&args[0]));
    result_set_real(result, show_question_async_direct(dialog_caption(), text.c_str()));
    IO_ClearState();
}
BUILTIN_ROUTINE(show_error) {
    debug_add_event_tag(1, "Show error");
    const DebuggerServedDialog served;
    // The text skips the '#' rule here, so a '#' in an error message stays visible. The second
    // argument is passed on as a flag.
    ShowRuntimeError(value_text(&args[0]).c_str(), arg_bool(args, 1));
}

// The input query: true for OK with the entered text in *answer.
bool ask_string(ScriptValue* args, std::string* answer) {
    // The default text goes through the '#' rule, while the prompt reaches the dialog as written.
    const std::string prompt = value_text(&args[0]);
    const std::string defaultText = hash_rule(value_text(&args[1]));
    // Cleared up front so that the caller does not see text from before the call if the dialog
    // leaves the answer alone.
    answer->clear();
    debug_add_event_tag(1, "Show modal dialog");
    const DebuggerServedDialog served;
    const bool ok = get_string_direct(dialog_caption(), prompt.c_str(), defaultText.c_str(), answer);
    // Runs for OK and cancel alike, which is why the return value is kept in a local first.
    IO_ClearState();
    return ok;
}
BUILTIN_ROUTINE(get_string) {
    std::string answer;
    // A cancelled dialog gives an empty string, even if the dialog had already put text in the
    // answer.
    if (!ask_string(args, &answer)) answer.clear();
    result_set_text(result, answer);
}
BUILTIN_ROUTINE(get_integer) {
    std::string answer;
    // atof reads the leading number and keeps its fraction: "2.5" gives 2.5, "12abc" gives 12 and
    // "abc" gives 0. On cancel the result is not written.
    if (ask_string(args, &answer)) result_set_real(result, std::atof(answer.c_str()));
}
// Also registered as get_integer_async, so no conversion to a number takes place here; both names
// pass text to the same dialog.
BUILTIN_ROUTINE(get_string_async) {
    const std::string prompt = value_text(&args[0]);
    const std::string defaultText = hash_rule(value_text(&args[1]));
    result_set_real(result, get_string_async_direct(dialog_caption(), prompt.c_str(), defaultText.c_str()));
}
BUILTIN_ROUTINE(get_login_async) {
    // The two temporary strings live until the end of the full expression, so their c_str()
    // pointers stay valid for the whole call.
    result_set_real(result,
                    get_login_async_direct(value_text(&args[0]).c_str(), value_text(&args[1]).c_str()));
}

// File-name dialogs: a chosen path joins the read (open) or write (save) allow-list.
void file_dialog(ScriptValue& result, const char* path, bool save) {
    // A null or empty path means that no file was chosen; the allow-lists then stay unchanged and
    // the script gets an empty string.
    if (path != nullptr && path[0] != '\0') {
        // Copied first because path points to storage owned by the dialog code, and the calls
        // below should not depend on it staying unchanged.
        const std::string chosen = path;
        // The two permissions are kept apart: a path picked for opening gains no write access
        // here, and one picked for saving gains no read access.
        if (save)
            LoadSave_AllowWrite(chosen.c_str(), false);
        else
            LoadSave_AllowRead(chosen.c_str(), false);
        result_set_text(result, chosen);
    } else {
        result_set_text(result, "");
    }
    IO_ClearState();
}
BUILTIN_ROUTINE(get_open_filename) {
    // The two nulls take the places that the _ext form fills from arguments 2 and 3.
    file_dialog(result, get_open_filename_direct(arg_string(args, 0), arg_string(args, 1), nullptr, nullptr),
                false);
}
BUILTIN_ROUTINE(get_save_filename) {
    file_dialog(result, get_save_filename_direct(arg_string(args, 0), arg_string(args, 1), nullptr, nullptr),
                true);
}
BUILTIN_ROUTINE(get_open_filename_ext) {
    file_dialog(result,
                get_open_filename_direct(arg_string(args, 0), arg_string(args, 1), arg_string(args, 2),
                                         arg_string(args, 3)),
                false);
}
BUILTIN_ROUTINE(get_save_filename_ext) {
    file_dialog(result,
                get_save_filename_direct(arg_string(args, 0), arg_string(args, 1), arg_string(args, 2),
                                         arg_string(args, 3)),
                true);
}

// Highscore table.
BUILTIN_ROUTINE(highscore_show) {
    // Serves highscore_show and highscore_show_ext alike; the arguments of both, one and seven,
    // are ignored.
    highscore_form_show();
    IO_ClearState();
}
BUILTIN_ROUTINE(highscore_set_strings) {
    // Of the three accepted arguments only the second has an effect.
    highscore_set_default_name(arg_string(args, 1));
}
BUILTIN_ROUTINE(highscore_clear) {
    // This is the engine's own function, not a recursion: the macro gives the routine the F_
    // prefix seen in the table.
    highscore_clear();
}
BUILTIN_ROUTINE(highscore_add) {
    highscore_add(arg_string(args, 0), arg_int32(args, 1));
}
BUILTIN_ROUTINE(highscore_add_current) {
    // The score comes from the game values and is entered under a fixed name, as the script passes
    // no arguments.
    highscore_add("DEFAULT", game_values().score);
    IO_ClearState();
}
BUILTIN_ROUTINE(highscore_value) {
    result_set_real(result, highscore_value(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(highscore_name) {
    result_set_text(result, highscore_name(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(draw_highscore) {
    // The arguments are read as whole numbers before they become floats, so a fraction in a
    // coordinate does not survive.
    draw_highscore_direct(float(arg_int32(args, 0)), float(arg_int32(args, 1)), float(arg_int32(args, 2)),
                          float(arg_int32(args, 3)));
}

// Messages and menus without a dialog of their own.
BUILTIN_ROUTINE(show_message_ext) {
    DebugConsole.Output("show_message_ext(str,but1,but2,but3) not impleneted\n");
    // A fixed answer, whatever the button texts; a script that branches on the button takes the
    // same path each time.
    result_set_real(result, 1);
    IO_ClearState();
}
// The text is a template argument, so each instance is a separate plain function with the
// signature that the table expects. One body thus serves all the message_ names.
template <const char* kLine>
void print_line(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    // Printed through "%s" so that a percent sign in a line would not be taken as a format
    // directive.
    DebugConsole.Output("%s", kLine);
}
// These have to be named arrays with static storage, since a string literal cannot be a template
// argument itself.
constexpr char kMessageBackground[] = "message_background(back) not impleneted\n";
constexpr char kMessageButton[] = "message_button(spr) not impleneted\n";
constexpr char kMessageAlpha[] = "message_alpha(alpha) not impleneted\n";
constexpr char kMessageTextFont[] = "message_text_font(name,size,color,style) not impleneted\n";
constexpr char kMessageButtonFont[] = "message_button_font(name,size,color,style) not impleneted\n";
constexpr char kMessageInputFont[] = "message_input_font(name,size,color,style) not impleneted\n";
constexpr char kMessageMouseColor[] = "message_mouse_color(col) not impleneted\n";
constexpr char kMessageInputColor[] = "message_input_color(col) not impleneted\n";
constexpr char kMessagePosition[] = "message_position(x,y) not impleneted\n";
constexpr char kMessageSize[] = "message_size(w,h)not impleneted\n";
constexpr char kMessageCaption[] = "message_caption(show,str) not impleneted\n";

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
    // The same answer as a cancelled file dialog, so scripts that test for an empty string handle
    // both.
    result_set_text(result, "");
    IO_ClearState();
}
BUILTIN_ROUTINE(get_directory_alt) {
    DebugConsole.Output("get_directory_alt(capt,root) not implemented.\n");
    result_set_text(result, "");
    IO_ClearState();
}

// Keyboard and input.
BUILTIN_ROUTINE(keyboard_check) {
    result_set_real(result, keyboard_check_fast(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(keyboard_check_pressed) {
    result_set_real(result, keyboard_check_pressed_direct(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(keyboard_check_released) {
    result_set_real(result, keyboard_check_released_direct(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(keyboard_set_map) {
    IO_KeyboardSetMap(arg_int32(args, 0), arg_int32(args, 1));
}
BUILTIN_ROUTINE(keyboard_get_map) {
    result_set_real(result, IO_KeyboardGetMap(arg_int32(args, 0)));
}
BUILTIN_ROUTINE(keyboard_unset_map) {
    // Puts each key back on itself, so code 65 answers to 65 again, whatever was mapped before.
    for (int k = 0; k < kInputKeyCount; ++k) IO_KeyboardSetMap(k, k);
}
BUILTIN_ROUTINE(keyboard_clear) {
    // Queued window messages are taken in before the key is cleared. In the other order, a press
    // still waiting in the queue could set the key again right after.
    ProcessMessages();
    IO_KeyClear(arg_int32(args, 0));
}
BUILTIN_ROUTINE(mouse_clear) {
    const int button = arg_int32(args, 0);
    ProcessMessages();
    // Button numbers start at 1, and -1 clears them one after another up to kMouseButtonCount.
    // Other values are passed on without a check here.
    if (button == -1) {
        for (int b = 1; b <= kMouseButtonCount; ++b) IO_MouseClear(b, 0);
    } else {
        IO_MouseClear(button, 0);
    }
}
BUILTIN_ROUTINE(io_clear) {
    ProcessMessages();
    IO_ClearState();
}
BUILTIN_ROUTINE(io_handle) {
    // Takes in waiting window messages without clearing anything, which lets a script loop see
    // fresh input; io_clear does both.
    ProcessMessages();
}
BUILTIN_ROUTINE(mouse_wheel_up) {
    result_set_real(result, IO_MouseWheelUp(0) ? 1.0 : 0.0);
}
BUILTIN_ROUTINE(mouse_wheel_down) {
    result_set_real(result, IO_MouseWheelDown(0) ? 1.0 : 0.0);
}

// A row holds the script name, the routine and the argument count first. Rows with
// F_input_unit_member reserve a name's place in the order until another family's registration
// replaces the routine. Some routines serve several names, so a change to one of them affects each
// row that uses it.
constexpr BuiltinEntry kEntries[] = {
    {"splash_set_caption", F_no_effect, 1, 1},
    {"splash_set_fullscreen", F_no_effect, 1, 1},
    {"splash_set_border", F_no_effect, 1, 1},
    {"splash_set_size", F_no_effect, 2, 1},
    {"splash_set_adapt", F_no_effect, 1, 1},
    {"splash_set_top", F_no_effect, 1, 1},
    {"splash_set_color", F_no_effect, 1, 1},
    {"splash_set_main", F_no_effect, 1, 1},
    {"splash_set_scale", F_no_effect, 1, 1},
    {"splash_set_cursor", F_no_effect, 1, 1},
    {"splash_set_interrupt", F_no_effect, 1, 1},
    {"splash_set_stop_key", F_no_effect, 1, 1},
    {"splash_set_stop_mouse", F_no_effect, 1, 1},
    {"splash_show_video", F_clear_input, 2, 1},
    {"splash_show_image", F_clear_input, 2, 1},
    {"splash_show_text", F_clear_input, 2, 1},
    {"show_image", F_clear_input, 3, 1},
    {"show_video", F_clear_input, 3, 1},
    {"show_text", F_clear_input, 4, 1},
    {"show_message", F_show_message, 1, 0},
    {"show_question", F_show_question, 1, 0},
    {"show_message_async", F_show_message_async, 1, 0},
    {"show_question_async", F_show_question_async, 1, 0},
    {"show_error", F_show_error, 2, 0},
    {"show_info", F_show_info, 0, 0},
    {"load_info", F_load_info, 1, 0},
    {"highscore_show", F_highscore_show, 1, 0},
    {"highscore_set_background", F_no_effect, 1, 0},
    {"highscore_set_border", F_no_effect, 1, 0},
    {"highscore_set_font", F_no_effect, 3, 0},
    {"highscore_set_strings", F_highscore_set_strings, 3, 0},
    {"highscore_set_colors", F_no_effect, 3, 0},
    {"highscore_show_ext", F_highscore_show, 7, 0},
    {"highscore_clear", F_highscore_clear, 0, 0},
    {"highscore_add", F_highscore_add, 2, 0},
    {"highscore_add_current", F_highscore_add_current, 0, 0},
    {"highscore_value", F_highscore_value, 1, 0},
    {"highscore_name", F_highscore_name, 1, 0},
    {"draw_highscore", F_draw_highscore, 4, 0},
    {"show_message_ext", F_show_message_ext, 4, 0},
    {"message_background", print_line<kMessageBackground>, 1, 0},
    {"message_button", print_line<kMessageButton>, 1, 0},
    {"message_alpha", print_line<kMessageAlpha>, 1, 0},
    {"message_text_font", print_line<kMessageTextFont>, 4, 0},
    {"message_button_font", print_line<kMessageButtonFont>, 4, 0},
    {"message_input_font", print_line<kMessageInputFont>, 4, 0},
    {"message_mouse_color", print_line<kMessageMouseColor>, 1, 0},
    {"message_input_color", print_line<kMessageInputColor>, 1, 0},
    {"message_position", print_line<kMessagePosition>, 2, 0},
    {"message_size", print_line<kMessageSize>, 2, 0},
    {"message_caption", print_line<kMessageCaption>, 2, 0},
    {"show_menu", F_show_menu, 2, 0},
    {"show_menu_pos", F_show_menu_pos, 4, 0},
    {"get_integer", F_get_integer, 2, 0},
    {"get_integer_async", F_get_string_async, 2, 0},
    {"get_string", F_get_string, 2, 0},
    {"get_string_async", F_get_string_async, 2, 0},
    {"get_login_async", F_get_login_async, 2, 0},
    {"get_color", F_get_color, 1, 0},
    {"get_open_filename", F_get_open_filename, 2, 0},
    {"get_save_filename", F_get_save_filename, 2, 0},
    {"get_open_filename_ext", F_get_open_filename_ext, 4, 0},
    {"get_save_filename_ext", F_get_save_filename_ext, 4, 0},
    {"get_directory", F_get_directory, 1, 0},
    {"get_directory_alt", F_get_directory_alt, 2, 0},
    {"keyboard_get_numlock", F_input_unit_member, 0, 0},
    {"keyboard_set_numlock", F_input_unit_member, 1, 0},
    {"keyboard_key_press", F_input_unit_member, 1, 0},
    {"keyboard_key_release", F_input_unit_member, 1, 0},
    {"keyboard_set_map", F_keyboard_set_map, 2, 0},
    {"keyboard_get_map", F_keyboard_get_map, 1, 0},
    {"keyboard_unset_map", F_keyboard_unset_map, 0, 0},
    {"keyboard_check", F_keyboard_check, 1, 0},
    {"keyboard_check_pressed", F_keyboard_check_pressed, 1, 0},
    {"keyboard_check_released", F_keyboard_check_released, 1, 0},
    {"keyboard_check_direct", F_input_unit_member, 1, 0},
    {"mouse_check_button", F_input_unit_member, 1, 0},
    {"mouse_check_button_pressed", F_input_unit_member, 1, 0},
    {"mouse_check_button_released", F_input_unit_member, 1, 0},
    {"mouse_wheel_up", F_mouse_wheel_up, 0, 0},
    {"mouse_wheel_down", F_mouse_wheel_down, 0, 0},
    {"joystick_exists", F_input_unit_member, 1, 0},
    {"joystick_direction", F_input_unit_member, 1, 0},
    {"joystick_name", F_input_unit_member, 1, 0},
    {"joystick_axes", F_input_unit_member, 1, 0},
    {"joystick_buttons", F_input_unit_member, 1, 0},
    {"joystick_has_pov", F_input_unit_member, 1, 0},
    {"joystick_check_button", F_input_unit_member, 2, 0},
    {"joystick_xpos", F_input_unit_member, 1, 0},
    {"joystick_ypos", F_input_unit_member, 1, 0},
    {"joystick_zpos", F_input_unit_member, 1, 0},
    {"joystick_rpos", F_input_unit_member, 1, 0},
    {"joystick_upos", F_input_unit_member, 1, 0},
    {"joystick_vpos", F_input_unit_member, 1, 0},
    {"joystick_pov", F_input_unit_member, 1, 0},
    {"keyboard_clear", F_keyboard_clear, 1, 0},
    {"mouse_clear", F_mouse_clear, 1, 0},
    {"io_clear", F_io_clear, 0, 0},
    {"io_handle", F_io_handle, 0, 0},
    {"device_mouse_dbclick_enable", F_no_effect, 0, 0},
    {"keyboard_wait", F_input_unit_member, 0, 0},
    {"mouse_wait", F_input_unit_member, 0, 0},
    {"browser_input_capture", F_no_effect, 1, 0},
    {"gpio_set", F_no_effect, 2, 0},
    {"gpio_clear", F_no_effect, 1, 0},
    {"gpio_get", F_no_effect, 1, 0},
    {"gpio_set_mode", F_no_effect, 2, 0},
    {"F_GPIO_Set_Function", F_no_effect, 2, 0},
};
// Stops the build when a row is added or lost by accident; change the number together with the
// table.
static_assert(std::size(kEntries) == 108);

}  // namespace

double keyboard_check_fast(int key) {
    // The three checks differ just in the flag function they hand to check_key, so codes 0 and 1
    // mean none and any for held, pressed and released keys alike.
    return check_key(key, &IO_KeyDown);
}

double keyboard_check_pressed_direct(int key) {
    return check_key(key, &IO_KeyPressed);
}

double keyboard_check_released_direct(int key) {
    return check_key(key, &IO_KeyReleased);
}

const char* dialog_caption() {
    // The pointer refers to the constant or into the stored string, so callers must not free it,
    // nor keep it across a change of the caption.
    return g_function.dialog_caption.empty() ? kDefaultCaption : g_function.dialog_caption.c_str();
}

void register_interaction_functions(const BuiltinContext& builtins) {
    // An empty display name is stored as it is; dialog_caption() then falls back to the default.
    const std::string& display = GameHeader().display_name;
    g_function.dialog_caption = display;
    // The table must go in first. The calls below replace its placeholder rows with working
    // routines; added afterwards, the table would put the placeholders back over them.
    add_builtins(builtins, kEntries);
    register_keyboard_direct_functions(builtins);
    register_mouse_functions(builtins);
    register_joystick_functions(builtins);
}

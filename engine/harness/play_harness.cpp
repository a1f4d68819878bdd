/*
 * Drives a run of the game from a script and records what happens. PlayHarness_Begin reads the
 * options, parses the script and opens the trace; each step then goes through
 * PlayHarness_StepBegin, the input hooks and PlayHarness_StepEnd, and PlayHarness_Finish closes
 * the trace and clears the state. All of it works on g_harness, where two separate cursors walk
 * the same command list sorted by step: one feeds input during the step, the other runs watches,
 * room changes, sets and ends after it.
 */
#include "engine/harness/play_harness.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/base/command_line.h"
#include "engine/base/utf8_text.h"
#include "engine/code/play_trace.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_run.h"
#include "engine/harness/harness_reset.h"
#include "engine/harness/harness_state.h"
#include "engine/harness/play_digest.h"
#include "engine/harness/play_script.h"
#include "engine/io/gamepad.h"
#include "engine/io/load_save.h"
#include "engine/io/pending_input.h"
#include "engine/io/play_answers.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/room_table.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_legacy.h"
#include "engine/variable/variable_builtins.h"

namespace {

// The play script: a regular file of at most the text limit; false with the reason on standard
// error.
bool read_script(const std::string& path, std::string* text) {
    // The first check that fails supplies the message. The file type and size are tested before
    // reading, so a directory or a pipe is turned down without being opened here.
    struct stat info;
    const char* reason = nullptr;
    if (stat(path.c_str(), &info) != 0)
        reason = "the play script cannot be read";
    else if (!S_ISREG(info.st_mode))
        reason = "the play script is not a regular file";
    else if (uint64_t(info.st_size) > kTextFileLimit)
        reason = "the play script is too large";
    else if (!File_ReadRegular(path, text, kTextFileLimit))
        reason = "the play script cannot be read";
    if (reason != nullptr) std::fprintf(stderr, "%s: %s\n", path.c_str(), reason);
    return reason == nullptr;
}

// Shortest text that reads back as the same number.
template <class T>
void append_number(std::string& out, T value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Takes a float so that the shortest form is that of the float: 0.1f prints as 0.1, where the same
// value widened to double would print as 0.10000000149011612.
void print_number(FILE* file, float value) {
    char buffer[40];
    // One byte is held back because std::to_chars writes no terminator and fputs needs one.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    std::fputs(buffer, file);
}

// Needs an open trace; the callbacks that lead here are registered only after the file has been
// opened.
void trace_instance(const char* what, const CInstance* instance) {
    const char* name = Object_GetName(instance->object_index);
    std::fprintf(g_harness.trace, "%s %lld %s %d ", what, static_cast<long long>(g_harness.step),
                 name != nullptr ? name : "<undefined>", instance->id);
    print_number(g_harness.trace, instance->x());
    std::fputc(' ', g_harness.trace);
    print_number(g_harness.trace, instance->y());
    std::fputc('\n', g_harness.trace);
}

// Handles the commands that act as input. Pad commands only change the stored pad state, which
// PlayHarness_PollPads hands over, so a button stays down until a later "up" command.
void feed_command(const PlayCommand& command) {
    switch (command.kind) {
        case PlayCommandKind::kPress:
            on_key_down(command.code, 0, false);
            break;
        case PlayCommandKind::kRelease:
            on_key_up(command.code, 0);
            break;
        case PlayCommandKind::kType: {
            // One text event per character, as the window delivers typing.
            const char* cursor = command.text.c_str();
            while (*cursor != 0) on_char_input(utf8_next(&cursor));
            break;
        }
        case PlayCommandKind::kPadButton: {
            ScriptedPad& pad = g_harness.pads[command.pad];
            // Marked even if the button turns out to have no place below, so the pad still shows
            // as connected.
            pad.used = true;
            const int button = Gamepad_TranslateButton(command.pad, command.code);
            if (button >= 0 && button < kHarnessPadButtons) pad.buttons[button] = command.value;
            break;
        }
        case PlayCommandKind::kPadAxis: {
            ScriptedPad& pad = g_harness.pads[command.pad];
            pad.used = true;
            // The pad's own axes: the translation may turn a stick's direction round.
            const int translated = Gamepad_TranslateAxis(command.pad, command.code);
            // The low byte is the axis, and any bit above it reverses the direction: a translation
            // of 0x101 with value 0.5 stores -0.5 on axis 1. A result of -1 gives 255, which the
            // range check drops.
            const int axis = translated & 0xFF;
            if (axis < kHarnessPadAxes) pad.axes[axis] = translated != axis ? -command.value : command.value;
            break;
        }
        // These wait for PlayHarness_StepEnd; the input cursor just passes over them.
        case PlayCommandKind::kWatch:
        case PlayCommandKind::kRoom:
        case PlayCommandKind::kSet:
        case PlayCommandKind::kEnd:
            break;
    }
}

// The live instances a target names: an instance id, or every instance of an object by name; the
// visit answers whether to go on.
template <typename Visit>
void for_each_target_instance(const std::string& target, Visit visit) {
    int64_t id = 0;
    const char* end = target.data() + target.size();
    // Only a target that is a number to its last character counts as an id: "100012" is one, while
    // "12abc" goes on to the lookup by object name.
    if (std::from_chars(target.data(), end, id).ptr == end) {
        CInstance* instance = instance_find_by_id(int32_t(id));
        // There is at most one instance here, so the visitor's answer does not matter.
        if (instance != nullptr && instance->is_live()) visit(instance);
        return;
    }
    const int32_t object = Object_FindByName(target.c_str());
    if (object < 0) return;
    TargetIterator it;
    with_iterator_init(&it, object, nullptr, nullptr, false);
    for (CInstance* i = with_iterator_current(&it); i != nullptr;
         with_iterator_next(&it), i = with_iterator_current(&it))
        if (i->is_live() && !visit(i)) return;
}

void write_watch(const std::string& expression) {
    ScriptValue value;
    PlayHarness_Evaluate(expression, &value);
    // The text is a copy of its own, so the value can be released before the line is written.
    const std::string text = PlayHarness_FormatValue(value);
    value_release(&value);
    if (g_harness.trace != nullptr)
        std::fprintf(g_harness.trace, "watch %lld %s %s\n", static_cast<long long>(g_harness.step),
                     expression.c_str(), text.c_str());
}

// Relies on the parser having checked that the text holds one dot with a name on each side. An
// object name sets the variable on all its live instances, whereas PlayHarness_Evaluate reads only
// the first.
void SetVariable(const PlayCommand& command) {
    const size_t dot = command.text.find('.');
    // Laid out as instance id, name, value. The global setter takes no instance, so it gets the
    // same array from its second element on.
    ScriptValue args[3];
    ScriptValue result;
    text_create(&args[1], command.text.c_str() + dot + 1);
    value_set_real(&args[2], command.number);
    const std::string target = command.text.substr(0, dot);
    if (target == "global") {
        F_variable_global_set(result, nullptr, nullptr, 2, &args[1]);
    } else {
        for_each_target_instance(target, [&](CInstance* instance) {
            value_set_real(&args[0], instance->id);
            F_variable_instance_set(result, instance, instance, 3, args);
            // The next instance reuses this result, so it is released after each call.
            value_release(&result);
            return true;
        });
    }
    for (ScriptValue& arg : args) value_release(&arg);
    value_release(&result);
}

// Asks for the end through the pending room, the same way a room change is requested, rather than
// leaving the program from here.
void EndGame() {
    pending_room_set(ROOM_GAME_END);
}

// A room unknown to the game ends the run, with a message, rather than going on elsewhere.
void go_to_room(const std::string& name) {
    const int32_t room = Room_FindByName(name.c_str());
    if (room < 0) {
        std::fprintf(stderr, "play script: no room named %s\n", name.c_str());
        EndGame();
        return;
    }
    pending_room_set(room);
}

void PlayTrace_InstanceCreated(const CInstance* instance) {
    trace_instance("create", instance);
}

void PlayTrace_InstanceDestroyed(const CInstance* instance) {
    trace_instance("destroy", instance);
}

void PlayTrace_RoomStarted(int32_t room) {
    const char* name = Room_GetName(room);
    std::fprintf(g_harness.trace, "room %lld %s\n", static_cast<long long>(g_harness.step),
                 name != nullptr ? name : "<undefined>");
}

// The legacy flag picks the table in which the sound number is looked up. A null asset name
// becomes an empty string, because std::string cannot be built from null, and then prints as
// "<undefined>".
void PlayTrace_SoundStarted(int32_t sound, bool legacy) {
    const std::string name = legacy ? sound_get_name_direct(sound)
                                    : (audio_asset_name(sound) != nullptr ? audio_asset_name(sound) : "");
    std::fprintf(g_harness.trace, "sound %lld %s\n", static_cast<long long>(g_harness.step),
                 name.empty() ? "<undefined>" : name.c_str());
}

void PlayTrace_Error(const char* message) {
    const size_t length = std::strcspn(message, "\r\n");
    std::fprintf(g_harness.trace, "error %lld %.*s\n", static_cast<long long>(g_harness.step), int(length),
                 message);
}

}  // namespace

bool PlayHarness_Begin() {
    play_set_hooks(
        {PlayHarness_FeedInput, PlayHarness_PollPads, PlayHarness_RandomizeClock, PlayHarness_StepsLimited});
    const CommandLineOptions& options = CommandLine_Options();
    // Must come before the options are stored, since it would wipe the step limit along with the
    // rest.
    harness_state_reset();
    g_harness.step_limit = options.steps;
    // Any one of the script, step or trace options turns the harness on; a frame rate alone does
    // not.
    play_set_harness_on(!options.play_script_file.empty() || options.steps != 0 ||
                        !options.trace_file.empty());
    play_set_script_on(false);
    if (options.steps < 0) {
        std::fprintf(stderr, "-steps needs a step count from 1\n");
        return false;
    }
    if (options.frame_rate < 0) {
        std::fprintf(stderr, "-fps needs a rate from 1\n");
        return false;
    }
    if (!options.play_script_file.empty()) {
        std::string text;
        if (!read_script(options.play_script_file, &text)) return false;
        std::string error;
        if (!PlayScript_Parse(text, options.play_script_file, &g_harness.script, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        // Set only once the script has parsed in full.
        play_set_script_on(true);
    }
    if (!options.trace_file.empty()) {
        // Binary mode keeps line ends as written, so the bytes do not depend on the platform.
        g_harness.trace = std::fopen(options.trace_file.c_str(), "wb");
        if (g_harness.trace == nullptr) {
            std::fprintf(stderr, "%s: the trace file cannot be written\n", options.trace_file.c_str());
            return false;
        }
        // Comes after the open, because the trace callbacks write to g_harness.trace without
        // checking it.
        play_trace_start({PlayTrace_InstanceCreated, PlayTrace_InstanceDestroyed, PlayTrace_RoomStarted,
                          PlayTrace_SoundStarted, PlayTrace_Error});
    }
    return true;
}

bool PlayHarness_Finish() {
    bool written = true;
    if (g_harness.trace != nullptr) {
        std::fprintf(g_harness.trace, "end %lld\n", static_cast<long long>(g_harness.step));
        // ferror also reports a write that failed earlier in the run, not just in this flush.
        written = std::fflush(g_harness.trace) == 0 && std::ferror(g_harness.trace) == 0;
        // fclose stands on the left of && so that the file is closed even when the flush has
        // failed.
        written = std::fclose(g_harness.trace) == 0 && written;
        if (!written)
            std::fprintf(stderr, "%s: the trace could not be written\n",
                         CommandLine_Options().trace_file.c_str());
    }
    // Stopped before the reset, which nulls the file pointer that the callbacks use.
    play_trace_stop();
    play_set_script_on(false);
    play_set_harness_on(false);
    harness_state_reset();
    return written;
}

void PlayHarness_StepBegin() {
    ++g_harness.step;
}

// Order matters here: this step's commands run first, so a variable changed by a set already shows
// in the digest of the same step.
void PlayHarness_StepEnd() {
    const std::vector<PlayCommand>& commands = g_harness.script.commands;
    size_t& next = g_harness.next_after_step;
    // Needs the list sorted by step, since the walk stops at the first command of a later step.
    // The cursor moves past input commands too, and past commands whose step has already gone by
    // without running them.
    while (next < commands.size() && commands[next].step <= g_harness.step) {
        const PlayCommand& command = commands[next++];
        if (command.step != g_harness.step) continue;
        if (command.kind == PlayCommandKind::kWatch) write_watch(command.text);
        if (command.kind == PlayCommandKind::kRoom) go_to_room(command.text);
        if (command.kind == PlayCommandKind::kSet) SetVariable(command);
        if (command.kind == PlayCommandKind::kEnd) EndGame();
    }
    // True at steps 60, 120, 180 and so on, as this runs only after PlayHarness_StepBegin has
    // counted from 1.
    if (g_harness.trace != nullptr && g_harness.step % kPlayDigestInterval == 0)
        PlayDigest_Write(g_harness.trace, g_harness.step);
    // A limit of 0 means no limit. With >= the request is repeated on later steps for as long as
    // the game still runs.
    if (g_harness.step_limit > 0 && g_harness.step >= g_harness.step_limit) EndGame();
    // Every finished step reaches its files, so that a run that dies leaves what it had done; a
    // step that wrote nothing costs no write.
    if (g_harness.trace != nullptr) std::fflush(g_harness.trace);
    std::fflush(stdout);
}

int64_t PlayHarness_Step() {
    return g_harness.step;
}

// Both cursors are plain indexes, so an insertion at or before one would shift a command already
// handled back under it; that is why the step must lie ahead. It must also not exceed the last
// command's step, or the list would no longer be sorted.
void PlayHarness_InsertCommand(const PlayCommand& command) {
    std::vector<PlayCommand>& commands = g_harness.script.commands;
    // The last command is left out of the search so that it stays last: with steps 5, 10 and 20, a
    // new command for 10 goes after the existing 10, and one for 20 goes before the existing 20.
    // In an empty list the new command becomes the last.
    const auto last = commands.empty() ? commands.end() : commands.end() - 1;
    const auto at = std::upper_bound(commands.begin(), last, command.step,
                                     [](int64_t s, const PlayCommand& c) { return s < c.step; });
    commands.insert(at, command);
}

bool PlayHarness_StepsLimited() {
    if (g_harness.step_limit > 0) return true;
    for (const PlayCommand& command : g_harness.script.commands)
        if (command.kind == PlayCommandKind::kEnd) return true;
    return false;
}

uint64_t PlayHarness_RandomizeClock() {
    // The counter runs over the whole game, not per step, and rises before it is added, so two
    // calls in one step differ. The first call of a run, made at step 2, gives 2 * 16667 + 1 =
    // 33335.
    return uint64_t(g_harness.step) * 16667u + ++g_harness.randomize_calls;
}

// Walks the list with a cursor of its own, apart from the one in PlayHarness_StepEnd, so each
// command is seen by both and acted on by the one that knows its kind.
void PlayHarness_FeedInput() {
    const std::vector<PlayCommand>& commands = g_harness.script.commands;
    size_t& next = g_harness.next_input;
    while (next < commands.size() && commands[next].step <= g_harness.step) {
        const PlayCommand& command = commands[next++];
        if (command.step == g_harness.step) feed_command(command);
    }
}

void PlayHarness_PollPads() {
    for (int slot = 0; slot < kGamepadXInputSlots; ++slot) {
        const ScriptedPad& scripted = g_harness.pads[slot];
        CGamepad* pad = gamepad_slot(slot);
        // Pads the script has never touched are left as they are.
        if (!scripted.used || pad == nullptr) continue;
        pad->SetConnected(true);
        // The full stored state is passed on each poll, not just what changed in this step.
        pad->Update(scripted.buttons, scripted.axes);
    }
}

void PlayHarness_Evaluate(const std::string& expression, ScriptValue* result) {
    // Set first, so each early return below leaves the result undefined.
    value_set_undefined(result);
    const size_t dot = expression.find('.');
    if (dot == std::string::npos) return;
    const std::string target = expression.substr(0, dot);
    // An element of an array: name[index] or name[row,column].
    std::string name = expression.substr(dot + 1);
    // -1 stands for the whole variable, without an index.
    int32_t element = -1;
    if (const size_t open = name.find('['); open != std::string::npos) {
        int row = 0, column = 0;
        char close = 0;
        const std::string index = name.substr(open);
        name.resize(open);
        // The character read after the numbers must be the closing bracket, which rejects an index
        // that is cut short, such as "[3,4".
        if (std::sscanf(index.c_str(), "[%d,%d%c", &row, &column, &close) == 3 && close == ']') {
            // A row below INT32_MAX / ARRAY_INDEX_STRIDE with a column below the stride keeps row
            // * stride + column inside an int32_t.
            if (row < 0 || column < 0 || column >= ARRAY_INDEX_STRIDE ||
                row >= INT32_MAX / ARRAY_INDEX_STRIDE)
                return;
            element = row * ARRAY_INDEX_STRIDE + column;
        } else if (std::sscanf(index.c_str(), "[%d%c", &column, &close) == 2 && close == ']' && column >= 0 &&
                   column < ARRAY_INDEX_STRIDE) {
            // The same element as in row 0: name[7] and name[0,7] both give 7.
            element = column;
        } else {
            return;
        }
    }
    ScriptValue args[2];
    ScriptValue value;
    text_create(&args[1], name.c_str());
    if (target == "global") {
        F_variable_global_get(value, nullptr, nullptr, 1, &args[1]);
    } else {
        for_each_target_instance(target, [&](CInstance* instance) {
            value_set_real(&args[0], instance->id);
            F_variable_instance_get(value, instance, instance, 2, args);
            // Stops at the first live instance, the one whose value is reported.
            return false;
        });
    }
    // Without an index the value is passed on whole, even an array. With one, a value that is no
    // array, or an element that is not there, leaves the result undefined.
    if (element < 0) {
        value_assign(result, &value);
    } else if (value.kind_of() == VALUE_ARRAY) {
        if (const ScriptValue* item = array_element_peek(&value, element); item != nullptr)
            value_assign(result, item);
    }
    // Released only after the assignment, as the element found above belongs to the array held
    // here.
    value_release(&value);
    value_release(&args[1]);
}

// Gives one line of text for any value, since a trace line may hold no line break. Arrays are
// named by kind and their elements are not listed.
std::string PlayHarness_FormatValue(const ScriptValue& value) {
    std::string out;
    switch (value.kind_of()) {
        case VALUE_REAL:
            append_number(out, value.real);
            break;
        case VALUE_INT32:
            append_number(out, value.i32);
            break;
        case VALUE_INT64:
            append_number(out, value.i64);
            break;
        case VALUE_BOOL:
            // A bool keeps its truth in the real field, so that is what is tested.
            out = value.real != 0.0 ? "true" : "false";
            break;
        case VALUE_STRING: {
            out = "\"";
            // A string without text prints as an empty pair of quotes.
            const char* text = value.text != nullptr && value.text->text != nullptr ? value.text->text : "";
            for (const char* p = text; *p != 0; ++p) {
                // Unsigned, so that bytes from 0x80 up, the parts of UTF-8 characters, compare
                // above 0x20 and pass unchanged; as negative chars they would be escaped as
                // control characters.
                const unsigned char c = static_cast<unsigned char>(*p);
                if (c == '"' || c == '\\') {
                    out += '\\';
                    out += char(c);
                } else if (c == '\n') {
                    out += "\\n";
                } else if (c < 0x20) {
                    char escaped[8];
                    // Two hex digits: a tab becomes \x09 and a carriage return \x0d.
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
            }
            out += '"';
            break;
        }
        case VALUE_ARRAY:
            out = "array";
            break;
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
            out = "undefined";
            break;
        default:
            out = "kind" + std::to_string(value.kind_of());
            break;
    }
    return out;
}

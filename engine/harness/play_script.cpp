/*
 * Turns the text of a play script into a list of commands sorted by step. PlayScript_Parse goes
 * line by line, reads the step number and hands the rest to parse_command, which takes words off
 * the line with next_word and checks each argument with the helpers for its type. Problems travel
 * back as text, with an empty string for success; the first one stops the parse and leaves the
 * script empty.
 */
#include "engine/harness/play_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/code/constants.h"
#include "engine/io/gamepad.h"
#include "engine/io/keyboard_mouse.h"

namespace {

// The highest step a line may name, itself included.
constexpr int64_t kMaxStep = int64_t(1) << 40;

bool is_blank(char c) {
    // Carriage return counts as blank, so files with Windows line ends split into the same words.
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits off the next word; false when none is left.
bool next_word(const std::string& line, size_t* position, std::string* word) {
    size_t p = *position;
    while (p < line.size() && is_blank(line[p])) ++p;
    // Position and word are both left untouched when nothing remains.
    if (p >= line.size()) return false;
    const size_t start = p;
    while (p < line.size() && !is_blank(line[p])) ++p;
    *word = line.substr(start, p - start);
    *position = p;
    return true;
}

// The whole word must be a decimal number that fits: "12x", "0x10", "+5" and an empty word all
// fail. The output may have been written even when the answer is false.
bool parse_integer(const std::string& word, int64_t* out) {
    const char* end = word.data() + word.size();
    const auto [rest, error] = std::from_chars(word.data(), end, *out);
    return error == std::errc() && rest == end;
}

bool parse_float(const std::string& word, float* out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (begin != end && *begin == '+') ++begin;
    const auto [rest, error] = std::from_chars(begin, end, *out);
    // from_chars also reads "inf" and "nan"; the finite test turns them away.
    return error == std::errc() && rest == end && std::isfinite(*out);
}

bool parse_real(const std::string& word, double* out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [rest, error] = std::from_chars(begin, end, *out);
    return error == std::errc() && rest == end && std::isfinite(*out);
}

// A named constant whose name starts with the prefix (any letter case).
bool named_code(const std::string& word, const char* prefix, int64_t* out) {
    const size_t length = std::char_traits<char>::length(prefix);
    // Something must follow the prefix, so "vk_" alone is no constant.
    if (word.size() <= length) return false;
    // Only the word's letters are lowered, so the prefix passed in must be lower case already.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != prefix[i]) return false;
    const ScriptValue* value = constant_find(word.c_str());
    if (value == nullptr || value->kind_of() != VALUE_REAL) return false;
    *out = int64_t(value->real);
    return true;
}

bool KeyCode(const std::string& word, int32_t* code) {
    int64_t value = 0;
    // A single letter or digit means the key with that character: "a" gives 65 and "5" gives 53.
    // The key with code 5 has to be written "05", which falls through to the number.
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) {
        value = std::toupper(static_cast<unsigned char>(word[0]));
    } else if (!named_code(word, "vk_", &value) && !parse_integer(word, &value)) {
        return false;
    }
    // Applies to constants as well as to plain numbers.
    if (value < 0 || value >= kInputKeyCount) return false;
    *code = int32_t(value);
    return true;
}

// Pad codes as the gamepad built-ins take them: a gp_ constant or a plain number below 32768.
bool pad_code(const std::string& word, int64_t first, int64_t count, int64_t plainCount, int32_t* code) {
    int64_t value = 0;
    if (named_code(word, "gp_", &value)) {
        // For buttons the range is 32769 to 32784, for axes 32785 to 32788. Plain numbers have
        // their own limits, 0 to 15 and 0 to 3; either form is stored as given and translated when
        // the command is fed.
        if (value < first || value >= first + count) return false;
    } else if (!parse_integer(word, &value) || value < 0 || value >= plainCount) {
        return false;
    }
    *code = int32_t(value);
    return true;
}

// The command after the step; an empty text when it is sound, else what is wrong.
// <global, object or instance id>.<variable>: one dot, with a name on each side.
bool is_targeted_variable(const std::string& text) {
    // SetVariable and PlayHarness_Evaluate split at the first dot and depend on this check: ".hp",
    // "obj." and "a.b.c" are refused.
    const size_t dot = text.find('.');
    return dot != 0 && dot != std::string::npos && dot + 1 != text.size() &&
           text.find('.', dot + 1) == std::string::npos;
}

std::string parse_command(const std::string& line, size_t position, PlayCommand* command) {
    std::string verb;
    std::string word;
    if (!next_word(line, &position, &verb)) return "a command must follow the step";
    // When a word is left over it ends up in the shared variable, from which the "unexpected"
    // messages quote it.
    const auto noMore = [&]() { return !next_word(line, &position, &word); };
    if (verb == "press" || verb == "release") {
        command->kind = verb == "press" ? PlayCommandKind::kPress : PlayCommandKind::kRelease;
        if (!next_word(line, &position, &word) || !KeyCode(word, &command->code))
            return "expected a key (a vk_ constant, a code 0-255, or a letter or digit)";
        return noMore() ? "" : "unexpected \"" + word + "\"";
    }
    if (verb == "pad") {
        int64_t pad = 0;
        if (!next_word(line, &position, &word) || !parse_integer(word, &pad) || pad < 0 ||
            pad >= kGamepadXInputSlots)
            return "expected a pad number 0-3";
        command->pad = int32_t(pad);
        std::string part;
        if (!next_word(line, &position, &part) || (part != "button" && part != "axis"))
            return "expected \"button\" or \"axis\"";
        if (part == "button") {
            command->kind = PlayCommandKind::kPadButton;
            // gp_face1 .. gp_padr, or a button of the pad's own layout.
            if (!next_word(line, &position, &word) || !pad_code(word, 32769, 16, 16, &command->code))
                return "expected a pad button (a gp_ button constant or 0-15)";
            if (!next_word(line, &position, &word) || (word != "down" && word != "up"))
                return "expected \"down\" or \"up\"";
            // The stored value is the button's position: 1 held down, 0 let go.
            command->value = word == "down" ? 1.0f : 0.0f;
        } else {
            command->kind = PlayCommandKind::kPadAxis;
            if (!next_word(line, &position, &word) || !pad_code(word, 32785, 4, 4, &command->code))
                return "expected a pad axis (a gp_axis constant or 0-3)";
            if (!next_word(line, &position, &word) || !parse_float(word, &command->value) ||
                command->value < -1.0f || command->value > 1.0f)
                return "expected an axis position from -1 to 1";
        }
        return noMore() ? "" : "unexpected \"" + word + "\"";
    }
    if (verb == "type") {
        command->kind = PlayCommandKind::kType;
        while (position < line.size() && is_blank(line[position])) ++position;
        // Unlike the other commands, the text runs to the end of the line. Inner and trailing
        // spaces are kept as typed; only the carriage return of a Windows line end is cut off.
        size_t end = line.size();
        while (end > position && line[end - 1] == '\r') --end;
        command->text = line.substr(position, end - position);
        return command->text.empty() ? "expected the text to type" : "";
    }
    if (verb == "watch") {
        command->kind = PlayCommandKind::kWatch;
        // The expression is a single word, so an index may hold no space: "obj.grid[1,2]" is
        // accepted, while "obj.grid[1, 2]" fails with "2]" left over.
        if (!next_word(line, &position, &command->text)) return "expected an expression to watch";
        if (!is_targeted_variable(command->text))
            return "expected <global, object or instance id>.<variable>";
        return noMore() ? "" : "unexpected \"" + word + "\"";
    }
    if (verb == "room") {
        command->kind = PlayCommandKind::kRoom;
        // Whether such a room exists is found out only when the command runs, in go_to_room.
        if (!next_word(line, &position, &command->text)) return "expected a room name";
        return noMore() ? "" : "unexpected \"" + word + "\"";
    }
    if (verb == "set") {
        command->kind = PlayCommandKind::kSet;
        if (!next_word(line, &position, &command->text) || !is_targeted_variable(command->text))
            return "expected <global, object or instance id>.<variable>";
        if (!next_word(line, &position, &word) || !parse_real(word, &command->number))
            return "expected a number";
        return noMore() ? "" : "unexpected \"" + word + "\"";
    }
    if (verb == "end") {
        command->kind = PlayCommandKind::kEnd;
        return noMore() ? "" : "unexpected \"" + word + "\"";
    }
    return "unknown command \"" + verb + "\"";
}

}  // namespace

bool PlayScript_Parse(const std::string& text, const std::string& source, PlayScript* script,
                      std::string* error) {
    script->commands.clear();
    // A byte-order mark that some editors put at the start is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                              ? text.substr(kByteOrderMark.size())
                              : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so that the number in a message
        // matches the line in the file.
        ++number;
        size_t position = 0;
        std::string word;
        if (!next_word(line, &position, &word) || word[0] == '#') continue;
        // Made anew for each line, so that no field carries over from the command before.
        PlayCommand command;
        std::string problem;
        if (!parse_integer(word, &command.step) || command.step < 1 || command.step > kMaxStep)
            problem = "a line must start with a step number from 1";
        else
            problem = parse_command(line, position, &command);
        if (!problem.empty()) {
            while (!line.empty() && line.back() == '\r') line.pop_back();
            *error = source + ":" + std::to_string(number) + ": " + problem + ": " + line;
            // Drops the commands already read, so a failed parse never leaves half a script
            // behind.
            script->commands.clear();
            return false;
        }
        script->commands.push_back(std::move(command));
    }
    // Both cursors of the harness need ascending steps. The sort is stable, so commands of one
    // step keep their order in the file: "5 press a" followed by "5 release a" stays that way
    // round, and lines may be written in any step order.
    std::stable_sort(script->commands.begin(), script->commands.end(),
                     [](const PlayCommand& a, const PlayCommand& b) { return a.step < b.step; });
    return true;
}

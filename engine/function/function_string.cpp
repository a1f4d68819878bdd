/*
 * Implements the script text functions on zero-terminated UTF-8. Arguments come in through
 * text_arg, which turns a missing text into an empty one, and character positions are resolved by
 * char_position. Script positions start at 1 and the helpers count from 0, so most routines
 * subtract 1 and clamp. Edits are made on a local copy or a new string, which is then handed to
 * result_set_text, so the argument texts are not modified.
 */
#include "engine/function/function_string.h"

#include <utf8proc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/base/utf8_text.h"
#include "engine/code/argument_getters.h"
#include "engine/code/value_text.h"

namespace {

// A text argument; a missing text reads as the empty text.
const char* text_arg(ScriptValue* args, int i) {
    const char* text = arg_string(args, i);
    return text != nullptr ? text : "";
}

// The character at 0-based position index of a text argument. A script text walked by position
// keeps its cursor, so reading it character by character is linear; other arguments (converted
// into buffers that may be reused) are walked from their start.
const char* char_position(ScriptValue* args, int i, int index) {
    const char* text = text_arg(args, i);
    // Equal pointers show that arg_string returned the value's own text and not a converted
    // buffer. The remembered cursor may be used only then.
    const bool script_text =
        args[i].kind_of() == VALUE_STRING && args[i].text != nullptr && args[i].text->text == text;
    return script_text ? utf8_skip_remembered(text, index) : utf8_skip(text, index);
}

// Longest result the repeating and formatting built-ins build.
constexpr size_t kMaxResultBytes = 0x7FFFFFFE;

// Works byte by byte. The bytes of a multi-byte UTF-8 character are all 0x80 or above, so the
// letter and digit tests drop such a character whole and never leave half of it.
template <typename Keep>
std::string filter_ascii(const char* s, Keep keep) {
    std::string out;
    for (; *s != 0; ++s)
        if (keep(static_cast<unsigned char>(*s))) out.push_back(*s);
    return out;
}

bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Maps one character to one character, so the character count stays the same while the byte length
// may change.
std::string map_case(const char* s, bool upper) {
    std::string out;
    while (*s != 0) {
        const uint16_t u = utf8_next(&s);
        // The sharp s has no single-character upper case (the library's capital sharp s is not one).
        const utf8proc_int32_t mapped = upper ? (u == 0xDF ? u : utf8proc_toupper(u)) : utf8proc_tolower(u);
        // A code point keeps its form when its other case lies outside 16 bits.
        utf8_append(out, mapped >= 0 && mapped <= 0xFFFF ? uint16_t(mapped) : u);
    }
    return out;
}

}  // namespace

BUILTIN_ROUTINE(string_length) {
    result_set_real(result, utf8_length(text_arg(args, 0)));
}

BUILTIN_ROUTINE(string_byte_length) {
    result_set_real(result, double(std::strlen(text_arg(args, 0))));
}

// The substring is argument 0 and the searched text argument 1. Adding 1 turns the 0-based index
// into a script position, and an index of -1 into 0.
BUILTIN_ROUTINE(string_pos) {
    const int i = utf8_find_index(text_arg(args, 0), text_arg(args, 1));
    result_set_real(result, i + 1);
}

// On "abcdef", index 3 and count 2 give "cd". An index below 1 is moved to 1 without shortening
// the count, so index -1 and count 2 on the same text give "ab".
BUILTIN_ROUTINE(string_copy) {
    int index = arg_int32(args, 1);
    const int count = arg_int32(args, 2);
    if (index <= 0) index = 1;
    result_set_text(result,
                    count <= 0 ? std::string() : utf8_prefix(char_position(args, 0, index - 1), count));
}

// Positions below 1 read the first character.
BUILTIN_ROUTINE(string_char_at) {
    const int index = arg_int32(args, 1);
    result_set_text(result, utf8_prefix(char_position(args, 0, index - 1 < 0 ? 0 : index - 1), 1));
}

// Clamps low positions as string_char_at does. Landing on the terminator, as an empty text does,
// gives -1.
BUILTIN_ROUTINE(string_ord_at) {
    const int index = arg_int32(args, 1);
    const char* at = char_position(args, 0, index - 1 < 0 ? 0 : index - 1);
    result_set_real(result, *at == 0 ? -1.0 : double(utf8_peek(at)));
}

// Positions outside the text are clamped to its first or last byte: 9 on "abc" reads the c. An
// empty text gives 0. The byte is read as signed, so 0xC3 comes back as -61.
BUILTIN_ROUTINE(string_byte_at) {
    const char* s = text_arg(args, 0);
    const int length = int(std::strlen(s));
    int p = arg_int32(args, 1) - 1;
    if (p > length - 1) p = length - 1;
    if (p < 0) p = 0;
    result_set_real(result, length == 0 ? 0.0 : double(static_cast<int8_t>(s[p])));
}

// A position outside the text reports an error and returns the text unchanged.
BUILTIN_ROUTINE(string_set_byte_at) {
    std::string copy = text_arg(args, 0);
    const int p = arg_int32(args, 1) - 1;
    const int value = arg_int32(args, 2);
    if (p < 0 || p >= int(copy.size())) {
        builtin_error("string_set_byte_at : index beyond end of string");
    } else {
        // Only the low 8 bits count, so 321 stores 65.
        copy[size_t(p)] = static_cast<char>(value & 0xFF);
    }
    // Passing c_str ends the result at the first zero byte: writing 0 at position 2 of "abc" gives
    // "a".
    result_set_text(result, copy.c_str());
}

BUILTIN_ROUTINE(string_delete) {
    const char* s = text_arg(args, 0);
    const int index = arg_int32(args, 1);
    const int count = arg_int32(args, 2);
    std::string copy = s;
    // Receives the script's position unadjusted, still counted from 1. The edit is made in the
    // buffer behind the string's back, so its size() is stale afterwards and c_str is used to read
    // up to the new terminator.
    utf8_delete_chars(copy.data(), index, count);
    result_set_text(result, copy.c_str());
}

// Inserting "XY" into "abcd" at 3 gives p = 2 and "abXYcd". Positions past the end append, and
// those below 1 go to the front. p counts characters, while split - s is the matching number of
// bytes.
BUILTIN_ROUTINE(string_insert) {
    const char* substr = text_arg(args, 0);
    const char* s = text_arg(args, 1);
    int p = arg_int32(args, 2) - 1;
    const int n = utf8_length(s);
    if (p > n) p = n;
    if (p < 0) p = 0;
    const char* split = utf8_skip(s, p);
    std::string out(s, size_t(split - s));
    out.append(substr);
    out.append(split);
    result_set_text(result, out);
}

BUILTIN_ROUTINE(string_lower) {
    result_set_text(result, map_case(text_arg(args, 0), false));
}
BUILTIN_ROUTINE(string_upper) {
    result_set_text(result, map_case(text_arg(args, 0), true));
}

BUILTIN_ROUTINE(string_repeat) {
    const char* s = text_arg(args, 0);
    const int count = arg_int32(args, 1);
    const size_t length = std::strlen(s);
    if (count <= 0 || length == 0) {
        result_set_text(result, "");
        return;
    }
    // Dividing avoids a product that could overflow, and count is above 0 by now. With 3 bytes and
    // a count of 1000000000 the quotient is 2, so the call is refused.
    if (length > kMaxResultBytes / size_t(count)) {
        builtin_error("string_repeat() - result too long");
        result_set_text(result, "");
        return;
    }
    std::string out;
    out.reserve(length * size_t(count));
    for (int i = 0; i < count; ++i) out.append(s, length);
    result_set_text(result, out);
}

BUILTIN_ROUTINE(string_letters) {
    result_set_text(result, filter_ascii(text_arg(args, 0), is_letter));
}
BUILTIN_ROUTINE(string_digits) {
    result_set_text(result, filter_ascii(text_arg(args, 0), is_digit));
}
BUILTIN_ROUTINE(string_lettersdigits) {
    result_set_text(
        result, filter_ascii(text_arg(args, 0), [](unsigned char c) { return is_letter(c) || is_digit(c); }));
}

BUILTIN_ROUTINE(string_replace) {
    result_set_text(result, utf8_replace(text_arg(args, 0), text_arg(args, 1), text_arg(args, 2), false));
}

BUILTIN_ROUTINE(string_replace_all) {
    result_set_text(result, utf8_replace(text_arg(args, 0), text_arg(args, 1), text_arg(args, 2), true));
}

BUILTIN_ROUTINE(string_count) {
    const char* substr = text_arg(args, 0);
    const char* s = text_arg(args, 1);
    int count = 0;
    // An empty substring occurs nowhere.
    if (*substr != 0) {
        const char* start = s;
        while (*start != 0) {
            const char* found = utf8_find(start, substr);
            if (found == nullptr) break;
            ++count;
            // The search resumes one character after the start of the match, so overlapping
            // matches count: "aa" occurs twice in "aaa".
            start = utf8_skip(found, 1);
        }
    }
    result_set_real(result, count);
}

// Each # becomes a carriage return and line feed unless a backslash stands right before it. The
// backslash itself is kept, so \# stays as both characters.
BUILTIN_ROUTINE(string_hash_to_newline) {
    std::string source;
    if (args[0].kind_of() == VALUE_STRING) {
        source = text_arg(args, 0);
    } else {
        char* start = nullptr;
        char* cursor = nullptr;
        int capacity = 0;
        // The conversion allocates the buffer and leaves it to this routine, so it is copied and
        // then freed with MemFree.
        value_to_text(&cursor, &start, &capacity, &args[0]);
        if (start != nullptr) {
            source = start;
            MemFree(start);
        }
    }
    std::string out;
    bool after_backslash = false;
    const char* p = source.c_str();
    while (*p != 0) {
        const uint16_t c = utf8_next(&p);
        if (c == '#' && !after_backslash) {
            out.append("\r\n");
        } else {
            utf8_append(out, c);
        }
        after_backslash = c == '\\';
    }
    result_set_text(result, out);
}

// A string value is returned as it is and the two format arguments are ignored.
BUILTIN_ROUTINE(string_format) {
    if (args[0].kind == VALUE_STRING) {
        value_assign(&result, &args[0]);
        return;
    }
    const double x = arg_real(args, 0);
    int total = arg_int32(args, 1);
    int decimals = arg_int32(args, 2);
    // Keep the format well formed: no negative width or precision, and a bounded width.
    if (decimals < 0) decimals = 0;
    if (decimals > 100) decimals = 100;
    if (total < 0) total = 0;
    if (total > 200) total = 200;
    char format[128];
    // The width is the sum of both numbers and includes the point: total 5 and decimals 2 build
    // %7.2f, which prints 3.14159 as 3.14 after three spaces.
    std::snprintf(format, sizeof(format), "%%%d.%df", total + decimals, decimals);
    char text[256];
    std::snprintf(text, sizeof(text), format, x);
    result_set_text(result, text);
}

// Encodes up to 16 bits as UTF-8: 233 gives C3 A9 and 8364 gives E2 82 AC. The fourth byte stays 0
// to end the longest form. Negative codes take the first branch and keep their low 7 bits; larger
// codes lose the bits above 16.
BUILTIN_ROUTINE(chr) {
    const int32_t code = arg_int32(args, 0);
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (code <= 127) {
        bytes[0] = static_cast<unsigned char>(code & 0x7F);
    } else if (code <= 0x7FF) {
        bytes[0] = static_cast<unsigned char>(0xC0 | ((code >> 6) & 0x1F));
        bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
        const uint32_t u = uint32_t(code) & 0xFFFF;
        bytes[0] = static_cast<unsigned char>(0xE0 | ((u >> 12) & 0x0F));
        bytes[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
    result_set_text(result, reinterpret_cast<const char*>(bytes));
}

// Stores the low byte unencoded, so 233 is one byte here but two from chr.
BUILTIN_ROUTINE(ansi_char) {
    const char bytes[2] = {static_cast<char>(arg_int32(args, 0) & 0xFF), 0};
    result_set_text(result, bytes);
}

BUILTIN_ROUTINE(ord) {
    result_set_real(result, ord_direct(arg_string(args, 0)));
}

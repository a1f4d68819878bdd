#pragma once
// UTF-16 strings of the object runtime and its text helpers: the UTF-8 cursor every code-point loop
// uses (1 to 4 bytes by the lead byte; a sequence cut short by the terminating zero ends the text),
// conversions between UTF-8 texts and UTF-16 code units, the unit search, the literal match of split
// and the growing text buffer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/code/script_value.h"

struct Utf8Cursor {
    explicit Utf8Cursor(const char* text);
    // The next code point and the cursor moves past it; 0 at the end of the text.
    int32_t next();

    const char* start;
    const char* current;
    size_t length;
};

// A string as UTF-16 code units; a pointer value with the owned flag may hold one.
class C_UTF16String : public IScriptOwned {
public:
    explicit C_UTF16String(const char* text);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    // out becomes a new string of units first .. first + count - 1 (clamped to the string).
    void to_utf8(ScriptValue* out, int32_t first, int32_t count) const;
    // Position of the first match at or after start, or -1; an empty needle gives min(start, length).
    int32_t index_of(const C_UTF16String& needle, int32_t start) const;

    uint16_t* units = nullptr;
    int32_t length = 0;
};

// UTF-8 of UTF-16 units, pairing surrogates as they come (lone surrogates are written as themselves).
std::string utf16_to_utf8(const uint16_t* units, int32_t count);

// The literal match of split at byte position q of s: true with the end index when r's bytes are
// there.
bool split_match_text(const char* s, int32_t q, const char* r, int32_t* end_index);
// The same with the byte lengths of s and r known (split's loop: no length count per position).
bool split_match_text(const char* s, size_t s_length, int32_t q, const char* r, size_t r_length,
                      int32_t* end_index);

// A text built by appending; it grows as needed and always holds a terminated text.
class JS_TextBuffer {
public:
    // The number of bytes copied (length + 1).
    size_t append(const char* text);
    // A zero byte appends nothing.
    void append_char(char c);
    const char* text() const { return text_.c_str(); }
    size_t size() const { return text_.size(); }

private:
    std::string text_;
};

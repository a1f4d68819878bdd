// The object runtime's text conversions: text to number, number to text (which must read back to
// the same number), UTF-16 strings, the unit search, split's literal match and code units by index.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/code/script_value.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_utf16.h"

// Puts one input through the text conversions and aborts when a result breaks a rule that must
// hold for any text. The number read from it is printed and read back, then its digits are made in
// several bases. After that the text serves as haystack and its second half as needle for the
// UTF-16 search, and last it goes through split, cursor and buffer. Conversions taking s stop at
// the first NUL.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* s = text.c_str();

    const double number = JS_TextToNumber(s);
    char buffer[256];
    JS_NumberToText(number, buffer, sizeof buffer);
    const double back = JS_TextToNumber(buffer);
    // NaN never equals itself, so a NaN that came back as NaN needs its own test.
    if (!(back == number || (std::isnan(back) && std::isnan(number)))) std::abort();
    char digits[1280];
    const double whole = std::floor(std::fabs(number));
    for (int radix : {2, 3, 7, 16, 36}) {
        JS_IntegerDigits(whole, radix, digits, sizeof digits);
        const double fraction = std::fabs(number) - whole;
        // An infinite number makes this infinity minus infinity, which is NaN, so the fraction
        // digits are skipped.
        if (std::isfinite(fraction)) JS_FractionDigits(fraction, radix, digits, 64);
    }

    const size_t half = text.size() / 2;
    const std::string first(text, 0, half);
    const std::string second(text, half);
    C_UTF16String haystack(s);
    C_UTF16String needle(second.c_str());
    // A start of 0 to 7, often past the end of a short text.
    const int32_t start = size > 0 ? int32_t(data[0] % 8) : 0;
    const int32_t found = haystack.index_of(needle, start);
    if (found > haystack.length) std::abort();
    ScriptValue out;
    haystack.to_utf8(&out, start, haystack.length);
    haystack.to_utf8(&out, -3, 5);
    haystack.to_utf8(&out, haystack.length - 1, 100);
    // Valid units give a text whose units are the same again.
    if (haystack.length > 0) {
        haystack.to_utf8(&out, 0, haystack.length);
        C_UTF16String again(value_get_text(&out));
        if (again.length > haystack.length) std::abort();
    }
    int32_t end = 0;
    split_match_text(s, start, first.c_str(), &end);
    split_match_text(first.c_str(), int32_t(half), s, &end);
    ScriptValue value(s);
    for (int32_t i = -1; i < 6; ++i) JS_StringCodeUnitAt(&value, i);
    Utf8Cursor cursor(s);
    // The guard allows at most size + 1 steps, so a cursor that never reports the end cannot hang
    // the run.
    for (int guard = 0; guard <= int(size) && cursor.next() != 0; ++guard) {
        if (cursor.current > cursor.start + cursor.length) std::abort();
    }
    JS_TextBuffer builder;
    for (int i = 0; i < 4; ++i) builder.append(s);
    if (builder.size() != 4 * std::strlen(s)) std::abort();
    return 0;
}

// The String constructor with fromCharCode, the String prototype and String objects, whose index
// names read the characters of their text.

#include <utf8proc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/script_object/js_array.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/script_object/js_utf16.h"

namespace {

// Builds the string side of the object runtime: primitive conversion, String objects and the
// methods scripts call on them. Most methods follow one path: the receiver and arguments become
// UTF-8 std::string copies, positions are resolved on a UTF-16 copy where indexes matter, and the
// answer is written to the result last. A failed conversion returns early with the exception
// pending and the result untouched. String objects keep both the text and a UTF-16 copy, which
// their own-property hook reads. JS_String_Init must run before objects are made, since
// construction takes the prototype from the realm.
constexpr uint32_t kJsStringMethod = JS_WRITABLE | JS_CONFIGURABLE;

// The text of a value through ToString; false with a TypeError "NoMessage" or the pending exception.
bool text_of(const ScriptValue& value, std::string* out) {
    // The converted value lives only in this call, so the text is copied into the caller's
    // std::string rather than handed out as a pointer.
    ScriptValue text;
    const int status = JS_ToString(&text, &value);
    if (status == 1) JS_ThrowTypeError("NoMessage");
    if (status != 0) return false;
    // A null text counts as empty; assigning a null pointer to a std::string would be undefined
    // behaviour.
    const char* chars = value_get_text(&text);
    *out = chars != nullptr ? chars : "";
    return true;
}

// Converts the receiver through ToString instead of reading its stored primitive, so methods built
// on this also accept receivers that are not String objects. JS_String_prototype_toString is
// stricter and checks the class.
bool this_text(CInstance* self, std::string* out) {
    ScriptValue object;
    JS_SetObject(&object, js_this(self));
    return text_of(object, out);
}

// ToInteger as an int32: NaN is 0, out-of-range values clamp to the int32 range.
int32_t integer_of(const ScriptValue& value) {
    // Both limits are tested before the cast because converting a double outside the int32 range
    // is undefined. A position of 1e10 becomes INT32_MAX, which callers then cut to the text
    // length.
    const double number = JS_ToInteger(&value);
    if (number <= -2147483648.0) return INT32_MIN;
    if (number >= 2147483647.0) return INT32_MAX;
    return int32_t(number);
}

int32_t clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

void set_units(ScriptValue& result, const uint16_t* units, int32_t count) {
    result = utf16_to_utf8(units, count).c_str();
}

// Encodes code points as UTF-16 and passes them on to set_units. Points above 0xFFFF need two
// units, so the reserved size is only a lower bound and the vector may grow.
void set_code_points(ScriptValue& result, const std::vector<int32_t>& points) {
    std::vector<uint16_t> units;
    units.reserve(points.size());
    for (int32_t point : points) {
        if (point >= 0x10000 && point <= 0x10FFFF) {
            // The offset above 0x10000 is split into two 10-bit halves. For 0x1F600 the offset is
            // 0xF600: the high half 0x3D gives 0xD83D and the low half 0x200 gives 0xDE00.
            units.push_back(uint16_t(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(uint16_t(0xDC00 + ((point - 0x10000) & 0x3FF)));
        } else {
            units.push_back(uint16_t(point));
        }
    }
    set_units(result, units.data(), int32_t(units.size()));
}

// The code unit at position k, or 0 outside the text.
uint16_t unit_at(const std::string& text, int32_t k) {
    // Converts the whole text on each call, so the cost grows with the length of the text, not
    // with k.
    C_UTF16String units(text.c_str());
    return k >= 0 && k < units.length ? units.units[k] : 0;
}

// One body serves both toLowerCase and toUpperCase. It walks code points rather than UTF-16 units,
// so letters outside the 16-bit range are mapped whole instead of as two halves. A point of 0 from
// the cursor ends the walk.
template <bool Upper>
void change_case(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    std::string text;
    if (!this_text(self, &text)) return;
    std::vector<int32_t> points;
    Utf8Cursor cursor(text.c_str());
    for (int32_t point = cursor.next(); point != 0; point = cursor.next()) {
        // Simple mappings only: the library's upper case of sharp s (capital sharp s) is not one.
        if (point <= 0x10FFFF && !(Upper && point == 0xDF))
            point = Upper ? utf8proc_toupper(point) : utf8proc_tolower(point);
        points.push_back(point);
    }
    set_code_points(result, points);
}

// Takes a code point, not a byte: 0xA0 and the two separators 0x2028 and 0x2029 take several bytes
// in UTF-8 and could not be tested bytewise.
bool is_trim_space(int32_t point) {
    switch (point) {
        case 0x09:
        case 0x0A:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

// Appends by writing under the array's current length: with three elements present, the text goes
// in under the name "3". The length is read again for each append, so callers keep no index of
// their own.
void append_element(VQObjectBase* array, const std::string& text) {
    ScriptValue count;
    JS_ArrayLengthGet(count, js_self(array), nullptr, 0, nullptr);
    char name[16];
    std::snprintf(name, sizeof name, "%d", int32_t(count.real));
    ScriptValue element(text.c_str());
    element.flags = JS_ATTRIBUTES;
    JS_ArrayPut(array, &element, name);
}

// ToObject of a string makes a String object.
void wrap_string(ScriptValue* out, const ScriptValue* primitive) {
    // The constructor takes its arguments as mutable values, so it is given a copy and the
    // caller's const primitive stays out of its reach.
    ScriptValue text = *primitive;
    JS_String_Construct(*out, nullptr, nullptr, 1, &text);
}

}  // namespace

// Truncates toward zero, then keeps the low 16 bits: 65601 gives 65, 1.9 gives 1, and -1 wraps to
// 65535. A failed conversion also stores 0, so callers must check for a pending exception
// themselves.
void JS_ToUint16(ScriptValue* out, const ScriptValue* value) {
    ScriptValue number;
    double n = 0;
    if (JS_ToNumber(&number, value) == 0) n = number.kind_of() == VALUE_INT32 ? number.i32 : number.real;
    // The magnitude limit lies just under 2^63, which keeps the cast to int64 below defined. NaN,
    // infinities and anything at or beyond the limit give 0.
    if (std::isnan(n) || std::isinf(n) || n == 0 || std::fabs(n) >= 9.2e18) {
        *out = 0.0;
        return;
    }
    *out = double(uint16_t(uint64_t(int64_t(n)) & 0xFFFF));
}

// Stored values win; "length" and the internal names are answered that way. A name holding
// undefined or unset falls through to the character lookup. The output ends as unset for a name
// that is no index, and as undefined for an index past the end.
void JS_String_GetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name) {
    const ScriptValue* stored = JS_FindOwnValue(object, name);
    if (stored != nullptr && stored->kind_of() != VALUE_UNDEFINED && stored->kind_of() != VALUE_UNSET) {
        value_assign(out, stored);
        out->flags = stored->flags;
        return;
    }
    JS_SetUnset(out);
    int32_t index = 0;
    if (!JS_IsIndexName(name, &index)) return;
    // Only the canonical spelling counts as an index. "1" prints back as "1" and passes, while
    // "01" would print as "1", differ from the name and stay unset.
    char canonical[16];
    std::snprintf(canonical, sizeof canonical, "%d", index);
    if (std::strcmp(canonical, name) != 0) return;
    auto* units = static_cast<C_UTF16String*>(JS_OwnPointer(object, "[[PrimitiveValue_UTF16]]"));
    if (units == nullptr || index >= units->length) {
        value_set_undefined(out);
        return;
    }
    // Reads exactly one UTF-16 unit, so a character outside the 16-bit range is seen as two
    // separate halves under two indexes.
    set_units(*out, units->units + index, 1);
    out->flags = JS_ENUMERABLE;
}

// Makes a String object, where JS_String_Call returns a primitive. Without arguments the text is
// empty. The object is assigned to the result only once complete, so a failed conversion leaves
// the result as it was.
void JS_String_Construct(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (argc > 0) {
        ScriptValue converted;
        const int status = JS_ToString(&converted, &args[0]);
        if (status == 1) JS_ThrowTypeError("Could not convert argument to a string in new String");
        if (status != 0) return;
        const char* chars = value_get_text(&converted);
        text = chars != nullptr ? chars : "";
    }
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* object = made.object;
    object->set_class_name("String");
    object->set_prototype(js_realm().string_prototype);
    object->set_own_property(JS_String_GetOwnProperty);
    // The index names of a new object are new: added without a search. The internal names come
    // after them, at the head of their buckets, where every character read finds them at once.
    auto* units = new C_UTF16String(text.c_str());
    ScriptValue placeholder;
    // These entries only make the index names exist on the object; the characters are read from
    // the UTF-16 copy by JS_String_GetOwnProperty. The text "abc" gets the names "0", "1" and "2".
    for (int32_t i = 0; i < units->length; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", i);
        JS_AddOwnValue(object, name, &placeholder, JS_ATTRIBUTES);
    }
    ScriptValue primitive(text.c_str());
    JS_SetOwnValue(object, "[[PrimitiveValue]]", &primitive, 0);
    JS_SetOwnPointer(object, "[[PrimitiveValue_UTF16]]", units);
    // The array was allocated with new and is not deleted here; this flag marks the stored pointer
    // as owned by its value. It must follow JS_SetOwnPointer, because the lookup result is used
    // without a null check.
    JS_FindOwnValue(object, "[[PrimitiveValue_UTF16]]")->flags |= VALUE_FLAG_OWNED;
    // Counts UTF-16 units, not bytes or characters: "a" followed by U+1F600 has length 3. The
    // attribute value 0 leaves it neither writable, enumerable nor configurable.
    JS_SetOwnInt(object, "length", units->length, 0);
    result = made;
}

// String called as a plain function. A missing or unset argument gives the empty text, but an
// explicit undefined still goes through ToString.
void JS_String_Call(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1 || args[0].kind_of() == VALUE_UNSET) {
        result = "";
        return;
    }
    ScriptValue text;
    const int status = JS_ToString(&text, &args[0]);
    if (status == 1) JS_ThrowTypeError("NoMessage");
    if (status == 0) result = text;
}

void JS_String_fromCharCode(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::vector<uint16_t> units;
    for (int i = 0; i < argc; ++i) {
        ScriptValue unit;
        JS_ToUint16(&unit, &args[i]);
        // Checked after every argument, because JS_ToUint16 reports a failed conversion only as 0,
        // which is also a valid unit.
        if (JS_ExceptionUnwinding()) return;
        units.push_back(uint16_t(unit.real));
    }
    // A code unit 0 ends the text.
    std::string text = utf16_to_utf8(units.data(), int32_t(units.size()));
    result = text.c_str();
}

// Serves as both toString and valueOf. It performs no conversion: a receiver that is not a String
// object holding a string primitive raises a TypeError.
void JS_String_prototype_toString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = js_this(self);
    const ScriptValue* value =
        JS_ClassIs(object, "String") ? JS_FindOwnValue(object, "[[PrimitiveValue]]") : nullptr;
    if (value == nullptr || value->kind_of() != VALUE_STRING) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    result = *value;
    // The value came from a property entry; clearing the flags keeps property attributes off the
    // returned primitive.
    result.flags = 0;
}

void JS_String_prototype_charAt(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                ScriptValue* args) {
    std::string text;
    if (!this_text(self, &text)) return;
    const uint16_t unit = unit_at(text, integer_of(JS_Argument(argc, args, 0)));
    // A unit of 0 is what unit_at gives outside the text, so it becomes a count of 0 and charAt
    // returns the empty text.
    set_units(result, &unit, unit == 0 ? 0 : 1);
}

void JS_String_prototype_charCodeAt(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                    ScriptValue* args) {
    std::string text;
    if (!this_text(self, &text)) return;
    // Gives a single UTF-16 unit, so for U+1F600 position 0 yields 55357 (0xD83D), the first half
    // of the pair.
    result = double(unit_at(text, integer_of(JS_Argument(argc, args, 0))));
}

void JS_String_prototype_concat(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                ScriptValue* args) {
    std::string text;
    if (!this_text(self, &text)) return;
    // Pieces are converted from left to right into a local text, so if one fails, nothing of the
    // partial result is returned.
    for (int i = 0; i < argc; ++i) {
        std::string piece;
        if (!text_of(args[i], &piece)) return;
        text += piece;
    }
    result = text.c_str();
}

void JS_String_prototype_indexOf(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                 ScriptValue* args) {
    std::string text;
    std::string needle;
    if (!this_text(self, &text) || !text_of(JS_Argument(argc, args, 0), &needle)) return;
    C_UTF16String haystack(text.c_str());
    C_UTF16String units(needle.c_str());
    // The start is limited to the text, so a negative one searches from 0 and one past the end
    // searches from the end.
    const int32_t start = argc >= 2 ? clamp(integer_of(args[1]), 0, haystack.length) : 0;
    result = double(haystack.index_of(units, start));
}

void JS_String_prototype_lastIndexOf(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                     ScriptValue* args) {
    std::string text;
    std::string needle;
    if (!this_text(self, &text) || !text_of(JS_Argument(argc, args, 0), &needle)) return;
    C_UTF16String haystack(text.c_str());
    C_UTF16String units(needle.c_str());
    const int32_t position = argc >= 2 ? integer_of(args[1]) : haystack.length;
    int32_t found = -1;
    // Starts at the last place where the needle still fits, which keeps memcmp inside the text.
    // For "bc" in "abcabc" that is min(6, 4) = 4, a match at once; with position 3 the scan steps
    // down to 1. A needle longer than the text gives a negative start and so -1.
    for (int32_t k = std::min(position, haystack.length - units.length); k >= 0; --k) {
        // An empty needle matches at once (and has no units to compare).
        if (units.length == 0 ||
            std::memcmp(haystack.units + k, units.units, size_t(units.length) * sizeof(uint16_t)) == 0) {
            found = k;
            break;
        }
    }
    result = double(found);
}

void JS_String_prototype_localeCompare(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                       ScriptValue* args) {
    std::string text;
    std::string that;
    if (!this_text(self, &text) || !text_of(JS_Argument(argc, args, 0), &that)) return;
    // Compares the UTF-8 bytes, with no locale rules: "Z" sorts before "a". The result is reduced
    // to -1, 0 or 1 because strcmp promises only the sign.
    const int order = std::strcmp(text.c_str(), that.c_str());
    result = double(order < 0 ? -1 : order > 0 ? 1 : 0);
}

void JS_String_prototype_slice(ScriptValue& result, CInstance* self, CInstance*, int argc,
                               ScriptValue* args) {
    std::string text;
    if (!this_text(self, &text)) return;
    C_UTF16String units(text.c_str());
    const int32_t length = units.length;
    const ScriptValue& end = JS_Argument(argc, args, 1);
    const uint32_t end_kind = end.kind_of();
    int32_t a = integer_of(JS_Argument(argc, args, 0));
    int32_t b = end_kind == VALUE_UNDEFINED || end_kind == VALUE_UNSET ? length : integer_of(end);
    // Negative positions count from the end and stop at 0. For "abcdef", slice(-3, -1) gives a = 3
    // and b = 5, hence "de". A start past the end position is not swapped as in substring; the
    // count becomes 0.
    a = a < 0 ? std::max(int32_t(int64_t(length) + a), 0) : std::min(a, length);
    b = b < 0 ? std::max(int32_t(int64_t(length) + b), 0) : std::min(b, length);
    units.to_utf8(&result, a, std::max(b - a, 0));
}

void JS_String_prototype_substring(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                   ScriptValue* args) {
    std::string text;
    if (!this_text(self, &text)) return;
    C_UTF16String units(text.c_str());
    const int32_t length = units.length;
    const ScriptValue& end = JS_Argument(argc, args, 1);
    const uint32_t end_kind = end.kind_of();
    // Unlike slice, negative positions become 0, and the two ends are swapped when out of order:
    // substring(4, 1) of "abcdef" starts at 1 with count 3 and gives "bcd".
    const int32_t a = clamp(integer_of(JS_Argument(argc, args, 0)), 0, length);
    const int32_t b =
        clamp(end_kind == VALUE_UNDEFINED || end_kind == VALUE_UNSET ? length : integer_of(end), 0, length);
    units.to_utf8(&result, std::min(a, b), std::max(a, b) - std::min(a, b));
}

void JS_String_prototype_trim(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    std::string text;
    if (!this_text(self, &text)) return;
    std::vector<int32_t> points;
    // Length of the list up to the last point that is not a space. Leading spaces are never
    // stored, and trailing ones are stored but cut by the resize. For " a b " four points are
    // stored and 3 kept; an all-space text keeps 0.
    size_t kept = 0;
    Utf8Cursor cursor(text.c_str());
    for (int32_t point = cursor.next(); point != 0; point = cursor.next()) {
        if (points.empty() && is_trim_space(point)) continue;
        points.push_back(point);
        if (!is_trim_space(point)) kept = points.size();
    }
    points.resize(kept);
    set_code_points(result, points);
}

// Replaces the first occurrence only, and the search value is plain text, not a pattern. Without a
// match the text comes back unchanged and the replacement is neither converted nor called. An
// empty search matches at position 0.
void JS_String_prototype_replace(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                 ScriptValue* args) {
    std::string text;
    std::string search;
    if (!this_text(self, &text) || !text_of(JS_Argument(argc, args, 0), &search)) return;
    const size_t m = text.find(search);
    if (m == std::string::npos) {
        result = text.c_str();
        return;
    }
    const std::string before = text.substr(0, m);
    const std::string after = text.substr(m + search.size());
    const ScriptValue& replace = JS_Argument(argc, args, 1);
    std::string replacement;
    if (JS_IsObjectValue(&replace) && JS_IsCallable(&replace)) {
        ScriptValue call_args[3] = {ScriptValue(search.c_str()), ScriptValue(double(m)),
                                    ScriptValue(text.c_str())};
        ScriptValue returned;
        JS_CallFunction(js_this(self), &returned, replace.object, 3, call_args);
        // The callback may have thrown, so the pending exception is tested before its return value
        // is converted to text.
        if (JS_ExceptionUnwinding() || !text_of(returned, &replacement)) return;
    } else {
        std::string pattern;
        if (!text_of(replace, &pattern)) return;
        // Expands the dollar forms: replacing "b" in "abc" with "[$&]" gives "a[b]c", and "$$"
        // gives one "$". A "$" at the very end, or before any other character, is kept as written,
        // so "$1" stays "$1".
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '$' || i + 1 == pattern.size()) {
                replacement += pattern[i];
                continue;
            }
            const char next = pattern[++i];
            if (next == '$') {
                replacement += '$';
            } else if (next == '&') {
                replacement += search;
            } else if (next == '`') {
                replacement += before;
            } else if (next == '\'') {
                replacement += after;
            } else {
                replacement += '$';
                replacement += next;
            }
        }
    }
    result = (before + replacement + after).c_str();
}

// Converts the limit first and the separator second, and either failure returns before the result
// is set. The scan then works on byte offsets into the UTF-8 text.
void JS_String_prototype_split(ScriptValue& result, CInstance* self, CInstance*, int argc,
                               ScriptValue* args) {
    std::string text;
    if (!this_text(self, &text)) return;
    const int32_t s = int32_t(text.size());
    ScriptValue array;
    JS_NewArray(&array, 0, nullptr);
    uint32_t limit = UINT32_MAX;
    if (argc >= 2) {
        ScriptValue converted;
        if (JS_ToUint32(&converted, &args[1]) == 2) return;
        const double number = converted.kind_of() == VALUE_REAL ? converted.real : 0;
        // Larger numbers leave the limit at UINT32_MAX, which in practice means no limit.
        if (number < 2147483648.0) limit = uint32_t(number);
    }
    std::string separator;
    if (!text_of(JS_Argument(argc, args, 0), &separator)) return;
    if (limit == 0) {
        result = array;
        return;
    }
    if (argc == 0) {
        append_element(array.object, text);
        result = array;
        return;
    }
    int32_t end = 0;
    if (s == 0) {
        // The scan below would never run for an empty text. A separator that matches it gives an
        // empty array, any other gives an array holding one empty text.
        if (!split_match_text(text.c_str(), 0, separator.c_str(), &end)) append_element(array.object, text);
        result = array;
        return;
    }
    uint32_t count = 0;
    int32_t p = 0;
    int32_t q = 0;
    // p is where the current piece starts and q is the place being tried. For "a,b" split on ",",
    // the match at q = 1 appends "a" and moves both to 2; q then reaches 3 and the tail "b" is
    // appended after the loop. A match ending at p is skipped, so an empty separator cannot loop
    // forever.
    while (q != s) {
        if (!split_match_text(text.c_str(), text.size(), q, separator.c_str(), separator.size(), &end) ||
            end == p) {
            ++q;
            continue;
        }
        append_element(array.object, text.substr(size_t(p), size_t(q - p)));
        // Reaching the limit returns at once, so the rest of the text is dropped instead of
        // joining the last piece.
        if (++count == limit) {
            result = array;
            return;
        }
        p = end;
        q = p;
    }
    append_element(array.object, text.substr(size_t(p)));
    result = array;
}

void JS_String_Init() {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    prototype->set_class_name("[[String]]");
    // Has to be set before the first String object is made, as JS_String_Construct reads the
    // prototype from here.
    js_realm().string_prototype = prototype;
    static const struct {
        const char* name;
        TRoutine routine;
        int32_t length;
    } members[] = {
        {"toString", JS_String_prototype_toString, 0},
        {"valueOf", JS_String_prototype_toString, 0},
        {"charAt", JS_String_prototype_charAt, 1},
        {"charCodeAt", JS_String_prototype_charCodeAt, 1},
        {"concat", JS_String_prototype_concat, 1},
        {"indexOf", JS_String_prototype_indexOf, 1},
        {"lastIndexOf", JS_String_prototype_lastIndexOf, 1},
        {"localeCompare", JS_String_prototype_localeCompare, 1},
        {"match", JS_UnimplementedFunction, 1},
        {"replace", JS_String_prototype_replace, 1},
        {"search", JS_UnimplementedFunction, 1},
        {"slice", JS_String_prototype_slice, 2},
        {"split", JS_String_prototype_split, 2},
        {"substring", JS_String_prototype_substring, 2},
        {"toLowerCase", change_case<false>, 0},
        {"toLocaleLowerCase", JS_UnimplementedFunction, 0},
        {"toUpperCase", change_case<true>, 0},
        {"toLocaleUpperCase", JS_UnimplementedFunction, 0},
        {"trim", JS_String_prototype_trim, 0},
    };
    for (const auto& member : members)
        JS_AddMethod(prototype, member.name, member.routine, member.length, kJsStringMethod);
    JS_SetOwnInt(prototype, "length", 0, 0);
    ScriptValue empty("");
    JS_SetOwnValue(prototype, "[[PrimitiveValue]]", &empty, 0);
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, JS_String_Call, 1);
    JS_AddMethod(constructor.object, "fromCharCode", JS_String_fromCharCode, 1, 0);
    // Calling String and constructing with it are separate routines: the function itself runs
    // JS_String_Call and yields a primitive, while this entry makes objects.
    JS_SetOwnPointer(constructor.object, "[[Construct]]",
                     reinterpret_cast<const void*>(&JS_String_Construct));
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    JS_SetSlot(constructor.object, 0, &made, 0);
    JS_SetGlobal("String", &constructor, 0);
    // Registers the routine that turns a string primitive into a String object, so such wrapping
    // depends on this builder having run.
    js_wrapper_makers().string = wrap_string;
}

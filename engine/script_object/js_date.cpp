/*
 * Gives scripts a Date built on one number, the milliseconds since the start of 1970 in UTC, kept
 * in the object's "[[PrimitiveValue]]". The arithmetic in js_date works both ways: YearFromTime
 * and its relatives split a time into calendar fields, while MakeDay, MakeTime and MakeDate put
 * fields together. Construction takes its time from the clock, a text, a number or a list of
 * fields, and toISOString later reads the stored number back and splits it. NaN marks an
 * impossible date. JS_SetupDate has to run before a Date is made, since new objects take their
 * prototype from the realm.
 */
#include "engine/script_object/js_date.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/base/utf8_text.h"
#include "engine/code/argument_getters.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"

namespace js_date {

namespace {

constexpr double kMsPerHour = 3600000.0;
constexpr double kMsPerMinute = 60000.0;
constexpr double kMsPerSecond = 1000.0;
// Days before each month of a common year.
constexpr int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool finite(double x) {
    return std::isfinite(x);
}

// x modulo m, from 0 up.
double positive_modulo(double x, double m) {
    // fmod keeps the sign of x, so a time before 1970 would give a negative field; adding m brings
    // it into range. For hour -1, fmod(-1, 24) is -1 and the result is 23.
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

bool leap_year(double year) {
    return DaysInYear(year) == 366;
}

}  // namespace

double NaN() {
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

// Rounds down and not towards zero, so that one millisecond before 1970 (t = -1) falls on day -1
// and not on day 0.
double Day(double t) {
    return std::floor(t / kMsPerDay);
}

// Century years are leap years when 400 divides them: 1900 has 365 days, 2000 has 366.
double DaysInYear(double year) {
    if (std::fmod(year, 4) != 0) return 365;
    if (std::fmod(year, 100) != 0) return 366;
    return std::fmod(year, 400) == 0 ? 366 : 365;
}

// Days from 1970-01-01 to 1 January of the year, negative for earlier years. The floored terms
// count the leap days passed by then, so a leap day shows from the following year on: 1972 gives
// 730, and 1973 gives 1095 + 1 = 1096.
double DayFromYear(double year) {
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}

double TimeFromYear(double year) {
    return kMsPerDay * DayFromYear(year);
}

double YearFromTime(double t) {
    if (!finite(t)) return NaN();
    // An estimate from the mean year, then corrected; a few steps suffice wherever a year still
    // counts in whole numbers.
    double year = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    // Near a new year the estimate can be one off. For 1971-01-01, day 365, the quotient 365 /
    // 365.2425 floors to 0 and the estimate is 1970; the second loop sees that 1971 has started by
    // t and moves on. The cap of eight steps ends the loops even for huge times, where adding 1 no
    // longer changes the year.
    for (int step = 0; step < 8 && TimeFromYear(year) > t; ++step) year -= 1;
    for (int step = 0; step < 8 && TimeFromYear(year + 1) <= t; ++step) year += 1;
    return year;
}

bool InLeapYear(double t) {
    return leap_year(YearFromTime(t));
}

int MonthFromTime(double t) {
    const double year = YearFromTime(t);
    const double day = Day(t) - DayFromYear(year);
    const int leap = leap_year(year) ? 1 : 0;
    // Written as a negation so that a NaN day, which fails the comparison, also gives -1. Callers
    // must test for -1 before they use the month as an index, as DateFromTime does.
    if (!(day >= 0) || day >= 365 + leap) return -1;
    // Walks back from December to the last month that has started. Day 59 shows the leap shift: in
    // a common year March starts at 59, so it is 1 March; in a leap year March starts at 60, so it
    // is 29 February.
    for (int month = 11; month > 0; --month) {
        const int start = kMonthStart[month] + (month >= 2 ? leap : 0);
        if (day >= start) return month;
    }
    return 0;
}

double DateFromTime(double t) {
    const int month = MonthFromTime(t);
    if (month < 0) return NaN();
    const double year = YearFromTime(t);
    const double day = Day(t) - DayFromYear(year);
    const int leap = month >= 2 && leap_year(year) ? 1 : 0;
    return day - kMonthStart[month] - leap + 1;
}

double HourFromTime(double t) {
    // Counts whole hours since 1970 first and wraps them afterwards, so the calendar is not
    // needed; minutes and seconds work the same way.
    return positive_modulo(std::floor(t / kMsPerHour), 24);
}

double MinFromTime(double t) {
    return positive_modulo(std::floor(t / kMsPerMinute), 60);
}

double SecFromTime(double t) {
    return positive_modulo(std::floor(t / kMsPerSecond), 60);
}

double ms_from_time(double t) {
    return positive_modulo(t, kMsPerSecond);
}

double MakeTime(double hour, double minute, double second, double ms) {
    if (!finite(hour) || !finite(minute) || !finite(second) || !finite(ms)) return NaN();
    return std::floor(hour) * kMsPerHour + std::floor(minute) * kMsPerMinute +
           std::floor(second) * kMsPerSecond + std::floor(ms);
}

double MakeDay(double year, double month, double date) {
    if (!finite(year) || !finite(month) || !finite(date)) return NaN();
    const double y = std::floor(year);
    const double m = std::floor(month);
    // Months outside 0 to 11 carry into the year before the leap test, which must look at the year
    // the date really falls in. MakeDay(2023, 14, 1) becomes year 2024, month 2, with start 59 + 1
    // = 60, and 19723 + 60 + 1 - 1 = 19783 is 2024-03-01. A date past the end of its month simply
    // runs on into the next.
    const double ym = y + std::floor(m / 12);
    const int mn = int(positive_modulo(m, 12));
    const double start = kMonthStart[mn] + (mn >= 2 && leap_year(ym) ? 1 : 0);
    return std::floor((TimeFromYear(ym) + start * kMsPerDay) / kMsPerDay) + std::floor(date) - 1;
}

double MakeDate(double day, double time) {
    if (!finite(day) || !finite(time)) return NaN();
    return day * kMsPerDay + time;
}

double TimeClip(double t) {
    if (!finite(t) || std::fabs(t) > kTimeLimit) return NaN();
    return std::floor(t);
}

}  // namespace js_date

namespace {

// The prototype's methods and the constructor's slot for the prototype carry these flags; the
// functions on the constructor itself are added with 0.
constexpr uint32_t kJsDateMethod = JS_WRITABLE | JS_CONFIGURABLE;

// The clock: whole seconds since the epoch, as milliseconds.
double clock_now() {
    return double(int64_t(std::time(nullptr))) * 1000.0;
}

// Years 0 to 99 count from 1900.
double full_year(double year) {
    return year >= 0 && year <= 99 ? 1900 + year : year;
}

// Fields of a date read from the arguments (year, month, date, hours, minutes, seconds, ms) with
// the defaults of the missing ones.
double time_from_fields(int argc, ScriptValue* args, double year) {
    // The year is passed in because the callers have read it already, and reading it again would
    // convert the argument twice. Months count from 0 and dates from 1, hence the defaults.
    // Arguments after the seventh are ignored.
    double field[7] = {year, 0, 1, 0, 0, 0, 0};
    for (int i = 1; i < 7 && i < argc; ++i) field[i] = arg_real(args, i);
    return js_date::MakeDate(js_date::MakeDay(full_year(field[0]), field[1], field[2]),
                             js_date::MakeTime(field[3], field[4], field[5], field[6]));
}

// Reads `count` decimal digits; false (the cursor anywhere) when one is missing.
bool read_digits(const char** cursor, int count, int* out) {
    // The target is written once all digits are there, so a field cut short keeps the default its
    // caller gave it.
    int number = 0;
    for (int i = 0; i < count; ++i) {
        const uint16_t c = utf8_next(cursor);
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    *out = number;
    return true;
}

bool read_mark(const char** cursor, char mark) {
    return utf8_next(cursor) == uint16_t(mark);
}

// The ISO form, as far as it goes: each field counts once its digits are read.
double parse_iso(const char* text) {
    int year = 1970, month = 1, day = 1, hours = 0, minutes = 0, seconds = 0, ms = 0;
    int zone_sign = 1, zone_hours = 0, zone_minutes = 0;
    const char* cursor = text;
    // The lambda lets the first piece that does not fit end the whole reading, and the cursor is
    // not used after that. "2020-02" therefore gives 1 February 2020, midnight UTC.
    [&] {
        if (!read_digits(&cursor, 4, &year)) return;
        if (!read_mark(&cursor, '-') || !read_digits(&cursor, 2, &month)) return;
        if (!read_mark(&cursor, '-') || !read_digits(&cursor, 2, &day)) return;
        if (!read_mark(&cursor, 'T') || !read_digits(&cursor, 2, &hours)) return;
        if (!read_mark(&cursor, ':') || !read_digits(&cursor, 2, &minutes)) return;
        if (!read_mark(&cursor, ':') || !read_digits(&cursor, 2, &seconds)) return;
        if (!read_mark(&cursor, '.') || !read_digits(&cursor, 3, &ms)) return;
        const uint16_t sign = utf8_next(&cursor);
        // A 'Z' is neither sign, so the offset stays at zero, which means UTC.
        if (sign != '+' && sign != '-') return;
        zone_sign = sign == '-' ? -1 : 1;
        if (!read_digits(&cursor, 2, &zone_hours)) return;
        if (!read_mark(&cursor, ':')) return;
        read_digits(&cursor, 2, &zone_minutes);
    }();
    const double date = js_date::MakeDay(year, month - 1, day);
    const double time = js_date::MakeTime(hours, minutes, seconds, ms);
    const double t = std::isnan(date) || std::isnan(time) ? js_date::NaN() : date * js_date::kMsPerDay + time;
    // The fields are local to the text's zone, so the offset is taken off: 12:00 at +02:00 is
    // 10:00 UTC, and 12:00 at -02:00 is 14:00 UTC.
    return t - zone_sign * js_date::MakeTime(zone_hours, zone_minutes, 0, 0);
}

// Tells whether an exception was raised after it was made (one in flight before does not count).
class ThrowWatch {
public:
    bool raised() const { return JS_ExceptionUnwinding() || (js_exception_state().in_flight && !pending_); }

private:
    // Taken when the watch is made, so declare it before the first call that may throw.
    bool pending_ = js_exception_state().in_flight;
};

// The time value a Date made from these arguments holds.
double construct_time(int argc, ScriptValue* args) {
    if (argc == 0) return clock_now();
    if (argc == 1) {
        // Tested before arg_real, which would read the text as a plain number and not as a date.
        if (args[0].kind_of() == VALUE_STRING) {
            ScriptValue parsed;
            JS_Date_parse(parsed, nullptr, nullptr, 1, args);
            return parsed.real;
        }
        return arg_real(args, 0);
    }
    // A conversion that throws while the arguments are read leaves the time at 0.
    const ThrowWatch watch;
    const double year = arg_real(args, 0);
    const double time = time_from_fields(argc, args, year);
    if (watch.raised()) return 0;
    return js_date::TimeClip(time);
}

}  // namespace

// Stores the time as given; a caller that wants it within the limit applies TimeClip first.
void JS_NewDateObject(ScriptValue* result, double time) {
    JS_InitOrdinaryObject(result);
    VQObjectBase* object = result->object;
    object->set_prototype(js_realm().date_prototype);
    object->set_class_name("Date");
    const ScriptValue primitive(time);
    JS_SetOwnValue(object, "[[PrimitiveValue]]", &primitive, 0);
}

void JS_Date_Construct(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewDateObject(&result, construct_time(argc, args));
}

// Date called as a plain function builds a fresh Date and returns its text. The watch stands
// before both steps, so a throw in either leaves result as it was.
void JS_Date_Call(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    const ThrowWatch watch;
    ScriptValue date;
    JS_Date_Construct(date, self, other, argc, args);
    ScriptValue text;
    if (JS_ToString(&text, &date) == 0 && !watch.raised()) result = text;
}

void JS_Date_now(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    result = clock_now();
}

void JS_Date_UTC(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const double year = argc > 0 ? arg_real(args, 0) : 0;
    const double t = time_from_fields(argc, args, year);
    // The same rule as TimeClip: a time exactly at the limit still counts.
    result = std::isfinite(t) && std::fabs(t) <= js_date::kTimeLimit ? std::floor(t) : js_date::NaN();
}

void JS_Date_parse(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // A missing text reads as undefined, which the text getter refuses.
    ScriptValue text = JS_Argument(argc, args, 0);
    const char* chars = arg_string(&text, 0);
    result = parse_iso(chars != nullptr ? chars : "");
}

void JS_Date_toISOString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = js_this(self);
    const ScriptValue* value = object != nullptr ? JS_FindOwnValue(object, "[[PrimitiveValue]]") : nullptr;
    const uint32_t kind = value != nullptr ? value->kind_of() : VALUE_UNSET;
    // A missing object or value, or one of another kind, becomes NaN and ends in the RangeError
    // below.
    const double t = kind == VALUE_REAL || kind == VALUE_BOOL ? value->real : js_date::NaN();
    // A time without calendar fields (NaN, or a time given unclipped beyond the limit) has no text.
    if (!std::isfinite(t) || std::fabs(t) > js_date::kTimeLimit) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    char text[1024];
    // The limit test above keeps the year within int. For t = -1 the day is -1, the year 1969 and
    // the day of the year 364, which gives 1969-12-31T23:59:59.999Z.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", int(js_date::YearFromTime(t)),
                  js_date::MonthFromTime(t) + 1, int(js_date::DateFromTime(t)), int(js_date::HourFromTime(t)),
                  int(js_date::MinFromTime(t)), int(js_date::SecFromTime(t)), int(js_date::ms_from_time(t)));
    result = text;
}

void JS_SetupDate() {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    prototype->set_class_name("Date");
    prototype->set_prototype(js_realm().object_prototype);
    prototype->flags |= 1;
    js_realm().date_prototype = prototype;
    static const char* const kMembers[] = {
        "toString",
        "toDateString",
        "toTimeString",
        "toLocaleString",
        "toLocaleDateString",
        "toLocaleTimeString",
        "valueOf",
        "getTime",
        "getFullYear",
        "getUTCFullYear",
        "getMonth",
        "getUTCMonth",
        "getDate",
        "getUTCDate",
        "getDay",
        "getUTCDay",
        "getHours",
        "getUTCHours",
        "getMinutes",
        "getUTCMinutes",
        "getSeconds",
        "getUTCSeconds",
        "getMilliseconds",
        "getUTCMilliseconds",
        "getTimezoneOffset",
        "setTime",
        "setMilliseconds",
        "setUTCMilliseconds",
        "setSeconds",
        "setUTCSeconds",
        "setMinutes",
        "setUTCMinutes",
        "setHours",
        "setUTCHours",
        "setDate",
        "setUTCDate",
        "setMonth",
        "setUTCMonth",
        "setFullYear",
        "setUTCFullYear",
        "toUTCString",
        "toISOString",
        "toJSON",
    };
    for (const char* name : kMembers) {
        const TRoutine routine =
            std::strcmp(name, "toISOString") == 0 ? JS_Date_toISOString : JS_UnimplementedFunction;
        JS_AddMethod(prototype, name, routine, 0, kJsDateMethod);
    }
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, JS_Date_Call, 7);
    // Construction enters here and yields an object, while a plain call goes to JS_Date_Call and
    // yields text.
    JS_SetOwnPointer(constructor.object, "[[Construct]]", reinterpret_cast<const void*>(&JS_Date_Construct));
    JS_AddMethod(constructor.object, "now", JS_Date_now, 0, 0);
    JS_AddMethod(constructor.object, "UTC", JS_Date_UTC, 7, 0);
    JS_AddMethod(constructor.object, "parse", JS_Date_parse, 0, 0);
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    // made still refers to the prototype, so this slot and the "constructor" value above tie the
    // two objects to each other.
    JS_SetSlot(constructor.object, 0, &made, kJsDateMethod);
    JS_SetGlobal("Date", &constructor, 0);
}

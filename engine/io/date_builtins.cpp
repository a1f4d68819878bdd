/*
 * Scripts handle a date-time as one number of days, with the time of day as its fraction. Getters
 * and text routines turn it into calendar fields through date_fields, while the creating routines
 * fill the fields and go back through seconds since 1970 and date_from_seconds. A shared mode,
 * changed by date_set_timezone, chooses between universal and local time for creating and for
 * date_is_today; increments pass through universal time regardless. Spans and comparisons work on
 * the plain numbers and need no calendar. The table at the end binds the routines to their script
 * names.
 */
#include "engine/io/date_builtins.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/io/date_time.h"

namespace {

// 2024 and 2000 are leap years, 1900 is not.
bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
// The month runs from 1 to 12 and is not checked here; it indexes the table directly, so callers
// must check it first.
int days_in_month(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// Seconds of the fields in the mode; -1 when the conversion fails or lies before 1970.
double seconds_of(struct tm* fields, bool utc) {
    // Both calls normalise fields outside their range, which the increments rely on. Zero passes
    // the test below, so the first second of 1970 is a valid result.
    const time_t seconds = utc ? timegm(fields) : mktime(fields);
    return seconds < 0 ? -1 : double(seconds);
}

// Out-of-range parts roll over instead of failing: month 13 of 2023 becomes January 2024. With
// clamp_year a year such as 1850 is taken as 1900, which still ends in the error below because it
// lies before 1970.
double create(int year, int month, int day, int hour, int minute, int second, bool clamp_year) {
    struct tm fields {};
    fields.tm_year = (clamp_year && year < 1900 ? 1900 : year) - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative value lets mktime work out from the zone's rules whether daylight saving applies
    // on that date.
    fields.tm_isdst = -1;
    const double seconds = seconds_of(&fields, date_utc());
    if (seconds < 0) {
        runtime_error("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        return -1;
    }
    return date_from_seconds(seconds);
}

// Counts from 1: the full months before the current one plus the day of the month. 1 March 2024
// gives 31 + 29 + 1 = 61.
int day_of_year(const struct tm& fields) {
    int days = 0;
    for (int m = 1; m < fields.tm_mon + 1; ++m) days += days_in_month(fields.tm_year + 1900, m);
    return days + fields.tm_mday;
}
double seconds_of_year(const struct tm& f) {
    // One is taken off the day number so that 1 January at midnight is second 0. 2 January
    // 01:00:00 gives (24 + 1) x 3600 = 90000.
    return ((day_of_year(f) - 1) * 24.0 + f.tm_hour) * 3600 + f.tm_min * 60 + f.tm_sec;
}

// Adds to one field in universal time; -1 when the date cannot be converted.
double increment(ScriptValue* args, int tm::*field, int scale) {
    // The calendar fields hold whole seconds, so a fraction of a second in the date does not
    // survive an increment.
    struct tm fields;
    if (!date_fields_in(arg_real(args, 0), &fields, true)) return -1;
    // The member pointer picks the field, and the conversion below carries any overflow onwards.
    // 31 January 2024 plus one month is first 31 February, which becomes 2 March.
    fields.*field += arg_int32(args, 1) * scale;
    const double seconds = seconds_of(&fields, true);
    // Failure is silent here, unlike in create, which also reports a runtime error.
    return seconds < 0 ? -1 : date_from_seconds(seconds);
}

// Exact comparison without a tolerance. A NaN on either side gives -1, since both tests fail.
int compare(double a, double b) {
    return a == b ? 0 : a > b ? 1 : -1;
}

void format(ScriptValue& result, ScriptValue* args, const char* pattern) {
    struct tm fields;
    if (!date_fields(arg_real(args, 0), &fields)) {
        result_set_text(result, "invalid time");
        return;
    }
    char text[1024];
    // Takes the time locale from the user's environment. The setting belongs to the whole process,
    // so it goes back to "C" straight after formatting; otherwise later time formatting elsewhere
    // would follow the user's language.
    std::setlocale(LC_TIME, "");
    const size_t length = std::strftime(text, sizeof(text), pattern, &fields);
    std::setlocale(LC_TIME, "C");
    // strftime returns 0 when the text does not fit and then leaves the buffer's contents
    // unspecified. Ending the text at the returned length makes that case an empty string.
    text[length] = '\0';
    result_set_text(result, text);
}

// A getter of the fields; `fail` when the date cannot be converted.
template <class Get>
void get_field(ScriptValue& result, ScriptValue* args, double fail, Get get) {
    struct tm fields;
    // The getter runs only after a successful conversion, so it never sees unset fields. The cast
    // lets getters return either int or double.
    result_set_real(result, date_fields(arg_real(args, 0), &fields) ? double(get(fields)) : fail);
}

}  // namespace

// The table also registers this routine as date_current_date and date_current_time, so all three
// names return the full date-time, in whole seconds.
BUILTIN_ROUTINE(date_current_datetime) {
    result_set_real(result, date_from_seconds(double(std::time(nullptr))));
}
BUILTIN_ROUTINE(date_create_datetime) {
    result_set_real(result, create(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2),
                                   arg_int32(args, 3), arg_int32(args, 4), arg_int32(args, 5), true));
}
// The time is midnight in the current mode, and the year is passed on without the clamp to 1900.
BUILTIN_ROUTINE(date_create_date) {
    result_set_real(result,
                    create(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2), 0, 0, 0, false));
}
BUILTIN_ROUTINE(date_create_time) {
    // Year 1900, month 1, day 0: the calendar conversion refuses it.
    result_set_real(result,
                    create(1900, 1, 0, arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2), false));
}
namespace {
// The order of the tests matters: the month is known to be 1 to 12 before days_in_month uses it as
// an index. 29 February passes for 2024 and fails for 2023.
bool valid_date(int y, int m, int d) {
    return y >= 1970 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}
// Second 60 is refused, so a leap second does not count as a valid time.
bool valid_time(int h, int m, int s) {
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}
}  // namespace
BUILTIN_ROUTINE(date_valid_datetime) {
    result_set_real(result, valid_date(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2)) &&
                                    valid_time(arg_int32(args, 3), arg_int32(args, 4), arg_int32(args, 5))
                                ? 1
                                : 0);
}
BUILTIN_ROUTINE(date_valid_date) {
    result_set_real(result, valid_date(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2)) ? 1 : 0);
}
BUILTIN_ROUTINE(date_valid_time) {
    result_set_real(result, valid_time(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2)) ? 1 : 0);
}
// 29 February 2024 plus one year rolls over to 1 March 2025, as 2025 has no such day.
BUILTIN_ROUTINE(date_inc_year) {
    result_set_real(result, increment(args, &tm::tm_year, 1));
}
BUILTIN_ROUTINE(date_inc_month) {
    result_set_real(result, increment(args, &tm::tm_mon, 1));
}
// A week is seven days on the day field, so month and year ends carry over as they do for
// date_inc_day.
BUILTIN_ROUTINE(date_inc_week) {
    result_set_real(result, increment(args, &tm::tm_mday, 7));
}
BUILTIN_ROUTINE(date_inc_day) {
    result_set_real(result, increment(args, &tm::tm_mday, 1));
}
// Universal time has no daylight-saving jumps, so each step is exactly 3600 seconds. 23:00 plus 2
// gives 01:00 on the next day.
BUILTIN_ROUTINE(date_inc_hour) {
    result_set_real(result, increment(args, &tm::tm_hour, 1));
}
BUILTIN_ROUTINE(date_inc_minute) {
    result_set_real(result, increment(args, &tm::tm_min, 1));
}
BUILTIN_ROUTINE(date_inc_second) {
    result_set_real(result, increment(args, &tm::tm_sec, 1));
}
BUILTIN_ROUTINE(date_get_year) {
    get_field(result, args, -1, [](const tm& f) { return f.tm_year + 1900; });
}
// The C field counts months from 0, scripts count from 1.
BUILTIN_ROUTINE(date_get_month) {
    get_field(result, args, -1, [](const tm& f) { return f.tm_mon + 1; });
}
// Integer division of the day number: 1 to 6 January are week 0, 7 January starts week 1, and 31
// December is week 52. A failed conversion also gives 0, so it looks like the first week.
BUILTIN_ROUTINE(date_get_week) {
    get_field(result, args, 0, [](const tm& f) { return day_of_year(f) / 7; });
}
BUILTIN_ROUTINE(date_get_day) {
    get_field(result, args, -1, [](const tm& f) { return f.tm_mday; });
}
BUILTIN_ROUTINE(date_get_hour) {
    get_field(result, args, -1, [](const tm& f) { return f.tm_hour; });
}
BUILTIN_ROUTINE(date_get_minute) {
    get_field(result, args, -1, [](const tm& f) { return f.tm_min; });
}
BUILTIN_ROUTINE(date_get_second) {
    get_field(result, args, -1, [](const tm& f) { return f.tm_sec; });
}
// Sunday is 0 and Saturday is 6.
BUILTIN_ROUTINE(date_get_weekday) {
    get_field(result, args, -1, [](const tm& f) { return f.tm_wday; });
}
// The first day is 1, so a result of 0 can only mean a failed conversion.
BUILTIN_ROUTINE(date_get_day_of_year) {
    get_field(result, args, 0, [](const tm& f) { return day_of_year(f); });
}
// Counts completed hours: 2 January 01:30 is 25.5 hours into the year and gives 25.
BUILTIN_ROUTINE(date_get_hour_of_year) {
    get_field(result, args, 0, [](const tm& f) { return std::floor(seconds_of_year(f) / 3600); });
}
BUILTIN_ROUTINE(date_get_minute_of_year) {
    get_field(result, args, 0, [](const tm& f) { return std::floor(seconds_of_year(f) / 60); });
}
BUILTIN_ROUTINE(date_get_second_of_year) {
    get_field(result, args, 0, [](const tm& f) { return seconds_of_year(f); });
}
BUILTIN_ROUTINE(date_year_span) {
    result_set_real(result, std::fabs(arg_real(args, 0) - arg_real(args, 1)) / 365.25);
}
// The average month is 365.25 / 12 = 30.4375 days long, so a 31-day month measures slightly more
// than 1.
BUILTIN_ROUTINE(date_month_span) {
    result_set_real(result, std::fabs(arg_real(args, 0) - arg_real(args, 1)) * 12 / 365.25);
}
BUILTIN_ROUTINE(date_week_span) {
    result_set_real(result, std::fabs(arg_real(args, 0) - arg_real(args, 1)) / 7);
}
BUILTIN_ROUTINE(date_day_span) {
    result_set_real(result, std::fabs(arg_real(args, 0) - arg_real(args, 1)));
}
// One day is 1.0, so a difference of 0.5 gives 12 hours; the minute and second spans scale by 1440
// and 86400 in the same way.
BUILTIN_ROUTINE(date_hour_span) {
    result_set_real(result, std::fabs(arg_real(args, 0) - arg_real(args, 1)) * 24);
}
BUILTIN_ROUTINE(date_minute_span) {
    result_set_real(result, std::fabs(arg_real(args, 0) - arg_real(args, 1)) * 1440);
}
BUILTIN_ROUTINE(date_second_span) {
    result_set_real(result, std::fabs(arg_real(args, 0) - arg_real(args, 1)) * 86400);
}
BUILTIN_ROUTINE(date_compare_datetime) {
    result_set_real(result, compare(arg_real(args, 0), arg_real(args, 1)));
}
// Dropping the fractions compares days only: 45000.25 and 45000.75 are equal.
BUILTIN_ROUTINE(date_compare_date) {
    result_set_real(result, compare(std::trunc(arg_real(args, 0)), std::trunc(arg_real(args, 1))));
}
BUILTIN_ROUTINE(date_compare_time) {
    double whole;
    // Only the fractions are used, so 45000.25 and 45001.25 compare as equal times; the whole
    // parts written by both calls are not read.
    const double a = std::modf(arg_real(args, 0), &whole), b = std::modf(arg_real(args, 1), &whole);
    result_set_real(result, compare(a, b));
}
BUILTIN_ROUTINE(date_date_of) {
    result_set_real(result, std::trunc(arg_real(args, 0)));
}
// Keeps the part that date_date_of drops: 45000.75 gives 0.75 here and 45000 there.
BUILTIN_ROUTINE(date_time_of) {
    double whole;
    result_set_real(result, std::modf(arg_real(args, 0), &whole));
}
// The patterns %c, %x and %X are the locale's own forms for date with time, date alone and time
// alone, so the text differs between users and should not be parsed back.
BUILTIN_ROUTINE(date_datetime_string) {
    format(result, args, "%c");
}
BUILTIN_ROUTINE(date_date_string) {
    format(result, args, "%x");
}
BUILTIN_ROUTINE(date_time_string) {
    format(result, args, "%X");
}
BUILTIN_ROUTINE(date_days_in_month) {
    get_field(result, args, 0, [](const tm& f) { return days_in_month(f.tm_year + 1900, f.tm_mon + 1); });
}
// A failed conversion gives 365, the same as an ordinary year.
BUILTIN_ROUTINE(date_days_in_year) {
    get_field(result, args, 365, [](const tm& f) { return leap(f.tm_year + 1900) ? 366 : 365; });
}
BUILTIN_ROUTINE(date_leap_year) {
    get_field(result, args, 0, [](const tm& f) { return leap(f.tm_year + 1900) ? 1 : 0; });
}
BUILTIN_ROUTINE(date_is_today) {
    struct tm day, today;
    const time_t now = std::time(nullptr);
    // Both dates are broken down in the same mode, or a date near midnight could land on the wrong
    // day. The short circuit leaves the current day unset when the first conversion fails, so the
    // result must test this flag before reading it.
    const bool known = date_fields(arg_real(args, 0), &day) &&
                       (date_utc() ? gmtime_r(&now, &today) : localtime_r(&now, &today)) != nullptr;
    // Compares calendar days, not a distance of 24 hours: one minute before midnight yesterday is
    // not today.
    result_set_real(result, known && day.tm_year == today.tm_year && day.tm_yday == today.tm_yday ? 1 : 0);
}
BUILTIN_ROUTINE(date_set_timezone) {
    // The mode is shared state and affects later calls at once; numbers scripts already hold are
    // not converted.
    date_set_utc(arg_real(args, 0) != 0);
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(date_get_timezone) {
    result_set_real(result, date_utc() ? 1 : 0);
}

void register_date_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"date_current_datetime", F_date_current_datetime, 0},
        {"date_current_date", F_date_current_datetime, 0},
        {"date_current_time", F_date_current_datetime, 0},
        {"date_create_datetime", F_date_create_datetime, 6},
        {"date_create_date", F_date_create_date, 3},
        {"date_create_time", F_date_create_time, 3},
        {"date_valid_datetime", F_date_valid_datetime, 6},
        {"date_valid_date", F_date_valid_date, 3},
        {"date_valid_time", F_date_valid_time, 3},
        {"date_inc_year", F_date_inc_year, 2},
        {"date_inc_month", F_date_inc_month, 2},
        {"date_inc_week", F_date_inc_week, 2},
        {"date_inc_day", F_date_inc_day, 2},
        {"date_inc_hour", F_date_inc_hour, 2},
        {"date_inc_minute", F_date_inc_minute, 2},
        {"date_inc_second", F_date_inc_second, 2},
        {"date_get_year", F_date_get_year, 1},
        {"date_get_month", F_date_get_month, 1},
        {"date_get_week", F_date_get_week, 1},
        {"date_get_day", F_date_get_day, 1},
        {"date_get_hour", F_date_get_hour, 1},
        {"date_get_minute", F_date_get_minute, 1},
        {"date_get_second", F_date_get_second, 1},
        {"date_get_weekday", F_date_get_weekday, 1},
        {"date_get_day_of_year", F_date_get_day_of_year, 1},
        {"date_get_hour_of_year", F_date_get_hour_of_year, 1},
        {"date_get_minute_of_year", F_date_get_minute_of_year, 1},
        {"date_get_second_of_year", F_date_get_second_of_year, 1},
        {"date_year_span", F_date_year_span, 2},
        {"date_month_span", F_date_month_span, 2},
        {"date_week_span", F_date_week_span, 2},
        {"date_day_span", F_date_day_span, 2},
        {"date_hour_span", F_date_hour_span, 2},
        {"date_minute_span", F_date_minute_span, 2},
        {"date_second_span", F_date_second_span, 2},
        {"date_compare_datetime", F_date_compare_datetime, 2},
        {"date_compare_date", F_date_compare_date, 2},
        {"date_compare_time", F_date_compare_time, 2},
        {"date_date_of", F_date_date_of, 1},
        {"date_time_of", F_date_time_of, 1},
        {"date_datetime_string", F_date_datetime_string, 1},
        {"date_date_string", F_date_date_string, 1},
        {"date_time_string", F_date_time_string, 1},
        {"date_days_in_month", F_date_days_in_month, 1},
        {"date_days_in_year", F_date_days_in_year, 1},
        {"date_leap_year", F_date_leap_year, 1},
        {"date_is_today", F_date_is_today, 1},
        {"date_set_timezone", F_date_set_timezone, 1},
        {"date_get_timezone", F_date_get_timezone, 0},
    };
    // Adding or removing a row without changing the count in the header stops the build.
    static_assert(std::size(kEntries) == kDateBuiltinCount);
    add_builtins(builtins, kEntries);
}

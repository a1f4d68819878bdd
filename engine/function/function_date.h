#pragma once
// Date built-ins. A date-time is a real counting days since 30 December 1899; calendar fields use
// the local time zone or universal time (the time-zone mode); increments always use universal time.

#include <ctime>

#include "engine/function/function_common.h"

// Seconds since 1970 of a date-time; false when it cannot be converted (before 1970).
bool date_to_seconds(double date, time_t* seconds);
double date_from_seconds(double seconds);
// The calendar fields of a date-time in the current mode; false when it cannot be converted.
bool date_fields(double date, struct tm* fields);
void date_set_utc(bool utc);

#define DATE_ROUTINES(X)                                                                                   \
    X(date_current_datetime)                                                                               \
    X(date_create_datetime)                                                                                \
    X(date_create_date) X(date_create_time) X(date_valid_datetime) X(date_valid_date) X(date_valid_time)   \
        X(date_inc_year) X(date_inc_month) X(date_inc_week) X(date_inc_day) X(date_inc_hour)               \
            X(date_inc_minute) X(date_inc_second) X(date_get_year) X(date_get_month) X(date_get_week)      \
                X(date_get_day) X(date_get_hour) X(date_get_minute) X(date_get_second) X(date_get_weekday) \
                    X(date_get_day_of_year) X(date_get_hour_of_year) X(date_get_minute_of_year)            \
                        X(date_get_second_of_year) X(date_year_span) X(date_month_span) X(date_week_span)  \
                            X(date_day_span) X(date_hour_span) X(date_minute_span) X(date_second_span)     \
                                X(date_compare_datetime) X(date_compare_date) X(date_compare_time)         \
                                    X(date_date_of) X(date_time_of) X(date_datetime_string)                \
                                        X(date_date_string) X(date_time_string) X(date_days_in_month)      \
                                            X(date_days_in_year) X(date_leap_year) X(date_is_today)        \
                                                X(date_set_timezone) X(date_get_timezone)

#define DECLARE_DATE_ROUTINE(name) BUILTIN_ROUTINE(name);
DATE_ROUTINES(DECLARE_DATE_ROUTINE)
#undef DECLARE_DATE_ROUTINE

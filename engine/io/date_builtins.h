/*
 * These are the script-callable date routines, declared so that the registration table and other
 * code can name them. BUILTIN_ROUTINE gives each a function whose name starts with F_, which is
 * how the table refers to it. A new routine needs a declaration here, a definition, a table row
 * and a higher kDateBuiltinCount.
 */
#pragma once
// Date built-ins over the engine's date-times (days since 30 December 1899); increments always use
// universal time.

#include "engine/code/builtin_registrar.h"
#include "engine/code/function_common.h"

// Serves three script names, which is why 47 routines fill 49 table rows.
BUILTIN_ROUTINE(date_current_datetime);
BUILTIN_ROUTINE(date_create_datetime);
BUILTIN_ROUTINE(date_create_date);
BUILTIN_ROUTINE(date_create_time);
BUILTIN_ROUTINE(date_valid_datetime);
BUILTIN_ROUTINE(date_valid_date);
BUILTIN_ROUTINE(date_valid_time);
// The increments return -1 when the date cannot be converted.
BUILTIN_ROUTINE(date_inc_year);
BUILTIN_ROUTINE(date_inc_month);
BUILTIN_ROUTINE(date_inc_week);
BUILTIN_ROUTINE(date_inc_day);
BUILTIN_ROUTINE(date_inc_hour);
BUILTIN_ROUTINE(date_inc_minute);
BUILTIN_ROUTINE(date_inc_second);
BUILTIN_ROUTINE(date_get_year);
BUILTIN_ROUTINE(date_get_month);
BUILTIN_ROUTINE(date_get_week);
BUILTIN_ROUTINE(date_get_day);
BUILTIN_ROUTINE(date_get_hour);
BUILTIN_ROUTINE(date_get_minute);
BUILTIN_ROUTINE(date_get_second);
BUILTIN_ROUTINE(date_get_weekday);
BUILTIN_ROUTINE(date_get_day_of_year);
BUILTIN_ROUTINE(date_get_hour_of_year);
BUILTIN_ROUTINE(date_get_minute_of_year);
BUILTIN_ROUTINE(date_get_second_of_year);
// The spans and comparisons read the numbers directly, so the time zone mode does not affect them.
BUILTIN_ROUTINE(date_year_span);
BUILTIN_ROUTINE(date_month_span);
BUILTIN_ROUTINE(date_week_span);
BUILTIN_ROUTINE(date_day_span);
BUILTIN_ROUTINE(date_hour_span);
BUILTIN_ROUTINE(date_minute_span);
BUILTIN_ROUTINE(date_second_span);
BUILTIN_ROUTINE(date_compare_datetime);
BUILTIN_ROUTINE(date_compare_date);
BUILTIN_ROUTINE(date_compare_time);
BUILTIN_ROUTINE(date_date_of);
BUILTIN_ROUTINE(date_time_of);
BUILTIN_ROUTINE(date_datetime_string);
BUILTIN_ROUTINE(date_date_string);
BUILTIN_ROUTINE(date_time_string);
BUILTIN_ROUTINE(date_days_in_month);
BUILTIN_ROUTINE(date_days_in_year);
BUILTIN_ROUTINE(date_leap_year);
BUILTIN_ROUTINE(date_is_today);
BUILTIN_ROUTINE(date_set_timezone);
BUILTIN_ROUTINE(date_get_timezone);

// The date built-ins, registered inside the "Misc.." group.
constexpr size_t kDateBuiltinCount = 49;
// Hands the whole table to add_builtins in one call.
void register_date_functions(const BuiltinContext& builtins);

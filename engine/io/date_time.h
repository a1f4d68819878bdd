#pragma once
// Date-times: a real counting days since 30 December 1899. Calendar fields use the local time zone
// or universal time (the time-zone mode, local at start).

#include <ctime>

// Seconds since 1970 of a date-time; false when it cannot be converted (before 1970).
bool date_to_seconds(double date, time_t* seconds);
double date_from_seconds(double seconds);
// The calendar fields of a date-time in the current mode, or in universal time or local time;
// false when it cannot be converted.
bool date_fields(double date, struct tm* fields);
bool date_fields_in(double date, struct tm* fields, bool utc);
void date_set_utc(bool utc);
bool date_utc();

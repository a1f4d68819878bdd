/*
 * Converts day-count dates to and from seconds since 1970, and breaks them into calendar fields in
 * the zone that the shared clock flag selects.
 */
#include "engine/io/date_time.h"

#include <cmath>

#include "engine/io/io_state.h"

namespace {

constexpr double kEpoch = 25569;

}  // namespace

bool date_to_seconds(double date, time_t* seconds) {
    const double t = date - kEpoch;
    const double s = std::fabs(t) > 0.0001 ? std::trunc(t * 86400) : std::trunc(date * 86400);
    // Written as a negation so that NaN is rejected too.
    if (!(s >= 0) || s > 253402300799.0) return false;  // before 1970, or past year 9999
    *seconds = time_t(s);
    return true;
}

double date_from_seconds(double seconds) {
    // The half second absorbs rounding before date_to_seconds truncates: 100 is stored as 100.5
    // and reads back as 100.
    return (seconds + 0.5) / 86400 + kEpoch;
}

bool date_fields_in(double date, struct tm* fields, bool utc) {
    time_t seconds;
    if (!date_to_seconds(date, &seconds)) return false;
    return (utc ? gmtime_r(&seconds, fields) : localtime_r(&seconds, fields)) != nullptr;
}

bool date_fields(double date, struct tm* fields) {
    return date_fields_in(date, fields, g_io.clock.utc);
}

void date_set_utc(bool utc) {
    g_io.clock.utc = utc;
}

bool date_utc() {
    return g_io.clock.utc;
}

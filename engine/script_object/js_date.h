#pragma once
// The Date library of the object runtime: Date objects holding a time value (milliseconds since
// 1970-01-01T00:00:00Z, or NaN), the constructor with now, UTC and parse, the prototype (of its
// members only toISOString works) and the time arithmetic they rest on. There is no local time
// zone: local time is UTC.

#include "engine/code/script_value.h"

class VQObjectBase;

namespace js_date {

constexpr double kMsPerDay = 86400000.0;
// The largest magnitude of a clipped time value.
constexpr double kTimeLimit = 8.64e15;

// The NaN the time arithmetic gives (bits 0x7FFFFFFFFFFFFFFF).
double NaN();

double Day(double t);
double DaysInYear(double year);
double DayFromYear(double year);
double TimeFromYear(double year);
// The largest year whose start is not after t; NaN for a time that is not finite.
double YearFromTime(double t);
bool InLeapYear(double t);
// 0 to 11, or -1 when the day is outside the year.
int MonthFromTime(double t);
double DateFromTime(double t);
double HourFromTime(double t);
double MinFromTime(double t);
double SecFromTime(double t);
double ms_from_time(double t);
// Each argument floored; NaN when any is NaN or infinite.
double MakeTime(double hour, double minute, double second, double ms);
double MakeDay(double year, double month, double date);
double MakeDate(double day, double time);
// NaN beyond the time limit, else floored.
double TimeClip(double t);

}  // namespace js_date

// A new Date object with the time value.
void JS_NewDateObject(ScriptValue* result, double time);

void JS_Date_Construct(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_Call(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_now(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_UTC(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_parse(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_toISOString(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_SetupDate();

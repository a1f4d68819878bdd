/*
 * Checks the script Date object and the calendar arithmetic under it. Dates are made through the
 * constructor's internal routine, their time is read straight from the stored primitive value in
 * milliseconds since the start of 1970, and toISOString gives a second view of the same time. A
 * date built from parts is range checked and becomes NaN when it is too far out, while a single
 * number is stored as given, so the two ways in are tested apart. Parsing, UTC and the clock are
 * reached as functions on the constructor.
 */
#include "engine/script_object/js_date.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/hot_counters.h"
#include "tests/engine/script_object/js_library_fixture.h"

namespace {

const double kJsDateNaN = std::numeric_limits<double>::quiet_NaN();

class JsDateTest : public JsLibraryTest {
protected:
    // new Date(args...) through its "[[Construct]]".
    static ScriptValue New(std::vector<ScriptValue> args) {
        // The construct routine is stored on the Date object as a plain pointer, so it has to be
        // cast back to the routine type before it can be called.
        auto routine = reinterpret_cast<TRoutine>(JS_OwnPointer(Global("Date").object, "[[Construct]]"));
        ScriptValue result;
        routine(result, nullptr, nullptr, int(args.size()), args.data());
        return result;
    }
    static ScriptValue Numbers(std::initializer_list<double> numbers, std::vector<ScriptValue>* out) {
        // Appends to the caller's vector without emptying it, so a vector used for a second date
        // must be cleared first, or the old parts would come before the new ones.
        for (double n : numbers) out->push_back(ScriptValue(n));
        return New(*out);
    }
    static double TimeOf(const ScriptValue& date) {
        const ScriptValue* stored = JS_FindOwnValue(date.object, "[[PrimitiveValue]]");
        // Stands for a date without a stored time. No test expects this number, so a missing
        // property shows up as a failure.
        return stored != nullptr ? stored->real : -12345;
    }
    // toISOString's text, or the thrown error.
    static std::string Iso(const ScriptValue& date) {
        // Drops any earlier exception, so the error looked up below can only come from this
        // toISOString call.
        JS_ExceptionReset();
        ScriptValue text = Invoke(date, "toISOString");
        const std::string thrown = Thrown();
        return thrown.empty() ? AsText(text) : thrown;
    }
    static double Parse(const char* text) { return Static("Date", "parse", {Text(text)}).real; }
};

// Sets TZ for the scope and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The text is copied at once, because the pointer from getenv may no longer be valid after
        // setenv changes the variable.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // The C library keeps its own time zone state, which follows TZ only when tzset runs, so
        // it is called after each change.
        tzset();
    }
    ~ScopedTimeZone() {
        // An empty optional means TZ was not set before. It is then removed, since setting it to
        // an empty text would be a different state.
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore TZ a second time, perhaps after another scope had changed it.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace

TEST_F(JsDateTest, ConstructFromParts) {
    struct Case {
        // Parts come in the order year, month, day, hours, minutes, seconds, milliseconds. Months
        // count from 0 and days from 1, and a missing day means the first. Each part is floored
        // and may run past its range: in {2000, 0, 0.5} the day becomes 0, the day before January
        // 1, so the date is 1999-12-31. The 1900 rule looks at the year before it is floored, so
        // 99.5 means the year 99.
        std::initializer_list<double> parts;
        double time;
        const char* iso;
    } cases[] = {
        {{2000, 0, 1}, 946684800000, "2000-01-01T00:00:00.000Z"},
        {{2000, 0}, 946684800000, "2000-01-01T00:00:00.000Z"},
        {{99, 0}, 915148800000, "1999-01-01T00:00:00.000Z"},  // 0 to 99 count from 1900
        {{0, 0}, -2208988800000, "1900-01-01T00:00:00.000Z"},
        {{99.5, 0}, -59042995200000, "0099-01-01T00:00:00.000Z"},   // not in 0 to 99 as read
        {{2016, 2, 1}, 1456790400000, "2016-03-01T00:00:00.000Z"},  // after a leap day
        {{2016, 1, 29}, 1456704000000, "2016-02-29T00:00:00.000Z"},
        {{2015, 1, 29}, 1425168000000, "2015-03-01T00:00:00.000Z"},     // no leap day: rolls on
        {{1900, 1, 29}, -2203891200000, "1900-03-01T00:00:00.000Z"},    // century, not leap
        {{2000, 1, 29, 12}, 951825600000, "2000-02-29T12:00:00.000Z"},  // 400th year, leap
        {{1600, 1, 29}, -11670998400000, "1600-02-29T00:00:00.000Z"},
        {{2000, 12, 1}, 978307200000, "2001-01-01T00:00:00.000Z"},  // months carry into the year
        {{2000, -1, 1}, 944006400000, "1999-12-01T00:00:00.000Z"},
        {{1970, 0, 1, 0, 0, 0, 1}, 1, "1970-01-01T00:00:00.001Z"},
        {{1969, 11, 31, 23, 59, 59, 999}, -1, "1969-12-31T23:59:59.999Z"},
        {{1970, 0, 1, 0, 0, 0, -1}, -1, "1969-12-31T23:59:59.999Z"},
        {{2000, 0, 1, 0, 30}, 946686600000, "2000-01-01T00:30:00.000Z"},
        {{2000, 0, 1, 25}, 946774800000, "2000-01-02T01:00:00.000Z"},            // hours carry into days
        {{2000, 0, 1, 0, 0, 0, 1.9}, 946684800001, "2000-01-01T00:00:00.001Z"},  // floored
        {{2000, 0, 0.5}, 946598400000, "1999-12-31T00:00:00.000Z"},
        {{1, 0, 1}, -2177452800000, "1901-01-01T00:00:00.000Z"},
        {{100, 0, 1}, -59011459200000, "0100-01-01T00:00:00.000Z"},
        {{275760, 8, 13}, 8.64e15, "275760-09-13T00:00:00.000Z"},  // the last clipped time
        {{-271821, 3, 20}, -8.64e15, "-271821-04-20T00:00:00.000Z"},
        {{2000, 0, 1, 0, 0, 0, 0, 99}, 946684800000, "2000-01-01T00:00:00.000Z"},  // 8th ignored
    };
    for (const Case& c : cases) {
        // A new vector for each row, because Numbers only adds to it.
        std::vector<ScriptValue> args;
        ScriptValue date = Numbers(c.parts, &args);
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(TimeOf(date), c.time);
        EXPECT_EQ(Iso(date), c.iso);
    }
    std::vector<ScriptValue> args;
    EXPECT_TRUE(std::isnan(TimeOf(Numbers({1e20, 0}, &args))));  // beyond the limit
    args.clear();
    // One millisecond after the last time in the table, 8.64e15, is already out of range.
    EXPECT_TRUE(std::isnan(TimeOf(Numbers({275760, 8, 13, 0, 0, 0, 1}, &args))));
    // In the date below, month and day both read as 0. Day 0 of January 2000 is December 31, 1999,
    // one day of 86400000 ms before 946684800000.
    args.clear();
    // A NaN or infinite part reads as 0.
    EXPECT_EQ(TimeOf(Numbers({2000, kJsDateNaN, std::numeric_limits<double>::infinity()}, &args)),
              946598400000);
    EXPECT_TRUE(errors().empty());
}

TEST_F(JsDateTest, ConstructFromATimeValueOrText) {
    struct Case {
        double time;
        // The stored time, which can differ from the input and from the text: 1.5 is held as 1.5
        // but printed as .001, because toISOString floors to whole milliseconds.
        double held;
        const char* iso;
    } cases[] = {
        {0, 0, "1970-01-01T00:00:00.000Z"},
        {-1, -1, "1969-12-31T23:59:59.999Z"},
        {86400000, 86400000, "1970-01-02T00:00:00.000Z"},
        {-86400000, -86400000, "1969-12-31T00:00:00.000Z"},
        {365 * 86400000.0, 365 * 86400000.0, "1971-01-01T00:00:00.000Z"},
        {68169600000, 68169600000, "1972-02-29T00:00:00.000Z"},  // the first leap day after the epoch
        {951782400000 - 1, 951782400000 - 1, "2000-02-28T23:59:59.999Z"},
        {-2203977600001, -2203977600001, "1900-02-27T23:59:59.999Z"},
        {1.5, 1.5, "1970-01-01T00:00:00.001Z"},       // held unclipped
        {kJsDateNaN, 0, "1970-01-01T00:00:00.000Z"},  // the number getter reads NaN as 0
        {8.64e15, 8.64e15, "275760-09-13T00:00:00.000Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        ScriptValue date = New({ScriptValue(c.time)});
        EXPECT_EQ(TimeOf(date), c.held);
        EXPECT_EQ(Iso(date), c.iso);
    }
    // The zone offset is subtracted, so 01:00 at +01:00 is midnight UTC.
    ScriptValue text = New({Text("2000-01-01T01:00:00.000+01:00")});
    EXPECT_EQ(TimeOf(text), 946684800000);
    // Unreadable text gives time 0 and not NaN, so such a date cannot be told from the start of
    // 1970.
    EXPECT_EQ(TimeOf(New({Text("no date")})), 0);
    // A number held unclipped beyond the limit has no calendar text.
    ScriptValue huge = New({ScriptValue(1e300)});
    // A single number is not range checked when stored. The limit applies only when the calendar
    // text is asked for, which then raises the RangeError.
    EXPECT_EQ(TimeOf(huge), 1e300);
    EXPECT_EQ(Iso(huge), "RangeError: NoMessage");
    std::vector<ScriptValue> args;
    // Parts beyond the limit are stored as NaN, and asking for their text ends in the same
    // RangeError.
    EXPECT_EQ(Iso(Numbers({1e20, 0}, &args)), "RangeError: NoMessage");
}

// The fields have fixed places and widths and are read from left to right. Reading stops at the
// first one that does not fit, and what was read before it still counts: "2000-1" keeps the year
// and falls back to January 1. Without a full four-digit year the result is 0. A zone is
// subtracted from the time, so -00:30 adds 1800000 ms to 946684800000 and gives 946686600000.
TEST_F(JsDateTest, ParseTable) {
    struct Case {
        const char* text;
        double time;
    } cases[] = {
        {"2000-01-01T00:00:00.000Z", 946684800000},
        {"2000-01-01T01:00:00.000+01:00", 946684800000},
        {"1999-12-31T23:00:00.000-01:00", 946684800000},
        {"2000-01-01T00:00:00.000-00:30", 946686600000},
        {"2000-01-01T05:00:00.000+05", 946684800000},  // zone hours count without minutes
        {"2000-01-01T00:00:00.000+0", 946684800000},   // a cut zone hour counts nothing
        {"2000-06", 959817600000},                     // the first day of the month
        {"2000-06-", 959817600000},
        {"2000-1", 946684800000},  // a cut month is not read
        {"2000", 946684800000},
        {"2016-02-29", 1456704000000},
        {"2016-02-29T12:34:56", 1456749296000},
        {"2016-02-29T12:34:56.7", 1456749296000},  // a cut fraction is not read
        {"2016-02-29 12:34", 1456704000000},       // a blank for the T ends the reading
        {"1969-12-31T23:59:59.999Z", -1},
        {"1970-01-01T00:00:00.000Zjunk", 0},
        {"no date", 0},  // not a date: the start of 1970
        {"", 0},
        {"20", 0},
        {" 2000", 0},
        {"２０００", 0},  // only ASCII digits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text), c.time);
    }
    EXPECT_TRUE(errors().empty());
    // Something that is no text stops at the text getter.
    Static("Date", "parse", {});
    Static("Date", "parse", {ScriptValue(5.0)});
    // One error for the missing argument and one for the number. Unreadable texts in the table
    // logged none, so only a wrong kind of argument is reported.
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(JsDateTest, UtcTable) {
    struct Case {
        // These go through the same part rules as the constructor, so {70} is 1970 and gives 0.
        // Here a lone number is a year, whereas the constructor takes it as a time.
        std::vector<double> parts;
        double time;
    } cases[] = {
        {{}, -2208988800000},  // year 0 counts as 1900
        {{2000}, 946684800000},
        {{2000, 1, 29, 12}, 951825600000},
        {{2000, 0, 1, 0, 0, 0, -1}, 946684799999},
        {{70}, 0},
        {{kJsDateNaN}, -2208988800000},  // the number getter reads NaN as 0
        {{275760, 8, 13}, 8.64e15},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args;
        for (double part : c.parts) args.push_back(ScriptValue(part));
        EXPECT_EQ(Static("Date", "UTC", args).real, c.time) << c.parts.size();
    }
    // Out of range gives NaN, both for a huge year and for September 14, 275760, one day after the
    // last valid time.
    EXPECT_TRUE(std::isnan(Static("Date", "UTC", {ScriptValue(1e20)}).real));
    EXPECT_TRUE(
        std::isnan(Static("Date", "UTC", {ScriptValue(275760.0), ScriptValue(8.0), ScriptValue(14.0)}).real));
}

TEST_F(JsDateTest, ClockGivesWholeSeconds) {
    // The clock is read on both sides of the calls. The upper bound holds only because the Date
    // times are cut to whole seconds like these: with milliseconds kept, a time could pass an
    // after taken in the same second.
    const double before = double(std::time(nullptr)) * 1000;
    const double now = Static("Date", "now").real;
    const double made = TimeOf(New({}));
    const double after = double(std::time(nullptr)) * 1000;
    for (double t : {now, made}) {
        EXPECT_EQ(std::fmod(t, 1000), 0);
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
    }
}

// The runtime has no local time zone: whatever TZ says, dates are UTC.
TEST_F(JsDateTest, LocalTimeIsUtc) {
    // In this notation a minus sign means east of Greenwich, so local time would be nine and a
    // half hours ahead of UTC. Had the zone been used, 23:30 would have been stored as 14:00 UTC,
    // and the checks below would fail.
    ScopedTimeZone zone("XST-09:30");
    std::vector<ScriptValue> args;
    ScriptValue date = Numbers({2016, 1, 29, 23, 30}, &args);
    EXPECT_EQ(TimeOf(date), 1456788600000);
    EXPECT_EQ(Iso(date), "2016-02-29T23:30:00.000Z");
    // A text without a zone is taken as UTC too, and gives the same time as the parts above.
    EXPECT_EQ(Parse("2016-02-29T23:30:00.000"), 1456788600000);
    EXPECT_EQ(Static("Date", "UTC", {ScriptValue(2016.0), ScriptValue(1.0), ScriptValue(29.0)}).real,
              1456704000000);
    EXPECT_EQ(Iso(New({ScriptValue(0.0)})), "1970-01-01T00:00:00.000Z");
}

TEST_F(JsDateTest, OnlyToIsoStringIsImplemented) {
    ScriptValue date = New({ScriptValue(0.0)});
    const char* members[] = {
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
        "toJSON",
    };
    // The members live on the prototype, which the constructor keeps in slot 0.
    VQObjectBase* prototype = JS_SlotObject(Global("Date").object, 0);
    for (const char* member : members) {
        SCOPED_TRACE(member);
        // The member must exist, and yet calling it must throw: a script finds the function and
        // gets a ReferenceError, not a missing property.
        EXPECT_EQ(Describe(prototype, member).substr(0, 2), "6:");
        // Without this the exception from the member before would satisfy the check, even if this
        // call threw nothing.
        JS_ExceptionReset();
        Invoke(date, member, {ScriptValue(1.0)});
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    }
    EXPECT_EQ(Describe(prototype, "toISOString").substr(0, 2), "6:");
    // Called as a function the Date is made, then its text is asked of the unimplemented toString.
    JS_ExceptionReset();
    // Starts at 7 so the last check can show that the failed call left the result alone.
    ScriptValue result(7.0);
    JS_Date_Call(result, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    EXPECT_EQ(result.real, 7.0);
}

TEST_F(JsDateTest, ObjectsAndConstructorShape) {
    ScriptValue constructor = Global("Date");
    ASSERT_TRUE(JS_IsObjectValue(&constructor));
    EXPECT_EQ(Describe(g_hot.code.global_object(), "Date").substr(0, 2), "0:");
    EXPECT_EQ(AsText(Member(constructor, "length")), "7");
    EXPECT_EQ(AsText(Member(Member(constructor, "UTC"), "length")), "7");
    EXPECT_EQ(AsText(Member(Member(constructor, "now"), "length")), "0");
    EXPECT_EQ(AsText(Member(Member(constructor, "parse"), "length")), "0");
    for (const char* name : {"now", "UTC", "parse"})
        EXPECT_EQ(Describe(constructor.object, name).substr(0, 2), "0:");
    // The prototype is reached in two ways, through slot 0 of the constructor and through the
    // realm, and both must give the same object. New dates link to it, and it links back through
    // "constructor".
    VQObjectBase* prototype = JS_SlotObject(constructor.object, 0);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype, js_realm().date_prototype);
    EXPECT_TRUE(JS_ClassIs(prototype, "Date"));
    EXPECT_EQ(prototype->prototype(), js_realm().object_prototype);
    EXPECT_EQ(JS_FindOwnValue(prototype, "constructor")->object, constructor.object);
    EXPECT_EQ(JS_FindOwnValue(prototype, "constructor")->flags & JS_ATTRIBUTES, 0u);
    ScriptValue date = New({ScriptValue(5.0)});
    EXPECT_TRUE(JS_ClassIs(date.object, "Date"));
    EXPECT_EQ(date.object->prototype(), prototype);
    EXPECT_EQ(Describe(date.object, "[[PrimitiveValue]]"), "0:5");
    // instanceof sees the prototype in slot 0.
    EXPECT_EQ(JS_HasInstance(constructor.object, &date), 1);
    // Any object holding a primitive value is accepted by toISOString; others are a RangeError.
    ScriptValue to_iso = Member(ObjectValue(prototype), "toISOString");
    auto boolean_construct =
        reinterpret_cast<TRoutine>(JS_OwnPointer(Global("Boolean").object, "[[Construct]]"));
    ScriptValue yes = Bool(true);
    ScriptValue boolean;
    boolean_construct(boolean, nullptr, nullptr, 1, &yes);
    // The Boolean object holds true, which is read as the number 1, so the text is one millisecond
    // after the start of 1970.
    EXPECT_EQ(AsText(Apply(to_iso, boolean.object, {})), "1970-01-01T00:00:00.001Z");
    // The Date prototype is refused as well, since it holds no time of its own. The cast gives the
    // null the same type as the other two, which the braced list needs to form a single element
    // type.
    for (VQObjectBase* refused : {prototype, NewObject(), static_cast<VQObjectBase*>(nullptr)}) {
        JS_ExceptionReset();
        Apply(to_iso, refused, {});
        EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    }
}

namespace {

void throws_type_error(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    JS_ThrowTypeError("no number");
}

}  // namespace

// A part whose conversion throws leaves the time at 0.
TEST_F(JsDateTest, ThrowingPartGivesTimeZero) {
    VQObjectBase* part = NewObject();
    Define(part, "valueOf", ObjectValue(NewFunction(throws_type_error)), 7);
    // The throwing part sits between two good ones. A date object still comes back, with the
    // exception left pending for the caller, so the caller must look at the exception and not at
    // the object.
    ScriptValue date = New({ScriptValue(2000.0), ObjectValue(part), ScriptValue(3.0)});
    EXPECT_EQ(Thrown(), "TypeError: no number");
    EXPECT_EQ(TimeOf(date), 0);
    // An exception already in flight before the call (a catch block) does not count.
    ScriptValue later = New({ScriptValue(2000.0), ScriptValue(0.0)});
    // No reset comes before this second date, so the exception from the first is still in flight.
    // Adding one would leave nothing for this check to test.
    EXPECT_EQ(TimeOf(later), 946684800000);
}

TEST_F(JsDateTest, YearBoundariesOfTheArithmetic) {
    using namespace js_date;
    // The years cover each leap rule, with 1900 and 2100 as common years and 1600 and 2000 as leap
    // years, and both signs. January of -271821 lies before the earliest clipped time, so the
    // arithmetic must also work outside the range of TimeClip.
    for (double year :
         {-271821.0, -1.0, 0.0, 1.0, 1600.0, 1900.0, 1969.0, 1970.0, 1972.0, 2000.0, 2100.0, 275760.0}) {
        SCOPED_TRACE(year);
        const double start = TimeFromYear(year);
        EXPECT_EQ(YearFromTime(start), year);
        // One millisecond before a year starts must be December 31 of the year before, which
        // catches an estimate of the year that is off by one.
        EXPECT_EQ(YearFromTime(start - 1), year - 1);
        EXPECT_EQ(MonthFromTime(start), 0);
        EXPECT_EQ(DateFromTime(start), 1);
        EXPECT_EQ(MonthFromTime(start - 1), 11);
        EXPECT_EQ(DateFromTime(start - 1), 31);
        EXPECT_EQ(InLeapYear(start), DaysInYear(year) == 366);
    }
    EXPECT_EQ(DaysInYear(2000), 366);
    EXPECT_EQ(DaysInYear(1900), 365);
    EXPECT_EQ(DaysInYear(2016), 366);
    EXPECT_EQ(DaysInYear(-4), 366);
    EXPECT_TRUE(std::isnan(YearFromTime(kJsDateNaN)));
    // The month of a NaN time is -1, unlike the year, which stays NaN, so a caller must test for
    // -1 before using the month as an index.
    EXPECT_EQ(MonthFromTime(kJsDateNaN), -1);
    EXPECT_TRUE(std::isnan(MakeTime(1, kJsDateNaN, 0, 0)));
    EXPECT_TRUE(std::isnan(MakeDay(2000, std::numeric_limits<double>::infinity(), 1)));
    EXPECT_TRUE(std::isnan(MakeDate(kJsDateNaN, 0)));
    EXPECT_TRUE(std::isnan(TimeClip(8.64e15 + 1)));
    EXPECT_EQ(TimeClip(-1.5), -2);  // floors
    // Parts are floored and not truncated, so -0.5 hours counts as -1 hour, or -3600000 ms.
    EXPECT_EQ(MakeTime(-0.5, 0, 0, 0), -3600000);
    uint64_t bits = 0;
    const double nan = NaN();
    // Compares bits, as NaN never equals itself. The pattern is the same one that undefined
    // converts to in the number conversions.
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
}

/*
 * Calls date, game speed, external library and debug message builtins with fixed arguments and
 * compares results, error texts or console output with known values. The fixture switches the date
 * code to UTC for the length of a test, so expected hours and day numbers don't depend on the
 * machine's time zone. Error texts collect in errors() in call order, which lets one test make
 * several bad calls and check them by position afterwards.
 */
#include "engine/function/function_misc.h"

#include "engine/code/consoles.h"
#include "engine/io/date_time.h"
#include "engine/io/date_builtins.h"
#include "tests/engine/function/builtin_call.h"

namespace {

class MiscBuiltinsTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        date_set_utc(true);
    }
    void TearDown() override {
        date_set_utc(false);
        ErrorCaptureTest::TearDown();
    }
    static double make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return call_real(F_date_create_datetime, {y, mo, d, h, mi, s});
    }
};

TEST_F(MiscBuiltinsTest, DateFieldsOnFixedDates) {
    const double d = make(2017, 12, 2, 13, 45, 10);
    EXPECT_EQ(call_real(F_date_get_year, {d}), 2017);
    EXPECT_EQ(call_real(F_date_get_month, {d}), 12);
    EXPECT_EQ(call_real(F_date_get_day, {d}), 2);
    EXPECT_EQ(call_real(F_date_get_hour, {d}), 13);
    EXPECT_EQ(call_real(F_date_get_minute, {d}), 45);
    EXPECT_EQ(call_real(F_date_get_second, {d}), 10);
    EXPECT_EQ(call_real(F_date_get_weekday, {d}), 6);  // a Saturday
    EXPECT_EQ(call_real(F_date_get_day_of_year, {make(2017, 1, 1)}), 1);
    // Hours of the year count from zero, so 05:30 on 1 January gives 5, while the day of the year
    // above starts at 1.
    EXPECT_EQ(call_real(F_date_get_hour_of_year, {make(2017, 1, 1, 5, 30)}), 5);
    EXPECT_EQ(call_real(F_date_get_week, {make(2017, 1, 7)}), 1);
    EXPECT_EQ(call_real(F_date_days_in_month, {make(2016, 2, 10)}), 29);
    EXPECT_EQ(call_real(F_date_leap_year, {make(2100, 1, 1)}), 0);
    EXPECT_EQ(call_real(F_date_get_year, {100.0}), -1);  // before 1970
    // A date is a day number with the time as its fraction: 1 January 1970 is 25569, so the next
    // midnight is 25570.
    EXPECT_NEAR(make(1970, 1, 2), 25570.0, 1e-5);
}

TEST_F(MiscBuiltinsTest, IncrementsNormaliseTheCalendar) {
    // 31 January plus one month is 31 February; with 28 days in that month, the 3 left over make
    // it 3 March. In leap year 2016 the overflow is 2 days.
    const double march = call_real(F_date_inc_month, {make(2017, 1, 31), 1});
    EXPECT_EQ(call_real(F_date_get_month, {march}), 3);
    EXPECT_EQ(call_real(F_date_get_day, {march}), 3);
    EXPECT_EQ(call_real(F_date_get_day, {call_real(F_date_inc_month, {make(2016, 1, 31), 1})}), 2);
    EXPECT_EQ(call_real(F_date_get_day, {call_real(F_date_inc_week, {make(2017, 1, 1), 2})}), 15);
}

TEST_F(MiscBuiltinsTest, ValidityComparisonsAndPreEpochCreation) {
    EXPECT_EQ(call_real(F_date_valid_date, {1969, 1, 1}), 0);
    EXPECT_EQ(call_real(F_date_valid_date, {2016, 2, 29}), 1);
    EXPECT_EQ(call_real(F_date_valid_date, {2017, 2, 29}), 0);
    EXPECT_EQ(call_real(F_date_valid_time, {24, 0, 0}), 0);
    // The date comparison looks at the whole day, 10 in both values; the time comparison looks at
    // the fraction, where .9 is later than .1.
    EXPECT_EQ(call_real(F_date_compare_date, {10.9, 10.1}), 0);
    EXPECT_EQ(call_real(F_date_compare_time, {10.9, 10.1}), 1);
    EXPECT_EQ(call_real(F_date_day_span, {3.0, 1.5}), 1.5);
    make(1969, 12, 31, 23);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(
        errors().back().find("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect"),
        std::string::npos);
}

TEST_F(MiscBuiltinsTest, GameSpeed) {
    call_builtin(F_game_set_speed, {30, 0});
    EXPECT_EQ(call_real(F_game_get_speed, {0}), 30);
    // Type 1 is microseconds per frame: 1000000 / 30 = 33333.333.
    EXPECT_NEAR(call_real(F_game_get_speed, {1}), 33333.333, 0.001);
    // A negative speed is refused and leaves 30 in place.
    call_builtin(F_game_set_speed, {-1, 0});
    EXPECT_EQ(call_real(F_game_get_speed, {0}), 30);
    call_builtin(F_game_set_speed, {0, 1});
    EXPECT_EQ(call_real(F_game_get_speed, {0}), 0);
}

TEST_F(MiscBuiltinsTest, ExternalDefineChecksItsArguments) {
    std::vector<ScriptValue> seventeen{"lib.dll", "f", 0, 0, 17};
    for (int i = 0; i < 17; ++i) seventeen.emplace_back(0);
    EXPECT_EQ(call_real(F_external_define, seventeen), -1);
    // The fifth value is the argument count and one type per argument follows; the 1 among these
    // five types marks a string.
    std::vector<ScriptValue> text_of_five{"lib.dll", "f", 0, 0, 5, 0, 1, 0, 0, 0};
    EXPECT_EQ(call_real(F_external_define, text_of_five), -1);
    EXPECT_EQ(call_real(F_external_define, {"lib.dll", "f", 0, 0}), -1);
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_NE(errors()[0].find("DLL functions can have at most 16 arguments"), std::string::npos);
    EXPECT_NE(errors()[1].find("DLL functions with more than 4 arguments cannot have string arguments"),
              std::string::npos);
    EXPECT_NE(errors()[2].find("Wrong number of arguments to external_define()"), std::string::npos);
    EXPECT_EQ(call_real(F_external_call, {-1}), -1);
}

// The text form of a long value grows its block past the first allocation.
TEST_F(MiscBuiltinsTest, DebugMessageOfALongValuePrintsItWhole) {
    ScriptValue array;
    array.array = shared_array_new(&array);
    array.kind = VALUE_ARRAY;
    for (int i = 0; i < 100; ++i) {
        const ScriptValue element(1234.5);
        array_set_element(&array, &element, i);
    }
    std::string printed;
    OutputConsole.CaptureInto(&printed);
    show_debug_message_direct(&array);
    const ScriptValue real(1.5);
    show_debug_message_direct(&real);
    // Ends the capture before printed is read or goes out of scope, since the console was given
    // its address.
    OutputConsole.CaptureInto(nullptr);
    value_release(&array);
    EXPECT_EQ(printed.substr(0, 12), "{ { 1234.50,");
    size_t count = 0;
    for (size_t at = printed.find("1234.50"); at != std::string::npos; at = printed.find("1234.50", at + 1))
        ++count;
    EXPECT_EQ(count, 100u);
    // The row's last element has no comma, and the 1.50 line shows that a short message carries
    // nothing over from the long one before it.
    EXPECT_NE(printed.find("1234.50 },  }\n1.50\n"), std::string::npos) << printed;
}

}  // namespace

/*
 * Checks the script Math object by looking its members up on the global object and calling them as
 * script functions, so lookup, argument conversion and result are tested together. Results pass
 * through a text form, which lets one string comparison cover NaN, infinities and signed zero. The
 * random test depends on the order of draws after seeding: an extra draw in between would shift
 * the expected values.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/hot_counters.h"
#include "engine/base/random_generator.h"
#include "engine/script_object/js_math.h"
#include "tests/engine/script_object/js_library_fixture.h"

namespace {

using JsMathTest = JsLibraryTest;

const double kMathInf = std::numeric_limits<double>::infinity();
const double kMathNaN = std::nan("");

// The number as a text that tells -0 and NaN apart.
std::string Show(const ScriptValue& value) {
    // A result of another kind gets a text that matches no table entry, so a wrong result type
    // fails the case instead of having its real field read.
    if (value.kind_of() != VALUE_REAL) return "kind " + std::to_string(value.kind_of());
    const double x = value.real;
    // NaN must be caught first: it compares unequal to 0 and would reach snprintf, whose spelling
    // of it varies by platform.
    if (std::isnan(x)) return "NaN";
    // Both zeros compare equal to 0, so the sign bit has to separate them.
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// The arguments are taken by value because the call gets a writable pointer to them, while the
// case table keeps its own.
ScriptValue Math(const char* name, std::vector<ScriptValue> args) {
    ScriptValue math;
    JS_Get(g_hot.code.global_object(), &math, "Math");
    ScriptValue function;
    JS_Get(math.object, &function, name);
    ScriptValue result;
    JS_CallFunction(math.object, &result, function.object, int(args.size()), args.data());
    return result;
}

uint64_t Bits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

}  // namespace

// The table pins the edge results. With two zeros max keeps the first, so (0, -0) gives 0 and (-0,
// 0) gives -0. Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4, while NaN, 3e9 and
// -infinity round to the lowest 32-bit integer. Without arguments max gives -infinity and min
// infinity.
TEST_F(JsMathTest, FunctionsAgainstTheirTable) {
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* result;
    } cases[] = {
        {"abs", {}, "NaN"},
        {"abs", {ScriptValue(-kMathInf)}, "inf"},
        {"abs", {Text("-3")}, "3"},
        {"sqrt", {ScriptValue(kMathNaN)}, "NaN"},
        {"sqrt", {ScriptValue(-1.0)}, "NaN"},
        {"exp", {ScriptValue(-kMathInf)}, "0"},
        {"log", {ScriptValue(0.0)}, "-inf"},
        {"floor", {ScriptValue(-0.0)}, "-0"},
        {"ceil", {ScriptValue(-0.5)}, "-0"},
        {"atan2", {ScriptValue(1.0)}, "NaN"},
        {"atan2", {ScriptValue(0.0), ScriptValue(-1.0)}, "3.1415926535897931"},
        {"max", {}, "-inf"},
        {"min", {}, "inf"},
        {"max", {ScriptValue(1.0), ScriptValue(kMathNaN), ScriptValue(3.0)}, "NaN"},
        {"min", {ScriptValue(kMathNaN)}, "NaN"},
        {"min", {ScriptValue(4.0), Text("2"), ScriptValue(3.0)}, "2"},
        {"max", {ScriptValue(0.0), ScriptValue(-0.0)}, "0"},
        {"max", {ScriptValue(-0.0), ScriptValue(0.0)}, "-0"},
        {"round", {ScriptValue(2.5)}, "2"},
        {"round", {ScriptValue(3.5)}, "4"},
        {"round", {ScriptValue(-2.5)}, "-2"},
        {"round", {ScriptValue(1.5)}, "2"},
        {"round", {ScriptValue(0.5)}, "0"},
        {"round", {ScriptValue(-0.0)}, "0"},
        {"round", {ScriptValue(kMathNaN)}, "-2147483648"},
        {"round", {ScriptValue(3e9)}, "-2147483648"},
        {"round", {ScriptValue(-kMathInf)}, "-2147483648"},
        {"pow", {ScriptValue(2.0)}, "NaN"},
        {"pow", {ScriptValue(kMathNaN), ScriptValue(0.0)}, "1"},
        {"pow", {ScriptValue(1.0), ScriptValue(kMathInf)}, "NaN"},
        {"pow", {ScriptValue(-8.0), ScriptValue(1.0 / 3)}, "NaN"},
        {"pow", {ScriptValue(-2.0), ScriptValue(3.0)}, "-8"},
        {"pow", {ScriptValue(-0.0), ScriptValue(-3.0)}, "-inf"},
        {"pow", {ScriptValue(-0.0), ScriptValue(3.0)}, "-0"},
        {"pow", {ScriptValue(-0.0), ScriptValue(2.0)}, "0"},
        {"pow", {ScriptValue(0.5), ScriptValue(-kMathInf)}, "inf"},
        {"pow", {ScriptValue(3.0), ScriptValue(-kMathInf)}, "0"},
        {"pow", {ScriptValue(-kMathInf), ScriptValue(3.0)}, "-inf"},
        {"pow", {ScriptValue(-kMathInf), ScriptValue(-3.0)}, "-0"},
        {"pow", {ScriptValue(kMathInf), ScriptValue(-1.0)}, "0"},
        {"pow", {ScriptValue(-2.0), ScriptValue(2147483648.0)}, "NaN"},
        {"pow", {ScriptValue(-kMathInf), ScriptValue(2147483649.0)}, "inf"},
        {"pow", {ScriptValue(2.0), ScriptValue(10.0)}, "1024"},
    };
    for (auto& c : cases) {
        JS_ExceptionReset();
        EXPECT_EQ(Show(Math(c.name, c.args)), c.result) << c.name;
        EXPECT_EQ(Thrown(), "") << c.name;
    }
}

TEST_F(JsMathTest, ConversionFailuresStopTheCall) {
    // An object whose valueOf throws: max stops at it and reports nothing more.
    VQObjectBase* bad = NewObject();
    Define(bad, "valueOf",
           ObjectValue(NewFunction([](ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
               JS_ThrowRangeError("from valueOf");
           })),
           7);
    for (const char* name : {"abs", "max", "pow"}) {
        JS_ExceptionReset();
        // The failing object comes second: abs reads its first argument alone and must not throw,
        // while max and pow go on to convert the second. The abs case then repeats with the object
        // first.
        Math(name, {ScriptValue(1.0), ObjectValue(bad)});
        if (std::strcmp(name, "abs") == 0) {
            EXPECT_EQ(Thrown(), "");
            Math(name, {ObjectValue(bad)});
        }
        EXPECT_EQ(Thrown(), "RangeError: from valueOf") << name;
    }
}

TEST_F(JsMathTest, RandomDrawsTheSeededFifteenBitSequence) {
    JS_Math_Seed(kRandomGameSeed);
    const double expected[] = {15734 / 32767.0, 17252 / 32767.0, 2291 / 32767.0};
    for (double e : expected) EXPECT_EQ(Math("random", {}).real, e);
    JS_Math_Seed(0);
    for (int i = 0; i < 2000; ++i) {
        const double r = Math("random", {}).real;
        ASSERT_TRUE(r >= 0 && r <= 1);
        // A draw is k / 32767 for a whole k, so scaling, rounding and dividing again must give
        // back the very same double. At k = 32767 the draw is exactly 1, which the range check
        // above admits.
        ASSERT_EQ(std::round(r * 32767) / 32767, r);
    }
}

TEST_F(JsMathTest, ConstantsAndFunctionsAreFixed) {
    ScriptValue math = Global("Math");
    EXPECT_EQ(Bits(Member(math, "PI").real), 0x400921FB54442D18ull);
    EXPECT_EQ(Bits(Member(math, "SQRT2").real), 0x3FF6A09E667F3BCDull);
    EXPECT_EQ(Bits(Member(math, "LOG10E").real), 0x3FDBCB7B1526E50Eull);
    EXPECT_EQ(Describe(math.object, "E"), "0:2.718281828459045");
    EXPECT_EQ(Describe(g_hot.code.global_object(), "Math").substr(0, 2), "0:");
    EXPECT_EQ(math.object->class_name(), std::string("Math"));
    // E has attributes 0, so neither this write of 1 nor the delete after it may change what is
    // read back.
    ScriptValue changed(1.0);
    JS_Put(math.object, &changed, "E", false);
    ScriptValue deleted;
    JS_Delete(math.object, &deleted, "E");
    EXPECT_EQ(Member(math, "E").real, M_E);
    for (const char* name : {"max", "random", "atan2"}) {
        EXPECT_EQ(Describe(math.object, name).substr(0, 2), "0:") << name;
        EXPECT_EQ(AsText(Member(Member(math, name), "length")), "0") << name;
    }
}

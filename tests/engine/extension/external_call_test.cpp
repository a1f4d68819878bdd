/*
 * Exercises calls into a real shared library, from finding the file and defining a function to
 * converting arguments, calling and freeing. DLL_Define gives an index, or -1 on refusal, and
 * DLL_Call takes that index. The last tests reach the same functions through extension numbers and
 * bound ids. Messages are checked by reading back the log file that the fixture sets up.
 */
#include "engine/extension/external_call.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/code/function_table.h"
#include "engine/extension/extension_functions.h"
#include "engine/interpreter/calls.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

constexpr int32_t R = DLL_TYPE_REAL;
constexpr int32_t T = DLL_TYPE_TEXT;

class ExternalCallTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        DLL_SetLibraryFolder(TEST_EXTENSION_DIR);
        // mkstemp creates the file and writes its final name into log_ in place. Only the name is
        // needed afterwards, so the descriptor is closed at once.
        close(mkstemp(log_));
        Console_SetOutputFiles(log_, log_);
    }
    void TearDown() override {
        DLL_SetLibraryFolder(nullptr);
        std::remove(log_);
        ExecTest::TearDown();
    }
    int32_t define(const char* name, std::vector<int32_t> types, int32_t result = R,
                   const char* library = "ext_sample.dll") {
        // The parameter count comes from the vector, so count and type list can't disagree.
        return DLL_Define(library, name, 0, int32_t(types.size()), types.data(), result);
    }
    ScriptValue call(int32_t index, std::vector<ScriptValue> args) {
        // Starts as a text so that a call which leaves the result unwritten can't pass for a real
        // 0.
        ScriptValue result("stale");
        DLL_Call(index, int32_t(args.size()), args.data(), &result);
        return result;
    }
    // Reads the library's own counter through a normal extension call, so it needs extension calls
    // switched on.
    double calls() { return call(define("ext_calls", {}), {}).real; }
    std::string log() {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    char log_[32] = "/tmp/ext_logXXXXXX";
};

TEST_F(ExternalCallTest, LibraryIsFoundOnlyInItsFolder) {
    // The name maps to "lib" + name + ".so" in the set folder, with or without the ".dll" ending.
    EXPECT_EQ(DLL_ResolveLibrary("ext_sample.dll"), std::string(TEST_EXTENSION_DIR) + "libext_sample.so");
    EXPECT_EQ(DLL_ResolveLibrary("ext_sample"), std::string(TEST_EXTENSION_DIR) + "libext_sample.so");
    for (const char* outside :
         {"../ext/ext_sample.dll", "/usr/lib/x86_64-linux-gnu/libc.so.6", "libc.so.6", "m.dll", "..", ""})
        EXPECT_EQ(DLL_ResolveLibrary(outside), "") << outside;
    EXPECT_EQ(define("cos", {R}, R, "m.dll"), -1);
    EXPECT_NE(log().find("LoadLibraryA failed with error code"), std::string::npos);
}

TEST_F(ExternalCallTest, RealAndTextShapes) {
    const int32_t add = define("ext_add", {R, R});
    ASSERT_EQ(add, 0);
    EXPECT_EQ(call(add, {2.5, "12"}).real, 14.5);  // a text for a real parameter is parsed
    const int32_t join = define("ext_join", {T, R, T, R}, T);
    // Mixed types are accepted here because there are only four parameters. The text "3" is parsed
    // to the real 3 and comes back as "3" in the joined text.
    ScriptValue joined = call(join, {"a", 1.5, 7.0, "3"});
    ASSERT_NE(value_get_text(&joined), nullptr);
    // A real for a text parameter arrives as its text form, never as a null pointer.
    EXPECT_STREQ(value_get_text(&joined), "a|1.5|7|3");
    const int32_t length = define("ext_length", {T});
    // The real 2 arrives as the text "2", which has length 1.
    EXPECT_EQ(call(length, {ScriptValue(2.0)}).real, 1.0);
    EXPECT_EQ(call(length, {ScriptValue()}).real, 9.0);  // "undefined"
    ScriptValue many[16];
    for (int i = 0; i < 16; ++i) many[i] = double(i + 1);
    const int32_t sum = define("ext_sum16", std::vector<int32_t>(16, R));
    ScriptValue result;
    DLL_Call(sum, 16, many, &result);
    // 1 + 2 + ... + 16 = 16 * 17 / 2 = 136, so a lost or repeated argument would change the sum.
    EXPECT_EQ(result.real, 136.0);
    // A null text result leaves the real 0.
    EXPECT_EQ(call(define("ext_nothing", {}, T), {}).kind_of(), VALUE_REAL);
}

TEST_F(ExternalCallTest, DefinitionsAreRefusedWithTheirMessages) {
    EXPECT_EQ(define("ext_sum16", std::vector<int32_t>(17, R)), -1);
    EXPECT_NE(
        log().find("ERROR :: DLL_Define :: function ext_sum16 has too many parameters (limit 16) - has 17\n"),
        std::string::npos);
    // Five parameters are within the limit of 16, but above four they must all be real, and the
    // last is a text.
    EXPECT_EQ(define("ext_sum16", {R, R, R, R, T}), -1);
    EXPECT_NE(log().find(
                  "ERROR :: DLL_Define :: function ext_sum16 has more than 4 parameters and they are not all "
                  "numbers\n"),
              std::string::npos);
    EXPECT_EQ(define("ext_missing", {R}), -1);
    // A refused definition takes no slot, so the count is still zero after three of them.
    EXPECT_EQ(DLL_Count(), 0);
    // The suffix is the argument size in bytes: 8 for each real and 4 for the text pointer, so 8 +
    // 4 + 8 = 20.
    EXPECT_EQ(DLL_DecoratedName("ext_add", 3, std::vector<int32_t>{R, T, R}.data()), "_ext_add@20");
}

TEST_F(ExternalCallTest, UnusableCallsYieldZeroWithoutEnteringTheRoutine) {
    const int32_t add = define("ext_add", {R, R});
    const double before = calls();
    // Three refusals follow: an argument count that differs from the definition, an index that was
    // never defined, and extension calls switched off.
    EXPECT_EQ(call(add, {1.0, 2.0, 3.0}).real, 0.0);
    EXPECT_EQ(call(99, {}).real, 0.0);
    CommandLine_Options().extension_calls_off = true;
    EXPECT_EQ(call(add, {1.0, 2.0}).real, 0.0);
    // Must be switched back before calls() below, which would otherwise get zero itself. The
    // option also outlives this test.
    CommandLine_Options().extension_calls_off = false;
    EXPECT_EQ(calls(), before);
}

TEST_F(ExternalCallTest, OneLoadPerLibraryAndFreeByResolvedPath) {
    const int32_t add = define("ext_add", {R, R});
    const int32_t length = define("ext_length", {T});
    DLL_Free("other.dll");  // names another library
    EXPECT_EQ(call(add, {1.0, 2.0}).real, 3.0);
    // Freeing the library disables both functions defined from it, and their old indices then
    // yield 0.
    DLL_Free((std::string(TEST_EXTENSION_DIR) + "libext_sample.so").c_str());
    EXPECT_EQ(call(add, {1.0, 2.0}).real, 0.0);
    EXPECT_EQ(call(length, {"abc"}).real, 0.0);
    // A new definition loads the library again, and calls go through the index it returns.
    const int32_t again = define("ext_add", {R, R});
    EXPECT_EQ(call(again, {1.0, 2.0}).real, 3.0);
}

// The game frees a library by the same bare name it defined its functions with.
TEST_F(ExternalCallTest, FreeByTheNameTheFunctionsWereDefinedWith) {
    const int32_t add = define("ext_add", {R, R});
    EXPECT_EQ(call(add, {1.0, 2.0}).real, 3.0);
    DLL_Free("ext_sample.dll");
    EXPECT_EQ(call(add, {1.0, 2.0}).real, 0.0);
    EXPECT_EQ(call(define("ext_add", {R, R}), {1.0, 2.0}).real, 3.0);
}

TEST_F(ExternalCallTest, RegisterCallbacksReceivesTheHostEntryPoints) {
    int a, b, c, d;
    // The addresses of four locals serve as distinct non-null pointers.
    DLL_SetHostCallbacks({&a, &b, &c, &d});
    // Defining this function is enough to hand over the callbacks: the test never calls it, yet
    // the library reports them as seen.
    ASSERT_GE(define("ext_RegisterCallbacks", {R, R, R, R}), 0);
    EXPECT_EQ(call(define("ext_callbacks_seen", {}), {}).real, 1.0);
    // Cleared before the locals go out of scope, so no dangling pointers stay behind.
    DLL_SetHostCallbacks({});
}

TEST_F(ExternalCallTest, ExtensionFunctionsAreCalledByNumber) {
    // The number a script calls is CALL_EXTENSION_BASE plus the index returned here. The second
    // entry has no routine behind it (-1), so calling its number gives 0.
    const int32_t index = Extension_AddFunction("my_add", define("ext_add", {R, R}));
    Extension_AddFunction("unbound", -1);
    int32_t number = 0;
    ASSERT_TRUE(Function_Find("my_add", &number));
    EXPECT_EQ(number, CALL_EXTENSION_BASE + index);
    ScriptValue a(4.0), b(5.0), result;
    ScriptValue* args[] = {&a, &b};
    EXPECT_EQ(call_extension_by_id(nullptr, nullptr, result, 2, number, args).real, 9.0);
    EXPECT_EQ(a.real, 4.0);  // the caller's values are untouched
    EXPECT_EQ(call_extension_by_id(nullptr, nullptr, result, 2, CALL_EXTENSION_BASE + 1, args).real, 0.0);
}

TEST_F(ExternalCallTest, ExtensionCallsAnswerWhetherTheIdIsBound) {
    // Three slots give ids 0 to 2, of which only 1 is bound. Ids 0 and 2 fail as unbound, -1 and 3
    // as out of range.
    Extension_BindingsReset(3);
    Extension_Bind(1, define("ext_add", {R, R}));
    ScriptValue args[2] = {ScriptValue(2.0), ScriptValue(5.0)};
    ScriptValue result;
    EXPECT_TRUE(Extension_Call(1, 2, args, &result));
    EXPECT_EQ(result.real, 7.0);
    EXPECT_EQ(Extension_BoundIndex(0), -1);
    for (int32_t id : {-1, 0, 2, 3}) EXPECT_FALSE(Extension_Call(id, 2, args, &result)) << id;
    Extension_Bind(7, 0);  // outside the tables: ignored
    EXPECT_EQ(Extension_BindingCount(), 3);
}

}  // namespace

#include "engine/interpreter/compiled_code.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>
#include <cmath>

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/base/hot_counters.h"
#include "engine/code/argument_getters.h"
#include "engine/code/array_index_error.h"
#include "engine/code/code_state.h"
#include "engine/code/trig_builtins.h"
#include "engine/event/game_run.h"
#include "engine/function/function_maths.h"
#include "engine/interpreter/calls.h"
#include "engine/variable/variable_access.h"
#include "tests/engine/code/compiled_code_helpers.h"
#include "tests/engine/code/exec_fixture.h"

GAME_SCRIPT_ENTRY(scr_double_in_place)

namespace {
namespace compiled_code_test {
using namespace code;

// The names a generated variables header would give this small game.
namespace var {
constexpr UserVariableRecord timer{0};
constexpr UserVariableRecord aim{1};
constexpr UserVariableRecord hits{2};
constexpr UserVariableRecord score{3};
}  // namespace var
namespace builtin_var {
constexpr int x = 4;
constexpr int id = 5;
}  // namespace builtin_var
namespace builtin_fn {
constexpr int point_direction = 0;
constexpr int show_error = 1;
constexpr int max = 2;
constexpr int overwrite_argument = 3;
constexpr int undefined_of_three = 4;
constexpr int write_past_count = 5;
constexpr FunctionRecord sin{6, trig_builtins::sin_of_real};
constexpr FunctionRecord cos{7, trig_builtins::cos_of_real};
constexpr FunctionRecord tan{8, trig_builtins::tan_of_real};
}  // namespace builtin_fn

namespace {
constexpr int32_t obj_enemy = 0;
constexpr int32_t obj_bullet = 1;
constexpr int32_t scr_aim = 0;
constexpr int32_t scr_fail = 1;
}  // namespace

// ---- the game code under test ----

GAME_EVENT(obj_enemy, Step, 0) {
    self[var::timer] += 1;
    if (self[var::timer] >= 3) {
        self[var::timer] = 0;
        global[var::score] += 10;
        WITH(obj_bullet) {
            self[var::hits] += other[var::timer] + 1;
        }
    }
}

GAME_SCRIPT(scr_aim) {
    if (argument[0] < 0 || argument.count != 2) return -1;
    return call(builtin_fn::point_direction, self[builtin_var::x], 0, argument[0], argument[1]);
}

GAME_EVENT(obj_enemy, Alarm, 0) {
    self[var::aim] = script(scr_aim, 10, 10);
    self[builtin_var::x] = self[var::aim];
}

GAME_SCRIPT(scr_made) {
    return "made";
}

GAME_SCRIPT(scr_pair) {
    self[var::aim][1 * 32000 + 2] = argument[0];
    return script(pvl_Script_scr_aim, argument[0], argument[1]);
}

GAME_EVENT(obj_bullet, Step, 0) {
    self[var::timer] = script(pvl_Script_scr_pair, 20, 10);
    if (self[var::timer] == ScriptValue(-90.0)) self[var::hits] = "down";
}

constexpr int kFailFirst = __LINE__ + 1;
GAME_SCRIPT(scr_fail) {
    call(builtin_fn::show_error, "boom");
    return 1;
}

constexpr int kCreateFirst = __LINE__ + 1;
GAME_EVENT(obj_enemy, Create, 0) {
    self[var::hits] = 1;
    script(scr_fail);
    self[var::hits] = 2;
}

GAME_SCRIPT(scr_count) {
    return argument.count * 1000 + argument[argument.count - 1];
}

// How many arguments the script was given, and whether its first reads as undefined.
GAME_SCRIPT(scr_arguments_seen) {
    return argument.count * 10 + (argument[0].kind_of() == VALUE_UNDEFINED ? 1 : 0);
}

// Routines that fail on a line of their own: their first lines, for the reports' places.
constexpr int kStringArithmeticFirst = __LINE__ + 1;
GAME_EVENT(obj_bullet, Alarm, 1) {
    self[var::hits] = 1;
    self[var::aim] = "text";
    self[var::aim] += 1;
    self[var::hits] = 2;
}

constexpr int kGlobalArithmeticFirst = __LINE__ + 1;
GAME_EVENT(obj_bullet, Alarm, 2) {
    self[var::hits] = 1;
    global[var::score] = "ten";
    call(builtin_fn::max, 1, 2);
    global[var::score] -= 1;
    self[var::hits] = 2;
}

constexpr int kUnsetReadFirst = __LINE__ + 1;
GAME_EVENT(obj_bullet, Alarm, 3) {
    self[var::hits] = 1;
    self[var::aim] = 3;
    self[var::aim] = self[var::timer] * 2;
    self[var::hits] = 2;
}

constexpr int kArgumentFirst = __LINE__ + 1;
GAME_SCRIPT(scr_double) {
    return argument[0] * 2;
}

constexpr int kScriptCallFirst = __LINE__ + 1;
GAME_EVENT(obj_bullet, Alarm, 4) {
    self[var::hits] = 1;
    self[var::aim] = script(pvl_Script_scr_double, "text");
    self[var::hits] = 2;
}

constexpr int kInPlaceCallFirst = __LINE__ + 1;
GAME_EVENT(obj_bullet, Alarm, 6) {
    self[var::hits] = 1;
    self[var::aim] = script(pvl_Script_scr_double_in_place_inline, "text");
    self[var::hits] = 2;
}

// A helper in a header of its own fails in the call below.
GAME_EVENT(obj_bullet, Alarm, 5) {
    self[var::hits] = 1;
    self[var::aim] = "text";
    halve(self, var::aim);
    self[var::hits] = 2;
}

namespace {

// As the packer lists them: each event with its run entry.
const CompiledFunction kCompiled[] = {
    {"pvl_Script_scr_aim", nullptr, &pvl_Script_scr_aim},
    {"pvl_Script_scr_fail", nullptr, &pvl_Script_scr_fail},
    {"pvl_Object_obj_enemy_Step_0", &pvl_Object_obj_enemy_Step_0, nullptr, &pvl_Object_obj_enemy_Step_0_run},
    {"pvl_Object_obj_enemy_Alarm_0", &pvl_Object_obj_enemy_Alarm_0, nullptr,
     &pvl_Object_obj_enemy_Alarm_0_run},
    {"pvl_Object_obj_enemy_Create_0", &pvl_Object_obj_enemy_Create_0, nullptr,
     &pvl_Object_obj_enemy_Create_0_run},
    {"pvl_Object_obj_bullet_Step_0", &pvl_Object_obj_bullet_Step_0, nullptr,
     &pvl_Object_obj_bullet_Step_0_run},
    {"pvl_Object_obj_bullet_Alarm_1", &pvl_Object_obj_bullet_Alarm_1, nullptr,
     &pvl_Object_obj_bullet_Alarm_1_run},
    {"pvl_Object_obj_bullet_Alarm_2", &pvl_Object_obj_bullet_Alarm_2, nullptr,
     &pvl_Object_obj_bullet_Alarm_2_run},
    {"pvl_Object_obj_bullet_Alarm_3", &pvl_Object_obj_bullet_Alarm_3, nullptr,
     &pvl_Object_obj_bullet_Alarm_3_run},
    {"pvl_Object_obj_bullet_Alarm_4", &pvl_Object_obj_bullet_Alarm_4, nullptr,
     &pvl_Object_obj_bullet_Alarm_4_run},
    {"pvl_Object_obj_bullet_Alarm_5", &pvl_Object_obj_bullet_Alarm_5, nullptr,
     &pvl_Object_obj_bullet_Alarm_5_run},
    {"pvl_Object_obj_bullet_Alarm_6", &pvl_Object_obj_bullet_Alarm_6, nullptr,
     &pvl_Object_obj_bullet_Alarm_6_run},
};

void point_direction(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const double dx = arg_real(args, 2) - arg_real(args, 0), dy = arg_real(args, 3) - arg_real(args, 1);
    result = std::round(std::atan2(-dy, dx) * 180.0 / M_PI * 1000.0) / 1000.0;
}

void show_error(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    runtime_error("%s", arg_string(args, 0));
}

// A built-in that converts its argument in place, as argument conversions may.
void overwrite_argument(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&args[0], 0.0);
}

// A built-in taking three arguments: how many of them read as undefined.
void undefined_of_three(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    int undefined = 0;
    for (int i = 0; i < 3; ++i) undefined += args[i].kind_of() == VALUE_UNDEFINED;
    result = undefined;
}

// A built-in that writes the text it is pointed at into the value past its arguments, as a careless
// routine might.
const ScriptValue* g_text_written_past = nullptr;
void write_past_count(ScriptValue&, CInstance*, CInstance*, int count, ScriptValue* args) {
    args[count] = *g_text_written_past;
}

bool get_x(CInstance* i, int32_t, ScriptValue* r) {
    *r = double(i->x());
    return true;
}
bool set_x(CInstance* i, int32_t, ScriptValue* v) {
    i->x() = float(arg_real(v, 0));
    return true;
}
bool get_id(CInstance* i, int32_t, ScriptValue* r) {
    *r = i->id;
    return true;
}

// The call-stack line of a compiled routine of this file at a line counted from its first.
std::string StackLine(const char* routine, int first_line, int line) {
    return std::string("called from - ") + routine + " (line " + std::to_string(line) +
           ") tests/engine/code/compiled_code_test.cpp:" + std::to_string(first_line + line) + "\n";
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CompiledCodeTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Variable_SetName("timer", SCOPE_INSTANCE, var::timer);
        Variable_SetName("aim", SCOPE_INSTANCE, var::aim);
        Variable_SetName("hits", SCOPE_INSTANCE, var::hits);
        Variable_SetName("score", SCOPE_GLOBAL, 3);
        builtin_variable_add("x", get_x, set_x);
        builtin_variable_add("id", get_id, nullptr);
        Function_Add("point_direction", point_direction, 4, 1);
        Function_Add("show_error", show_error, 1, 0);
        Function_Add("max", F_max, -1, 1);
        Function_Add("overwrite_argument", overwrite_argument, 1, 0);
        Function_Add("undefined_of_three", undefined_of_three, 3, 0);
        Function_Add("write_past_count", write_past_count, -1, 0);
        Function_Add("sin", F_sin, 1, 1);
        Function_Add("cos", F_cos, 1, 1);
        Function_Add("tan", F_tan, 1, 1);
        bind_names(variables_, 4, functions_);
        Code_SetCompiledFunctions(kCompiled, std::size(kCompiled));
        Script_Add("scr_aim", 0);
        Script_Add("scr_fail", 1);
        ASSERT_TRUE(Script_Prepare());
        Object_Add(obj_enemy, "obj_enemy", -1);
        Object_Add(obj_bullet, "obj_bullet", -1);
        Object_LinkParents();
    }

    NameRecord variables_[7] = {{"timer", 0}, {"aim", 1}, {"hits", 2}, {"score", 3},
                                {"x", -1},    {"id", -1}, {nullptr, 0}};
    NameRecord functions_[10] = {{"point_direction", 0},
                                 {"show_error", 0},
                                 {"max", 0},
                                 {"overwrite_argument", 0},
                                 {"undefined_of_three", 0},
                                 {"write_past_count", 0},
                                 {"sin", 0},
                                 {"cos", 0},
                                 {"tan", 0},
                                 {nullptr, 0}};
};

TEST_F(CompiledCodeTest, NamesBindToRunTimeIds) {
    EXPECT_EQ(variable_id(var::timer), 100000);
    EXPECT_EQ(variable_id(var::score), 100003);
    EXPECT_EQ(variable_id(builtin_var::x), 0);
    EXPECT_EQ(variable_id(builtin_var::id), 1);
    EXPECT_EQ(function_id(builtin_fn::show_error), 1);
    EXPECT_EQ(variable_id(99), -1);
}

TEST_F(CompiledCodeTest, StepEventCountsAndWritesThroughWith) {
    CInstance* enemy = make(obj_enemy);
    CInstance* b1 = make(obj_bullet);
    CInstance* b2 = make(obj_bullet);
    *enemy->get_slot(var::timer) = 0;
    *g_hot.code.global_object()->get_slot(var::score) = 0;
    *b1->get_slot(var::hits) = 0;
    *b2->get_slot(var::hits) = 0;
    CCode step(2, 0);
    for (int i = 0; i < 3; ++i) code_execute(&step, enemy, enemy, nullptr, 0);
    EXPECT_EQ(enemy->get_slot(var::timer)->real, 0.0);
    EXPECT_EQ(g_hot.code.global_object()->get_slot(var::score)->real, 10.0);
    // other inside the with-block is the enemy, whose timer was reset to 0 before the block.
    EXPECT_EQ(b1->get_slot(var::hits)->real, 1.0);
    EXPECT_EQ(b2->get_slot(var::hits)->real, 1.0);
    EXPECT_EQ(g_hot.code.call_stack(), nullptr);
}

TEST_F(CompiledCodeTest, ScriptCallAndBuiltinVariables) {
    CInstance* enemy = make(obj_enemy);
    enemy->x() = 0;
    CCode alarm(3, 0);
    code_execute(&alarm, enemy, enemy, nullptr, 0);
    EXPECT_DOUBLE_EQ(enemy->get_slot(var::aim)->real, -45.0);
    EXPECT_FLOAT_EQ(enemy->x(), -45.0f);
    // A read-only built-in refuses the write.
    ScriptValue five(5.0);
    EXPECT_FALSE(variable_set(enemy, variable_id(builtin_var::id), ARRAY_INDEX_NONE, &five));
}

TEST_F(CompiledCodeTest, DirectScriptCallsAndArrayElements) {
    CInstance* bullet = make(obj_bullet);
    bullet->x() = 20;
    CCode step(5, 0);
    code_execute(&step, bullet, bullet, nullptr, 0);
    EXPECT_EQ(bullet->get_slot(var::timer)->real, -90.0);
    EXPECT_STREQ(value_get_text(bullet->get_slot(var::hits)), "down");
    ScriptValue element;
    ASSERT_TRUE(value_get_indexed(&element, bullet->get_slot(var::aim), 1 * 32000 + 2));
    EXPECT_EQ(element.real, 20.0);
    EXPECT_EQ(g_hot.code.call_stack(), nullptr);
}

// A script in place gives what its entry gives: run for the running routine's self, and with no
// routine running (no self) through the entry; the entry over a result that holds text releases it.
TEST_F(CompiledCodeTest, AScriptInPlaceGivesWhatItsEntryGives) {
    CInstance* bullet = make(obj_bullet);
    for (const double value : {21.0, -0.5}) {
        {
            Frame caller("caller", bullet, bullet, 1);
            EXPECT_EQ(script(pvl_Script_scr_double_in_place_inline, value).real, 2 * value);
        }
        EXPECT_EQ(script(pvl_Script_scr_double_in_place_inline, value).real, 2 * value);
        ScriptValue argument(value), result("text");
        ScriptValue* arguments[] = {&argument};
        pvl_Script_scr_double_in_place(bullet, bullet, result, 1, arguments);
        EXPECT_EQ(result.kind_of(), VALUE_REAL);
        EXPECT_EQ(result.real, 2 * value);
        EXPECT_EQ(g_hot.code.call_stack(), nullptr);
    }
}

TEST_F(CompiledCodeTest, FatalErrorUnwindsReportsAndEndsTheGame) {
    char out[] = "/tmp/exec_outXXXXXX";
    close(mkstemp(out));
    Console_SetOutputFiles(out, nullptr);
    CInstance* enemy = make(obj_enemy);
    CCode create(4, 0);
    {
        ScopedEvent event(0, 0, obj_enemy);
        EXPECT_TRUE(code_execute(&create, enemy, enemy, nullptr, 0));
    }
    EXPECT_EQ(enemy->get_slot(var::hits)->real, 1.0);  // the rest of the event did not run
    EXPECT_EQ(g_hot.code.call_stack(), nullptr);
    EXPECT_EQ(g_hot.code.code_run_depth(), 0);
    EXPECT_EQ(pending_room(), ROOM_ABORT);
    EXPECT_EQ(error_state().exit_code, 1);
    EXPECT_TRUE(error_state().aborting);

    const std::string hashes(92, '#'), dashes(92, '-');
    const std::string report =
        hashes + "\nFATAL ERROR in\naction number 1\nof Create Event\nfor object obj_enemy:\n\n\nboom\n" +
        hashes + "\n" + dashes + "\n" + StackLine("pvl_Script_scr_fail", kFailFirst, 1) +
        StackLine("pvl_Object_obj_enemy_Create_0", kCreateFirst, 2);
    EXPECT_EQ(std::string(error_last_text()), report);
    EXPECT_EQ(read_file(out), "ERROR!!! :: " + report + "\n");
    std::remove(out);

    // Aborting: a later report does nothing.
    ReportError("second", false);
    EXPECT_EQ(std::string(error_last_text()), report);
    // The fatal error posted a quit message; later tests of this process expect none.
    clear_quit_requests();
}

TEST_F(CompiledCodeTest, GameChangeReturnEndsTheGameAndGoesOn) {
    error_state().game_change_return = true;
    CInstance* enemy = make(obj_enemy);
    CCode create(4, 0);
    code_execute(&create, enemy, enemy, nullptr, 0);
    EXPECT_EQ(enemy->get_slot(var::hits)->real, 2.0);
    EXPECT_EQ(pending_room(), ROOM_GAME_END);
}

TEST_F(CompiledCodeTest, SilencedErrorsOnlySetTheFlag) {
    error_state().silenced = true;
    CInstance* enemy = make(obj_enemy);
    CCode create(4, 0);
    code_execute(&create, enemy, enemy, nullptr, 0);
    EXPECT_TRUE(g_hot.code.error_occurred());
    EXPECT_FALSE(error_state().reported);
    EXPECT_EQ(enemy->get_slot(var::hits)->real, 2.0);
    EXPECT_EQ(pending_room(), ROOM_NONE);
}

TEST_F(CompiledCodeTest, TargetedWritesReachEveryInstanceOfTheObject) {
    CInstance* b1 = make(obj_bullet);
    CInstance* b2 = make(obj_bullet);
    Frame frame("test", nullptr, nullptr, __LINE__);
    on(obj_bullet)[var::aim] = 7;
    EXPECT_EQ(b1->get_slot(var::aim)->real, 7.0);
    EXPECT_EQ(b2->get_slot(var::aim)->real, 7.0);
    EXPECT_EQ(on(b2->id)[var::aim].real(), 7.0);
    EXPECT_TRUE(on(obj_bullet)[var::aim] == 7.0);
    EXPECT_TRUE(on(obj_bullet)[var::aim] < 7.1);
}

// A routine's frame is current only while it runs. With none running, variables are still read
// and written, a with-block runs nothing and the call-stack chain stays as it was.
TEST_F(CompiledCodeTest, AFrameIsCurrentOnlyWhileItsRoutineRuns) {
    CInstance* enemy = make(obj_enemy);
    const Inst me(enemy);
    CompiledCallRecord* const chain = g_hot.code.call_stack();
    ASSERT_EQ(Frame::current(), nullptr);
    me[var::timer] = 2;
    me[builtin_var::x] += 3;
    EXPECT_EQ(me[var::timer].real(), 2.0);
    EXPECT_EQ(enemy->x(), 3.0f);
    int visits = 0;
    WITH(obj_enemy)++ visits;
    EXPECT_EQ(visits, 0);
    EXPECT_EQ(Frame::current(), nullptr);
    EXPECT_EQ(g_hot.code.call_stack(), chain);
    {
        Frame outer("outer", enemy, enemy, __LINE__);
        EXPECT_EQ(Frame::current(), &outer);
        {
            Frame inner("inner", nullptr, nullptr, __LINE__);
            EXPECT_EQ(Frame::current(), &inner);
        }
        EXPECT_EQ(Frame::current(), &outer);
        WITH(obj_enemy)++ visits;
        EXPECT_EQ(visits, 1);
    }
    EXPECT_EQ(Frame::current(), nullptr);
    EXPECT_EQ(g_hot.code.call_stack(), chain);
}

// Compiled code reads and writes a global variable in place, in the global object's slots as they
// are now: after the slots moved as the object grew, and in a new global object.
TEST_F(CompiledCodeTest, GlobalVariablesInPlaceFollowTheGlobalObjectsSlots) {
    global[var::score] = 5;
    VQObjectBase* globals = g_hot.code.global_object();
    const ScriptValue* before = globals->get_slot(var::score);
    globals->get_slot(globals->slot_capacity + 40);
    ASSERT_NE(globals->get_slot(var::score), before);
    EXPECT_EQ(global[var::score].real(), 5.0);
    global[var::score] += 2;
    EXPECT_EQ(globals->get_slot(var::score)->real, 7.0);
    global[var::score] = 9;
    EXPECT_EQ(globals->get_slot(var::score)->real, 9.0);

    global_object_create();
    ASSERT_NE(g_hot.code.global_object(), nullptr);
    global[var::score] = 3;
    global[var::score] += 1;
    EXPECT_EQ(g_hot.code.global_object()->get_slot(var::score)->real, 4.0);
    EXPECT_EQ(global[var::score].real(), 4.0);
    EXPECT_FALSE(g_hot.code.error_occurred());
}

// Two variables read as a pair give what each one's read gives, in that order; both are read in
// place when both hold reals. The pair is a global and self's variable, or two globals.
TEST_F(CompiledCodeTest, APairOfReadsGivesWhatEachReadGives) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    const Inst me(frame.self);
    ScriptValue yes(1.0);
    yes.kind = VALUE_BOOL;
    // The two reals differ, so that a pair read the wrong way round shows.
    const auto hold = [&](Var v, int kind, double real) {
        if (kind == 0) v = real;
        if (kind == 1) v = yes;
        if (kind == 2) v = "text";
    };
    const auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
    for (const bool two_globals : {false, true})
        for (int first = 0; first < 3; ++first)
            for (int second = 0; second < 3; ++second) {
                SCOPED_TRACE(testing::Message() << (two_globals ? "two globals" : "global and self")
                                                << ", kinds " << first << ", " << second);
                const Var first_var = two_globals ? global[var::hits] : global[var::score];
                const Var second_var = two_globals ? global[var::score] : me[var::aim];
                hold(first_var, first, 2.5);
                hold(second_var, second, -4.0);
                const double first_read = first_var.real();
                const double second_read = second_var.real();
                const VarPair both = pair(first_var, second_var);
                VarPair::Reals in_place{-1.0, -1.0};
                const bool read_in_place = both.reals_in_place(in_place);
                EXPECT_EQ(read_in_place, first == 0 && second == 0);
                if (read_in_place) {
                    EXPECT_EQ(bits(in_place.first), bits(first_read));
                    EXPECT_EQ(bits(in_place.second), bits(second_read));
                }
                const VarPair::Reals read = both.reals();
                EXPECT_EQ(bits(read.first), bits(first_read));
                EXPECT_EQ(bits(read.second), bits(second_read));
            }
}

TEST_F(CompiledCodeTest, ComparisonsUseTheCurrentEpsilonInEveryOrdering) {
    struct Case {
        double epsilon, a, b;
        bool eq, lt, le, gt, ge;
    };
    const double kDefault = 1e-10;
    for (const Case& c : {Case{kDefault, 1.0, 1.0 + 2e-10, false, true, true, false, false},
                          Case{kDefault, 7.000001, 7.0, false, false, false, true, true},
                          Case{kDefault, 0.1 + 0.2, 0.3, true, false, true, false, true},
                          Case{0.0001, 0.00005, 0.0, true, false, true, false, true},
                          Case{0.0001, 0.0, 0.00005, true, false, true, false, true},
                          Case{0.0001, 0.0, 0.0002, false, true, true, false, false},
                          Case{0.0001, 0.0002, 0.0, false, false, false, true, true},
                          // A difference of exactly the epsilon, either way, is within it.
                          Case{0.25, 1.25, 1.0, true, false, true, false, true},
                          Case{0.25, 1.0, 1.25, true, false, true, false, true},
                          // NaN counts as above; infinities of one sign are not equal (their
                          // difference is NaN); a difference that overflows keeps its sign.
                          Case{kDefault, std::nan(""), 1.0, false, false, false, true, true},
                          Case{kDefault, 1.0, std::nan(""), false, false, false, true, true},
                          Case{kDefault, INFINITY, INFINITY, false, false, false, true, true},
                          Case{kDefault, -INFINITY, INFINITY, false, true, true, false, false},
                          Case{kDefault, -1e308, 1e308, false, true, true, false, false},
                          Case{kDefault, 1e308, -1e308, false, false, false, true, true}}) {
        ScriptValue epsilon(c.epsilon), set;
        F_math_set_epsilon(set, nullptr, nullptr, 1, &epsilon);
        const ScriptValue a(c.a);
        SCOPED_TRACE(testing::Message() << c.a << " against " << c.b << " within " << c.epsilon);
        EXPECT_EQ(a == c.b, c.eq);
        EXPECT_EQ(a != c.b, !c.eq);
        EXPECT_EQ(a < c.b, c.lt);
        EXPECT_EQ(a <= c.b, c.le);
        EXPECT_EQ(a > c.b, c.gt);
        EXPECT_EQ(a >= c.b, c.ge);
        // The same answers as the comparison out of line.
        const int order = compare(a, ScriptValue(c.b));
        EXPECT_EQ(order == 0, c.eq);
        EXPECT_EQ(order < 0, c.lt);
        EXPECT_EQ(order > 0, c.gt);
    }
    // The same with constants on the right, as a bounds test names them (an optimised build tests
    // the order first for them).
    ScriptValue e(0.25), none;
    F_math_set_epsilon(none, nullptr, nullptr, 1, &e);
    const ScriptValue above(1.25), below(1.0), nan(std::nan("")), infinite(INFINITY);
    EXPECT_TRUE(above <= 1.0 && above >= 1.0 && !(above < 1.0) && !(above > 1.0));
    EXPECT_TRUE(below <= 1.25 && below >= 1.25 && !(below < 1.25) && !(below > 1.25));
    EXPECT_TRUE(below < 1.5 && below <= 1.5 && !(below > 1.5) && !(below >= 1.5));
    EXPECT_TRUE(nan > 1.0 && nan >= 1.0 && !(nan < 1.0) && !(nan <= 1.0));
    EXPECT_TRUE(infinite > INFINITY && infinite >= INFINITY && !(infinite < INFINITY) &&
                !(infinite <= INFINITY));
    e = ScriptValue(kDefault);
    F_math_set_epsilon(none, nullptr, nullptr, 1, &e);
}

TEST_F(CompiledCodeTest, CallsPassEveryArgumentPastSixteen) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    EXPECT_EQ(
        script(pvl_Script_scr_count, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20)
            .real,
        20020.0);
    EXPECT_EQ(call(builtin_fn::max, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 99, 18).real,
              99.0);
}

// A trigonometric built-in called with one number gives what its routine gives through the
// function table, to the bit, whether named by its record with its answer or by the record's number
// alone, in a frame profiled or not: the argument taken as a float (0 when not finite), the answer
// rounded to a float and snapped to 0 when tiny.
TEST_F(CompiledCodeTest, ATrigonometricCallOfANumberAnswersAsItsRoutine) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    const double inf = std::numeric_limits<double>::infinity();
    const ScriptValue arguments[] = {ScriptValue(0.0),          ScriptValue(0.000001),
                                     ScriptValue(0.5),          ScriptValue(3.14159265),
                                     ScriptValue(-2.5),         ScriptValue(1e30),
                                     ScriptValue(std::nan("")), ScriptValue(inf),
                                     ScriptValue(-inf),         ScriptValue(1.5707963267948966)};
    for (const FunctionRecord fn : {builtin_fn::sin, builtin_fn::cos, builtin_fn::tan})
        for (ScriptValue argument : arguments) {
            SCOPED_TRACE(std::to_string(fn.record) + " of " + std::to_string(argument.real));
            ScriptValue copy = argument;
            ScriptValue* pointers[] = {&copy};
            ScriptValue expected;
            call_builtin_by_id(enemy, enemy, expected, 1, function_id(fn), pointers);
            const ScriptValue direct = call(fn, argument.real);
            const ScriptValue of_value = call(fn, argument);
            const ScriptValue by_number = call(int32_t(fn), argument.real);
            base_begin_profiled_frame();
            const ScriptValue profiled = call(fn, argument.real);
            base_end_profiled_frame();
            for (const ScriptValue* answer : {&direct, &of_value, &by_number, &profiled}) {
                EXPECT_EQ(answer->kind_of(), expected.kind_of());
                EXPECT_EQ(std::memcmp(&answer->real, &expected.real, sizeof(double)), 0);
            }
        }
    // A bool is the number it holds.
    ScriptValue yes(1.0);
    yes.kind = VALUE_BOOL;
    EXPECT_EQ(call(builtin_fn::sin, yes).real, call(builtin_fn::sin, 1.0).real);
}

// A script called with no arguments is given none (no array) and reads its first as undefined,
// as one given arguments reads those past its count.
TEST_F(CompiledCodeTest, AScriptCalledWithNoArgumentsReadsThemAsUndefined) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    EXPECT_EQ(script(pvl_Script_scr_arguments_seen).real, 1.0);
    EXPECT_EQ(script(pvl_Script_scr_arguments_seen, 5).real, 10.0);
    ScriptValue result(0.0);
    ScriptValue given[] = {ScriptValue(5.0)};
    ScriptValue* pointers[] = {&given[0]};
    EXPECT_EQ(pvl_Script_scr_arguments_seen(enemy, enemy, result, 0, pointers).real, 1.0);
}

// A script run into a result that holds a value to release leaves its own value there, a number or
// a text, and lets go of the one held.
TEST_F(CompiledCodeTest, AScriptRunIntoAHeldResultReplacesAndReleasesIt) {
    CInstance* enemy = make(obj_enemy);
    ScriptValue given[] = {ScriptValue(7.0)};
    ScriptValue* pointers[] = {&given[0]};
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text);
        ScriptValue result("held");
        const ScriptValue kept = result;
        ASSERT_EQ(kept.text->ref_count, 2);
        if (text) {
            pvl_Script_scr_made(enemy, enemy, result, 0, nullptr);
            ASSERT_EQ(result.kind_of(), VALUE_STRING);
            EXPECT_STREQ(result.text->text, "made");
        } else {
            pvl_Script_scr_count(enemy, enemy, result, 1, pointers);
            ASSERT_EQ(result.kind_of(), VALUE_REAL);
            EXPECT_EQ(result.real, 1007.0);
        }
        EXPECT_EQ(kept.text->ref_count, 1);
        EXPECT_EQ(g_hot.code.call_stack(), nullptr);
    }
}

// A built-in called with fewer arguments than it takes reads the rest as undefined.
TEST_F(CompiledCodeTest, ABuiltinReadsTheArgumentsItWasNotGivenAsUndefined) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    EXPECT_EQ(call(builtin_fn::undefined_of_three).real, 3.0);
    EXPECT_EQ(call(builtin_fn::undefined_of_three, 1, "two").real, 1.0);
    EXPECT_EQ(call(builtin_fn::undefined_of_three, 1, 2, 3).real, 0.0);
}

// A script's value replaces what its result held: a text the result held is released, and a
// result that held a number takes the value as well.
TEST_F(CompiledCodeTest, AScriptsValueReplacesWhatItsResultHeld) {
    CInstance* enemy = make(obj_enemy);
    const ScriptValue old("old");
    const int32_t references = old.text->ref_count;
    ScriptValue results[] = {old, ScriptValue(3.0)};
    for (ScriptValue& result : results) {
        pvl_Script_scr_made(enemy, enemy, result, 0, nullptr);
        ASSERT_EQ(result.kind_of(), VALUE_STRING);
        EXPECT_TRUE(result == ScriptValue("made"));
    }
    EXPECT_EQ(old.text->ref_count, references);
}

// A text a built-in wrote past its arguments is released when the call ends, and the next call
// reads undefined there.
TEST_F(CompiledCodeTest, ATextABuiltinWrotePastItsArgumentsIsReleasedWithTheCall) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    const ScriptValue text("held");
    ASSERT_EQ(text.kind_of(), VALUE_STRING);
    g_text_written_past = &text;
    const int32_t references = text.text->ref_count;
    for (int count = 0; count < 3; ++count) {
        SCOPED_TRACE(count);
        if (count == 0) call(builtin_fn::write_past_count);
        if (count == 1) call(builtin_fn::write_past_count, 1);
        if (count == 2) call(builtin_fn::write_past_count, "one", 2);
        EXPECT_EQ(text.text->ref_count, references);
        EXPECT_EQ(call(builtin_fn::undefined_of_three).real, 3.0);
    }
    g_text_written_past = nullptr;
}

TEST_F(CompiledCodeTest, ABuiltinConvertingAnArrayArgumentLeavesTheVariablesArray) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    const Inst me(frame.self);
    me[var::aim][2] = 5;
    const SharedArray* array = enemy->get_slot(var::aim)->array;
    ASSERT_NE(array, nullptr);
    const int32_t references = array->ref_count;
    for (int i = 0; i < 3; ++i) call(builtin_fn::overwrite_argument, me[var::aim]);
    ASSERT_EQ(enemy->get_slot(var::aim)->kind_of(), VALUE_ARRAY);
    EXPECT_EQ(enemy->get_slot(var::aim)->array, array);
    EXPECT_EQ(array->ref_count, references);
    EXPECT_EQ(me[var::aim][2].real(), 5.0);
}

// A compiled read of an element of self's or the global object's array gives what the general
// read gives, as a value, as a real and in a comparison: a real with its kind word and flags but
// not its ownership, a bool compared as its real, and for any other element (a text, one past a
// row or past the rows) the general read's value and index error.
TEST_F(CompiledCodeTest, ElementReadsGiveWhatTheGeneralReadGives) {
    CInstance* enemy = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    const Inst me(frame.self);
    ScriptValue marked(2.5), yes(1.0);
    marked.kind = VALUE_REAL | VALUE_MARK_LIST;
    marked.flags = 0x5;
    yes.kind = VALUE_BOOL;
    for (const Var& array : {me[var::aim], global[var::score]}) {
        array[2] = 5.5;
        array[4] = marked;
        array[5] = yes;
        array[1 * 32000 + 1] = "text";
    }
    array_element_at(*enemy->get_slot(var::aim), 4)->flags |= VALUE_FLAG_OWNED;
    struct Holder {
        const char* what;
        Var array;
        const ScriptValue* slot;
    };
    for (const Holder& h : {Holder{"self's", me[var::aim], enemy->get_slot(var::aim)},
                            Holder{"the global object's", global[var::score],
                                   g_hot.code.global_object()->get_slot(var::score)}}) {
        for (const int32_t index : {2, 4, 5, 0, 1 * 32000 + 1, 1 * 32000 + 0, 6, 1 * 32000 + 2, 2 * 32000}) {
            SCOPED_TRACE(testing::Message() << h.what << " element " << index);
            array_index_error() = {};
            ScriptValue expected;
            value_get_indexed(&expected, h.slot, index);
            const ArrayIndexError expected_error = array_index_error();
            array_index_error() = {};
            const ScriptValue got = h.array[index];
            EXPECT_EQ(got.kind, expected.kind);
            EXPECT_EQ(got.flags, expected.flags);
            EXPECT_EQ(array_index_error().flag, expected_error.flag);
            if (expected.kind_of() == VALUE_STRING) {
                ASSERT_EQ(got.kind_of(), uint32_t(VALUE_STRING));
                EXPECT_STREQ(got.text->text, expected.text->text);
                continue;
            }
            EXPECT_EQ(got.i64, expected.i64);
            if (expected.kind_of() == VALUE_REAL || expected.kind_of() == VALUE_BOOL) {
                EXPECT_EQ(h.array[index].real(), expected.real);
                EXPECT_TRUE(h.array[index] == expected.real);
                EXPECT_FALSE(h.array[index] < expected.real);
            }
        }
    }
    EXPECT_EQ(g_hot.code.global_object()->get_slot(var::score)->kind_of(), uint32_t(VALUE_ARRAY));
}

// A compiled write of a real into an element leaves what the general write leaves, in self's
// array and the global object's: over a real or a bool in the array the variable owns, and over a
// text, past a row, past the rows and into an array another variable holds, which the general
// write copies first.
TEST_F(CompiledCodeTest, ElementWritesLeaveWhatTheGeneralWriteLeaves) {
    CInstance* enemy = make(obj_enemy);
    CInstance* general = make(obj_enemy);
    Frame frame("test", enemy, enemy, __LINE__);
    ScriptValue marked(2.5), yes(1.0);
    marked.kind = VALUE_REAL | VALUE_MARK_LIST;
    marked.flags = 0x5 | VALUE_FLAG_OWNED;
    yes.kind = VALUE_BOOL;
    const auto fill = [&yes](Var array, Var sharer) {
        array = ScriptValue(0.0);
        array[2] = 5.5;
        array[3] = yes;
        array[1 * 32000 + 1] = "text";
        sharer = array;  // the owner stays the first variable
    };
    // Read in place: a copy would drop the ownership flag.
    const ScriptValue none(-1.0);
    const auto element = [&none](const ScriptValue* slot, int32_t index) -> const ScriptValue& {
        const ScriptValue* e = array_element_at(*slot, index);
        return e != nullptr ? *e : none;
    };
    const Inst me(frame.self), other(general);
    for (const bool global_holder : {false, true}) {
        for (const bool through_sharer : {false, true}) {
            for (const int32_t index : {2, 3, 1 * 32000 + 1, 7, 3 * 32000}) {
                SCOPED_TRACE(testing::Message() << (global_holder ? "global " : "self ")
                                                << (through_sharer ? "sharer " : "owner ") << index);
                const Var array = global_holder ? global[var::score] : me[var::aim];
                const Var sharer = global_holder ? global[var::timer] : me[var::timer];
                fill(array, sharer);
                fill(other[var::aim], other[var::timer]);
                (through_sharer ? sharer : array)[index] = marked;
                ScriptValue copy(marked);
                variable_set(general, variable_id(through_sharer ? var::timer : var::aim), index, &copy);
                VQObjectBase* holder = global_holder ? static_cast<VQObjectBase*>(g_hot.code.global_object())
                                                     : static_cast<VQObjectBase*>(enemy);
                const int32_t owner_slot = global_holder ? var::score : var::aim;
                for (const auto& [mine, theirs] :
                     {std::pair{holder->get_slot(owner_slot), general->get_slot(var::aim)},
                      std::pair{holder->get_slot(var::timer), general->get_slot(var::timer)}}) {
                    EXPECT_EQ(mine->array == holder->get_slot(owner_slot)->array,
                              theirs->array == general->get_slot(var::aim)->array);
                    for (const int32_t at : {2, 3, index}) {
                        const ScriptValue &got = element(mine, at), &expected = element(theirs, at);
                        EXPECT_EQ(got.kind, expected.kind) << at;
                        EXPECT_EQ(got.flags, expected.flags) << at;
                        if (expected.kind_of() != VALUE_STRING) {
                            EXPECT_EQ(got.i64, expected.i64) << at;
                        }
                    }
                }
            }
        }
    }
}

struct ErrorPlace {
    const char* what;
    int32_t code_index;
    int alarm;
    const char* message;
    // The report's call stack, innermost first.
    std::string stack;
};

void PrintTo(const ErrorPlace& place, std::ostream* out) {
    *out << place.what;
}

class CompiledCodeErrorPlace : public CompiledCodeTest, public ::testing::WithParamInterface<ErrorPlace> {};

// Variable access and value operators that fail name the statement's file and line; the
// statement after them does not run.
TEST_P(CompiledCodeErrorPlace, TheReportNamesTheFileAndLineOfTheFailingStatement) {
    const ErrorPlace& c = GetParam();
    CInstance* bullet = make(obj_bullet);
    CCode alarm(c.code_index, 0);
    {
        ScopedEvent event(2, c.alarm, obj_bullet);
        EXPECT_TRUE(code_execute(&alarm, bullet, bullet, nullptr, 0));
    }
    EXPECT_EQ(bullet->get_slot(var::hits)->real, 1.0);
    const std::string report = error_last_text();
    EXPECT_NE(report.find("FATAL ERROR"), std::string::npos) << report;
    EXPECT_NE(report.find(std::string("\n") + c.message + "\n"), std::string::npos) << report;
    const std::string dashes = std::string(92, '-') + "\n";
    ASSERT_NE(report.find(dashes), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.find(dashes) + dashes.size()), c.stack);
    clear_quit_requests();
}

INSTANTIATE_TEST_SUITE_P(
    Places, CompiledCodeErrorPlace,
    ::testing::Values(
        ErrorPlace{"a number added to an instance's text", 6, 1,
                   "invalid type for += lhs=text (type=1), rhs=1 (type=0)",
                   StackLine("pvl_Object_obj_bullet_Alarm_1", kStringArithmeticFirst, 3)},
        ErrorPlace{"a number taken from a global text", 7, 2,
                   "invalid type for -= lhs=ten (type=1), rhs=1 (type=0)",
                   StackLine("pvl_Object_obj_bullet_Alarm_2", kGlobalArithmeticFirst, 4)},
        ErrorPlace{"an unset variable read", 8, 3, "STRING argument is unset",
                   StackLine("pvl_Object_obj_bullet_Alarm_3", kUnsetReadFirst, 3)},
        ErrorPlace{"a script's text argument doubled", 9, 4,
                   "invalid type for *= lhs=text (type=1), rhs=2 (type=0)",
                   StackLine("pvl_Script_scr_double", kArgumentFirst, 1) +
                       StackLine("pvl_Object_obj_bullet_Alarm_4", kScriptCallFirst, 2)},
        ErrorPlace{"a text doubled by a script in place", 11, 6,
                   "invalid type for *= lhs=text (type=1), rhs=2 (type=0)",
                   "called from - pvl_Script_scr_double_in_place (line 1) "
                   "tests/engine/code/compiled_code_helpers.h:" +
                       std::to_string(kInPlaceDoubleFirst + 1) + "\n" +
                       StackLine("pvl_Object_obj_bullet_Alarm_6", kInPlaceCallFirst, 2)},
        ErrorPlace{"a helper's division in a header", 10, 5,
                   "invalid type for /= lhs=text (type=1), rhs=2 (type=0)",
                   "called from - pvl_Object_obj_bullet_Alarm_5 tests/engine/code/compiled_code_helpers.h:" +
                       std::to_string(kHalveLine) + "\n"}),
    [](const ::testing::TestParamInfo<ErrorPlace>& info) { return "Case" + std::to_string(info.index); });

}  // namespace

}  // namespace compiled_code_test
}  // namespace

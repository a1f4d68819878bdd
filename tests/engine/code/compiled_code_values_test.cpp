// Compiled code's comparisons, reads and compound assignments on variables of every value kind:
// self's and the global object's variables, float fields and plain values give what the general
// value rules give (comparison within the epsilon, NaN above, bools as reals, the other kinds by
// their own order), and reads leave no slot behind and no reference taken.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/hot_counters.h"
#include "engine/code/value_compare.h"
#include "engine/function/function_maths.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"
#include "tests/engine/code/exec_fixture.h"

namespace {
namespace compiled_code_values_test {
using namespace code;

namespace {

// The records of this small game: three user variables, then three float fields.
constexpr int32_t kA = 0, kB = 1, kC = 2, kX = 3, kY = 4, kHspeed = 5;

class CompiledCodeValues : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        builtin_variables_init();
        for (int32_t i = 0; i < 3; ++i) {
            Variable_SetName(records_[i].name, SCOPE_INSTANCE, records_[i].id);
            Variable_SetName(records_[i].name, SCOPE_GLOBAL, records_[i].id);
        }
        bind_names(records_, 3, functions_);
        Object_Add(0, "obj_probe", -1);
        Object_LinkParents();
    }
    void TearDown() override {
        set_epsilon(1e-10);
        ExecTest::TearDown();
    }

    static void set_epsilon(double epsilon) {
        ScriptValue e(epsilon), none;
        F_math_set_epsilon(none, nullptr, nullptr, 1, &e);
    }

    // The slots are not in the records' order.
    NameRecord records_[7] = {{"a", 2},  {"b", 0},       {"c", 1},    {"x", -1},
                              {"y", -1}, {"hspeed", -1}, {nullptr, 0}};
    NameRecord functions_[1] = {{nullptr, 0}};
};

ScriptValue of_kind(uint32_t kind, double real) {
    ScriptValue v;
    v.kind = kind;
    v.flags = 0;
    if (kind == VALUE_INT32)
        v.i32 = int32_t(real);
    else if (kind == VALUE_INT64)
        v.i64 = int64_t(real);
    else
        v.real = real;
    return v;
}

// What each comparison operator answers for a three-way result.
struct Answers {
    bool lt, le, gt, ge, eq, ne;
};
Answers answers_for(int sign) {
    return {sign<0, sign <= 0, sign> 0, sign >= 0, sign == 0, sign != 0};
}
template <class L, class R>
Answers answers_of(const L& a, const R& b) {
    return {a<b, a <= b, a> b, a >= b, a == b, a != b};
}
void expect_answers(const Answers& got, int sign, const char* form) {
    const Answers want = answers_for(sign);
    EXPECT_EQ(got.lt, want.lt) << form << " <";
    EXPECT_EQ(got.le, want.le) << form << " <=";
    EXPECT_EQ(got.gt, want.gt) << form << " >";
    EXPECT_EQ(got.ge, want.ge) << form << " >=";
    EXPECT_EQ(got.eq, want.eq) << form << " ==";
    EXPECT_EQ(got.ne, want.ne) << form << " !=";
}

struct NumberCase {
    const char* what;
    ScriptValue left;
    double right;
    double epsilon;
    int sign;  // the three-way result, left against right
};

// A stored value of any kind against a number, as a variable of self, of the global object and as
// a value, with the number as a plain number and as a value.
TEST_F(CompiledCodeValues, EveryKindComparesWithANumberByTheValueRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const NumberCase cases[] = {
        {"equal reals", ScriptValue(3.0), 3.0, 1e-10, 0},
        {"a real within the epsilon", ScriptValue(3.0), 3.0 + 5e-11, 1e-10, 0},
        {"a real just past the epsilon below", ScriptValue(3.0), 3.0 + 3e-10, 1e-10, -1},
        {"a real just past the epsilon above", ScriptValue(3.0 + 3e-10), 3.0, 1e-10, 1},
        {"a wider epsilon", ScriptValue(0.00005), 0.0, 0.0001, 0},
        {"a wider epsilon passed", ScriptValue(0.0), 0.0002, 0.0001, -1},
        {"NaN on the left", ScriptValue(nan), 0.0, 1e-10, 1},
        {"NaN on the right", ScriptValue(1.0), nan, 1e-10, 1},
        {"an infinity", ScriptValue(std::numeric_limits<double>::infinity()), 1e300, 1e-10, 1},
        {"a true bool", of_kind(VALUE_BOOL, 1), 1.0, 1e-10, 0},
        {"a false bool", of_kind(VALUE_BOOL, 0), 0.5, 1e-10, -1},
        {"an int32 in float arithmetic", of_kind(VALUE_INT32, 7), 7.0000001, 1e-10, 0},
        {"an int32 below", of_kind(VALUE_INT32, 7), 8.0, 1e-10, -1},
        {"an int64 against a truncated real", of_kind(VALUE_INT64, 5), 5.9, 1e-10, 0},
        {"an int64 above", of_kind(VALUE_INT64, 6), 5.9, 1e-10, 1},
        {"a text", ScriptValue("12"), 12.0, 1e-10, 1},
        {"undefined", ScriptValue(), 0.0, 1e-10, 1},
        {"a pointer", of_kind(VALUE_PTR, 0), 0.0, 1e-10, 1},
    };
    CInstance* probe = make(0);
    Frame frame("values", probe, probe, __LINE__);
    const Inst self(frame.self);
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        set_epsilon(c.epsilon);
        self[kA] = c.left;
        global[kB] = c.left;
        const ScriptValue right(c.right);
        expect_answers(answers_of(self[kA], c.right), c.sign, "self's variable and a number");
        expect_answers(answers_of(self[kA], right), c.sign, "self's variable and a value");
        expect_answers(answers_of(global[kB], c.right), c.sign, "a global variable and a number");
        expect_answers(answers_of(global[kB], right), c.sign, "a global variable and a value");
        expect_answers(answers_of(c.left, c.right), c.sign, "a value and a number");
        expect_answers(answers_of(c.left, right), c.sign, "a value and a value");
        expect_answers(answers_of(on(probe->id)[kA], c.right), c.sign, "a target's variable");
        // A real that is not finite differs from itself by NaN.
        const bool not_finite = c.left.kind_of() == VALUE_REAL && !std::isfinite(c.left.real);
        expect_answers(answers_of(self[kA], self[kA]), not_finite ? 1 : 0, "a variable and itself");
    }
}

// A real on the left against a value of each kind on the right.
TEST_F(CompiledCodeValues, ARealComparesWithEveryKindOnTheRight) {
    const struct {
        const char* what;
        ScriptValue right;
        int sign;
    } cases[] = {
        {"a true bool", of_kind(VALUE_BOOL, 1), 0},
        {"an int32 in float arithmetic", of_kind(VALUE_INT32, 1), 0},
        {"an int64", of_kind(VALUE_INT64, 2), -1},
        {"a text", ScriptValue("1"), -1},
        {"undefined", ScriptValue(), -1},
    };
    CInstance* probe = make(0);
    Frame frame("values", probe, probe, __LINE__);
    const Inst self(frame.self);
    self[kA] = 1.0;
    self[kX] = 1.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        self[kB] = c.right;
        expect_answers(answers_of(self[kA], c.right), c.sign, "self's variable");
        expect_answers(answers_of(self[kX], c.right), c.sign, "a float field");
        expect_answers(answers_of(ScriptValue(1.0), c.right), c.sign, "a value");
        expect_answers(answers_of(self[kA], self[kB]), c.sign, "two variables");
    }
}

// Float fields hold float32: the widened float is what is compared.
TEST_F(CompiledCodeValues, FloatFieldsCompareAsTheirWidenedFloat) {
    CInstance* probe = make(0);
    Frame frame("values", probe, probe, __LINE__);
    const Inst self(frame.self);
    self[kX] = 0.1;
    expect_answers(answers_of(self[kX], 0.1), 1, "the field against the double it was set to");
    expect_answers(answers_of(self[kX], double(0.1f)), 0, "the field against its float");
    self[kY] = -8.0;
    expect_answers(answers_of(self[kY], -8), 0, "an integer literal");
    expect_answers(answers_of(self[kY], ScriptValue(-8.00000000005)), 0, "within the epsilon");
    probe->hspeed() = std::numeric_limits<float>::quiet_NaN();
    expect_answers(answers_of(self[kHspeed], 0.0), 1, "a NaN field");
}

// A variable converts to bool only where it is tested, and its operators are the values'.
static_assert(!std::is_convertible_v<Var, bool>);
static_assert(std::is_constructible_v<bool, Var>);
static_assert(std::is_same_v<decltype(std::declval<Var>() + 1), ScriptValue>);
static_assert(std::is_same_v<decltype(std::declval<Var>() == std::declval<Var>()), bool>);
static_assert(std::is_same_v<decltype(std::declval<Var>() % 2), ScriptValue>);
static_assert(std::is_same_v<decltype(-std::declval<Var>()), ScriptValue>);
static_assert(std::is_same_v<decltype(div(std::declval<Var>(), std::declval<Var>())), ScriptValue>);

// A variable is tested, negated and combined as its value is: held in a user variable of self or
// the global object, in a float field, or read through a target.
TEST_F(CompiledCodeValues, VariablesAreTestedAndNegatedAsTheirValues) {
    CInstance* probe = make(0);
    Frame frame("values", probe, probe, __LINE__);
    const Inst self(frame.self);
    const ScriptValue cases[] = {
        ScriptValue(1.0),       ScriptValue(0.75),      ScriptValue(0.5),        ScriptValue(-2.0),
        of_kind(VALUE_BOOL, 1), of_kind(VALUE_BOOL, 0), of_kind(VALUE_INT32, 3), of_kind(VALUE_INT64, 0),
        ScriptValue("1"),       ScriptValue()};
    for (const ScriptValue& value : cases) {
        SCOPED_TRACE(std::to_string(value.kind_of()) + " " + std::to_string(value.real));
        self[kA] = value;
        global[kB] = value;
        const bool truth = bool(value);
        EXPECT_EQ(bool(self[kA]), truth);
        EXPECT_EQ(!self[kA], !truth);
        EXPECT_EQ(bool(global[kB]), truth);
        EXPECT_EQ(bool(on(probe->id)[kA]), truth);
        EXPECT_EQ(self[kA] && global[kB], truth);
        EXPECT_EQ(!self[kA] || !global[kB], !truth);
        if (value.kind_of() == VALUE_REAL) {
            EXPECT_EQ(ScriptValue(-self[kA]).real, -value.real);
        }
    }
    self[kX] = 0.75;
    EXPECT_TRUE(bool(self[kX]));
    self[kX] = 0.25;
    EXPECT_FALSE(bool(self[kX]));
    self[kY] = 5;
    self[kX] = -self[kY];
    EXPECT_TRUE(self[kX] == -5);
    EXPECT_EQ(ScriptValue(self[kY] % 3).real, 2.0);
    EXPECT_EQ(ScriptValue(div(self[kY], 2)).real, 2.0);
    self[kA] = 7;
    self[kA] %= 4;
    EXPECT_TRUE(self[kA] == 3);
    self[kA] |= 8;
    EXPECT_TRUE(self[kA] == 11);
    self[kA] &= 9;
    EXPECT_TRUE(self[kA] == 9);
    self[kX] = 6;
    self[kX] ^= self[kA];
    EXPECT_TRUE(self[kX] == 15);
    ScriptValue value = 7;
    value %= 2;
    value |= 6;
    EXPECT_EQ(value.real, 7.0);
}

// Reads of self's variables give the value the variable holds, leave no slot on an instance that
// never wrote it and no reference on a text or array once the copy is gone.
TEST_F(CompiledCodeValues, ReadsGiveTheHeldValueAndLeaveNothingBehind) {
    CInstance* probe = make(0);
    CInstance* fresh = make(0);
    Frame frame("values", probe, probe, __LINE__);
    Inst self(frame.self);
    self[kA] = "text";
    self[kB][3] = 4.5;
    self[kC] = of_kind(VALUE_BOOL, 1);
    const ScriptValue* text = probe->held_slot(2);
    const ScriptValue* array = probe->held_slot(0);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(array, nullptr);
    const int32_t text_references = text->text->ref_count;
    const int32_t array_references = array->array->ref_count;
    {
        const ScriptValue t = self[kA];
        const ScriptValue a = self[kB];
        ASSERT_EQ(t.kind_of(), uint32_t(VALUE_STRING));
        EXPECT_STREQ(t.text->text, "text");
        EXPECT_EQ(text->text->ref_count, text_references + 1);
        ASSERT_EQ(a.kind_of(), uint32_t(VALUE_ARRAY));
        EXPECT_EQ(a.array, array->array);
        EXPECT_EQ(array->array->owner, array);
        EXPECT_EQ(self[kB][3].real(), 4.5);
    }
    EXPECT_EQ(text->text->ref_count, text_references);
    EXPECT_EQ(array->array->ref_count, array_references);
    const ScriptValue b = self[kC];
    EXPECT_EQ(b.kind_of(), uint32_t(VALUE_BOOL));
    EXPECT_EQ(self[kC].real(), 1.0);
    // A real keeps its kind word and flags, not its ownership, as any copy does.
    ScriptValue marked(2.5);
    marked.kind = VALUE_REAL | VALUE_MARK_LIST;
    marked.flags = 0x5;
    self[kC] = marked;
    probe->held_slot(1)->flags |= VALUE_FLAG_OWNED;
    const ScriptValue m = self[kC];
    EXPECT_EQ(m.kind, VALUE_REAL | VALUE_MARK_LIST);
    EXPECT_EQ(m.flags, 0x5u);
    EXPECT_EQ(m.real, 2.5);

    frame.self = fresh;

    self = Inst(fresh);
    const ScriptValue unset = self[kA];
    EXPECT_EQ(unset.kind_of(), uint32_t(VALUE_UNSET));
    EXPECT_FALSE(self[kA] == 0.0);
    EXPECT_EQ(fresh->held_slot(2), nullptr);
}

enum class Op { kAdd, kSub, kMul, kDiv };

// The operand as given: a variable and a value take different overloads.
template <class Operand>
void apply(Var target, Op op, const Operand& operand) {
    switch (op) {
        case Op::kAdd:
            target += operand;
            break;
        case Op::kSub:
            target -= operand;
            break;
        case Op::kMul:
            target *= operand;
            break;
        case Op::kDiv:
            target /= operand;
            break;
    }
}

// A variable as the operand of a compound assignment does what its value as the operand does,
// whatever the two variables hold.
TEST_F(CompiledCodeValues, AVariableOperandActsAsItsValue) {
    const struct {
        const char* what;
        int32_t target;
        ScriptValue start;
        int32_t operand;
        ScriptValue held;
    } cases[] = {
        {"a field by a real", kX, ScriptValue(10.25), kA, ScriptValue(0.1)},
        {"a field by a field", kX, ScriptValue(10.25), kHspeed, ScriptValue(-1.5)},
        {"a field by a bool", kX, ScriptValue(10.25), kA, of_kind(VALUE_BOOL, 1)},
        {"a field by an int32", kX, ScriptValue(10.25), kA, of_kind(VALUE_INT32, 3)},
        {"a real by a real", kB, ScriptValue(10.25), kA, ScriptValue(0.1)},
        {"a real by a field", kB, ScriptValue(10.25), kHspeed, ScriptValue(-1.5)},
        {"a bool by a real", kB, of_kind(VALUE_BOOL, 1), kA, ScriptValue(2.0)},
        {"an int32 by a real", kB, of_kind(VALUE_INT32, 7), kA, ScriptValue(2.0)},
        {"an int64 by an int64", kB, of_kind(VALUE_INT64, 7), kA, of_kind(VALUE_INT64, 3)},
        {"a real by an int64", kB, ScriptValue(7.5), kA, of_kind(VALUE_INT64, 3)},
    };
    const Op ops[] = {Op::kAdd, Op::kSub, Op::kMul, Op::kDiv};
    CInstance* by_variable = make(0);
    CInstance* by_value = make(0);
    Frame frame("values", by_variable, by_variable, __LINE__);
    Inst self(frame.self);
    for (const auto& c : cases)
        for (Op op : ops) {
            SCOPED_TRACE(std::string(c.what) + ", operator " + std::to_string(int(op)));
            for (CInstance* i : {by_variable, by_value}) {
                frame.self = i;
                self = Inst(i);
                self[kA] = 0;
                self[kB] = 0;
                self[c.target] = c.start;
                self[c.operand] = c.held;
            }
            frame.self = by_variable;
            self = Inst(by_variable);
            apply(self[c.target], op, self[c.operand]);
            frame.self = by_value;
            self = Inst(by_value);
            apply(self[c.target], op, ScriptValue(self[c.operand]));
            for (int32_t record : {kA, kB, kX, kHspeed}) {
                frame.self = by_variable;
                self = Inst(by_variable);
                const ScriptValue got = self[record];
                frame.self = by_value;
                self = Inst(by_value);
                const ScriptValue want = self[record];
                EXPECT_EQ(got.kind_of(), want.kind_of()) << "record " << record;
                EXPECT_EQ(value_compare(&got, &want, 0), 0) << "record " << record;
            }
        }
}

// Compound assignments on self's real variables keep the double; on float fields they narrow.
TEST_F(CompiledCodeValues, CompoundAssignmentsKeepTheVariablesPrecision) {
    CInstance* probe = make(0);
    Frame frame("values", probe, probe, __LINE__);
    const Inst self(frame.self);
    self[kA] = 0.1;
    self[kB] = 0.2;
    self[kX] = 0.0;
    self[kB] += self[kA];
    self[kX] += self[kA];
    EXPECT_EQ(self[kB].real(), 0.1 + 0.2);
    EXPECT_EQ(self[kX].real(), double(float(0.1)));
    self[kA] += 1;
    EXPECT_EQ(self[kA].real(), 0.1 + 1.0);
    global[kC] = 5.0;
    global[kC] += self[kA];
    EXPECT_EQ(global[kC].real(), 5.0 + (0.1 + 1.0));
}

// A variable's slot word for word.
struct SlotWords {
    uint32_t kind, flags;
    int64_t payload;
};
SlotWords words_of(const ScriptValue* slot) {
    return slot != nullptr ? SlotWords{slot->kind, slot->flags, slot->i64} : SlotWords{0, 0, -1};
}

// A real written whole leaves self's or the global object's variable as the engine's own write of
// that variable by id leaves it, whatever the variable held before: its kind word, flags and
// payload the same, and the reference it held released.
TEST_F(CompiledCodeValues, WritesOfARealLeaveTheVariableAsTheEnginesWriteDoes) {
    ScriptValue marked(2.5);
    marked.kind = VALUE_REAL | VALUE_MARK_LIST;
    marked.flags = 0x5 | VALUE_FLAG_OWNED;
    ScriptValue flagged(7.0);
    flagged.flags = 0x2;
    const struct {
        const char* what;
        bool held;
        ScriptValue before;
        ScriptValue written;
    } cases[] = {
        {"a real over a real", true, ScriptValue(1.0), ScriptValue(-0.5)},
        {"a marked real over a flagged real", true, flagged, marked},
        {"a real over a bool", true, of_kind(VALUE_BOOL, 1), ScriptValue(3.0)},
        {"a real over an int64", true, of_kind(VALUE_INT64, 9), ScriptValue(3.0)},
        {"a real over a string", true, ScriptValue("text"), ScriptValue(4.0)},
        {"a real where there is none", false, ScriptValue(), ScriptValue(6.0)},
    };
    Frame frame("values", nullptr, nullptr, __LINE__);
    Inst self(frame.self);
    const int32_t slot_a = records_[kA].id, slot_b = records_[kB].id;
    for (const auto& c : cases)
        for (const bool on_global : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (on_global ? ", global" : ", instance"));
            ScriptValue start = c.before, written = c.written;
            const SharedText* text = c.before.kind_of() == VALUE_STRING ? c.before.text : nullptr;
            const int32_t references = text != nullptr ? text->ref_count : 0;
            SlotWords got, want;
            if (on_global) {
                const int32_t id = VARIABLE_ID_BASE + slot_b;
                ScriptValue* slot = g_hot.code.global_object()->get_slot(slot_b);
                const auto begin = [&] {
                    *slot = ScriptValue();
                    slot->kind = VALUE_UNSET;
                    if (c.held) global_variable_set(id, ARRAY_INDEX_NONE, &start);
                };
                begin();
                global[kB] = c.written;
                got = words_of(g_hot.code.global_object()->held_slot(slot_b));
                begin();
                global_variable_set(id, ARRAY_INDEX_NONE, &written);
                want = words_of(g_hot.code.global_object()->held_slot(slot_b));
            } else {
                const int32_t id = VARIABLE_ID_BASE + slot_a;
                CInstance* compiled = make(0);
                CInstance* engine = make(0);
                if (c.held) {
                    variable_set(compiled, id, ARRAY_INDEX_NONE, &start);
                    variable_set(engine, id, ARRAY_INDEX_NONE, &start);
                }
                frame.self = compiled;
                self = Inst(compiled);
                self[kA] = c.written;
                variable_set(engine, id, ARRAY_INDEX_NONE, &written);
                got = words_of(compiled->held_slot(slot_a));
                want = words_of(engine->held_slot(slot_a));
            }
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.flags, want.flags);
            EXPECT_EQ(got.payload, want.payload);
            if (text != nullptr) {
                EXPECT_EQ(text->ref_count, references);
            }
        }
}

}  // namespace

}  // namespace compiled_code_values_test
}  // namespace

// The instance built-ins that are float fields, read and written by compiled code: every operator
// leaves the instance as the table's routines do (narrowing, motion, box and path upkeep).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/code/value_operators.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/object/frame_fields.h"
#include "tests/engine/code/exec_fixture.h"

namespace {
namespace compiled_code_fields_test {
using namespace code;

namespace {

// The position of a name here is its record number: SetUp builds records_ in this order, and both
// by_table and by_code take that number.
const char* const kFields[] = {"x",           "y",           "xprevious",     "yprevious",
                               "xstart",      "ystart",      "hspeed",        "vspeed",
                               "speed",       "direction",   "friction",      "gravity",
                               "image_index", "image_speed", "image_xscale",  "image_yscale",
                               "image_angle", "image_alpha", "path_position", "path_speed"};

// Failure traces print the operator as its number, from 0 for kSet to 4 for kDiv.
enum class Op { kSet, kAdd, kSub, kMul, kDiv };

// Everything a write of one of the fields may change.
struct State {
    // The floats come first and without gaps, because same() compares them as one run of bytes. A
    // new float belongs before bbox_dirty, and of() must list the values in the order of these
    // declarations.
    float x, y, xprevious, yprevious, xstart, ystart, hspeed, vspeed, speed, direction, friction, gravity,
        image_index, image_speed, image_xscale, image_yscale, image_angle, image_alpha, path_position,
        path_speed;
    bool bbox_dirty;

    static State of(const CInstance& i) {
        return {i.x(),           i.y(),           i.xprevious(),     i.yprevious(),
                i.xstart(),      i.ystart(),      i.hspeed(),        i.vspeed(),
                i.speed(),       i.direction(),   i.friction(),      i.gravity(),
                i.image_index(), i.image_speed(), i.image_xscale(),  i.image_yscale(),
                i.image_angle(), i.image_alpha(), i.path_position(), i.path_speed(),
                i.bbox_dirty()};
    }
};

// Comparing bytes is stricter than == and also copes with NaN: 0 / 0 would be unequal to itself
// under ==, while 0.0 and -0.0 would pass as equal. The comparison stops at bbox_dirty so that the
// padding after the bool is left out.
bool same(const State& a, const State& b) {
    return std::memcmp(&a, &b, offsetof(State, bbox_dirty)) == 0 && a.bbox_dirty == b.bbox_dirty;
}

class CompiledCodeFields : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        builtin_variables_init();
        // Each record starts with the id -1 for bind_names to resolve, which is why the built-in
        // table is filled first. The list is completed before its data pointer is passed on, since
        // a later push_back could move the storage.
        for (const char* name : kFields) records_.push_back({name, -1});
        records_.push_back({nullptr, 0});
        bind_names(records_.data(), 0, functions_);
        Object_Add(0, "obj_mover", -1);
        Object_LinkParents();
    }

    // An instance in motion, turned and scaled, with a clean box.
    CInstance* moving() {
        CInstance* i = make(0);
        // The motion is consistent both ways: the components 1.5 and -2 have length 2.5, and with
        // y pointing down they make an angle of about 53.13 degrees. An operator that updates only
        // one of the two forms then leaves a visible difference.
        i->x() = 10.25f, i->y() = -3.5f, i->hspeed() = 1.5f, i->vspeed() = -2.0f, i->keep_speed(2.5f);
        i->keep_direction(53.130104f), i->image_speed() = 0.5f;
        i->set_image_xscale(2);
        i->set_image_angle(30);
        // Cleared last, after the changes of scale and angle, so that a set flag later on can only
        // come from the write under test.
        i->bbox_dirty() = false;
        return i;
    }

    std::vector<NameRecord> records_;
    NameRecord functions_[1] = {{nullptr, 0}};
};

// Through the table's routines, as any other code reaches the variable.
void by_table(CInstance* i, int32_t record, Op op, double operand) {
    const int32_t id = variable_id(record);
    ScriptValue v;
    ASSERT_TRUE(variable_get(i, id, ARRAY_INDEX_NONE, &v));
    const ScriptValue r(operand);
    switch (op) {
        case Op::kSet:
            v = operand;
            break;
        case Op::kAdd:
            v += r;
            break;
        case Op::kSub:
            v -= r;
            break;
        case Op::kMul:
            v *= r;
            break;
        case Op::kDiv:
            v /= r;
            break;
    }
    ASSERT_TRUE(variable_set(i, id, ARRAY_INDEX_NONE, &v));
}

// Through compiled code, with self as any routine has it or as a run entry gives it (its moves
// marked without asking who hears: nothing does here).
void by_code(CInstance* i, int32_t record, Op op, double operand, bool run_entry) {
    Frame frame("fields", i, i, __LINE__);
    // Both forms of self refer to the same instance. The run entry form is also given the row of
    // frame fields for it, so the frame has to exist before either is built.
    const Inst self =
        run_entry ? Inst(frame.self, Inst::RunEntry{}, frame_fields::Row::of(frame.self)) : Inst(frame.self);
    const ScriptValue r(operand);
    switch (op) {
        case Op::kSet:
            self[record] = r;
            break;
        case Op::kAdd:
            self[record] += r;
            break;
        case Op::kSub:
            self[record] -= r;
            break;
        case Op::kMul:
            self[record] *= r;
            break;
        case Op::kDiv:
            self[record] /= r;
            break;
    }
}

TEST_F(CompiledCodeFields, EveryOperatorLeavesTheInstanceAsTheTableDoes) {
    // 0.1 has no float form; 400.3 turns the direction past a whole turn; 0 divides to infinity.
    const double operands[] = {0.1, -7.75, 400.3, 0.0};
    const Op ops[] = {Op::kSet, Op::kAdd, Op::kSub, Op::kMul, Op::kDiv};
    // Two ways of having self, 20 fields, 5 operators and 4 operands make 800 combinations.
    for (const bool run_entry : {false, true})
        for (int32_t record = 0; record < int32_t(std::size(kFields)); ++record)
            for (Op op : ops)
                for (double operand : operands) {
                    SCOPED_TRACE(std::string(kFields[record]) + " op " + std::to_string(int(op)) + " by " +
                                 std::to_string(operand) + (run_entry ? " in a run entry" : ""));
                    // Both instances are new for each combination and start out identical, so any
                    // difference afterwards comes from the route the write took. Reusing them
                    // would carry over infinities and earlier motion.
                    CInstance* a = moving();
                    CInstance* b = moving();
                    by_code(a, record, op, operand, run_entry);
                    by_table(b, record, op, operand);
                    EXPECT_TRUE(same(State::of(*a), State::of(*b)));
                }
}

TEST_F(CompiledCodeFields, ReadsGiveTheFieldAsTheTableDoes) {
    CInstance* i = moving();
    Frame frame("fields", i, i, __LINE__);
    Inst self(frame.self);
    for (int32_t record = 0; record < int32_t(std::size(kFields)); ++record) {
        ScriptValue expected;
        ASSERT_TRUE(variable_get(i, variable_id(record), ARRAY_INDEX_NONE, &expected));
        // The proxy is read in two ways: here by conversion to a ScriptValue, and below through
        // real(), which gives the number directly. Exact equality is right for both, because
        // widening a float to a double loses nothing.
        const ScriptValue read = self[record];
        EXPECT_EQ(read.kind_of(), uint32_t(VALUE_REAL)) << kFields[record];
        EXPECT_EQ(read.real, expected.real) << kFields[record];
        EXPECT_EQ(self[record].real(), expected.real) << kFields[record];
    }
}

}  // namespace

}  // namespace compiled_code_fields_test
}  // namespace

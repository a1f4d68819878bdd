// A bullet's step written as its script reads, `x += dx; y += dy` and the box test after it, run
// through the real frame step over a scene of still bullets, moves too small to change a float,
// places at -0 and a NaN, against the plain walk that keeps the box rule one coordinate at a
// time: a write that leaves a coordinate as it was keeps its bits (-0 stays -0), the box is
// marked only when one changes (a NaN always does), and the spatial index is told exactly then.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/variable_names.h"
#include "engine/data/data_counters.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_counters.h"
#include "engine/variable/variable_access.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {
namespace place_pair_test {
using namespace code;

namespace var {
constexpr UserVariableRecord dx{0};
constexpr UserVariableRecord dy{1};
constexpr UserVariableRecord left{2};
}  // namespace var
// The place's built-ins by their names; no other code here reaches them by record.
namespace builtin_var {
constexpr BuiltinVariableRecord x{1000, "x"};
constexpr BuiltinVariableRecord y{1001, "y"};
}  // namespace builtin_var
constexpr int32_t obj_shot = 0;

GAME_EVENT(obj_shot, Step, 0) {
    pair(self[builtin_var::x], self[builtin_var::y]) += pair(self[var::dx], self[var::dy]);
    if (pair(self[builtin_var::x], self[builtin_var::y]).outside(-8, -8, 248, 328)) self[var::left] += 1;
}

// One kind of bullet in the scene: its place and its move.
struct Shot {
    float x, y;
    double dx, dy;
};
const float kNaN = std::nanf("");
const Shot kScene[] = {
    {100, 200, 0, 0},               // still
    {-0.0f, 50, 0, 0},              // still at -0: -0 + 0 is +0, which does not differ
    {-0.0f, -0.0f, 1e-50, -1e-50},  // at -0, moves that narrow to zero
    {-0.0f, 50, 0, 1.5},            // y moves, x keeps its -0
    {5, -0.0f, 1e-7, 0},            // neither changes
    {100, 200, 1e-6, -1e-6},        // moves below a float's step at 100
    {100, 200, 1e-6, 2},            // x below its step, y moves
    {0, 0, -0.0, -0.0},             // +0 plus -0
    {10, 20, 1.25, -0.75},          // a move
    {247.5f, 20, 1, 0},             // leaves the box by x
    {248, 328, 0, 0},               // on the box's far edge: inside
    {-8, 10, -1e-12, 0},            // on its near edge, the move below a float's step
    {kNaN, 10, 0, 0},               // a NaN never equals itself: changed, and above every bound
};

// The step as the plain walk takes it: each coordinate's sum in double, narrowed, written only
// when it differs; then the script's comparisons (within the epsilon, a NaN above).
struct Stepped {
    float x, y;
    bool marked, left;
};
Stepped PlainStep(const Shot& s, double epsilon) {
    Stepped out{s.x, s.y, false, false};
    const float x = float(double(s.x) + s.dx), y = float(double(s.y) + s.dy);
    if (!(x == out.x)) out = {x, out.y, true, false};
    if (!(y == out.y)) out = {out.x, y, true, false};
    const auto less = [epsilon](double a, double b) { return a < b && !(b - a <= epsilon); };
    const auto greater = [epsilon](double a, double b) { return !(a < b) && !(a - b <= epsilon); };
    out.left = less(out.x, -8) || greater(out.x, 248) || less(out.y, -8) || greater(out.y, 328);
    return out;
}

std::vector<CInstance*> g_told;
void Told(CInstance* instance) {
    g_told.push_back(instance);
}

class PlacePairTest : public RoomFlowTest {
protected:
    static constexpr int kCopies = 3;

    void SetUp() override {
        RoomFlowTest::SetUp();
        project_.instanceVariables = {"dx", "dy", "left"};
        name_instance_variables_ = true;
        object("obj_shot");
        on(obj_shot, EV_STEP, 0, &pvl_Object_obj_shot_Step_0, &pvl_Object_obj_shot_Step_0_run);
        room("rm");
        for (size_t n = 0; n < std::size(kScene) * kCopies; ++n) place(0, obj_shot);
        Load();
        for (CInstance* i : active()) shots_.push_back(i);
        ASSERT_EQ(shots_.size(), std::size(kScene) * kCopies);
        // Each bullet at its place, its box computed and so not marked.
        for (size_t n = 0; n < shots_.size(); ++n) {
            CInstance* i = shots_[n];
            const Shot& s = kScene[n % std::size(kScene)];
            Write(i, "dx", s.dx);
            Write(i, "dy", s.dy);
            Write(i, "left", 0);
            i->fields().position() = {s.x, s.y};
            Compute_BoundingBox(i, false);
            ASSERT_FALSE(i->bbox_dirty());
        }
    }
    void TearDown() override {
        data_set_spatial_collisions(false);
        object_set_bbox_changed_hook(saved_hook_);
        RoomFlowTest::TearDown();
    }
    static void Write(CInstance* i, const char* name, double value) {
        ScriptValue v(value);
        ASSERT_TRUE(variable_set(i, VARIABLE_ID_BASE + Variable_FindInstance(name), ARRAY_INDEX_NONE, &v));
    }
    static double Read(CInstance* i, const char* name) {
        ScriptValue v;
        EXPECT_TRUE(variable_get(i, VARIABLE_ID_BASE + Variable_FindInstance(name), ARRAY_INDEX_NONE, &v));
        return v.real;
    }
    // One frame, then each bullet as the plain walk leaves it: its place's bits, the box's mark,
    // the box test's answer; and the -0s.
    void ExpectTheFrameAsThePlainWalk() {
        DoAStep();
        int zeros = 0, plain_zeros = 0;
        const auto negative_zero = [](float v) { return std::bit_cast<uint32_t>(v) == 0x80000000u; };
        for (size_t n = 0; n < shots_.size(); ++n) {
            SCOPED_TRACE("bullet " + std::to_string(n % std::size(kScene)));
            CInstance* i = shots_[n];
            const Stepped plain = PlainStep(kScene[n % std::size(kScene)], g_hot.code.comparison_epsilon());
            const frame_fields::Position at = i->fields().position();
            EXPECT_EQ(std::bit_cast<uint32_t>(at.x), std::bit_cast<uint32_t>(plain.x));
            EXPECT_EQ(std::bit_cast<uint32_t>(at.y), std::bit_cast<uint32_t>(plain.y));
            EXPECT_EQ(i->bbox_dirty(), plain.marked);
            EXPECT_EQ(Read(i, "left"), plain.left ? 1 : 0);
            zeros += negative_zero(at.x) + negative_zero(at.y);
            plain_zeros += negative_zero(plain.x) + negative_zero(plain.y);
        }
        EXPECT_EQ(zeros, plain_zeros);
        EXPECT_EQ(zeros, 5 * kCopies);
    }

    std::vector<CInstance*> shots_;
    void (*saved_hook_)(CInstance*) = g_hot.object.bbox_changed();
};

// Nothing hears the box marks: the step's run takes the bullets one after another.
TEST_F(PlacePairTest, TheStepsRunMovesEachPlaceAsThePlainWalkKeepingEveryBitThatDoesNotChange) {
    ExpectTheFrameAsThePlainWalk();
}

// The spatial index hears them: each bullet's event runs in full, and the index is told of a
// bullet exactly when its box is marked.
TEST_F(PlacePairTest, TheSpatialIndexIsToldOfTheBulletsWhosePlaceChangedAndOfNoOther) {
    g_told.clear();
    object_set_bbox_changed_hook(&Told);
    data_set_spatial_collisions(true);
    ExpectTheFrameAsThePlainWalk();
    // Told once for the two coordinates; a place that is not a number is also moved by the
    // motion pass (it never equals itself), which tells the index again.
    std::map<CInstance*, int> told;
    for (CInstance* i : g_told) ++told[i];
    for (size_t n = 0; n < shots_.size(); ++n) {
        SCOPED_TRACE("bullet " + std::to_string(n % std::size(kScene)));
        CInstance* i = shots_[n];
        const bool finite = std::isfinite(kScene[n % std::size(kScene)].x);
        EXPECT_EQ(told[i], i->bbox_dirty() ? (finite ? 1 : 2) : 0);
    }
}

}  // namespace place_pair_test
}  // namespace

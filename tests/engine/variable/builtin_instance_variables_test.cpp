/*
 * Checks the built-in variables that belong to an instance: how written values are narrowed,
 * rounded or clamped, and which other fields a write updates. Most tests go by name through the
 * fixture and then compare with the instance's own accessors. The later ones take the routes of
 * compiled code, by variable number or by a record resolved at compile time, and require the same
 * results and the same errors from both. Name tables must be bound before such code runs and are
 * unbound at the end of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/interpreter/compiled_code.h"
#include "engine/object/spatial_index.h"
#include "engine/room/room_life.h"
#include "engine/sprite/sprite_table.h"
#include "engine/variable/instance_float_fields.h"
#include "tests/engine/variable/builtin_variables_fixture.h"

namespace {

class InstanceVariables : public BuiltinVariablesTest {
protected:
    void SetUp() override {
        BuiltinVariablesTest::SetUp();
        Sprite_Reset();
        Object_Add(0, "obj", -1);
        // The queues are static and shared by all tests, so they are emptied before the instance
        // is made; a depth change left over from elsewhere would otherwise look pending here.
        InstanceStore::clear_queues();
        self_ = make(0);
    }
    void TearDown() override {
        // Emptied first, so that no change is still queued when the base fixture tears down.
        InstanceStore::clear_queues();
        BuiltinVariablesTest::TearDown();
        spatial_index_reset();
        Sprite_Reset();
    }
    // A w x h sprite of the frame count with its box over the whole frame.
    static int32_t AddSprite(int32_t w, int32_t h, int32_t frames, int32_t ox = 0, int32_t oy = 0) {
        auto s = std::make_unique<CSprite>();
        s->width = w;
        s->height = h;
        s->frame_count = frames;
        // The box edges are inclusive: a sprite 16 wide covers columns 0 to 15.
        s->bbox_right = w - 1;
        s->bbox_bottom = h - 1;
        s->xorigin = ox;
        s->yorigin = oy;
        // The sprite table takes ownership, and callers keep only the returned index.
        return Sprite_Append(std::move(s));
    }
    CInstance* self_ = nullptr;
};

struct WriteRead {
    const char* name;
    // A ScriptValue and not a double, so a row can also write text, such as "12.5" to y.
    ScriptValue written;
    double read;
};

TEST_F(InstanceVariables, FieldsReadBackNarrowedOrRounded) {
    const WriteRead kRows[] = {
        {"x", 0.1, 0.10000000149011612},
        {"y", "12.5", 12.5},
        {"xprevious", 3.25, 3.25},
        {"yprevious", -1, -1},
        {"xstart", 7, 7},
        {"ystart", 8, 8},
        {"friction", 0.1, double(0.1f)},
        {"gravity", 0.5, 0.5},
        {"gravity_direction", 180, 180},
        {"visible", 0.5, 0},
        {"visible", 1.5, 1},
        {"visible", -0.6, 1},
        {"visible", -0.4, 0},
        {"solid", 2, 1},
        {"persistent", 0.2, 0},
        {"depth", -1000.5, -1000.5},
        {"image_index", 100, 100},
        {"image_speed", 0.25, 0.25},
        {"image_xscale", -2, -2},
        {"image_yscale", 0.5, 0.5},
        {"image_angle", 45, 45},
        {"image_alpha", 0.3, double(0.3f)},
        {"image_blend", 255.5, 256},
        {"mask_index", 2.5, 2},
        {"path_position", 1.5, 1},
        {"path_position", -0.5, 0},
        {"path_positionprevious", 0.25, 0.25},
        {"path_speed", 4, 4},
        {"path_scale", 2, 2},
        {"path_orientation", 90, 90},
        {"path_endaction", 1.5, 2},
        {"timeline_index", 3.4, 3},
        {"timeline_position", 12.5, 12.5},
        {"timeline_speed", 2, 2},
        {"timeline_running", 0.7, 1},
        {"timeline_running", -1, 0},
        {"timeline_running", 0.5, 0},
        {"timeline_loop", 1, 1},
    };
    // Fields are stored as 32-bit floats, which is why 0.1 reads back as 0.10000000149011612. The
    // flags follow two rules: visible is rounded and then tested for nonzero, so -0.6 reads 1 and
    // 0.5 reads 0, while timeline_running needs more than 0.5, so -1 reads 0. path_position is
    // held to 0..1, so 1.5 becomes 1. image_blend goes to the nearest integer, 255.5 to 256.
    for (const WriteRead& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(set(self_, row.name, row.written));
        EXPECT_EQ(real(self_, row.name), row.read);
    }
    // The rows all wrote to one instance, so x and y must still hold their values after every
    // other field was written.
    EXPECT_EQ(self_->x(), 0.1f);
    EXPECT_EQ(self_->y(), 12.5f);
    EXPECT_TRUE(self_->timeline_loop());
    // Reals of the image blend read as unsigned.
    self_->set_image_blend(0xFFFFFFFFu);
    EXPECT_EQ(real(self_, "image_blend"), 4294967295.0);
}

TEST_F(InstanceVariables, AlarmIndexOutsideTheTwelveIsAlarmZero) {
    EXPECT_TRUE(set(self_, "alarm", 30.0, 5));
    EXPECT_EQ(self_->get_alarm(5), 30);
    EXPECT_EQ(real(self_, "alarm", 5), 30);
    EXPECT_TRUE(set(self_, "alarm", 7.5, 12));  // halves to even
    EXPECT_EQ(self_->get_alarm(0), 8);
    // Index -1 also addresses alarm 0, and 9.5 rounds to the even 10.
    EXPECT_TRUE(set(self_, "alarm", 9.5, -1));
    EXPECT_EQ(self_->get_alarm(0), 10);
    EXPECT_TRUE(set(self_, "alarm", 3.0, ARRAY_INDEX_NONE));
    EXPECT_EQ(self_->get_alarm(0), 3);
    for (int32_t index : {ARRAY_INDEX_NONE, -1, 12, 1000}) EXPECT_EQ(real(self_, "alarm", index), 3) << index;
    // Index 11 is the last real alarm. It was never written and still holds -1, so none of the
    // stray indices reached it.
    EXPECT_EQ(real(self_, "alarm", 11), -1);
}

TEST_F(InstanceVariables, MotionStaysConsistent) {
    EXPECT_TRUE(set(self_, "speed", 4.0));
    EXPECT_TRUE(set(self_, "direction", 90.0));
    // Must be exactly 0, without the tiny remainder that the cosine of 90 degrees leaves in
    // floating point. Direction 90 points up, and y grows downwards, hence the -4 for vspeed.
    EXPECT_EQ(real(self_, "hspeed"), 0);
    EXPECT_EQ(real(self_, "vspeed"), -4);
    EXPECT_TRUE(set(self_, "hspeed", 3.0));
    EXPECT_TRUE(set(self_, "vspeed", 4.0));
    // The components feed back into the speed: 3 and 4 give the square root of 9 + 16, which is 5.
    EXPECT_EQ(real(self_, "speed"), 5);
    // Directions are wrapped into the range from 0 up to but excluding 360: -90 becomes 270, and
    // 360 itself becomes 0.
    const struct { double written, read; } kDirections[] = {{-90, 270}, {720, 0}, {360, 0}, {450, 90}};
    for (const auto& d : kDirections) {
        EXPECT_TRUE(set(self_, "direction", d.written));
        EXPECT_EQ(real(self_, "direction"), d.read) << d.written;
    }
}

TEST_F(InstanceVariables, WritingTheCurrentValueLeavesTheMotionAlone) {
    // keep_speed stores the speed without touching the components, so any recomputation would
    // become visible: speed 5 would change hspeed, and the components 1 and 1 would change speed.
    self_->keep_speed(5);  // deliberately out of step with hspeed and vspeed
    self_->hspeed() = 1;
    self_->vspeed() = 1;
    EXPECT_TRUE(set(self_, "speed", 5.0));
    EXPECT_TRUE(set(self_, "hspeed", 1.0));
    EXPECT_TRUE(set(self_, "vspeed", 1.0));
    EXPECT_EQ(self_->hspeed(), 1.0f);
    EXPECT_EQ(self_->speed(), 5.0f);
    // direction always recomputes.
    self_->keep_direction(0);
    // The same value is written again, yet the components are rebuilt from speed 5 at angle 0,
    // giving 5 and 0.
    EXPECT_TRUE(set(self_, "direction", 0.0));
    EXPECT_EQ(self_->hspeed(), 5.0f);
    EXPECT_EQ(self_->vspeed(), 0.0f);
}

TEST_F(InstanceVariables, ImageSingleSwitchesBetweenFrameAndAnimation) {
    self_->image_speed() = 0.5f;
    // While image_speed is not 0 the instance is animating, and image_single reports -1 instead of
    // a frame.
    EXPECT_EQ(real(self_, "image_single"), -1);
    EXPECT_TRUE(set(self_, "image_single", 2.0));
    EXPECT_EQ(self_->image_index(), 2.0f);
    EXPECT_EQ(self_->image_speed(), 0.0f);
    EXPECT_EQ(real(self_, "image_single"), 2);
    EXPECT_TRUE(set(self_, "image_single", -1.0));
    // Writing -1 resumes the animation at speed 1, not at the 0.5 set earlier, and leaves the
    // frame where it was.
    EXPECT_EQ(self_->image_speed(), 1.0f);
    EXPECT_EQ(self_->image_index(), 2.0f);
}

TEST_F(InstanceVariables, SpriteChangeResetsAFrameBeyondTheNewCount) {
    const int32_t four = AddSprite(16, 8, 4);
    const int32_t two = AddSprite(16, 8, 2);
    // Rounding the 0.9 up would select the sprite after this one, so the two sprites make the
    // truncation visible.
    EXPECT_TRUE(set(self_, "sprite_index", double(four) + 0.9));  // truncated
    EXPECT_EQ(self_->sprite_index(), four);
    EXPECT_EQ(real(self_, "image_number"), 4);
    EXPECT_TRUE(set(self_, "image_index", 100.0));
    EXPECT_EQ(real(self_, "image_index"), 100);  // wrapped only by the animation step
    EXPECT_TRUE(set(self_, "image_index", 3.0));
    // Frame 3 does not exist in a sprite with frames 0 and 1, so the change of sprite puts
    // image_index back to 0.
    EXPECT_TRUE(set(self_, "sprite_index", double(two)));
    EXPECT_EQ(real(self_, "image_index"), 0);
    EXPECT_TRUE(set(self_, "sprite_index", -1.0));
    // Without a sprite there are no frames, and the count reads 0.
    EXPECT_EQ(real(self_, "image_number"), 0);
}

TEST_F(InstanceVariables, SpriteMetricsFollowTheScale) {
    // With no sprite the metrics read 0 and do not fail.
    EXPECT_EQ(real(self_, "sprite_width"), 0);
    EXPECT_EQ(real(self_, "sprite_yoffset"), 0);
    self_->set_sprite_index(AddSprite(16, 8, 1, 4, 2));
    EXPECT_TRUE(set(self_, "image_xscale", -2.0));
    // The sign of the scale is kept: 16 * -2 = -32, and the x origin 4 becomes -8. The vertical
    // values stay at 8 and 2 because image_yscale is still 1.
    EXPECT_EQ(real(self_, "sprite_width"), -32);
    EXPECT_EQ(real(self_, "sprite_height"), 8);
    EXPECT_EQ(real(self_, "sprite_xoffset"), -8);
    EXPECT_EQ(real(self_, "sprite_yoffset"), 2);
}

TEST_F(InstanceVariables, TheBoundingBoxFollowsTheLatestWrites) {
    self_->set_sprite_index(AddSprite(16, 8, 1));
    EXPECT_TRUE(set(self_, "x", 10.0));
    EXPECT_EQ(real(self_, "bbox_left"), 10);
    // The box was read just before, so this write has to make the earlier result stale. The new
    // left edge is 20 and the inclusive right edge 20 + 15 = 35.
    EXPECT_TRUE(set(self_, "x", real(self_, "x") + 10));
    EXPECT_EQ(real(self_, "bbox_left"), 20);
    EXPECT_EQ(real(self_, "bbox_right"), 35);
    EXPECT_TRUE(set(self_, "image_yscale", 2.0));
    EXPECT_EQ(real(self_, "bbox_top"), 0);
    // At y 0, the height of 8 doubles to 16 rows, 0 to 15.
    EXPECT_EQ(real(self_, "bbox_bottom"), 15);
}

TEST_F(InstanceVariables, DepthQueuesAResortOnlyWhenItChanges) {
    // Setting the depth on the instance directly queues nothing, which the check for no pending
    // change relies on.
    self_->set_depth(5);
    EXPECT_TRUE(set(self_, "depth", 5.0));
    EXPECT_FALSE(InstanceStore::depth_changes_pending());
    EXPECT_TRUE(set(self_, "depth", -5.0));
    EXPECT_TRUE(InstanceStore::depth_changes_pending());
    // The new depth is visible at once; only the re-sorting waits in the queue.
    EXPECT_EQ(self_->depth(), -5.0f);
}

TEST_F(InstanceVariables, LayerReadsNoneWithoutLayers) {
    EXPECT_EQ(real(self_, "layer"), -1);
    EXPECT_TRUE(set(self_, "layer", 7.9));
    // The written value is truncated and stored, 7.9 as 7, but a read still gives -1 because no
    // layer exists to match it.
    EXPECT_EQ(self_->layer_id(), 7);
    EXPECT_EQ(real(self_, "layer"), -1);
}

TEST_F(InstanceVariables, ReadOnlyVariablesRefuseWritesUnchanged) {
    self_->set_sprite_index(AddSprite(16, 8, 1));
    const int32_t id = self_->id;
    for (const char* name :
         {"id", "object_index", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "image_number",
          "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset", "path_index"}) {
        // Read again for each name, since several of these values are computed on reading and have
        // no field of their own to compare.
        const double before = real(self_, name);
        EXPECT_FALSE(set(self_, name, 123.0)) << name;
        EXPECT_EQ(real(self_, name), before) << name;
    }
    EXPECT_EQ(self_->id, id);
}

TEST_F(InstanceVariables, WithoutAnInstanceTheyGiveNothing) {
    ScriptValue v;
    EXPECT_FALSE(variable_get(nullptr, id_of("x"), ARRAY_INDEX_NONE, &v));
    EXPECT_FALSE(variable_get(nullptr, id_of("alarm"), 0, &v));
    // Reading and writing differ without an instance: the read fails, while the write reports
    // success although there is nothing to store into.
    EXPECT_TRUE(set(nullptr, "x", 4.0));
}

TEST_F(InstanceVariables, PhysicsVariablesFailWithoutABody) {
    for (const char* name : {"phy_position_x", "phy_rotation", "phy_speed", "phy_collision_points",
                             "phy_collision_x", "phy_mass"}) {
        // Starts at 42, so a failed read that cleared or overwrote its destination would be
        // noticed.
        ScriptValue v(42.0);
        EXPECT_FALSE(variable_get(self_, id_of(name), 0, &v)) << name;
        EXPECT_EQ(v.real, 42.0) << name;  // the destination keeps what it held
    }
    EXPECT_FALSE(set(self_, "phy_bullet", 1.0));
    EXPECT_FALSE(set(self_, "phy_mass", 1.0));
}

// Compiled code reaches the variables through its vocabulary and reports a refused write.
TEST_F(InstanceVariables, CompiledCodeGoesThroughTheRoutines) {
    NameRecord variables[] = {{"x", 0}, {"id", 0}, {"room_speed", 0}, {"alarm", 0}, {nullptr, 0}};
    NameRecord functions[] = {{nullptr, 0}};
    // From here a variable is addressed by its position in the table, which ends at the null name.
    // The tables are locals, so the call with null pointers at the end unbinds them before they go
    // away.
    code::bind_names(variables, 0, functions);
    const code::Inst self(self_);
    // The enumerators have to follow the order of the variables table, because their values are
    // the positions looked up.
    enum { x, id, room_speed, alarm };
    self[x] = 0.1;
    EXPECT_EQ(self[x].real(), 0.10000000149011612);
    self[alarm][2] = 30;
    EXPECT_EQ(self_->get_alarm(2), 30);
    EXPECT_TRUE(errors().empty());
    self[id] = 5;
    // Assignment has no result to test, so compiled code reports the refusal as a fatal error.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "fatal: Pop :: Execution Error - Variable set failed id - read only variable?");
    // Global forms: a global built-in through its routine, a per-instance one not at all.
    room_.speed = 30;
    code::global[room_speed] = 60;
    EXPECT_EQ(room_.speed, 60);
    EXPECT_EQ(code::global[room_speed].real(), 60);
    // x needs an instance and the global form has none: the read is undefined, and the write after
    // it must not reach self_.
    EXPECT_EQ(code::global[x].get().kind_of(), VALUE_UNDEFINED);
    code::global[x] = 9;
    EXPECT_EQ(self_->x(), 0.1f);
    code::bind_names(nullptr, 0, nullptr);
}

// A field named where the code is compiled is the one the name binds to at start-up.
TEST_F(InstanceVariables, EveryCompiledFieldIsTheFieldItsNameBindsTo) {
    for (size_t i = 1; i < std::size(kInstanceFloatFields); ++i) {
        const std::string_view name = kInstanceFloatFields[i].name;
        // The field found by name has to carry the same number as the table position, so the table
        // and the InstanceField values must stay in the same order.
        const InstanceField field = instance_field_named(name);
        EXPECT_EQ(field, InstanceField(i)) << name;
        const InstanceFloatField bound =
            builtin_float_field(builtin_variable_find(std::string(name).c_str()));
        const InstanceFloatField compiled = instance_float_field(field);
        using Read = InstanceFloatField::Read;
        // The load offsets are compared only when the field is read by a plain load; for the other
        // ways of reading they do not count.
        EXPECT_TRUE(bound && bound.write == compiled.write && bound.read == compiled.read &&
                    (bound.read != Read::by_load || bound.load == compiled.load) &&
                    bound.store == compiled.store)
            << name;
    }
    // Includes real built-ins that are no float fields, such as alarm, as well as a name that does
    // not exist.
    for (const char* other : {"id", "sprite_index", "room_speed", "bbox_left", "alarm", "nothing"}) {
        EXPECT_EQ(instance_field_named(other), InstanceField::none) << other;
        EXPECT_FALSE(builtin_float_field(builtin_variable_find(other))) << other;
    }
}

// Writes through a record that names its field do what writes through the bound table do: the
// same fields (motion and box upkeep included), an element or a string through the routines.
TEST_F(InstanceVariables, CompiledFieldRecordsActLikeTheBoundOnes) {
    NameRecord variables[] = {{"x", 0}, {"hspeed", 0}, {"direction", 0}, {"image_angle", 0}, {nullptr, 0}};
    NameRecord functions[] = {{nullptr, 0}};
    code::bind_names(variables, 0, functions);
    // Each record pairs a position in the variables table with its name. The name settles the
    // field at compile time, which the static_assert proves; the position still leads through the
    // bound table.
    constexpr BuiltinVariableRecord kNamed[] = {
        {0, "x"}, {1, "hspeed"}, {2, "direction"}, {3, "image_angle"}};
    static_assert(instance_float_field(kNamed[1].field).read == InstanceFloatField::Read::hspeed);
    CInstance* other = make(0);
    const code::Inst at_self(self_), at_other(other);
    // Collects every field the writes may touch, including the derived motion and the mark that
    // the bounding box is stale.
    const auto state = [](const CInstance* i) {
        return std::vector<double>{i->x(),
                                   i->hspeed(),
                                   i->vspeed(),
                                   i->speed(),
                                   i->direction(),
                                   i->image_angle(),
                                   double(i->bbox_dirty())};
    };
    for (const BuiltinVariableRecord& named : kNamed) {
        // Cleared on both instances before each variable, so the comparison shows whether this
        // particular write marks the box.
        self_->bbox_dirty() = other->bbox_dirty() = false;
        at_self[named] = 3.7;
        at_self[named] += 1;
        // Reads the field twice while writing it: 3.7 + 1 = 4.7, and 4.7 * 4.7 is about 22.09.
        at_self[named] *= at_self[named];
        at_other[named.record] = 3.7;
        at_other[named.record] += 1;
        at_other[named.record] *= at_other[named.record];
        EXPECT_EQ(state(self_), state(other)) << named.record;
        EXPECT_EQ(at_other[named].real(), at_other[named.record].real());
    }
    EXPECT_TRUE(errors().empty());
    at_self[kNamed[0]] = "text";
    at_self[kNamed[1]][0] = 2;
    // A copy taken before the second route runs, since errors() goes on collecting. The same
    // writes must then add the same messages again, which makes the second half of the list equal
    // to the first.
    const std::vector<std::string> typed = errors();
    at_other[kNamed[0].record] = "text";
    at_other[kNamed[1].record][0] = 2;
    EXPECT_EQ(state(self_), state(other));
    ASSERT_EQ(errors().size(), typed.size() * 2);
    EXPECT_TRUE(std::equal(typed.begin(), typed.end(), errors().begin() + ptrdiff_t(typed.size())));
    code::bind_names(nullptr, 0, nullptr);
}

// The sprite's size and the alarms, which compiled code naming them reaches by direct calls, read
// and write as through the table: scaled or without a sprite, an alarm index out of range
// addressing the first, a string written as its number.
TEST_F(InstanceVariables, CompiledDirectRecordsActLikeTheTable) {
    NameRecord variables[] = {{"sprite_width", 0}, {"sprite_height", 0}, {"alarm", 0}, {nullptr, 0}};
    NameRecord functions[] = {{nullptr, 0}};
    code::bind_names(variables, 0, functions);
    constexpr BuiltinVariableRecord kWidth{0, "sprite_width"}, kHeight{1, "sprite_height"},
        kAlarm{2, "alarm"};
    // Proves that the names are resolved to direct calls at compile time, so the checks below
    // really compare two different routes.
    static_assert(kWidth.direct == DirectBuiltin::sprite_width && kAlarm.direct == DirectBuiltin::alarm);
    const int32_t sprite = AddSprite(12, 5, 1);
    // The second round uses -1, no sprite, for which both routes must give a size of 0.
    for (const int32_t shown : {sprite, -1}) {
        CInstance* direct = make(0);
        CInstance* table = make(0);
        for (CInstance* i : {direct, table}) {
            i->set_sprite_index(shown);
            i->set_image_xscale(-1.5f);
            i->set_image_yscale(0.25f);
        }
        const code::Inst named(direct), numbered(table);
        EXPECT_EQ(named[kWidth].real(), numbered[kWidth.record].real());
        EXPECT_EQ(ScriptValue(named[kHeight]).real, ScriptValue(numbered[kHeight.record]).real);
        const ScriptValue written[] = {3.6, ScriptValue("7"), -2};
        const int32_t indices[] = {0, 11, 99};
        // Alarm 0 first gets 3.6, rounded to 4, and alarm 11 gets the text "7" as a number. Index
        // 99 is out of range and falls back to alarm 0, where -2 replaces the 4.
        for (size_t k = 0; k < std::size(indices); ++k) {
            named[kAlarm][indices[k]] = written[k];
            numbered[kAlarm.record][indices[k]] = written[k];
            EXPECT_EQ(ScriptValue(named[kAlarm][indices[k]]).real,
                      ScriptValue(numbered[kAlarm.record][indices[k]]).real);
        }
        // All twelve alarms are compared, so a write that landed in the wrong one would show.
        for (int32_t a = 0; a < kInstanceAlarms; ++a)
            EXPECT_EQ(direct->get_alarm(a), table->get_alarm(a)) << a;
        // 12 * -1.5 = -18, and for the height 5 * 0.25 = 1.25.
        EXPECT_EQ(named[kWidth].real(), shown >= 0 ? -18.0 : 0.0);
        EXPECT_EQ(named[kHeight].real(), shown >= 0 ? 1.25 : 0.0);
        EXPECT_EQ(direct->get_alarm(0), -2);
        EXPECT_EQ(direct->get_alarm(11), 7);
        // A number written as such, with no value made for it, rounds and addresses as a value.
        named[kAlarm][5] = 3.5;
        numbered[kAlarm.record][5] = 3.5;
        named[kAlarm][-3] = 4;
        numbered[kAlarm.record][-3] = 4;
        // 3.5 rounds to the even 4, and index -3 addresses alarm 0, just as with values.
        EXPECT_EQ(direct->get_alarm(5), 4);
        EXPECT_EQ(direct->get_alarm(0), 4);
        for (int32_t a = 0; a < kInstanceAlarms; ++a)
            EXPECT_EQ(direct->get_alarm(a), table->get_alarm(a)) << a;
    }
    // A new instance starts with its alarm at -1, untouched by the writes to the others.
    EXPECT_EQ(make(0)->get_alarm(0), -1);
    EXPECT_TRUE(errors().empty());
    code::bind_names(nullptr, 0, nullptr);
}

// Every form of a write to a read-only variable reports the refusal with the variable's name.
TEST_F(InstanceVariables, CompiledCodeReportsEachRefusedWrite) {
    NameRecord variables[] = {{"bbox_left", 0}, {"path_index", 0},   {"instance_count", 0},
                              {"fps", 0},       {"sprite_width", 0}, {nullptr, 0}};
    NameRecord functions[] = {{nullptr, 0}};
    code::bind_names(variables, 0, functions);
    const code::Inst self(self_);
    // The numbers are positions in the variables table. The writes go through an instance, through
    // the global form and through an instance looked up by id; instance_count is a game-wide
    // variable reached through an instance.
    self[0] = 1;
    self[1] = 1;
    self[2] = 1;
    code::global[3] = 1;
    code::on(self_->id)[4] = 1;
    const std::vector<std::string> expected = {
        "fatal: Pop :: Execution Error - Variable set failed bbox_left - read only variable?",
        "fatal: Pop :: Execution Error - Variable set failed path_index - read only variable?",
        "fatal: Pop :: Execution Error - Variable set failed instance_count - read only variable?",
        "fatal: Pop :: Execution Error - Variable set failed fps - read only variable?",
        "fatal: Pop :: Execution Error - Variable set failed sprite_width - read only variable?",
    };
    // Compares the whole list, so each write has to report exactly once and in the order made.
    EXPECT_EQ(errors(), expected);
    EXPECT_EQ(self_->path_index(), -1);
    code::bind_names(nullptr, 0, nullptr);
}

}  // namespace

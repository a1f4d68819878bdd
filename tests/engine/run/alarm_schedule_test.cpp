// The alarms' counts as scripts read them across frames, and the order their events run in. What
// holds, case by case below:
// - a count of n >= 1 reads n - k after k alarm passes and fires in the n-th (reading 0 in its
//   handler and after it), then reads -1 from the next pass on; 0 becomes -1 without firing; a
//   negative count never changes;
// - only an object with the alarm's handler, its own or inherited, counts it down;
// - a pass takes the alarms one after another, each the objects by index, each object's instances
//   in list order: a count written during the pass is counted in it only if the walk has still to
//   reach that instance (an instance of a later object, or later in the same list);
// - an instance made during a pass is not counted in it, but is in the next alarm's pass;
// - a deactivated or destroyed instance keeps its count; one whose change of object is still
//   queued counts by its old object's list.
// Every case runs with the handler as a plain routine and as a compiled run entry.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/function/function_instance.h"
#include "engine/function/function_object.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/room/instance_create.h"
#include "engine/room/room_life.h"
#include "engine/variable/direct_builtins.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {
namespace alarm_schedule_test {
using namespace code;

using Log = std::vector<std::string>;

// The frame under way, counted from 1.
int g_frame = 0;
// What a firing does once logged, by alarm and the firing instance's id.
std::map<std::pair<int32_t, int32_t>, std::function<void(CInstance*)>>& actions() {
    static std::map<std::pair<int32_t, int32_t>, std::function<void(CInstance*)>> by_firing;
    return by_firing;
}
// "<frame>:<alarm>@<id>=<count read in the handler>" for each firing.
Log& fired() {
    static Log log;
    return log;
}

void Fire(CInstance* self) {
    const int32_t alarm = g_hot.code.current_event().number;
    fired().push_back(std::to_string(g_frame) + ":" + std::to_string(alarm) + "@" + std::to_string(self->id) +
                      "=" + std::to_string(int32_t(instance_alarm(*self, alarm))));
    const auto it = actions().find({alarm, self->id});
    if (it != actions().end()) it->second(self);
}

// One handler serves every object and alarm: the routine is bound by the event's name.
GAME_EVENT(alarm_fire, Alarm, 0) {
    Fire(self.get());
}

// The count a Create event gives, by alarm.
std::map<int32_t, int32_t>& create_sets() {
    static std::map<int32_t, int32_t> sets;
    return sets;
}
void SetOnCreate(CInstance* self, CInstance*) {
    for (const auto& [alarm, count] : create_sets()) instance_set_alarm(self, alarm, double(count));
}

void Deactivate(CInstance* self, int32_t target) {
    ScriptValue result, id{double(target)};
    F_instance_deactivate_object(result, self, self, 1, &id);
}
void Activate(CInstance* self, int32_t target) {
    ScriptValue result, id{double(target)};
    F_instance_activate_object(result, self, self, 1, &id);
}

class AlarmScheduleTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        g_frame = 0;
        actions().clear();
        fired().clear();
        create_sets().clear();
    }
    void TearDown() override {
        actions().clear();
        create_sets().clear();
        RoomFlowTest::TearDown();
    }

    // The object's handler of the alarm: the plain routine, or with the compiled run entry too.
    void handler(size_t object, int32_t alarm, bool compiled) {
        on(object, EV_ALARM, alarm, &pvl_Object_alarm_fire_Alarm_0,
           compiled ? &pvl_Object_alarm_fire_Alarm_0_run : nullptr);
    }
    void Step() {
        ++g_frame;
        DoAStep();
    }
    // The count after each of `frames` steps, starred in a step whose pass fired it.
    std::string Counts(int32_t id, int32_t alarm, int frames) {
        std::string out;
        const std::string mark = ":" + std::to_string(alarm) + "@" + std::to_string(id) + "=";
        for (int f = 0; f < frames; ++f) {
            const size_t before = fired().size();
            Step();
            bool fires = false;
            for (size_t n = before; n < fired().size(); ++n)
                fires |= fired()[n].find(mark) != std::string::npos;
            CInstance* i = InstanceStore::find(id);
            out += (out.empty() ? "" : " ") + (i != nullptr ? std::to_string(i->get_alarm(alarm)) : "gone") +
                   (fires ? "*" : "");
        }
        return out;
    }
    static void Set(int32_t id, int32_t alarm, int32_t count) {
        instance_set_alarm(InstanceStore::find(id), alarm, double(count));
    }
};

class AlarmPaths : public AlarmScheduleTest, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Handlers, AlarmPaths, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "compiled" : "routine";
                         });

// Counts set between frames, each on an instance of its own, with the handler's own writes.
TEST_P(AlarmPaths, CountsAcrossFrames) {
    enum Handler { kOwn, kInherited, kOtherAlarmOnly };
    struct Case {
        const char* name;
        Handler handler;
        int32_t set;
        int32_t rewrite;  // written by the handler to its own count; INT_MIN: nothing
        const char* counts;
    };
    const Case cases[] = {
        {"three", kOwn, 3, INT_MIN, "2 1 0* -1 -1"},
        {"one", kOwn, 1, INT_MIN, "0* -1 -1 -1 -1"},
        {"zero", kOwn, 0, INT_MIN, "-1 -1 -1 -1 -1"},
        {"minus one", kOwn, -1, INT_MIN, "-1 -1 -1 -1 -1"},
        {"negative", kOwn, -5, INT_MIN, "-5 -5 -5 -5 -5"},
        {"large", kOwn, 100000000, INT_MIN, "99999999 99999998 99999997 99999996 99999995"},
        {"without the handler", kOtherAlarmOnly, 3, INT_MIN, "3 3 3 3 3"},
        {"inherited handler", kInherited, 2, INT_MIN, "1 0* -1 -1 -1"},
        {"rewritten to two", kOwn, 1, 2, "2* 1 2* 1 2*"},
        {"rewritten to zero", kOwn, 1, 0, "0* -1 -1 -1 -1"},
        {"rewritten negative", kOwn, 2, -3, "1 -3* -3 -3 -3"},
        {"rewritten to one", kOwn, 1, 1, "1* 1* 1* 1* 1*"},
    };
    object("obj_parent");
    object("obj_child", 0);
    object("obj_own");
    object("obj_other_alarm");
    handler(0, 0, GetParam());
    handler(2, 0, GetParam());
    handler(3, 1, GetParam());
    room("rm");
    const int32_t object_of[] = {2, 1, 3};
    for (const Case& c : cases) place(0, object_of[c.handler]);
    Load();
    std::vector<std::string> got(std::size(cases));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const int32_t id = 100000 + int32_t(n);
        Set(id, 0, cases[n].set);
        if (cases[n].rewrite != INT_MIN)
            actions()[{0, id}] = [rewrite = cases[n].rewrite](CInstance* self) {
                instance_set_alarm(self, 0, double(rewrite));
            };
    }
    for (int f = 0; f < 5; ++f) {
        Step();
        for (size_t n = 0; n < std::size(cases); ++n) {
            const int32_t id = 100000 + int32_t(n);
            const std::string mark = std::to_string(g_frame) + ":0@" + std::to_string(id) + "=0";
            bool fires = false;
            for (const std::string& e : fired()) fires |= e == mark;
            got[n] += (f == 0 ? "" : " ") + std::to_string(InstanceStore::find(id)->get_alarm(0)) +
                      (fires ? "*" : "");
        }
    }
    for (size_t n = 0; n < std::size(cases); ++n) EXPECT_EQ(got[n], cases[n].counts) << cases[n].name;
    // Every firing read 0 in its handler.
    for (const std::string& e : fired()) EXPECT_EQ(e.substr(e.size() - 2), "=0") << e;
}

// The order of the events: by alarm, then objects by index, then each object's instances in the
// order they joined it.
TEST_P(AlarmPaths, EventsRunByAlarmThenObjectThenInstance) {
    object("obj_a");
    object("obj_b");
    for (int32_t alarm : {0, 1, 11}) {
        handler(0, alarm, GetParam());
        handler(1, alarm, GetParam());
    }
    room("rm");
    place(0, 1);
    place(0, 0);
    place(0, 1);
    Load();
    for (int32_t id = 100000; id < 100003; ++id)
        for (int32_t alarm : {11, 1, 0}) Set(id, alarm, 1);
    Step();
    EXPECT_EQ(fired(), (Log{"1:0@100001=0", "1:0@100000=0", "1:0@100002=0", "1:1@100001=0", "1:1@100000=0",
                            "1:1@100002=0", "1:11@100001=0", "1:11@100000=0", "1:11@100002=0"}));
}

// Writes and reads during the pass, from the handler of the middle instance of obj_mid (counts 5,
// 1 and 5), of an instance of obj_first, the instance before it, the one after it, an instance of
// obj_last (counts 5), or its own other alarm.
struct PassCase {
    const char* name;
    int32_t target;  // 0 obj_first's, 1 before, 2 itself, 3 after, 4 obj_last's
    int32_t alarm;
    bool read;      // else a write of `value`
    int32_t value;  // the count written, or the one read
    const char* counts;
};
const PassCase kPassCases[] = {
    {"after to one fires in the pass", 3, 0, false, 1, "0* -1 -1"},
    {"later object to one fires in the pass", 4, 0, false, 1, "0* -1 -1"},
    {"before to one fires in the next", 1, 0, false, 1, "1 0* -1"},
    {"earlier object to one fires in the next", 0, 0, false, 1, "1 0* -1"},
    {"after to zero is counted past it", 3, 0, false, 0, "-1 -1 -1"},
    {"before to zero", 1, 0, false, 0, "0 -1 -1"},
    {"later object to zero", 4, 0, false, 0, "-1 -1 -1"},
    {"after to two", 3, 0, false, 2, "1 0* -1"},
    {"before to two", 1, 0, false, 2, "2 1 0*"},
    {"after negative", 3, 0, false, -3, "-3 -3 -3"},
    {"itself to one", 2, 0, false, 1, "1* 0* -1"},
    {"its own next alarm fires in that alarm's pass", 2, 1, false, 1, "0* -1 -1"},
    {"after, its next alarm", 3, 1, false, 1, "0* -1 -1"},
    {"reads the one before counted", 1, 0, true, 4, "4 3 2"},
    {"reads the one after not yet counted", 3, 0, true, 5, "4 3 2"},
    {"reads the earlier object's counted", 0, 0, true, 4, "4 3 2"},
    {"reads the later object's not yet counted", 4, 0, true, 5, "4 3 2"},
    {"reads itself", 2, 0, true, 0, "0* -1 -1"},
};
class AlarmPassCases : public AlarmScheduleTest,
                       public ::testing::WithParamInterface<std::tuple<bool, size_t>> {};
INSTANTIATE_TEST_SUITE_P(Cases, AlarmPassCases,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Range(size_t(0), std::size(kPassCases))),
                         [](const ::testing::TestParamInfo<std::tuple<bool, size_t>>& info) {
                             std::string name = kPassCases[std::get<1>(info.param)].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + (std::get<0>(info.param) ? "_compiled" : "_routine");
                         });

TEST_P(AlarmPassCases, WritesAndReadsDuringThePass) {
    const auto [compiled, index] = GetParam();
    const PassCase& c = kPassCases[index];
    object("obj_first");
    object("obj_mid");
    object("obj_last");
    for (size_t o = 0; o < 3; ++o)
        for (int32_t alarm : {0, 1}) handler(o, alarm, compiled);
    room("rm");
    place(0, 0);
    for (int n = 0; n < 3; ++n) place(0, 1);
    place(0, 2);
    Load();
    // 100000 obj_first's, 100001 to 100003 obj_mid's, 100004 obj_last's.
    for (int32_t id = 100000; id < 100005; ++id) Set(id, 0, id == 100002 ? 1 : 5);
    const int32_t target = 100000 + c.target;
    int32_t read = INT_MIN;
    actions()[{0, 100002}] = [&](CInstance*) {
        if (g_frame != 1) return;
        CInstance* t = InstanceStore::find(target);
        if (c.read)
            read = int32_t(instance_alarm(*t, c.alarm));
        else
            instance_set_alarm(t, c.alarm, double(c.value));
    };
    EXPECT_EQ(Counts(target, c.alarm, 3), c.counts);
    if (c.read) {
        EXPECT_EQ(read, c.value);
    }
    // The firing instance fired once, in the first pass.
    EXPECT_EQ(fired()[0].substr(0, 11), "1:0@100002=");
}

// A with-block in the handler writes every instance of the object: the one before counts from the
// next pass, the firing one too, the one after fires in this pass.
TEST_P(AlarmPaths, AWithBlockWritesDuringThePass) {
    object("obj_mid");
    handler(0, 0, GetParam());
    room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0);
    Load();
    for (int32_t id = 100000; id < 100003; ++id) Set(id, 0, id == 100001 ? 1 : 5);
    actions()[{0, 100001}] = [](CInstance*) {
        if (g_frame != 1) return;
        WITH(0) {
            instance_set_alarm(self.get(), 0, 1.0);
        }
    };
    Step();
    EXPECT_EQ(fired(), (Log{"1:0@100001=0", "1:0@100002=0"}));
    EXPECT_EQ(InstanceStore::find(100000)->get_alarm(0), 1);
    EXPECT_EQ(InstanceStore::find(100001)->get_alarm(0), 1);
    EXPECT_EQ(InstanceStore::find(100002)->get_alarm(0), 0);
    Step();
    EXPECT_EQ(fired(), (Log{"1:0@100001=0", "1:0@100002=0", "2:0@100000=0", "2:0@100001=0"}));
}

// An instance made by a handler during alarm 0's pass, its count set by its Create event: not
// counted in that pass whether its object's walk is done, under way or still to come; counted in
// the next alarm's pass of the same frame.
TEST_P(AlarmPaths, AnInstanceMadeDuringThePassIsCountedFromTheNextPass) {
    struct Case {
        int32_t object;
        int32_t alarm, count;
        const char* counts;
    };
    const Case cases[] = {
        {0, 0, 1, "1 0* -1"}, {1, 0, 1, "1 0* -1"},  {2, 0, 1, "1 0* -1"}, {2, 0, 0, "0 -1 -1"},
        {2, 0, 2, "2 1 0*"},  {1, 1, 1, "0* -1 -1"}, {0, 1, 2, "1 0* -1"},
    };
    object("obj_first");
    object("obj_mid");
    object("obj_last");
    for (size_t o = 0; o < 3; ++o) {
        for (int32_t alarm : {0, 1}) handler(o, alarm, GetParam());
        on(o, EV_CREATE, 0, &SetOnCreate);
    }
    room("rm");
    place(0, 0);
    place(0, 1);
    place(0, 1);
    place(0, 2);
    Load();
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        const Case& c = cases[n];
        // The others wait far off: their objects' walks find nothing due.
        for (int32_t id = 100000; id < 100004; ++id) Set(id, 0, 100);
        Set(100001, 0, 1);
        int32_t made = -1;
        actions()[{0, 100001}] = [&](CInstance*) {
            create_sets() = {{c.alarm, c.count}};
            made = instance_create_direct(0, 0, c.object);
            create_sets().clear();
        };
        Step();
        actions().clear();
        ASSERT_GE(made, 100004);
        const std::string first = std::to_string(InstanceStore::find(made)->get_alarm(c.alarm));
        const bool fired_first = fired().back().find("@" + std::to_string(made) + "=") != std::string::npos;
        EXPECT_EQ(first + (fired_first ? "*" : "") + " " + Counts(made, c.alarm, 2), c.counts);
        destroy_instance(InstanceStore::find(made));
        Step();
    }
}

// Deactivation between frames or by a handler during the pass: a deactivated instance keeps its
// count, and counts on once active again (an activation during the pass takes effect after it).
TEST_P(AlarmPaths, ADeactivatedInstanceKeepsItsCount) {
    object("obj_mid");
    handler(0, 0, GetParam());
    room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0);
    Load();
    CInstance* before = InstanceStore::find(100000);
    CInstance* after = InstanceStore::find(100002);
    Set(100000, 0, 3);
    Set(100001, 0, 1);
    Set(100002, 0, 1);
    // The firing one deactivates both neighbours: the one before was counted, the one after not.
    actions()[{0, 100001}] = [](CInstance* self) {
        Deactivate(self, 100000);
        Deactivate(self, 100002);
    };
    EXPECT_EQ(Counts(100001, 0, 1), "0*");
    EXPECT_EQ(before->get_alarm(0), 2);
    EXPECT_EQ(after->get_alarm(0), 1);
    Step();
    Step();
    EXPECT_EQ(before->get_alarm(0), 2);
    EXPECT_EQ(after->get_alarm(0), 1);
    // Active again between frames, and one activated by a handler during the pass.
    Activate(before, 100000);
    Set(100001, 0, 1);
    actions()[{0, 100001}] = [](CInstance* self) { Activate(self, 100002); };
    EXPECT_EQ(Counts(100000, 0, 1), "1");
    EXPECT_EQ(after->get_alarm(0), 1);
    EXPECT_EQ(Counts(100002, 0, 2), "0* -1");
    EXPECT_EQ(before->get_alarm(0), -1);
}

// A change of object counts by the new object's handler once applied; one asked for during the
// pass leaves the instance on its old object's list until the pass ends. A count reaching 0 while
// its instance's object has no handler of the alarm runs nothing.
TEST_P(AlarmPaths, AChangeOfObjectCountsByTheNewObjectOnceApplied) {
    struct Case {
        int32_t from, to;
        bool during;  // changed by the firing instance's handler
        int32_t count;
        const char* counts;
    };
    // obj_with (0) and obj_also (2) handle alarm 0, obj_without (1) does not.
    const Case cases[] = {
        {0, 1, false, 3, "3 3 3"}, {0, 2, false, 3, "2 1 0*"}, {1, 0, false, 2, "1 0* -1"},
        {0, 1, true, 3, "2 2 2"},  {0, 1, true, 1, "0 0 0"},   {0, 2, true, 2, "1 0* -1"},
        {1, 0, true, 2, "2 1 0*"},
    };
    object("obj_with");
    object("obj_without");
    object("obj_also");
    handler(0, 0, GetParam());
    handler(1, 1, GetParam());
    handler(2, 0, GetParam());
    room("rm");
    place(0, 0);  // 100000 fires and changes the others during the pass
    for (const Case& c : cases) place(0, c.from);
    Load();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const int32_t id = 100001 + int32_t(n);
        Set(id, 0, cases[n].count);
        if (!cases[n].during) instance_change_direct(InstanceStore::find(id), cases[n].to, false);
    }
    Set(100000, 0, 1);
    actions()[{0, 100000}] = [&cases](CInstance*) {
        for (size_t n = 0; n < std::size(cases); ++n)
            if (cases[n].during)
                instance_change_direct(InstanceStore::find(100001 + int32_t(n)), cases[n].to, false);
    };
    std::vector<std::string> got(std::size(cases));
    for (int f = 0; f < 3; ++f) {
        const size_t seen = fired().size();
        Step();
        for (size_t n = 0; n < std::size(cases); ++n) {
            const std::string id = std::to_string(100001 + n);
            bool fires = false;
            for (size_t e = seen; e < fired().size(); ++e)
                fires |= fired()[e].find("@" + id + "=") != std::string::npos;
            got[n] += (f == 0 ? "" : " ") +
                      std::to_string(InstanceStore::find(100001 + int32_t(n))->get_alarm(0)) +
                      (fires ? "*" : "");
        }
    }
    for (size_t n = 0; n < std::size(cases); ++n) EXPECT_EQ(got[n], cases[n].counts) << n;
}

// An object no alarm's pass walks keeps no clocks for its instances: their counts stand still.
// Given a parent that handles the alarm, the object is walked from then on, and the counts its
// instances hold run down from where they stood, in list order with the instances made later.
TEST_P(AlarmPaths, AnObjectThatInheritsAnAlarmHandlerCountsFromThen) {
    object("obj_with");
    object("obj_plain");
    handler(0, 0, GetParam());
    room("rm");
    place(0, 1);
    place(0, 1);
    Load();
    Set(100000, 0, 2);
    Set(100001, 0, 1);
    EXPECT_EQ(Counts(100000, 0, 2), "2 2");
    ScriptValue result, args[2] = {ScriptValue{1.0}, ScriptValue{0.0}};
    F_object_set_parent(result, nullptr, nullptr, 2, args);
    fired().clear();
    EXPECT_EQ(Counts(100000, 0, 3), "1 0* -1");
    EXPECT_EQ(fired(), (Log{"3:0@100001=0", "4:0@100000=0"}));
}

// An instance destroyed by a handler before the pass reaches it does not fire.
TEST_P(AlarmPaths, AnInstanceDestroyedDuringThePassDoesNotFire) {
    object("obj_mid");
    handler(0, 0, GetParam());
    room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0);
    Load();
    for (int32_t id = 100000; id < 100003; ++id) Set(id, 0, id == 100000 ? 2 : 1);
    CInstance* after = InstanceStore::find(100002);
    actions()[{0, 100001}] = [after](CInstance*) {
        destroy_instance(after);
        EXPECT_EQ(after->get_alarm(0), 1);
    };
    Step();
    EXPECT_EQ(fired(), (Log{"1:0@100001=0"}));
    Step();
    EXPECT_EQ(fired(), (Log{"1:0@100001=0", "2:0@100000=0"}));
}

// Counts fall due one after another over many frames: each instance fires in its own frame, in
// which its handler sets it far off; the frames between count every other count down.
TEST_P(AlarmPaths, ManyCountsFallDueInTheirOwnFrames) {
    constexpr int32_t kInstances = 40;
    object("obj_many");
    handler(0, 0, GetParam());
    room("rm");
    for (int32_t n = 0; n < kInstances; ++n) place(0, 0);
    Load();
    Log expected;
    for (int32_t n = 0; n < kInstances; ++n) {
        // The last ones in the list first.
        const int32_t id = 100000 + n, due = 2 * (kInstances - n);
        Set(id, 0, due);
        actions()[{0, id}] = [](CInstance* self) { instance_set_alarm(self, 0, 1000.0); };
        expected.insert(expected.begin(), std::to_string(due) + ":0@" + std::to_string(id) + "=0");
    }
    for (int f = 0; f < 2 * kInstances; ++f) Step();
    EXPECT_EQ(fired(), expected);
    for (int32_t n = 0; n < kInstances; ++n)
        EXPECT_EQ(InstanceStore::find(100000 + n)->get_alarm(0), 1000 - 2 * n) << n;
}

// A persistent instance keeps its count through a room change and counts on in the next room.
TEST_P(AlarmPaths, APersistentInstanceCountsOnInTheNextRoom) {
    object("obj_keeper").persistent = true;
    handler(0, 0, GetParam());
    room("rm_a");
    room("rm_b");
    place(0, 0);
    Load();
    Set(100000, 0, 3);
    EXPECT_EQ(Counts(100000, 0, 1), "2");
    switch_room(1);
    EXPECT_EQ(InstanceStore::find(100000)->get_alarm(0), 2);
    EXPECT_EQ(Counts(100000, 0, 3), "1 0* -1");
}

}  // namespace alarm_schedule_test
}  // namespace

// The real game's fixed variables: the descriptor's lists and the tags each event's source was
// compiled with name the same variables at the same slots, and in stage 1 the instances of the
// objects with fixed variables keep them by their object's published layout, so that their
// events' code reads and writes them at those slots.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/code/game_descriptor.h"
#include "engine/object/instance.h"
#include "engine/object/slot_layout.h"
#include "engine/variable/variable_access.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

extern SlotLayout* game_fixed_slot_layouts[];

namespace game_test {
namespace {

// Each object's fixed variables in the descriptor's lists, in slot order.
std::map<int32_t, std::vector<int32_t>> DescriptorLists() {
    std::map<int32_t, std::vector<int32_t>> lists;
    const int32_t* at = GameDescriptor_Get().fixed_slot_lists;
    while (*at >= 0) {
        std::vector<int32_t>& ids = lists[at[0]];
        ids.assign(at + 2, at + 2 + at[1]);
        at += 2 + at[1];
    }
    return lists;
}

// The witnesses of each object's events.
std::map<int32_t, std::vector<const FixedSlotWitness*>> Witnesses() {
    std::map<int32_t, std::vector<const FixedSlotWitness*>> by_object;
    for (const FixedSlotWitness* w = game_fixed_slot_witnesses; w->object >= 0; ++w)
        by_object[w->object].push_back(w);
    return by_object;
}

class FixedVariables : public GameTest {};

// Every record the game has, as each event of an object with fixed variables sees it: exactly the
// descriptor's list, at the list's slots. A tag out of step with the list would read and write
// another variable's slot.
TEST_F(FixedVariables, EveryEventsTagGivesItsObjectsListedVariablesTheirListedSlots) {
    const auto lists = DescriptorLists();
    const auto witnesses = Witnesses();
    ASSERT_GT(lists.size(), 50u);
    std::set<int32_t> with_witnesses;
    for (const auto& [object, events] : witnesses) with_witnesses.insert(object);
    std::set<int32_t> listed;
    for (const auto& [object, ids] : lists) listed.insert(object);
    EXPECT_EQ(with_witnesses, listed);
    const int32_t records = GameDescriptor_Get().instance_variable_count;
    for (const auto& [object, events] : witnesses) {
        const std::vector<int32_t>& ids = lists.at(object);
        std::vector<int32_t> local_of(size_t(records), -1);
        for (size_t local = 0; local < ids.size(); ++local) local_of[size_t(ids[local])] = int32_t(local);
        for (const FixedSlotWitness* event : events)
            for (int32_t record = 0; record < records; ++record)
                ASSERT_EQ(event->slot(nullptr, record), local_of[size_t(record)])
                    << event->event << " record " << record;
    }
}

// Each object's layout as its first instance makes it: published where the object has fixed
// variables, and then beginning with them in the list's order.
TEST_F(FixedVariables, EachObjectsLayoutIsPublishedWithItsListedVariablesFirst) {
    const int32_t objects = GameDescriptor_Get().object_count;
    const auto lists = DescriptorLists();
    for (int32_t object = 0; object < objects; ++object) {
        const SlotLayout* layout = slot_layout_of_object(object);
        const auto list = lists.find(object);
        ASSERT_EQ(game_fixed_slot_layouts[object], list != lists.end() ? layout : nullptr) << object;
        if (list == lists.end()) continue;
        ASSERT_EQ(layout->fixed_count(), int32_t(list->second.size())) << object;
        for (size_t local = 0; local < list->second.size(); ++local)
            EXPECT_EQ(layout->local_of(list->second[local]), local) << object;
    }
}

// Stage 1 played with its controller and enemies: each instance of an object with fixed variables
// holds its object's published layout, where its events' code finds its variables at the slots
// their tags give (the same slots a lookup by the layout finds), and the events write them there.
TEST_F(FixedVariables, StageOnesInstancesKeepTheirFixedVariablesWhereTheirEventsWriteThem) {
    EnterRoom(res::rm_stage1);
    Call("instance_activate_all");
    const auto lists = DescriptorLists();
    const auto witnesses = Witnesses();
    std::set<int32_t> seen_objects;
    int changed = 0;
    std::map<std::pair<int32_t, int32_t>, double> before;  // (id, local): real held there
    for (int frame = 0; frame < 240; ++frame) {
        RunFrames(1);
        for (const auto& [object, ids] : lists) {
            const int count = int(Call("instance_number", {double(object)}).real);
            for (int n = 0; n < count; ++n) {
                const int32_t id = int32_t(Call("instance_find", {double(object), double(n)}).real);
                CInstance* instance = instance_find_live(id);
                ASSERT_NE(instance, nullptr) << id;
                if (instance->object_index != object) continue;  // a child's keeps its own layout
                seen_objects.insert(object);
                ASSERT_EQ(instance->layout, game_fixed_slot_layouts[object]) << id;
                for (size_t local = 0; local < ids.size(); ++local) {
                    for (const FixedSlotWitness* event : witnesses.at(object))
                        ASSERT_EQ(event->slot(nullptr, ids[local]), int32_t(local)) << event->event;
                    ScriptValue* fixed = nullptr;
                    ScriptValue* found = nullptr;
                    ASSERT_TRUE(instance->find_fixed_slot(instance->layout, int32_t(local), fixed));
                    ASSERT_TRUE(instance->find_covered_slot(ids[local], found));
                    ASSERT_EQ(fixed, found) << id << " record " << ids[local];
                    if (fixed->kind_of() != VALUE_REAL) continue;
                    const auto [at, fresh] = before.try_emplace({id, int32_t(local)}, fixed->real);
                    if (!fresh && at->second != fixed->real) {
                        ++changed;
                        at->second = fixed->real;
                    }
                }
            }
        }
    }
    // The stage's controller, the ship and its parts, the first enemies.
    EXPECT_GE(seen_objects.size(), 8u);
    EXPECT_GT(changed, 100);
}

}  // namespace
}  // namespace game_test

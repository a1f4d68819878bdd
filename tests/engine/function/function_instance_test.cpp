/*
 * Checks the instance built-ins on a small loaded room: creating, destroying, changing, copying,
 * counting, finding, and switching instances on and off singly or by region. Calls take a self and
 * an other instance, and scripted events are written to a log that the tests compare. Flags on an
 * instance take effect at once, while the room's lists catch up only when UpdateActiveLists runs,
 * so several tests look both before and after that call.
 */
#include "engine/function/function_instance.h"

#include <gtest/gtest.h>

#include "engine/data/game_header.h"
#include "engine/room/instance_create.h"
#include "tests/engine/function/resource_fixture.h"

namespace {

using FunctionInstanceTexts = std::vector<std::string>;

class InstanceBuiltinsTest : public ResourceGameTest {
protected:
    // obj_base (0) <- obj_child (1); obj_other (2); instances of each placed in rm_a.
    void Build() {
        // Objects are numbered in the order they are added, so the parent index 0 given to
        // obj_child means obj_base. Reordering these lines would change the meaning of the numbers
        // used throughout the tests.
        object("obj_base");
        object("obj_child", 0);
        object("obj_other");
        // Hooks the four life-cycle events of all three objects, so the log shows both which ones
        // ran and in what order. An entry reads type.subtype@object:id.
        for (size_t o : {0u, 1u, 2u}) {
            on(o, EV_CREATE, 0);
            on(o, EV_DESTROY, 0);
            on(o, EV_CLEANUP, 0);
            on(o, EV_PRECREATE, 0);
        }
        room("rm_a");
        room("rm_b");
        place(0, 0, 10, 10);  // 100000
        place(0, 1, 20, 20);  // 100001
        place(0, 2, 30, 30);  // 100002
        LoadGame();
        // Drops whatever loading the room has logged, so a test sees only the events that it
        // causes itself.
        event_log().clear();
    }
    CInstance* by_id(int32_t id) { return InstanceStore::find(id); }
};

TEST_F(InstanceBuiltinsTest, CreateRunsPreCreateAndCreateAndRefusesMissingObjects) {
    Build();
    EXPECT_EQ(real(F_instance_create, {5, 6, 2}), 100003);
    // Pre-create, 14.0, has to come before create, 0.0, and both already run with the new id.
    EXPECT_EQ(event_log(), (FunctionInstanceTexts{"14.0@obj_other:100003", "0.0@obj_other:100003"}));
    EXPECT_EQ(by_id(100003)->x(), 5);
    EXPECT_EQ(real(F_instance_create, {5, 6, 9}), -1);
    EXPECT_EQ(instance_create_direct(1, 2, 9), -1);
    EXPECT_EQ(errors(), (FunctionInstanceTexts{"Creating instance for non-existing object: 9",
                                               "Creating instance for non-existing object: 9"}));
    // The two refused calls used up no id: after 100003 the next instance is 100004.
    EXPECT_EQ(instance_create_direct(1, 2, 0), 100004);
}

TEST_F(InstanceBuiltinsTest, DestroyDefaultsToSelfAndWithoutEventsRunsOnlyCleanUpOnce) {
    Build();
    CInstance* a = by_id(100000);
    call(F_instance_destroy, {}, a);
    // With no arguments the calling instance is destroyed, and its destroy event runs before its
    // clean-up event.
    EXPECT_EQ(event_log(), (FunctionInstanceTexts{"1.0@obj_base:100000", "12.0@obj_base:100000"}));
    EXPECT_TRUE(a->marked());
    event_log().clear();
    call(F_instance_destroy, {}, a);  // already deleted: nothing
    // The second argument 0 leaves out the destroy event but not clean-up. The repeated call finds
    // the instance already deleted, so clean-up is logged once.
    call(F_instance_destroy, {2, 0});
    call(F_instance_destroy, {2, 0});
    EXPECT_EQ(event_log(), (FunctionInstanceTexts{"12.0@obj_other:100002"}));
    // A deleted instance can still be looked up by id, and its destroyed flag stays false even
    // though instance_exists already answers 0. Deletion has to be judged by the mark, not by this
    // flag.
    EXPECT_FALSE(by_id(100002)->destroyed);
    EXPECT_EQ(real(F_instance_exists, {2}), 0);
    // The direct form takes an argument count and an array of pointers to values. It removes the
    // obj_child instance here, so object 0, which also counts its descendants, drops to 0.
    ScriptValue target(1), flag(1);
    ScriptValue* argv[] = {&target, &flag};
    instance_destroy_direct(nullptr, nullptr, 2, argv);
    EXPECT_EQ(real(F_instance_number, {0}), 0);
}

TEST_F(InstanceBuiltinsTest, ExistsAndNumberCoverDescendantsSelfOtherAndPendingChanges) {
    Build();
    CInstance* a = by_id(100000);
    CInstance* c = by_id(100002);
    struct Case {
        int target;
        double exists, number;
    };
    // Besides objects and ids, the targets include self (-1), other (-2), all (-3) and none (-4).
    // Object 0 counts 2 because obj_child descends from it, while the unknown id 100009 and the
    // missing object 77 give 0 without trouble.
    for (const Case& k :
         {Case{0, 1, 2}, Case{1, 1, 1}, Case{2, 1, 1}, Case{-3, 1, 3}, Case{100001, 1, 1}, Case{100009, 0, 0},
          Case{-1, 1, 1}, Case{-2, 1, 1}, Case{-4, 0, 0}, Case{77, 0, 0}}) {
        EXPECT_EQ(real(F_instance_exists, {k.target}, a, c), k.exists) << k.target;
        EXPECT_EQ(real(F_instance_number, {k.target}, a, c), k.number) << k.target;
    }
    // Without an other instance, the target -2 counts nothing.
    EXPECT_EQ(real(F_instance_number, {-2}, a, nullptr), 0);
    // obj_other becomes obj_child: counted for its new object before the change is applied.
    call(F_instance_change, {1, 0}, c);
    EXPECT_EQ(instance_number_direct(nullptr, nullptr, 1), 2);
    EXPECT_TRUE(instance_exists_direct(nullptr, nullptr, 1));
    // Applying the change must not count the instance twice: object 1 stays at 2, object 2 falls
    // to 0, and object 0 reaches 3 through its descendant.
    UpdateActiveLists();
    EXPECT_EQ(real(F_instance_number, {1}), 2);
    EXPECT_EQ(real(F_instance_number, {2}), 0);
    EXPECT_EQ(real(F_instance_number, {0}), 3);
}

TEST_F(InstanceBuiltinsTest, ChangeWithEventsRunsDestroyThenCreateAndReportsMissingObjects) {
    Build();
    CInstance* c = by_id(100002);
    call(F_instance_change, {0, 1}, c);
    // The old object's destroy and clean-up run first, then the new object's pre-create and
    // create. The id 100002 is kept throughout, so references to the instance stay good.
    EXPECT_EQ(event_log(), (FunctionInstanceTexts{"1.0@obj_other:100002", "12.0@obj_other:100002",
                                                  "14.0@obj_base:100002", "0.0@obj_base:100002"}));
    EXPECT_EQ(c->object_index, 0);
    event_log().clear();
    call(F_instance_change, {0, 1}, c);  // its own object: nothing
    call(F_instance_change, {42, 1}, c);
    EXPECT_TRUE(event_log().empty());
    EXPECT_EQ(errors(), FunctionInstanceTexts{"Asking to change into non-existing object: 42"});
}

TEST_F(InstanceBuiltinsTest, FindSkipsDeletedAndDeactivatedButIdGetDoesNot) {
    Build();
    const std::vector<CInstance*> order = active();
    ASSERT_EQ(order.size(), 3u);
    // Flags are set by hand without a list update, so all three instances remain in the active
    // list and only the lookups differ. Find skips the first two, making order[2] number 0 and
    // leaving no number 1. The id lookup goes by plain list position and still returns order[0].
    order[0]->set_marked(true);
    order[1]->set_deactivated(true);
    EXPECT_EQ(real(F_instance_find, {-3, 0}), order[2]->id);
    EXPECT_EQ(real(F_instance_find, {-3, 1}), -4);
    EXPECT_EQ(real(F_instance_find, {-3, -1}), -4);
    EXPECT_EQ(real(F_instance_id_get, {0}), order[0]->id);
    EXPECT_EQ(real(F_instance_id_get, {2}), order[2]->id);
    EXPECT_EQ(real(F_instance_id_get, {3}), -4);
    EXPECT_EQ(real(F_instance_id_get, {-1}), -4);
    order[0]->set_marked(false);
    order[1]->set_deactivated(false);
    // The count runs on through descendants: number 0 of obj_base is its own instance and number 1
    // is the obj_child one.
    EXPECT_EQ(real(F_instance_find, {0, 1}), 100001);
}

TEST_F(InstanceBuiltinsTest, NearestAndFurthestSearchAllOrObjectsOnly) {
    Build();
    // Instances at (10,10), (20,20), (30,30); a fourth at (30,10) ties with (10,10) from (20,10).
    ASSERT_EQ(real(F_instance_create, {30, 10, 2}), 100003);
    struct Case {
        float x, y;
        int target;
        double nearest, furthest;
    };
    // From (20,10) the instances 100000, 100001 and 100003 are all 10 away, and 100000 is the
    // answer expected. The furthest is 100002, at the root of 100 + 400, about 22.4. Self, a
    // single id and a missing object are not searched and give -4.
    for (const Case& k : {Case{0, 0, -3, 100000, 100002}, Case{20, 10, -3, 100000, 100002},
                          Case{20, 10, 2, 100003, 100002}, Case{0, 0, 0, 100000, 100001},
                          Case{0, 0, -1, -4, -4}, Case{0, 0, 100001, -4, -4}, Case{0, 0, 99, -4, -4}}) {
        EXPECT_EQ(real(F_instance_nearest, {k.x, k.y, k.target}, by_id(100000)), k.nearest) << k.target;
        EXPECT_EQ(real(F_instance_furthest, {k.x, k.y, k.target}, by_id(100000)), k.furthest) << k.target;
    }
}

TEST_F(InstanceBuiltinsTest, DeactivationTakesEffectAtOnceAndActivationRestores) {
    Build();
    CInstance* a = by_id(100000);
    call(F_instance_deactivate_all, {1}, a);
    // Already gone for the lookups, though the lists have not been updated yet. The flag alone
    // decides here.
    EXPECT_EQ(real(F_instance_exists, {1}), 0);
    EXPECT_EQ(real(F_instance_exists, {-3}), 1);  // self kept
    EXPECT_EQ(real(F_instance_number, {-3}), 1);
    UpdateActiveLists();
    // The update moves the two flagged instances from the active list to the deactivated one,
    // which matters for the counts after activation below.
    EXPECT_EQ(Run_Room->deactivated.count(), 2);
    call(F_instance_activate_object, {0});  // obj_base and its descendant obj_child
    EXPECT_EQ(real(F_instance_exists, {1}), 1);
    EXPECT_EQ(real(F_instance_exists, {2}), 0);
    call(F_instance_activate_object, {100002});
    EXPECT_EQ(real(F_instance_exists, {100002}), 1);
    // All instances count the room's active list: the activated ones join it at the list update.
    EXPECT_EQ(real(F_instance_number, {-3}), 1);
    UpdateActiveLists();
    EXPECT_EQ(real(F_instance_number, {-3}), 3);
    EXPECT_EQ(Run_Room->deactivated.count(), 0);
    call(F_instance_deactivate_object, {0});
    EXPECT_EQ(real(F_instance_number, {-3}), 1);
    // No list update ran since the deactivation, so the two instances never left the active list.
    // Clearing their flags brings the count straight back to 3, unlike the earlier activation,
    // which had to wait for the update.
    call(F_instance_activate_all, {});
    EXPECT_EQ(real(F_instance_number, {-3}), 3);
    call(F_instance_deactivate_object, {-1}, a);
    EXPECT_TRUE(a->deactivated());
    call(F_instance_activate_object, {-1}, a);
    EXPECT_FALSE(a->deactivated());
}

TEST_F(InstanceBuiltinsTest, RegionsUseBoxesWithEdgesOrPositionsWithoutASprite) {
    Build();
    // Without sprite or mask the boxes are empty at the positions; activation tests positions.
    call(F_instance_deactivate_region, {0, 0, 20, 20, 1, 0});  // touching (20,20) included
    EXPECT_TRUE(by_id(100000)->deactivated());
    EXPECT_TRUE(by_id(100001)->deactivated());
    EXPECT_FALSE(by_id(100002)->deactivated());
    // Spans 15 to 25, so (20,20) is switched on again and (10,10) stays off.
    call(F_instance_activate_region, {15, 15, 10, 10, 1});
    EXPECT_FALSE(by_id(100001)->deactivated());
    EXPECT_TRUE(by_id(100000)->deactivated());
    call(F_instance_activate_all, {});
    // Acting on the outside would catch 100002 at (30,30), but it is the caller and the last
    // argument spares it. The instance at (10,10) lies inside and is left alone.
    call(F_instance_deactivate_region, {0, 0, 20, 20, 0, 1}, by_id(100002));  // outside; not me
    EXPECT_FALSE(by_id(100000)->deactivated());
    EXPECT_FALSE(by_id(100002)->deactivated());
    call(F_instance_activate_all, {});
}

// Builds a script array value holding the given numbers in order, for built-ins that take a list.
ScriptValue make_real_array(std::vector<double> items) {
    ScriptValue array;
    array.array = shared_array_new(&array);
    array.kind = VALUE_ARRAY;
    // Stores the highest index first, so the later stores fall within the length already reached.
    // The counter is a signed int because it must pass below 0 to end the loop; an empty list
    // starts at -1 and stores nothing.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const ScriptValue item(items[size_t(i)]);
        array_set_element(&array, &item, i);
    }
    return array;
}

TEST_F(InstanceBuiltinsTest, SpecialRegionListsDeactivateOrKeepByObjectAncestorOrId) {
    Build();
    // Everything lies inside the region; deactivate outside ones, except what the lists say.
    call(F_instance_deactivate_region_special,
         {0, 0, 100, 100, 0, 0, make_real_array({100000}), make_real_array({0})});
    // The deactivate list names obj_base, the ancestor of obj_child: both go although inside; the
    // keep list loses to it.
    EXPECT_TRUE(by_id(100000)->deactivated());
    EXPECT_TRUE(by_id(100001)->deactivated());
    EXPECT_FALSE(by_id(100002)->deactivated());
    call(F_instance_activate_all, {});
    // Nothing lies between 50 and 60, so every instance is outside. The seventh argument is the
    // keep list: it spares 100002 through its object 2 and 100001 by id, leaving only 100000 to
    // go. The unset eighth argument adds nothing to deactivate.
    call(F_instance_deactivate_region_special,
         {50, 50, 10, 10, 0, 0, make_real_array({2, 100001}), ScriptValue()});
    EXPECT_TRUE(by_id(100000)->deactivated());
    EXPECT_FALSE(by_id(100001)->deactivated());
    EXPECT_FALSE(by_id(100002)->deactivated());
    call(F_instance_activate_all, {});
    // Both lists may be left out. The plain rule then applies, with the caller spared by the last
    // flag.
    call(F_instance_deactivate_region_special, {50, 50, 10, 10, 0, 1}, by_id(100000));
    EXPECT_FALSE(by_id(100000)->deactivated());
    EXPECT_TRUE(by_id(100001)->deactivated());
    EXPECT_TRUE(errors().empty());
    const ScriptValue list = make_real_array({1});
    // Matching climbs from the instance's object to its ancestors and not down: a list naming
    // obj_child matches its own instance but not one of obj_base.
    EXPECT_TRUE(region_list_matches(&list, by_id(100001)));
    EXPECT_FALSE(region_list_matches(&list, by_id(100000)));
    const ScriptValue unset;
    EXPECT_FALSE(region_list_matches(&unset, by_id(100000)));
}

TEST_F(InstanceBuiltinsTest, CopyWithoutEventsGivesAFreshIdAndRunsNothing) {
    Build();
    CInstance* a = by_id(100000);
    const double id = real(F_instance_copy, {0}, a);
    EXPECT_EQ(id, 100003);
    EXPECT_TRUE(event_log().empty());
    CInstance* copy = by_id(100003);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->x(), a->x());
    EXPECT_EQ(copy->object_index, 0);
    // Counts the original, the copy and the obj_child instance, with no list update in between.
    EXPECT_EQ(real(F_instance_number, {0}), 3);
    EXPECT_EQ(real(F_instance_copy, {1}, a), 100004);
    // With the flag set, the copy runs the same two events as a newly created instance, under its
    // own id.
    EXPECT_EQ(event_log(), (FunctionInstanceTexts{"14.0@obj_base:100004", "0.0@obj_base:100004"}));
}

}  // namespace

namespace {

TEST_F(InstanceBuiltinsTest, DepthAndLayerFormsAndSpriteChecks) {
    Build();
    EXPECT_EQ(real(F_instance_create_depth, {1, 2, -50, 2}), 100003);
    EXPECT_EQ(by_id(100003)->depth(), -50);
    EXPECT_EQ(active().front()->id, 100003);  // the lowest depth leads the list
    EXPECT_EQ(real(F_instance_create_depth, {1, 2, 0, 9}), -1);
    // The legacy room model has no layers.
    EXPECT_EQ(real(F_instance_create_layer, {1, 2, 5, 0}), -4);
    EXPECT_EQ(real(F_instance_create_layer, {1, 2, "Instances", 0}), -4);
    EXPECT_EQ(real(F_instance_create_layer, {1, 2, 5, 9}), -4);
    call(F_instance_sprite, {12}, by_id(100000));
    EXPECT_EQ(errors(),
              (FunctionInstanceTexts{"Creating instance for non-existing object: 9",
                                     "instance_create_layer :: specified layer \"Instances\" does not exist",
                                     "Creating instance for non-existing object: 9",
                                     "Setting instance to non-existing sprite: 12"}));
}

}  // namespace

namespace {

// Places two instances at the same position, one with a 10 by 10 sprite and one without, so that
// any difference in a region test comes from the box alone.
class RegionWithSpriteTest : public ResourceGameTest {
protected:
    void Build() {
        SpriteResource sprite;
        sprite.name = "spr_box";
        sprite.width = 10;
        sprite.height = 10;
        sprite.bboxMode = 2;
        // The box edges are the last pixels included, 9 and not 10. Placed at 100, the box
        // therefore runs from 100 to 109.
        sprite.bboxRight = 9;
        sprite.bboxBottom = 9;
        Image frame;
        frame.width = frame.height = 10;
        // Ten by ten pixels at four bytes each make 400 bytes, all at full value, so the frame is
        // opaque.
        frame.rgba.assign(400, 255);
        sprite.frames = {frame};
        project_.sprites.push_back(sprite);
        object("obj_box").sprite = 0;
        object("obj_dot");
        room("rm_a");
        place(0, 0, 100, 100);  // box 100..109
        place(0, 1, 100, 100);  // a point
        LoadGame();
    }
};

TEST_F(RegionWithSpriteTest, ActivationTestsTheBoxOfAnInstanceWithASpriteAndThePositionOtherwise) {
    Build();
    CInstance* box = InstanceStore::find(100000);
    CInstance* dot = InstanceStore::find(100001);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(dot, nullptr);
    call(F_instance_deactivate_all, {0});
    ASSERT_TRUE(box->deactivated() && dot->deactivated());
    // The region reaches the box's far corner but not the position both share.
    call(F_instance_activate_region, {105, 105, 10, 10, 1});
    EXPECT_FALSE(box->deactivated());
    EXPECT_TRUE(dot->deactivated());
    EXPECT_EQ(box->bbox_right, 109);
    call(F_instance_activate_all, {});
    // Entirely outside the region: deactivated when inside is false.
    call(F_instance_deactivate_region, {110, 110, 5, 5, 0, 0});
    EXPECT_TRUE(box->deactivated());
    EXPECT_TRUE(dot->deactivated());
    call(F_instance_activate_all, {});
    // Sharing the single edge pixel 109 is enough to count as inside, so only the point is
    // switched off.
    call(F_instance_deactivate_region, {109, 109, 5, 5, 0, 0});  // touches the box's edge
    EXPECT_FALSE(box->deactivated());
    EXPECT_TRUE(dot->deactivated());
}

}  // namespace

namespace {

TEST_F(InstanceBuiltinsTest, ObjectValueModeAnswersTheInstanceItself) {
    Build();
    // The mode is a global switch in the game header. The three results are collected first and
    // the switch is put back before any assertion, because a failing ASSERT returns at once and
    // would leave the mode on for later tests.
    GameHeader().script_object_mode = true;
    const ScriptValue made = call(F_instance_create, {1, 2, 2});
    const ScriptValue found = call(F_instance_find, {0, 0});
    const ScriptValue none = call(F_instance_find, {0, 5});
    GameHeader().script_object_mode = false;
    ASSERT_EQ(made.kind_of(), VALUE_OBJECT);
    // The value holds a pointer to the base class, so the instance is converted to that type
    // before the addresses are compared.
    EXPECT_EQ(made.object, static_cast<VQObjectBase*>(by_id(100003)));
    ASSERT_EQ(found.kind_of(), VALUE_OBJECT);
    EXPECT_EQ(found.object, static_cast<VQObjectBase*>(by_id(100000)));
    ASSERT_EQ(none.kind_of(), VALUE_OBJECT);
    // A failed find still answers an object value in this mode, with a null pointer in place of
    // the id -4.
    EXPECT_EQ(none.object, nullptr);
    // Ids otherwise.
    EXPECT_EQ(real(F_instance_find, {0, 0}), 100000);
}

}  // namespace

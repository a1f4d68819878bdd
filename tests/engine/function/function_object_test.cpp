/*
 * Checks the object, script and asset lookup builtins against a small game that each test declares
 * and then loads. Resources are addressed by index in the order they were declared, so adding one
 * in the middle shifts the numbers used in the calls. Changes to the parent tree are checked
 * twice: through the builtins and through the instance lists that InstanceStore keeps per object.
 * A native routine stands in for scripts and leaves the arguments it received in a shared vector.
 */
#include "engine/function/function_object.h"

#include <gtest/gtest.h>

#include "engine/code/constants.h"
#include "engine/room/instance_create.h"
#include "tests/engine/function/resource_fixture.h"

namespace {

using ObjectTexts = std::vector<std::string>;

class ObjectBuiltinsTest : public ResourceGameTest {
protected:
    // obj_base <- obj_mid <- obj_leaf, and obj_other on its own.
    void Build() {
        // The fields are filled in before the next object() call, so nothing depends on this
        // reference outliving further additions.
        ObjectResource& base = object("obj_base");
        base.sprite = 3;
        base.solid = true;
        base.depth = -7;
        base.mask = 2;
        // The second argument is the parent's index. The objects become 0 obj_base, 1 obj_mid, 2
        // obj_leaf and 3 obj_other.
        object("obj_mid", 0);
        object("obj_leaf", 1);
        ObjectResource& other = object("obj_other");
        other.visible = false;
        other.persistent = true;
        room("rm_a");
        // Loading comes after all declarations; a test that needs scripts therefore declares them
        // before it calls Build().
        LoadGame();
    }
};

TEST_F(ObjectBuiltinsTest, QueriesReadTheObjectAndGiveNeutralValuesForAMissingOne) {
    Build();
    struct Case {
        TRoutine routine;
        double base, other, missing;
    };
    // Columns are obj_base (0), obj_other (3) and a missing index (99). A parent of -100 means an
    // existing object without one, while -1 is the answer for a missing object; depth likewise
    // gives -1 rather than the default 0.
    const Case cases[] = {
        {F_object_exists, 1, 1, 0},      {F_object_get_sprite, 3, -1, -1},
        {F_object_get_solid, 1, 0, 0},   {F_object_get_visible, 1, 0, 0},
        {F_object_get_depth, -7, 0, -1}, {F_object_get_persistent, 0, 1, 0},
        {F_object_get_mask, 2, -1, -1},  {F_object_get_parent, -100, -100, -1},
        {F_object_get_physics, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(real(c.routine, {0}), c.base);
        EXPECT_EQ(real(c.routine, {3}), c.other);
        EXPECT_EQ(real(c.routine, {99}), c.missing);
    }
    EXPECT_EQ(real(F_object_get_parent, {2}), 1);
    EXPECT_EQ(text(F_object_get_name, {2}), "obj_leaf");
    EXPECT_EQ(text(F_object_get_name, {99}), "<undefined>");
}

TEST_F(ObjectBuiltinsTest, AncestorsAreParentsAndFurtherUpButNeverTheObjectItself) {
    Build();
    struct Case {
        int object, ancestor;
        double expected;
    };
    // Object 2 reaches 0 in two steps, 2 to 1 to 0, so both count as its ancestors. The relation
    // doesn't run downwards, and a missing object has none.
    for (const Case& c : {Case{2, 1, 1}, Case{2, 0, 1}, Case{1, 0, 1}, Case{0, 2, 0}, Case{2, 2, 0},
                          Case{0, 0, 0}, Case{3, 0, 0}, Case{99, 0, 0}})
        EXPECT_EQ(real(F_object_is_ancestor, {c.object, c.ancestor}), c.expected)
            << c.object << " " << c.ancestor;
}

TEST_F(ObjectBuiltinsTest, SetParentRefusesItselfMissingParentsAndCycles) {
    Build();
    call(F_object_set_parent, {1, 1});
    call(F_object_set_parent, {1, 55});
    call(F_object_set_parent, {0, 2});  // obj_leaf already inherits from obj_base
    // Three calls leave two messages: making an object its own parent is refused silently.
    EXPECT_EQ(errors(),
              (ObjectTexts{"Setting a non-existing parent.", "Creating a cycle in the parent relation."}));
    EXPECT_EQ(Object_Get(1)->parent_index, 0);
    EXPECT_EQ(Object_Get(0)->parent_index, -100);
}

TEST_F(ObjectBuiltinsTest, SetParentMovesExistingInstancesToTheNewAncestorsLists) {
    Build();
    CInstance* leaf = create_instance(2, 0, 0);
    ASSERT_NE(leaf, nullptr);
    // The tree list of an object includes instances of its descendants, so the one obj_leaf
    // instance shows up under obj_base.
    ASSERT_EQ(InstanceStore::of_object_tree(Object_Get(0)).size(), 1u);
    call(F_object_set_parent, {1, 3});  // obj_mid (with obj_leaf below) now under obj_other
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(real(F_object_is_ancestor, {2, 3}), 1);
    EXPECT_EQ(real(F_object_is_ancestor, {2, 0}), 0);
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(0)).empty());
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(3)).instances(), std::vector<CInstance*>{leaf});
    // -1 detaches the object. It then reads back as -1, not the -100 of an object loaded without a
    // parent, and obj_leaf stays below obj_mid.
    call(F_object_set_parent, {1, -1});
    EXPECT_EQ(real(F_object_get_parent, {1}), -1);
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(3)).empty());
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(1)).instances(), std::vector<CInstance*>{leaf});
}

TEST_F(ObjectBuiltinsTest, SettersChangeTheResourceNotExistingInstances) {
    Build();
    CInstance* before = create_instance(3, 0, 0);
    call(F_object_set_sprite, {3, 12});
    // Numbers above 0.5 count as true.
    call(F_object_set_solid, {3, 0.6});
    call(F_object_set_visible, {3, 0.5});  // not above 0.5: false
    call(F_object_set_persistent, {3, 0});
    call(F_object_set_mask, {3, 4});
    call(F_object_set_depth, {3, 20});
    call(F_object_set_collisions, {3, 0});
    call(F_object_set_sprite, {99, 1});  // missing: nothing
    const CObject* o = Object_Get(3);
    EXPECT_EQ(o->sprite, 12);
    EXPECT_TRUE(o->solid);
    EXPECT_FALSE(o->visible);
    EXPECT_FALSE(o->persistent);
    EXPECT_EQ(o->mask, 4);
    EXPECT_EQ(o->depth, 20);
    // Comparing the whole flags value also proves that the visible, persistent and collision
    // settings left no bit behind.
    EXPECT_EQ(o->flags, OBJECT_SOLID);
    // The earlier instance keeps the sprite and mask it was created with; the one created below
    // starts from the changed resource.
    EXPECT_EQ(before->sprite_index(), -1);
    EXPECT_EQ(before->mask_index(), -1);
    EXPECT_EQ(before->mask_index(), -1);
    CInstance* after = create_instance(3, 0, 0);
    EXPECT_EQ(after->sprite_index(), 12);
    EXPECT_TRUE(after->solid);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ObjectBuiltinsTest, AddDeleteAndEventBuiltins) {
    Build();
    // The new object takes the next free index after 0 to 3, and its default name is built from
    // that index.
    EXPECT_EQ(real(F_object_add, {}), 4);
    EXPECT_EQ(text(F_object_get_name, {4}), "__newobject4");
    EXPECT_EQ(real(F_object_delete, {4}), 1);
    EXPECT_EQ(real(F_object_exists, {4}), 0);
    // Deleting it again returns 0 and reports the first error in the list below.
    EXPECT_EQ(real(F_object_delete, {4}), 0);
    call(F_object_event_clear, {0, 15, 0});
    call(F_object_event_clear, {0, 3, -1});
    call(F_object_event_clear, {99, 20, 0});  // missing object: not even the check
    call(F_object_event_add, {0, 1, 2, 3});
    EXPECT_EQ(errors(), (ObjectTexts{"Trying to delete non-existing object.", "FATAL Invalid event argument",
                                     "FATAL Invalid event argument"}));
}

TEST_F(ObjectBuiltinsTest, DeletingAnObjectLeavesItsInstancesWithoutIt) {
    Build();
    CInstance* mid = create_instance(1, 0, 0);
    CInstance* leaf = create_instance(2, 0, 0);
    ASSERT_EQ(InstanceStore::of_object_tree(Object_Get(0)).size(), 2u);
    EXPECT_EQ(real(F_object_delete, {1}), 1);
    EXPECT_EQ(mid->object, nullptr);
    // The instance of the deleted object loses its object pointer, but an instance of its child
    // keeps its own object.
    EXPECT_EQ(leaf->object, Object_Get(2));
    // obj_leaf lost its parent; obj_base keeps neither instance.
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(0)).empty());
    EXPECT_EQ(real(F_object_is_ancestor, {2, 0}), 0);
    // Both are freed without touching the deleted object.
    call(F_object_set_parent, {2, 0});
    // Reattaching obj_leaf brings back just its own instance; mid has no object any more and stays
    // out of the list.
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).instances(), std::vector<CInstance*>{leaf});
    Run_Room->remove_instance(mid);
    Run_Room->remove_instance(leaf);
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(0)).empty());
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(2)).empty());
}

// The vector outlives the tests, so CountArguments clears it on entry and it holds the arguments
// of the latest call.
std::vector<double>& script_seen() {
    static std::vector<double> seen;
    return seen;
}

ScriptValue& CountArguments(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** argv) {
    script_seen().clear();
    for (int i = 0; i < argc; ++i) script_seen().push_back(argv[i]->real);
    // The result encodes the argument count, so a caller can tell how many arrived from the return
    // value alone.
    value_set_real(&result, 1000 + argc);
    return result;
}

TEST_F(ObjectBuiltinsTest, ScriptExecutePassesAtMostFifteenArgumentsAndReturnsTheResult) {
    script("scr_zero", &CountArguments);
    script("scr_count", &CountArguments);
    Build();
    // The first value is the script index, here scr_count, and 19 arguments follow. The call
    // passes on 1 to 15 and drops the rest, hence 1015.
    std::vector<ScriptValue> args{1};
    for (int i = 0; i < 19; ++i) args.emplace_back(i + 1);
    EXPECT_EQ(real(F_script_execute, args), 1015);
    std::vector<double> expected;
    for (int i = 1; i <= 15; ++i) expected.push_back(i);
    EXPECT_EQ(script_seen(), expected);
    EXPECT_EQ(real(F_script_execute, {0, 7}), 1001);
    EXPECT_EQ(script_seen(), std::vector<double>{7});
    // A missing script yields undefined and an error instead of a number.
    EXPECT_EQ(call(F_script_execute, {5}).kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(errors(), ObjectTexts{"Trying to execute non-existing script."});
    EXPECT_EQ(real(F_script_exists, {1}), 1);
    EXPECT_EQ(real(F_script_exists, {2}), 0);
    EXPECT_EQ(text(F_script_get_name, {1}), "scr_count");
    EXPECT_EQ(text(F_script_get_name, {2}), "<undefined>");
    EXPECT_EQ(text(F_script_get_text, {2}), "");
}

TEST_F(ObjectBuiltinsTest, AssetIndexAndTypeSearchTheirTablesInOrder) {
    // Names are shared between tables on purpose: "shared" is sprite 1, path 0 and object 2, and
    // "path_and_object" is path 1 and object 3. The index returned thus shows which table was
    // searched first.
    for (const char* name : {"spr_zero", "shared"}) {
        SpriteResource sprite;
        sprite.name = name;
        project_.sprites.push_back(sprite);
    }
    for (const char* name : {"shared", "path_and_object"}) {
        PathResource path;
        path.name = name;
        project_.paths.push_back(path);
    }
    object("obj_a");
    object("obj_b");
    object("shared");
    object("path_and_object");
    script("scr_a", &CountArguments);
    room("rm_a");
    LoadGame();
    asset_lookup_wire();
    struct Case {
        const char* name;
        double index, type;
    };
    // The two builtins search in different orders. For "shared" the index is 1, from the sprites,
    // but the type is 0, an object. For "path_and_object" both answers come from the objects,
    // ahead of the paths.
    for (const Case& c : {Case{"shared", 1, 0}, Case{"path_and_object", 3, 0}, Case{"obj_b", 1, 0},
                          Case{"spr_zero", 0, 1}, Case{"scr_a", 0, 6}, Case{"rm_a", 0, 3}}) {
        EXPECT_EQ(real(F_asset_get_index, {c.name}), c.index) << c.name;
        EXPECT_EQ(real(F_asset_get_type, {c.name}), c.type) << c.name;
    }
    // Constants come after every resource table, compared case-sensitively.
    constants_register_builtin();
    EXPECT_EQ(real(F_asset_get_index, {"c_red"}), 255);
    EXPECT_EQ(real(F_asset_get_index, {"C_RED"}), -1);
    constants_free();
    // A missing name is -1, never a value that reads as the first asset.
    const ScriptValue none = call(F_asset_get_index, {"nothing_has_this_name"});
    EXPECT_EQ(none.kind_of(), VALUE_REAL);
    EXPECT_EQ(none.real, -1);
    EXPECT_EQ(real(F_asset_get_type, {"nothing_has_this_name"}), -1);
    // Unhooks every lookup so that later tests don't search the tables of this game.
    for (int32_t kind = 0; kind < ASSET_LOOKUP_KIND_COUNT; ++kind)
        asset_lookup_set(AssetLookupKind(kind), nullptr);
}

}  // namespace

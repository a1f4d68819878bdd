#include "engine/object/object_table.h"

#include <gtest/gtest.h>

#include "engine/object/instance.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

using ObjectTableTest = ExecTest;

TEST_F(ObjectTableTest, AParentChainThatLoopsIsCutWhereItCloses) {
    Object_Add(0, "obj_a", 1);
    Object_Add(1, "obj_b", 2);
    Object_Add(2, "obj_c", 0);
    Object_Add(3, "obj_d", 3);  // its own parent
    Object_LinkParents();
    int32_t cut = 0;
    for (int32_t i = 0; i < 3; ++i) {
        int32_t steps = 0;
        for (CObject* o = Object_Get(i); o != nullptr; o = o->parent) ASSERT_LE(++steps, 3);
        if (Object_Get(i)->parent == nullptr) ++cut;
    }
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(Object_Get(3)->parent, nullptr);
    // Instances of a looped family are listed once per object.
    CInstance* instance = make(0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_LE(InstanceStore::of_object_tree(Object_Get(i)).size(), 1u);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 1u);
    (void)instance;
}

TEST_F(ObjectTableTest, ReplacingAndDeletingKeepOneObjectPerIndex) {
    Object_Add(5, "obj_first", -1);
    Object_Add(2, "obj_twin", -1);
    Object_Add(4, "obj_twin", 5);
    Object_Add(5, "obj_second", -1);
    Object_LinkParents();
    EXPECT_EQ(Object_Count(), 6);
    EXPECT_STREQ(Object_GetName(5), "obj_second");
    EXPECT_EQ(Object_Get(4)->parent, Object_Get(5));
    EXPECT_EQ(Object_FindByName("obj_twin"), 2);  // the lowest index
    EXPECT_TRUE(object_delete_direct(5));
    EXPECT_FALSE(Object_IsValid(5));
    EXPECT_EQ(Object_Get(4)->parent, nullptr);  // no pointer to the deleted parent is left
    EXPECT_STREQ(Object_GetName(5), "<undefined>");
    // Indices without an object, below, between and past the ones made.
    for (int32_t index : {-1, 0, 3, 5, 6, 1 << 30}) EXPECT_EQ(Object_Get(index), nullptr) << index;
}

}  // namespace

// What an instance of the real game costs: its object and the variable slots it holds.
#include <gtest/gtest.h>

#include "engine/object/instance.h"
#include "engine/variable/variable_access.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace game_test {
namespace {

class InstanceMemory : public GameTest {};

// A ring from the game's own pattern script, its bullets followed through their checks of the
// view band: the shooter keeps the pattern's variables, and a bullet, which writes none, costs its
// object alone, well under 1 KB, with no cold record.
TEST_F(InstanceMemory, ABulletHoldsSlotsOnlyForTheVariablesItHas) {
    SetGlobal("xview", 0);
    SetGlobal("yview", 0);
    NewInstances bullets("obj_bullet1");
    const int shooter = CreateAt("obj_bullet2", 120, 100);
    RunScriptAs(shooter, pvl_Script_scr_circleshot02, {30, 120, 100, 0, ObjectIndex("obj_bullet1"), 1, 0});
    EXPECT_EQ(Real(shooter, "density"), 30);
    RunFrames(11);
    const std::vector<int> ring = bullets.Take();
    ASSERT_EQ(ring.size(), 12u);
    for (const int id : ring) {
        const CInstance* bullet = instance_find_live(id);
        ASSERT_NE(bullet, nullptr);
        EXPECT_LT(sizeof(CInstance) + size_t(bullet->slot_capacity) * sizeof(ScriptValue), 1024u) << id;
        EXPECT_FALSE(bullet->has_cold_record()) << id;
    }
    DestroyAll("obj_bullet1");
    DestroyAll("obj_bullet2");
}

}  // namespace
}  // namespace game_test

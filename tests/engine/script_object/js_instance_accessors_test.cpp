// In the runtime's full mode every instance has the built-in variables that are not global as
// accessor properties of its own: script code reads and writes them as members of the instance.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/code/gc_collect.h"
#include "engine/data/game_header.h"
#include "engine/function/function_instance.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_forin.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {

class JsInstanceAccessorsTest : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        builtin_variables_init();
        Object_Add(0, "obj_ship", -1);
        Function_Add("instance_find", F_instance_find, 2, 0);
    }
    void TearDown() override {
        instances_.clear();
        GameHeader().script_object_mode = false;
        script_object_mode_set(false);
        JS_ExceptionReset();
        JS_FreeObjects();
        BytecodeTest::TearDown();
    }

    // The one ship of the room, made again with the first id: the earlier ones leave the room.
    CInstance* fresh_ship() {
        for (const auto& old : instances_) {
            room_.active.unlink(old.get());
            InstanceStore::unmap_id(old->id);
        }
        instances_.clear();
        next_id_ = 100000;
        return make(0);
    }

    // What the game header does when the data's mode bit is set.
    static void FullMode() {
        GameHeader().script_object_mode = true;
        script_object_mode_set(true);
        JS_InitGlobalObjects();
    }

    // Script code: the n-th instance of obj_ship, then the body with it in local o.
    ScriptValue RunOnInstance(int n, const std::string& body) {
        return run("push.i " + std::to_string(n) +
                   "\nconv.i.v\npush.i 0\nconv.i.v\ncall.i instance_find 2\npop.v.v local.o\n" + body);
    }
    double ReadMember(int n, const std::string& name) {
        const ScriptValue v = RunOnInstance(n, "push.v local.o\npush.v member." + name + "\nret.v");
        return v.kind_of() == VALUE_REAL ? v.real : -12345;
    }

    // An own property as "attributes:accessor", "attributes:value" or "absent".
    static std::string Own(VQObjectBase* object, const char* name) {
        const ScriptValue* stored = JS_FindOwnValue(object, name);
        if (stored == nullptr || stored->kind_of() == VALUE_UNSET) return "absent";
        return std::to_string(stored->flags & JS_ATTRIBUTES) +
               (JS_IsAccessorPair(stored) ? ":accessor" : ":data");
    }

    // The names a for-in loop over the object lists.
    static std::set<std::string> ForIn(VQObjectBase* object) {
        ScriptValue subject;
        JS_SetObject(&subject, object);
        ScriptValue iterator;
        JS_ForInIteratorMake(iterator, nullptr, nullptr, 1, &subject);
        std::set<std::string> names;
        for (int guard = 0; guard < 10000 && iterator.kind_of() == VALUE_ITERATOR; ++guard) {
            ScriptValue name;
            JS_ForInIteratorGetNext(name, nullptr, nullptr, 1, &iterator);
            if (name.kind_of() != VALUE_STRING) break;
            names.insert(value_get_text(&name));
        }
        ScriptValue unused;
        JS_ForInIteratorDelete(unused, nullptr, nullptr, 1, &iterator);
        return names;
    }
};

// Each instance's getter reads that instance's variable as it is now, not as it was.
TEST_F(JsInstanceAccessorsTest, MemberReadsGiveEachInstancesLiveValue) {
    FullMode();
    CInstance* first = make(0);
    CInstance* second = make(0);
    first->set_position(12, 5);
    second->set_position(30, 7);
    second->set_image_alpha(0.25f);
    EXPECT_EQ(ReadMember(0, "x"), 12);
    EXPECT_EQ(ReadMember(1, "x"), 30);
    EXPECT_EQ(ReadMember(1, "y"), 7);
    EXPECT_EQ(ReadMember(1, "image_alpha"), 0.25);
    EXPECT_EQ(ReadMember(1, "id"), second->id);
    first->set_position(-4, 5);
    EXPECT_EQ(ReadMember(0, "x"), -4);
    EXPECT_TRUE(errors().empty()) << first_error();
}

// A member store runs the variable's own setter: derived values follow, angles wrap, and a
// read-only variable keeps its value. The property stays an accessor.
TEST_F(JsInstanceAccessorsTest, MemberStoresGoThroughTheVariablesSetter) {
    FullMode();
    struct Case {
        const char* written;
        double value;
        const char* read;
        double expected;
    } cases[] = {
        {"x", 40, "x", 40},
        {"speed", 3, "hspeed", 3},  // direction 0
        {"vspeed", -2, "direction", 90},
        {"direction", 450, "direction", 90},
        {"image_xscale", 2, "image_xscale", 2},
        {"id", 5, "id", 100000},
        {"sprite_width", 64, "sprite_width", 0},
    };
    for (const Case& c : cases) {
        CInstance* ship = fresh_ship();
        ASSERT_EQ(ship->id, 100000) << c.written;
        const ScriptValue result = RunOnInstance(
            0, "push.v local.o\npush.d " + std::to_string(c.value) + "\nconv.d.v\npop.v.v member." +
                   c.written + "\npush.v local.o\npush.v member." + c.read + "\nret.v");
        EXPECT_TRUE(errors().empty()) << c.written << ": " << first_error();
        EXPECT_EQ(describe(result), "real " + std::to_string(int(c.expected))) << c.written;
        EXPECT_EQ(Own(ship, c.written), "1:accessor") << c.written;
    }
    CInstance* ship = fresh_ship();
    RunOnInstance(0,
                  "push.v local.o\npush.i 90\nconv.i.v\npop.v.v member.direction\n"
                  "push.v local.o\npush.i 2\nconv.i.v\npop.v.v member.speed");
    EXPECT_FLOAT_EQ(ship->vspeed(), -2);
    EXPECT_NEAR(ship->hspeed(), 0, 1e-5);
}

// Global built-ins hang from the built-ins object only; the others are every instance's own,
// enumerable only, and a for-in loop over an instance lists them.
TEST_F(JsInstanceAccessorsTest, GlobalBuiltInsAreOnTheBuiltInsObjectTheRestOnEachInstance) {
    FullMode();
    CInstance* ship = make(0);
    VQObjectBase* builtins = JS_BuiltinsObject();
    ASSERT_NE(builtins, nullptr);
    struct Case {
        const char* name;
        const char* on_instance;
        const char* on_builtins;
    } cases[] = {
        {"x", "1:accessor", "absent"},          {"image_index", "1:accessor", "absent"},
        {"alarm", "1:accessor", "absent"},      {"layer", "1:accessor", "absent"},
        {"room_speed", "absent", "1:accessor"}, {"score", "absent", "1:accessor"},
        {"argument0", "absent", "1:accessor"},  {"async_load", "absent", "1:accessor"},
        {"display_aa", "absent", "1:accessor"}, {"delta_time", "absent", "1:accessor"},
    };
    const std::set<std::string> listed = ForIn(ship);
    for (const Case& c : cases) {
        EXPECT_EQ(Own(ship, c.name), c.on_instance) << c.name;
        EXPECT_EQ(Own(builtins, c.name), c.on_builtins) << c.name;
        EXPECT_EQ(listed.count(c.name), std::string(c.on_instance) == "absent" ? 0u : 1u) << c.name;
    }
    for (int32_t i = 0; i < builtin_variable_count(); ++i) {
        const char* name = builtin_variable_entry(i)->name;
        EXPECT_NE(Own(ship, name) == "absent", Own(builtins, name) == "absent") << name;
    }
    // A global one read as an instance's member is not there.
    const ScriptValue speed = RunOnInstance(0, "push.v local.o\npush.v member.room_speed\nret.v");
    EXPECT_NE(speed.kind_of(), VALUE_REAL);
}

// Without the mode an instance has no property list and no runtime objects are made for it.
TEST_F(JsInstanceAccessorsTest, WithoutTheModeInstancesGetNoProperties) {
    CInstance* ship = make(0);
    EXPECT_EQ(ship->variables(), nullptr);
    EXPECT_EQ(ship->own_property(), nullptr);
    EXPECT_EQ(JS_FindOwnValue(ship, "x"), nullptr);
    EXPECT_EQ(JS_ObjectCount(), 0);
}

}  // namespace

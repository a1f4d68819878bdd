/*
 * Lets a test drive physics by name, as a script would. SetUp collects the physics functions into
 * a static table and sends error reports to a static list, call() looks a routine up and runs it,
 * and the fixture helpers are chains of such calls. Both lists outlive a test and are emptied in
 * SetUp, so a derived SetUp must run this one first.
 */
#pragma once
// A packed game whose rooms have physics worlds, with the physics built-ins and phy_* variables
// called as scripts call them.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/code/builtin_registrar.h"
#include "engine/physics/physics_builtins.h"
#include "engine/physics/physics_world.h"
#include "engine/variable/builtin_variable_families.h"
#include "tests/engine/run/room_flow_fixture.h"

// An inline function's static is one object across the whole program, so the handler and every
// test file see the same list.
inline std::vector<std::string>& physics_reports() {
    static std::vector<std::string> reports;
    return reports;
}

class PhysicsTest : public RoomFlowTest {
public:
    // An unknown name fails the test and gives null, which phy and set_phy check before use.
    static const BuiltinVariableDef* variable(const std::string& name) {
        for (const BuiltinVariableDef& d : physics_variable_defs())
            if (name == d.name) return &d;
        ADD_FAILURE() << "no variable " << name;
        return nullptr;
    }
    // The variable's value, or NaN when the read fails.
    static double phy(const std::string& name, CInstance* i, int32_t index = 0) {
        ScriptValue v;
        const BuiltinVariableDef* d = variable(name);
        // NaN makes a later numeric comparison fail, so a refused read cannot pass for a value.
        if (d == nullptr || !d->getter(i, index, &v)) return std::numeric_limits<double>::quiet_NaN();
        return v.real;
    }

protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        physics_reports().clear();
        // The lambda captures nothing and so writes to the static list; the handler it replaces is
        // kept for TearDown.
        previous_handler_ =
            error_set_report_handler([](const char* text, bool) { physics_reports().push_back(text); });
        builtins().clear();
        register_physics_functions({[](const char* name, TRoutine routine, int32_t count, uint8_t flag) {
            builtins().push_back({name, routine, count, flag});
            // The value returned is the table's size after the insertion, so the first function
            // gets 1.
            return int32_t(builtins().size());
        }});
    }
    void TearDown() override {
        RoomFlowTest::TearDown();
        // Put back after the base has torn down, so reports made during that teardown still land
        // in the list.
        error_set_report_handler(previous_handler_);
    }

    struct Entry {
        std::string name;
        TRoutine routine;
        int32_t count;
        uint8_t flag;
    };
    static std::vector<Entry>& builtins() {
        static std::vector<Entry> list;
        return list;
    }

    // A room with a world: gravity and pixels per metre as the room editor gives them.
    RoomResource& physics_room(const std::string& name, float gx = 0, float gy = 10,
                               float pixels_per_metre = 30) {
        RoomResource& r = room(name);
        r.physics = true;
        r.gravityX = gx;
        r.gravityY = gy;
        // The resource stores metres per pixel: at 30 pixels per metre this is 1/30, and a 10 px
        // radius becomes a third of a metre.
        r.pixelsToMetres = 1.0f / pixels_per_metre;
        return r;
    }

    // Without an other, self is passed for both. The arguments are taken by value, so the routine
    // works on its own array. An unknown name fails the test and returns a default value.
    ScriptValue call(const std::string& name, CInstance* self, std::vector<ScriptValue> args = {},
                     CInstance* other = nullptr) {
        ScriptValue result;
        for (const Entry& e : builtins())
            if (e.name == name) {
                e.routine(result, self, other != nullptr ? other : self, int(args.size()), args.data());
                return result;
            }
        ADD_FAILURE() << "no built-in " << name;
        return result;
    }
    double real(const std::string& name, CInstance* self, std::vector<ScriptValue> args = {}) {
        return call(name, self, std::move(args)).real;
    }

    // False for an unknown name, for a variable without a setter, and when the setter refuses the
    // value.
    static bool set_phy(const std::string& name, CInstance* i, double value) {
        ScriptValue v(value);
        const BuiltinVariableDef* d = variable(name);
        return d != nullptr && d->setter != nullptr && d->setter(i, 0, &v);
    }

    // A new fixture record with a circle or box shape (pixels) and a density.
    int32_t circle_fixture(float radius, float density) {
        const int32_t f = int32_t(real("physics_fixture_create", nullptr));
        call("physics_fixture_set_circle_shape", nullptr, {double(f), radius});
        call("physics_fixture_set_density", nullptr, {double(f), density});
        return f;
    }
    int32_t box_fixture(float half_width, float half_height, float density) {
        const int32_t f = int32_t(real("physics_fixture_create", nullptr));
        call("physics_fixture_set_box_shape", nullptr, {double(f), half_width, half_height});
        call("physics_fixture_set_density", nullptr, {double(f), density});
        return f;
    }
    // Gives 0 for a body's first fixture, 1 for the second, and -1 when nothing could be made.
    int32_t bind(int32_t fixture, CInstance* i) {
        return int32_t(real("physics_fixture_bind", i, {double(fixture), -1.0}));
    }

    // Belongs to the current room, so fetch it again after switch_room.
    CPhysicsWorld* world() const { return current_physics_world(); }

private:
    ErrorReportHandler previous_handler_ = nullptr;
};

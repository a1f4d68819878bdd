#pragma once
// A packed test game for the resource, instance and room built-ins: the room-flow fixture with the
// error reports captured, compiled scripts bound by name and built-ins called with a self.

#include <string>
#include <vector>

#include "engine/code/builtin_call.h"
#include "engine/code/script_value.h"
#include "tests/engine/run/room_flow_fixture.h"

inline std::vector<std::string>& resource_errors() {
    static std::vector<std::string> errors;
    return errors;
}

class ResourceGameTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        resource_errors().clear();
        previous_ = error_set_report_handler([](const char* text, bool fatal) {
            resource_errors().push_back(std::string(fatal ? "FATAL " : "") + text);
        });
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        RoomFlowTest::TearDown();
    }

    void script(const std::string& name, ScriptRoutine fn) {
        project_.scripts.push_back({name, -1});
        scripts_.push_back({"pvl_Script_" + name, fn});
    }

    // Load, then the scripts' routines go into the compiled-function table (bound on first call).
    void LoadGame(bool start = true) {
        Load(start);
        for (CompiledFunction& entry : compiled_)
            for (const auto& [name, fn] : scripts_)
                if (name == entry.name) entry.script = fn;
    }

    static ScriptValue call(TRoutine routine, std::vector<ScriptValue> args, CInstance* self = nullptr,
                            CInstance* other = nullptr) {
        ScriptValue result;
        builtin_call_name_set("builtin");
        routine(result, self, other, int(args.size()), args.data());
        builtin_call_name_set(nullptr);
        return result;
    }
    static double real(TRoutine routine, std::vector<ScriptValue> args, CInstance* self = nullptr,
                       CInstance* other = nullptr) {
        return call(routine, std::move(args), self, other).real;
    }
    static std::string text(TRoutine routine, std::vector<ScriptValue> args) {
        ScriptValue r = call(routine, std::move(args));
        const char* t = value_get_text(&r);
        return r.kind_of() == VALUE_STRING && t != nullptr ? t : std::string("<not a string>");
    }
    const std::vector<std::string>& errors() const { return resource_errors(); }

    std::vector<std::pair<std::string, ScriptRoutine>> scripts_;
    ErrorReportHandler previous_ = nullptr;
};

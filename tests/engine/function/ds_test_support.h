/*
 * Gives the container tests a way to call a built-in as the runtime does, with an argument array
 * and a result slot, and a fixture that isolates them from each other.
 */
#pragma once
// Calling the data-structure built-ins from tests, with fresh tables and captured error reports.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/code/ds_key_hash.h"
#include "engine/script_object/js_conversions.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/code/error_capture.h"

using DsRoutine = void (*)(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*);

// The arguments are copied because the routine takes a mutable array. The result starts undefined,
// so a routine that leaves it alone is seen as undefined by the caller.
inline ScriptValue call(DsRoutine routine, std::initializer_list<ScriptValue> arguments) {
    std::vector<ScriptValue> args(arguments);
    ScriptValue result;
    routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result;
}

inline ScriptValue int32_value(int32_t n) {
    ScriptValue v;
    v.kind = VALUE_INT32;
    v.i32 = n;
    return v;
}

inline ScriptValue int64_value(int64_t n) {
    ScriptValue v;
    v.kind = VALUE_INT64;
    v.i64 = n;
    return v;
}

// A value without text gives "", the same as an empty string.
inline std::string text_of(const ScriptValue& v) {
    const char* t = value_get_text(&v);
    return t != nullptr ? t : "";
}

class DsTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        argument_conversion_install();
        ds_tables_reset();
        ds_precision_set(1e-8);
    }
    void TearDown() override {
        // Tables are emptied while error capture is still in place.
        ds_tables_reset();
        ErrorCaptureTest::TearDown();
    }
    size_t bad_handle_reports() const {
        size_t n = 0;
        for (const auto& e : errors()) n += e == "Data structure with index does not exist.";
        return n;
    }
};

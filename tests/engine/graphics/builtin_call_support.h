#pragma once
// Calls built-ins of a registration function by name, as the function table would, and builds
// the array values scripts pass.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/code/builtin_registrar.h"
#include "engine/code/script_value.h"

struct RecordedBuiltin {
    TRoutine routine = nullptr;
    int32_t argument_count = 0;
    uint8_t flag = 0;
    int order = 0;
};

// What the last recorded registration added, by name; names added twice are counted.
struct BuiltinRecord {
    std::map<std::string, RecordedBuiltin> entries;
    std::vector<std::string> order;
    int duplicates = 0;
};

inline BuiltinRecord& builtin_record() {
    static BuiltinRecord record;
    return record;
}

inline int32_t RecordBuiltin(const char* name, TRoutine routine, int32_t argument_count, uint8_t flag) {
    BuiltinRecord& r = builtin_record();
    if (r.entries.count(name) != 0) ++r.duplicates;
    r.entries[name] = {routine, argument_count, flag, int(r.order.size())};
    r.order.emplace_back(name);
    return int32_t(r.order.size());
}

// Starts a fresh record and runs the registration into it.
template <typename Registration>
BuiltinRecord& record_builtins(Registration registration, bool layer_mode = false) {
    builtin_record() = BuiltinRecord();
    registration(BuiltinContext{&RecordBuiltin, layer_mode});
    return builtin_record();
}

// Calls a recorded built-in with the arguments; a missing name fails the test.
inline ScriptValue call_recorded_builtin(const char* name, std::vector<ScriptValue> args = {}) {
    ScriptValue result;
    const auto it = builtin_record().entries.find(name);
    if (it == builtin_record().entries.end()) {
        ADD_FAILURE() << name << " is not registered";
        return result;
    }
    it->second.routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result;
}

// A one-row array of reals.
template <typename T>
ScriptValue real_array(const T* values, int count) {
    ScriptValue array;
    for (int i = count - 1; i >= 0; --i)
        if (ScriptValue* slot = array_slot_for_write(&array, i)) value_set_real(slot, double(values[i]));
    return array;
}

inline ScriptValue real_array(std::initializer_list<double> values) {
    return real_array(values.begin(), int(values.size()));
}

// The first row of an array result as doubles (empty for anything else).
inline std::vector<double> array_values(const ScriptValue& value) {
    std::vector<double> out;
    if (value.kind_of() != VALUE_ARRAY || value.array == nullptr || value.array->row_count < 1) return out;
    const ArrayRow& row = value.array->rows[0];
    for (int i = 0; i < row.length; ++i) out.push_back(row.items[i].real);
    return out;
}

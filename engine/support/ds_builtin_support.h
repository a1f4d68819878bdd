#pragma once
// Shared steps of the data-structure built-ins: the calling shape and handle validation.

#include "engine/code/argument_getters.h"
#include "engine/code/script_value.h"
#include "engine/support/ds_tables.h"
#include "engine/support/support_state.h"

#define DS_BUILTIN_DEFINE(name)                                                       \
    void name([[maybe_unused]] ScriptValue& result, [[maybe_unused]] CInstance* self, \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int argc,           \
              [[maybe_unused]] ScriptValue* args)

// The structure named by argument i, or null after the bad-handle report.
template <class T>
T* ds_arg(DsTable<T>& table, ScriptValue* args, int i) {
    T* structure = table.get(arg_int32(args, i));
    if (structure == nullptr) ds_report_bad_handle();
    return structure;
}

inline void ds_result_real(ScriptValue& result, double x) {
    value_set_real(&result, x);
}

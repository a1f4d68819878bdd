#pragma once
// The routines' types and the realm of the object runtime's object model, as the runtime's
// record holds them.

#include <cstdint>
#include <vector>

#include "engine/code/script_value.h"

class VQObjectBase;

// [[DefineOwnProperty]]: 1 defined, 0 refused, 2 refused and the caller throws a TypeError.
using DefineOwnPropertyRoutine = int (*)(VQObjectBase* object, const char* name, ScriptValue* descriptor,
                                         bool throw_flag);
using DeleteRoutine = void (*)(VQObjectBase* object, ScriptValue* out, const char* name, bool strict);
// Writes element `index` of an array from a descriptor (value and attribute bits).
using ArrayPutElementRoutine = void (*)(VQObjectBase* array, int32_t index, const ScriptValue* descriptor);

// A per-instance built-in variable: its name as a shared text and the accessor pair every instance
// holds under it.
struct JSInstanceAccessor {
    ScriptValue name;
    VQObjectBase* pair = nullptr;
};

// The objects the library builds and the core refers to; none until built.
struct JSRealm {
    VQObjectBase* object_prototype = nullptr;
    VQObjectBase* function_prototype = nullptr;
    VQObjectBase* array_prototype = nullptr;
    VQObjectBase* boolean_prototype = nullptr;
    VQObjectBase* number_prototype = nullptr;
    VQObjectBase* string_prototype = nullptr;
    VQObjectBase* date_prototype = nullptr;
    VQObjectBase* regexp_prototype = nullptr;
    // The global object's scope link: built-in functions, constants and global built-in variables.
    VQObjectBase* builtins = nullptr;
    // The array library's element write; the core's plain element store write without it.
    ArrayPutElementRoutine array_put_element = nullptr;
    // The built-in variables each new instance gets as accessor properties, in table order.
    std::vector<JSInstanceAccessor> instance_accessors;
};

#pragma once
// Every mutable variable of the object runtime in one record, constant-initialised.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script_object/js_conversions_types.h"
#include "engine/script_object/js_exceptions_types.h"
#include "engine/script_object/js_object_types.h"

class VQObjectBase;
struct ForInIterator;

struct ScriptObjectState {
    // Every runtime object, kept until JS_FreeObjects.
    std::vector<VQObjectBase*> objects;
    JSRealm realm;
    JSWrapperMakers wrapper_makers;

    // The execution contexts, innermost first, and the exception in flight.
    JSExecutionContext* current_context = nullptr;
    JSExceptionState exception;
    VQObjectBase* error_prototypes[JS_ERROR_KIND_COUNT] = {};

    // For-in records set up and not yet released, and those made by the intrinsic and owned by a
    // loop until it deletes them.
    struct ForInFields {
        std::vector<ForInIterator*> live;
        std::vector<ForInIterator*> owned;
    } for_in;

    // The objects on the path of the stringify in progress, and whether it met a cycle.
    struct StringifyFields {
        std::vector<VQObjectBase*> path;
        bool cycle = false;
    } stringify;
    // Whether the JSON conversion running under the lock cut anything off.
    bool json_cut = false;

    uint32_t math_random_state = 0;
    // The identity the secure data structures are tagged with; empty: the machine's.
    std::string secure_identity;
};
extern ScriptObjectState g_script_object;

#pragma once
// The for-in iterator: lists an object's numbered slots (from slot 2), the elements of its element
// store and its named properties, then, when asked, those of its prototypes that the start object
// does not shadow. Deleting the named property the iterator stands on moves it on first, so the
// loop never reads a node that went back to the free list.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/code/variable_list.h"

class VQObjectBase;

struct ForInIterator {
    VQObjectBase* object = nullptr;
    int32_t phase = 0;  // 0 numbered slots, 1 elements, 2 named properties, 3 finished
    int32_t position = 2;
    uint32_t mask = 1;
    bool include_internal = false;
    bool walk_prototypes = false;
    bool prototypes_done = false;
    VQObjectBase* receiver = nullptr;
    VariableListIterator cursor = {nullptr, nullptr, nullptr};
    ForInIterator* nested = nullptr;
};

// Sets the record up over the object and registers it as live.
ForInIterator* JS_ForInIteratorInit(ForInIterator* iterator, VQObjectBase* object, uint32_t mask);
// Unregisters a record set up by JS_ForInIteratorInit (and its nested iterators).
void JS_ForInIteratorRelease(ForInIterator* iterator);
bool JS_ForInIteratorStep(ForInIterator* iterator, ScriptValue* name, ScriptValue* value);
bool JS_ForInIteratorNext(ForInIterator* iterator, ScriptValue* out);

// A named-property node of the object is about to be removed: live iterators standing on it move on.
void JS_ForInNodeRemoved(VQObjectBase* object, VariableNode* node);
// Iterators made by the for-in intrinsics and not yet deleted are freed (shut-down).
void JS_ForInIteratorsFree();
int32_t JS_ForInLiveCount();

// The for-in intrinsics.
void JS_ForInIteratorMake(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                          ScriptValue* args);
void JS_ForInIteratorGetNext(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                             ScriptValue* args);
void JS_ForInIteratorDelete(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                            ScriptValue* args);

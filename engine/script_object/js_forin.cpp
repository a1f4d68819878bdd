/*
 * Feeds script for-in loops with property names, one per call. JS_ForInIteratorMake allocates a
 * record and gives it to the script as a VALUE_ITERATOR, JS_ForInIteratorGetNext draws names until
 * it answers undefined, and JS_ForInIteratorDelete frees the record. Underneath,
 * JS_ForInIteratorStep does the raw walk through the phases, while JS_ForInIteratorNext filters
 * what it yields and then goes on with a nested iterator over the prototype. Two shared lists back
 * this: live, nested records included, is what a property removal goes through, and owned decides
 * whether a script's handle is accepted.
 */
#include "engine/script_object/js_forin.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/code/error_channel.h"
#include "engine/code/variable_names.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/script_object_state.h"

namespace {

constexpr const char* kStackMessage =
    "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

// Every record set up and not yet released, for the removal notice.
std::vector<ForInIterator*>& live() {
    return g_script_object.for_in.live;
}

// Records made by the intrinsic, owned by a loop until it deletes them.
std::vector<ForInIterator*>& owned() {
    return g_script_object.for_in.owned;
}

// Needs more than the two brackets: "[[Scope]]" is internal, a bare "[[" is not.
bool internal_name(const char* name) {
    return std::strlen(name) > 2 && name[0] == '[' && name[1] == '[';
}

// Compares the kind and the raw payload without converting, so an integer 1 and a real 1.0 count
// as different.
bool same_property(const ScriptValue* a, const ScriptValue* b) {
    return a->kind == b->kind && a->i64 == b->i64;
}

void free_owned(ForInIterator* iterator) {
    JS_ForInIteratorRelease(iterator);
    delete iterator;
}

}  // namespace

ForInIterator* JS_ForInIteratorInit(ForInIterator* iterator, VQObjectBase* object, uint32_t mask) {
    *iterator = ForInIterator();
    iterator->object = object;
    iterator->mask = mask;
    // An object without slots has no element store either, so its walk starts at the named
    // properties.
    iterator->phase = object->slot_count == 0 ? 2 : 0;
    if (object->variables() != nullptr) {
        iterator->cursor = {nullptr, object->variables()->buckets,
                            object->variables()->buckets + CVariableList::kBucketCount};
        // The cursor is set up before the first bucket; this puts it on the first entry.
        bucket_iter_next(&iterator->cursor);
    }
    live().push_back(iterator);
    return iterator;
}

// Frees the nested iterators but not the record itself, which stays with whoever allocated it. It
// has to run before that memory goes, or live would keep a pointer that JS_ForInNodeRemoved still
// reads.
void JS_ForInIteratorRelease(ForInIterator* iterator) {
    if (iterator == nullptr) return;
    if (iterator->nested != nullptr) {
        JS_ForInIteratorRelease(iterator->nested);
        delete iterator->nested;
        iterator->nested = nullptr;
    }
    auto& list = live();
    list.erase(std::remove(list.begin(), list.end(), iterator), list.end());
}

// True only means that the walk may go on: a turn that merely changes phase gives no usable name,
// and JS_ForInIteratorNext skips it. With slot_count 4, two calls give slots 2 and 3, and the
// second also sets phase 1 and position 0 for the elements.
bool JS_ForInIteratorStep(ForInIterator* it, ScriptValue* name, ScriptValue* value) {
    VQObjectBase* object = it->object;
    switch (it->phase) {
        case 0:
            if (it->position < object->slot_count) {
                const char* slot_name =
                    Variable_GetName(nullptr, SCOPE_INSTANCE, it->position + VARIABLE_ID_BASE);
                text_set(name, slot_name != nullptr ? slot_name : "");
                value_assign(value, object->read_slot(it->position));
                ++it->position;
            }
            if (it->position >= object->slot_count) {
                it->phase = object->slot_count < 2 ? 2 : 1;
                it->position = 0;
            }
            return true;
        case 1: {
            VQObjectBase* store = object->slot_count > 1 ? JS_SlotObject(object, 1) : nullptr;
            if (store != nullptr && store->slot_count > 0 && it->position < store->slot_count) {
                text_set(name, std::to_string(it->position).c_str());
                value_assign(value, store->get_slot(it->position));
                ++it->position;
                if (it->position >= store->slot_count) it->phase = 2;
            } else {
                // The empty name goes with the unset value prepared by JS_ForInIteratorNext, which
                // therefore drops it.
                text_set(name, "");
                it->phase = 2;
            }
            return true;
        }
        case 2:
            if (it->cursor.node != nullptr) {
                value_assign(name, &it->cursor.node->key);
                value_assign(value, &it->cursor.node->value);
                // Moving on before returning lets the loop body delete the property it was just
                // given. The cursor now rests on the entry to be listed next, the one
                // JS_ForInNodeRemoved has to watch.
                bucket_iter_next(&it->cursor);
            } else {
                it->phase = 3;
            }
            return true;
        default:
            return false;
    }
}

bool JS_ForInIteratorNext(ForInIterator* it, ScriptValue* out) {
    while (it->phase != 3) {
        ScriptValue value;
        JS_SetUnset(&value);
        value_set_undefined(out);
        JS_ForInIteratorStep(it, out, &value);
        if (out->kind_of() != VALUE_STRING) continue;
        const char* name = value_get_text(out);
        if (name == nullptr) name = "";
        if (!it->include_internal && internal_name(name)) continue;
        // With mask 1, a value with flags 6 is passed over and one with flags 3 is listed. An even
        // mask turns this test off.
        if ((it->mask & 1) != 0 && (value.flags & it->mask) == 0) continue;
        if (value.kind_of() == VALUE_UNSET) continue;
        if (it->receiver == nullptr) return true;
        // A prototype's name is dropped when the start object resolves it to another value: with x
        // = 1 there and x = 2 here, x is not listed again.
        ScriptValue near;
        ScriptValue here;
        JS_GetProperty(it->receiver, &near, name);
        JS_GetProperty(it->object, &here, name);
        if (same_property(&near, &here)) return true;
    }
    value_set_undefined(out);
    if (!it->walk_prototypes || it->prototypes_done) return false;
    if (it->nested == nullptr) {
        if (it->object->prototype() == nullptr) return false;
        it->nested = new ForInIterator();
        JS_ForInIteratorInit(it->nested, it->object->prototype(), it->mask);
        it->nested->walk_prototypes = true;
        // Handed down unchanged through each level, so shadowing is judged from the start object
        // and not from a prototype in between.
        it->nested->receiver = it->receiver != nullptr ? it->receiver : it->object;
    }
    if (JS_ForInIteratorNext(it->nested, out)) return true;
    JS_ForInIteratorRelease(it->nested);
    delete it->nested;
    it->nested = nullptr;
    // Without this, another call after the end would find nested null and list the prototypes a
    // second time.
    it->prototypes_done = true;
    return false;
}

// Must be called while the node is still linked, since the cursor finds its successor from it.
void JS_ForInNodeRemoved(VQObjectBase* object, VariableNode* node) {
    for (ForInIterator* it : live()) {
        if (it->object == object && it->cursor.node == node) bucket_iter_next(&it->cursor);
    }
}

void JS_ForInIteratorsFree() {
    std::vector<ForInIterator*> loops;
    // The shared list is emptied before the first record is freed, so it never holds a freed one.
    loops.swap(owned());
    for (ForInIterator* it : loops) free_owned(it);
}

int32_t JS_ForInLiveCount() {
    return int32_t(live().size());
}

void JS_ForInIteratorMake(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined;
    const ScriptValue* subject = argc > 0 ? &args[0] : &undefined;
    const uint32_t kind = subject->kind_of();
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL) {
        // The script gets undefined in place of an iterator. JS_ForInIteratorDelete accepts that
        // quietly, but JS_ForInIteratorGetNext reports it as an error.
        value_set_undefined(&result);
        return;
    }
    ScriptValue object;
    if (F_JS_ToObject(&object, subject) != 0 || !JS_IsObjectValue(&object)) {
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* it = new ForInIterator();
    JS_ForInIteratorInit(it, object.object, 1);
    it->walk_prototypes = true;
    owned().push_back(it);
    value_release(&result);
    result.i64 = 0;
    result.ptr = it;
    result.flags = 0;
    result.kind = VALUE_ITERATOR;
}

namespace {

// The loop's iterator, or null after reporting a value that is not one.
ForInIterator* iterator_argument(int argc, ScriptValue* args) {
    if (argc < 1 || args[0].kind_of() != VALUE_ITERATOR) {
        runtime_error("%s", kStackMessage);
        return nullptr;
    }
    auto* it = static_cast<ForInIterator*>(args[0].ptr);
    const auto& loops = owned();
    if (std::find(loops.begin(), loops.end(), it) == loops.end()) {
        // Already deleted: never read a freed record.
        runtime_error("%s", kStackMessage);
        return nullptr;
    }
    return it;
}

}  // namespace

void JS_ForInIteratorGetNext(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ForInIterator* it = iterator_argument(argc, args);
    if (it == nullptr) return;
    if (!JS_ForInIteratorNext(it, &result)) value_set_undefined(&result);
}

void JS_ForInIteratorDelete(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc > 0 && args[0].kind_of() == VALUE_UNDEFINED) return;
    ForInIterator* it = iterator_argument(argc, args);
    if (it == nullptr) return;
    auto& loops = owned();
    // Once out of owned, a handle the script still keeps is refused by iterator_argument.
    loops.erase(std::remove(loops.begin(), loops.end(), it), loops.end());
    free_owned(it);
}

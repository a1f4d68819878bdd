/*
 * Keeps each instance on its object's own list and on the all-instances list of that object and
 * its ancestors.
 */
#include "engine/object/object_resource.h"

#include <algorithm>

// A null name becomes empty, as std::string cannot be built from null.
CObject::CObject(int32_t index_, const char* name_, int32_t parent_)
    : index(index_), name(name_ != nullptr ? name_ : ""), parent(parent_) {}

void CObject::add_instance(CInstance* instance) {
    own_instances.push_back(instance);
    // A broken parent chain that loops back is walked once.
    for (CObject* o = this; o != nullptr; o = o->parent_object) {
        o->all_instances.push_back(instance);
        if (o->parent_object == this) break;
    }
}

// Walks the same chain as add_instance, so parent_object must not change while instances are
// listed.
void CObject::remove_instance(CInstance* instance) {
    auto drop = [instance](std::vector<CInstance*>& list) {
        auto it = std::find(list.begin(), list.end(), instance);
        if (it != list.end()) list.erase(it);
    };
    drop(own_instances);
    for (CObject* o = this; o != nullptr; o = o->parent_object) {
        drop(o->all_instances);
        if (o->parent_object == this) break;
    }
}

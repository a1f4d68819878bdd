#include "engine/object/object_table.h"

#include <memory>
#include <vector>

#include "engine/object/object_resource.h"

namespace {
std::vector<std::unique_ptr<CObject>>& table() {
    static std::vector<std::unique_ptr<CObject>> objects;
    return objects;
}
}  // namespace

CObject* Object_Add(int32_t index, const char* name, int32_t parent) {
    if (index < 0) return nullptr;
    auto& objects = table();
    if (size_t(index) >= objects.size()) objects.resize(size_t(index) + 1);
    objects[size_t(index)] = std::make_unique<CObject>(index, name, parent);
    return objects[size_t(index)].get();
}

void Object_LinkParents() {
    for (auto& o : table())
        if (o) o->parent_object = o->parent >= 0 ? Object_Get(o->parent) : nullptr;
}

CObject* Object_Get(int32_t index) {
    auto& objects = table();
    return index >= 0 && size_t(index) < objects.size() ? objects[size_t(index)].get() : nullptr;
}

bool Object_IsValid(int32_t index) {
    return Object_Get(index) != nullptr;
}

const char* Object_GetName(int32_t index) {
    const CObject* o = Object_Get(index);
    return o != nullptr ? o->name.c_str() : "<undefined>";
}

int32_t Object_Count() {
    return int32_t(table().size());
}

void Object_Finish() {
    table().clear();
}

#include "engine/room/room.h"

#include <unordered_map>

#include "engine/object/instance.h"

CRoom* Run_Room = nullptr;
std::vector<CInstance*> g_pendingObjectChanges;
std::vector<CInstance*> g_pendingActivations;

void instance_list_insert_by_depth(InstanceList* list, CInstance* instance) {
    ++list->count;
    instance->list_depth = instance->depth;
    CInstance* after = list->tail;
    while (after != nullptr && after->list_depth > instance->depth) after = after->prev;
    instance->prev = after;
    instance->next = after != nullptr ? after->next : list->head;
    if (instance->next != nullptr)
        instance->next->prev = instance;
    else
        list->tail = instance;
    if (after != nullptr)
        after->next = instance;
    else
        list->head = instance;
}

void instance_list_unlink(InstanceList* list, CInstance* instance) {
    if (instance->prev != nullptr)
        instance->prev->next = instance->next;
    else if (list->head == instance)
        list->head = instance->next;
    else
        return;  // not on this list
    if (instance->next != nullptr)
        instance->next->prev = instance->prev;
    else
        list->tail = instance->prev;
    instance->next = instance->prev = nullptr;
    --list->count;
}

namespace {
std::unordered_map<int32_t, CInstance*>& id_map() {
    static std::unordered_map<int32_t, CInstance*> map;
    return map;
}
}  // namespace

void instance_map_insert(int32_t id, CInstance* instance) {
    id_map()[id] = instance;
}
void instance_map_remove(int32_t id) {
    id_map().erase(id);
}
CInstance* instance_map_find(int32_t id) {
    auto it = id_map().find(id);
    return it != id_map().end() ? it->second : nullptr;
}
void instance_map_clear() {
    id_map().clear();
}

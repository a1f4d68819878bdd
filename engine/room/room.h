#pragma once
// The room in play. Interim form: its active and deactivated instance lists, the instance-id map
// and the queued object-change and activation lists that with-blocks and targeted access search.

#include <cstdint>
#include <vector>

class CInstance;

// {head, tail, count}, linked through the instances' next and prev.
struct InstanceList {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;
};

// Inserts after the last instance whose list depth is at most the instance's depth (instances of
// equal depth keep their insertion order); list_depth becomes depth.
void instance_list_insert_by_depth(InstanceList* list, CInstance* instance);
void instance_list_unlink(InstanceList* list, CInstance* instance);

class CRoom {
public:
    InstanceList active;
    InstanceList deactivated;
};

// The room being played, or null.
extern CRoom* Run_Room;

// Instances with a queued object change and with a queued activation change.
extern std::vector<CInstance*> g_pendingObjectChanges;
extern std::vector<CInstance*> g_pendingActivations;

// Instance-id map of the current room.
void instance_map_insert(int32_t id, CInstance* instance);
void instance_map_remove(int32_t id);
CInstance* instance_map_find(int32_t id);
void instance_map_clear();

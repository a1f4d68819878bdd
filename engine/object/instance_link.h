#pragma once

class CInstance;

// A link of an instance in one of the spatial index's lists.
struct InstanceLink {
    InstanceLink* next = nullptr;
    InstanceLink* prev = nullptr;
    void* owner = nullptr;
    CInstance* instance = nullptr;
};

#pragma once
// The object resource. Interim form: name, parent and the two instance lists (own instances, and
// own plus descendants' instances) in the order the instances joined them.

#include <cstdint>
#include <string>
#include <vector>

class CInstance;

class CObject {
public:
    CObject(int32_t index, const char* name, int32_t parent);

    // Appends to the own list and to the all-instances list of this object and every ancestor.
    void add_instance(CInstance* instance);
    // Removes from every list add_instance put it on.
    void remove_instance(CInstance* instance);

    int32_t index;
    std::string name;
    int32_t parent;
    int32_t depth = 0;
    CObject* parent_object = nullptr;
    std::vector<CInstance*> own_instances;
    std::vector<CInstance*> all_instances;
};

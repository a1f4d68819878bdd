#include "engine/object/instance.h"

#include "engine/function/variable_names.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"

uint64_t g_passCounter = 0;

CInstance::CInstance(float x_, float y_, int32_t id_, int32_t object_index_, bool add_to_lists)
    : VQObjectBase(Variable_InstanceCount(), VALUE_UNSET) {
    kind = 1;
    creation_pass = g_passCounter;
    x = x_;
    y = y_;
    id = id_;
    object_index = -1;
    set_object_index(object_index_, add_to_lists);
}

CInstance::~CInstance() {
    if (object != nullptr) object->remove_instance(this);
}

void CInstance::set_object_index(int32_t index, bool add_to_lists) {
    object_index = index == -1 ? 0 : index;
    if (object != nullptr) object->remove_instance(this);
    object = Object_Get(index);
    if (object == nullptr) return;
    if (add_to_lists) object->add_instance(this);
    depth = float(object->depth);
}

#pragma once
// The per-instance built-in variables that are float fields of the instance, for code that reaches
// them without the table's routines: read as the field widened to a real, written as the real
// narrowed to float, through the same member setter (motion, box and path upkeep) as the routine.

#include <cstdint>

#include "engine/object/instance.h"

struct InstanceFloatField {
    float CInstance::*field = nullptr;  // null: the variable is no such field
    void (*store)(CInstance& instance, float value) = nullptr;

    explicit operator bool() const { return field != nullptr; }
    double get(const CInstance& instance) const { return double(instance.*field); }
    void set(CInstance& instance, float value) const { store(instance, value); }
};

// The field the built-in variable with this id reads and writes; an empty one for any other id.
InstanceFloatField instance_float_field(int32_t builtin_id);

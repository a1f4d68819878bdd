#pragma once

#include <cstdint>

#include "engine/variable/instance_float_fields.h"

namespace code::detail {
// What a variable record reaches in place, as bind_names found it: the float field of a built-in
// (empty for the rest) and the slot of a user variable (-1 for the rest).
struct RecordPlace {
    InstanceFloatField field;
    int32_t user_slot = -1;
};
}  // namespace code::detail

#pragma once
// A built-in variable's record in the compiled game's variable table, with the instance float
// field it names when the name is one: known where the game code is compiled, so that reading or
// writing x or speed of self needs no table at run time. Light enough for a generated header.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The per-instance built-ins that are float fields of the instance (none: any other name).
enum class InstanceField : uint8_t {
    none,
    x,
    y,
    xprevious,
    yprevious,
    xstart,
    ystart,
    friction,
    gravity,
    gravity_direction,
    image_index,
    image_speed,
    image_alpha,
    path_scale,
    path_orientation,
    timeline_position,
    timeline_speed,
    hspeed,
    vspeed,
    speed,
    direction,
    image_xscale,
    image_yscale,
    image_angle,
    path_position,
    path_positionprevious,
    path_speed,
};

// Their names, in the order above (from x on).
inline constexpr std::string_view kInstanceFieldNames[] = {
    "x",
    "y",
    "xprevious",
    "yprevious",
    "xstart",
    "ystart",
    "friction",
    "gravity",
    "gravity_direction",
    "image_index",
    "image_speed",
    "image_alpha",
    "path_scale",
    "path_orientation",
    "timeline_position",
    "timeline_speed",
    "hspeed",
    "vspeed",
    "speed",
    "direction",
    "image_xscale",
    "image_yscale",
    "image_angle",
    "path_position",
    "path_positionprevious",
    "path_speed",
};
static_assert(std::size(kInstanceFieldNames) == size_t(InstanceField::path_speed), "one name for each field");

constexpr InstanceField instance_field_named(std::string_view name) {
    for (size_t i = 0; i < std::size(kInstanceFieldNames); ++i)
        if (kInstanceFieldNames[i] == name) return InstanceField(i + 1);
    return InstanceField::none;
}

struct BuiltinVariableRecord {
    consteval BuiltinVariableRecord(int32_t record_, std::string_view name)
        : record(record_), field(instance_field_named(name)) {}
    constexpr operator int32_t() const { return record; }

    int32_t record;
    InstanceField field;
};

#pragma once
// The per-instance built-in variables that are float fields of the instance, for code that reaches
// them without the table's routines: read as the field widened to a real, written as the real
// narrowed to float, through the same member setter (motion, box and path upkeep) as the routine.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/object/instance.h"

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

struct InstanceFloatField {
    float CInstance::*field = nullptr;  // null: the variable is no such field
    void (*store)(CInstance& instance, float value) = nullptr;

    explicit operator bool() const { return field != nullptr; }
    double get(const CInstance& instance) const { return double(instance.*field); }
    void set(CInstance& instance, float value) const { store(instance, value); }
};

namespace instance_float_store {
// Each store does what the variable's setter does once the value is narrowed.
template <float CInstance::*F>
void plain(CInstance& i, float v) {
    i.*F = v;
}
template <void (CInstance::*S)(float)>
void by(CInstance& i, float v) {
    (i.*S)(v);
}
inline void x(CInstance& i, float v) {
    i.set_position(v, i.y);
}
inline void y(CInstance& i, float v) {
    i.set_position(i.x, v);
}
}  // namespace instance_float_store

// Each field with its name, in the order of InstanceField, none first.
struct NamedFloatField {
    std::string_view name;
    InstanceFloatField field;
};
inline constexpr NamedFloatField kInstanceFloatFields[] = {
    {"", {}},
    {"x", {&CInstance::x, instance_float_store::x}},
    {"y", {&CInstance::y, instance_float_store::y}},
    {"xprevious", {&CInstance::xprevious, instance_float_store::plain<&CInstance::xprevious>}},
    {"yprevious", {&CInstance::yprevious, instance_float_store::plain<&CInstance::yprevious>}},
    {"xstart", {&CInstance::xstart, instance_float_store::plain<&CInstance::xstart>}},
    {"ystart", {&CInstance::ystart, instance_float_store::plain<&CInstance::ystart>}},
    {"friction", {&CInstance::friction, instance_float_store::plain<&CInstance::friction>}},
    {"gravity", {&CInstance::gravity, instance_float_store::plain<&CInstance::gravity>}},
    {"gravity_direction",
     {&CInstance::gravity_direction, instance_float_store::plain<&CInstance::gravity_direction>}},
    {"image_index", {&CInstance::image_index, instance_float_store::plain<&CInstance::image_index>}},
    {"image_speed", {&CInstance::image_speed, instance_float_store::plain<&CInstance::image_speed>}},
    {"image_alpha", {&CInstance::image_alpha, instance_float_store::plain<&CInstance::image_alpha>}},
    {"path_scale", {&CInstance::path_scale, instance_float_store::plain<&CInstance::path_scale>}},
    {"path_orientation",
     {&CInstance::path_orientation, instance_float_store::plain<&CInstance::path_orientation>}},
    {"timeline_position",
     {&CInstance::timeline_position, instance_float_store::plain<&CInstance::timeline_position>}},
    {"timeline_speed", {&CInstance::timeline_speed, instance_float_store::plain<&CInstance::timeline_speed>}},
    {"hspeed", {&CInstance::hspeed, instance_float_store::by<&CInstance::set_hspeed>}},
    {"vspeed", {&CInstance::vspeed, instance_float_store::by<&CInstance::set_vspeed>}},
    {"speed", {&CInstance::speed, instance_float_store::by<&CInstance::set_speed>}},
    {"direction", {&CInstance::direction, instance_float_store::by<&CInstance::set_direction>}},
    {"image_xscale", {&CInstance::image_xscale, instance_float_store::by<&CInstance::set_image_xscale>}},
    {"image_yscale", {&CInstance::image_yscale, instance_float_store::by<&CInstance::set_image_yscale>}},
    {"image_angle", {&CInstance::image_angle, instance_float_store::by<&CInstance::set_image_angle>}},
    {"path_position", {&CInstance::path_position, instance_float_store::by<&CInstance::set_path_position>}},
    {"path_positionprevious",
     {&CInstance::path_positionprevious, instance_float_store::by<&CInstance::set_path_positionprevious>}},
    {"path_speed", {&CInstance::path_speed, instance_float_store::by<&CInstance::set_path_speed>}},
};
static_assert(std::size(kInstanceFloatFields) == size_t(InstanceField::path_speed) + 1, "one for each field");

// The field itself; an empty one for none.
constexpr InstanceFloatField instance_float_field(InstanceField field) {
    return kInstanceFloatFields[size_t(field)].field;
}

// The field of the built-in variable of that name; none for any other name.
constexpr InstanceField instance_field_named(std::string_view name) {
    for (size_t i = 1; i < std::size(kInstanceFloatFields); ++i)
        if (kInstanceFloatFields[i].name == name) return InstanceField(i);
    return InstanceField::none;
}

// A built-in variable's record in the compiled game's variable table, as the generated header
// names it, with the field its name names: known where the game code is compiled, so that reading
// or writing x or speed of self needs no table at run time.
struct BuiltinVariableRecord {
    consteval BuiltinVariableRecord(int32_t record_, std::string_view name)
        : record(record_), field(instance_field_named(name)) {}
    constexpr operator int32_t() const { return record; }

    int32_t record;
    InstanceField field;
};

// The field the built-in variable with this id reads and writes while the engine's own routines
// serve its name; an empty one for any other id.
InstanceFloatField builtin_float_field(int32_t builtin_id);

#pragma once
// The per-instance built-in variables that are float fields of the instance, for code that reaches
// them without the table's routines: read as the field widened to a real, written as the real
// narrowed to float, through the same member setter (motion, box and path upkeep) as the routine.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/object/instance.h"
#include "engine/variable/builtin_record.h"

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

// The fields in the order of InstanceField, none first.
inline constexpr InstanceFloatField kInstanceFloatFields[] = {
    {},
    {&CInstance::x, instance_float_store::x},
    {&CInstance::y, instance_float_store::y},
    {&CInstance::xprevious, instance_float_store::plain<&CInstance::xprevious>},
    {&CInstance::yprevious, instance_float_store::plain<&CInstance::yprevious>},
    {&CInstance::xstart, instance_float_store::plain<&CInstance::xstart>},
    {&CInstance::ystart, instance_float_store::plain<&CInstance::ystart>},
    {&CInstance::friction, instance_float_store::plain<&CInstance::friction>},
    {&CInstance::gravity, instance_float_store::plain<&CInstance::gravity>},
    {&CInstance::gravity_direction, instance_float_store::plain<&CInstance::gravity_direction>},
    {&CInstance::image_index, instance_float_store::plain<&CInstance::image_index>},
    {&CInstance::image_speed, instance_float_store::plain<&CInstance::image_speed>},
    {&CInstance::image_alpha, instance_float_store::plain<&CInstance::image_alpha>},
    {&CInstance::path_scale, instance_float_store::plain<&CInstance::path_scale>},
    {&CInstance::path_orientation, instance_float_store::plain<&CInstance::path_orientation>},
    {&CInstance::timeline_position, instance_float_store::plain<&CInstance::timeline_position>},
    {&CInstance::timeline_speed, instance_float_store::plain<&CInstance::timeline_speed>},
    {&CInstance::hspeed, instance_float_store::by<&CInstance::set_hspeed>},
    {&CInstance::vspeed, instance_float_store::by<&CInstance::set_vspeed>},
    {&CInstance::speed, instance_float_store::by<&CInstance::set_speed>},
    {&CInstance::direction, instance_float_store::by<&CInstance::set_direction>},
    {&CInstance::image_xscale, instance_float_store::by<&CInstance::set_image_xscale>},
    {&CInstance::image_yscale, instance_float_store::by<&CInstance::set_image_yscale>},
    {&CInstance::image_angle, instance_float_store::by<&CInstance::set_image_angle>},
    {&CInstance::path_position, instance_float_store::by<&CInstance::set_path_position>},
    {&CInstance::path_positionprevious, instance_float_store::by<&CInstance::set_path_positionprevious>},
    {&CInstance::path_speed, instance_float_store::by<&CInstance::set_path_speed>},
};
static_assert(std::size(kInstanceFloatFields) == size_t(InstanceField::path_speed) + 1, "one for each field");

// The field itself; an empty one for none.
constexpr InstanceFloatField instance_float_field(InstanceField field) {
    return kInstanceFloatFields[size_t(field)];
}

// The field the built-in variable with this id reads and writes, found by its routines; an empty
// one for any other id.
InstanceFloatField builtin_float_field(int32_t builtin_id);

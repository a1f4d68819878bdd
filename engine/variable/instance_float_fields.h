#pragma once
// The per-instance built-in variables that are float fields of the instance, for code that reaches
// them without the table's routines: read as the field widened to a real, written as the real
// narrowed to float, through the same member setter (motion, box and path upkeep) as the routine.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/object/frame_fields.h"
#include "engine/object/instance.h"
#include "engine/variable/direct_builtins.h"

// A float field of the instance among the per-instance built-ins: its place in
// kInstanceFloatFields below (none: any other name).
enum class InstanceField : uint8_t { none };

struct InstanceFloatField {
    // How a write is made (none: the variable is no such field): the field written as it is
    // among the dense fields, a coordinate of the place (whose box is marked when the coordinate
    // changes), or the member setter that keeps its upkeep. Where the code names the field, the
    // write folds to the store itself or the setter's call.
    enum class Write : uint8_t { none, dense, x, y, by_store };
    // What holds the value (none: no such field): a float read through a getter (one only the
    // instance writes, or a field of its cold record or sparse fields), or one of the fields kept
    // in the dense arrays of frame_fields.h (the place() of each).
    enum class Read : uint8_t {
        none,
        by_load,
        x,
        y,
        xprevious,
        yprevious,
        hspeed,
        vspeed,
        image_index,
        image_speed,
        path_position,
        path_positionprevious
    };
    // Where a dense field lies; a switch on the kind, so that a kind the code names folds to its
    // place.
    static constexpr frame_fields::FloatPlace place(Read read) {
        switch (read) {
            case Read::x:
                return frame_fields::kX;
            case Read::y:
                return frame_fields::kY;
            case Read::xprevious:
                return frame_fields::kXPrevious;
            case Read::yprevious:
                return frame_fields::kYPrevious;
            case Read::hspeed:
                return frame_fields::kHSpeed;
            case Read::vspeed:
                return frame_fields::kVSpeed;
            case Read::image_index:
                return frame_fields::kImageIndex;
            case Read::image_speed:
                return frame_fields::kImageSpeed;
            case Read::path_position:
                return frame_fields::kPathPosition;
            case Read::path_positionprevious:
                return frame_fields::kPathPrevious;
            default:
                return {};
        }
    }

    Write write = Write::none;
    Read read = Read::none;
    void (*store)(CInstance& instance, float value) = nullptr;  // by_store: the member setter
    float (*load)(const CInstance& instance) = nullptr;         // Read::by_load: the getter

    explicit operator bool() const { return read != Read::none; }
    [[gnu::always_inline]] double get(const CInstance& instance) const {
        return get(instance, instance.fields());
    }
    // The same with the instance's dense fields at `row` (its own, found by its caller).
    [[gnu::always_inline]] double get(const CInstance& instance, frame_fields::Row row) const {
        switch (read) {
            case Read::none:
                return 0;
            case Read::by_load:
                return double(load(instance));
            default:
                return double(row.at(place(read)));
        }
    }
    [[gnu::always_inline]] void set(CInstance& instance, float value) const {
        set(instance, instance.fields(), value, false);
    }
    // The same with the dense fields at `row`; marks_unheard: the caller knows that nothing hears
    // the box marks (bbox_marks_heard() false).
    [[gnu::always_inline]] void set(CInstance& instance, frame_fields::Row row, float value,
                                    bool marks_unheard) const {
        switch (write) {
            case Write::none:
                return;
            case Write::dense:
                row.at(place(read)) = value;
                return;
            case Write::x:
                if (marks_unheard)
                    row.move(frame_fields::kX, value);
                else
                    instance.set_x(value);
                return;
            case Write::y:
                if (marks_unheard)
                    row.move(frame_fields::kY, value);
                else
                    instance.set_y(value);
                return;
            case Write::by_store:
                store(instance, value);
                return;
        }
    }
};

// The member setter S called on the narrowed value, as the variable's routine calls it.
template <void (CInstance::*S)(float)>
void call_float_setter(CInstance& i, float v) {
    (i.*S)(v);
}

// A dense field, written as it is; a coordinate of the place (Write::x or Write::y) has its box marked
// when it changes.
constexpr InstanceFloatField dense_field(InstanceFloatField::Read read,
                                         InstanceFloatField::Write write = InstanceFloatField::Write::dense) {
    return {.write = write, .read = read};
}
template <void (CInstance::*S)(float)>
constexpr InstanceFloatField dense_field_set_by(InstanceFloatField::Read read) {
    return {.write = InstanceFloatField::Write::by_store, .read = read, .store = call_float_setter<S>};
}
// A field read through its getter (one of the cold record, or of the sparse fields, or one only
// the instance writes), and the setter every write goes through.
template <float (CInstance::*G)() const>
float call_float_getter(const CInstance& i) {
    return (i.*G)();
}
template <float (CInstance::*G)() const, void (CInstance::*S)(float)>
constexpr InstanceFloatField cold_field() {
    return {.write = InstanceFloatField::Write::by_store,
            .read = InstanceFloatField::Read::by_load,
            .store = call_float_setter<S>,
            .load = call_float_getter<G>};
}

// Each field with its name, none first; an InstanceField is a place in this table.
struct NamedFloatField {
    std::string_view name;
    InstanceFloatField field;
};
inline constexpr NamedFloatField kInstanceFloatFields[] = {
    {"", {}},
    {"x", dense_field(InstanceFloatField::Read::x, InstanceFloatField::Write::x)},
    {"y", dense_field(InstanceFloatField::Read::y, InstanceFloatField::Write::y)},
    {"xprevious", dense_field(InstanceFloatField::Read::xprevious)},
    {"yprevious", dense_field(InstanceFloatField::Read::yprevious)},
    {"xstart", cold_field<&CInstance::xstart, &CInstance::set_xstart>()},
    {"ystart", cold_field<&CInstance::ystart, &CInstance::set_ystart>()},
    {"friction", cold_field<&CInstance::friction, &CInstance::set_friction>()},
    {"gravity", cold_field<&CInstance::gravity, &CInstance::set_gravity>()},
    {"gravity_direction", cold_field<&CInstance::gravity_direction, &CInstance::set_gravity_direction>()},
    {"image_index", dense_field(InstanceFloatField::Read::image_index)},
    {"image_speed", dense_field(InstanceFloatField::Read::image_speed)},
    {"image_alpha", cold_field<&CInstance::image_alpha, &CInstance::set_image_alpha>()},
    {"path_scale", cold_field<&CInstance::path_scale, &CInstance::set_path_scale>()},
    {"path_orientation", cold_field<&CInstance::path_orientation, &CInstance::set_path_orientation>()},
    {"timeline_position", cold_field<&CInstance::timeline_position, &CInstance::set_timeline_position>()},
    {"timeline_speed", cold_field<&CInstance::timeline_speed, &CInstance::set_timeline_speed>()},
    {"hspeed", dense_field_set_by<&CInstance::set_hspeed>(InstanceFloatField::Read::hspeed)},
    {"vspeed", dense_field_set_by<&CInstance::set_vspeed>(InstanceFloatField::Read::vspeed)},
    {"speed", cold_field<&CInstance::speed, &CInstance::set_speed>()},
    {"direction", cold_field<&CInstance::direction, &CInstance::set_direction>()},
    {"image_xscale", cold_field<&CInstance::image_xscale, &CInstance::set_image_xscale>()},
    {"image_yscale", cold_field<&CInstance::image_yscale, &CInstance::set_image_yscale>()},
    {"image_angle", cold_field<&CInstance::image_angle, &CInstance::set_image_angle>()},
    {"path_position",
     dense_field_set_by<&CInstance::set_path_position>(InstanceFloatField::Read::path_position)},
    {"path_positionprevious", dense_field_set_by<&CInstance::set_path_positionprevious>(
                                  InstanceFloatField::Read::path_positionprevious)},
    {"path_speed", cold_field<&CInstance::path_speed, &CInstance::set_path_speed>()},
};
static_assert(std::size(kInstanceFloatFields) <= 256, "a place for each field in an InstanceField");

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
// names it, with the field its name names (or its direct calls): known where the game code is
// compiled, so that reading or writing x or speed of self needs no table at run time.
struct BuiltinVariableRecord {
    consteval BuiltinVariableRecord(int32_t record_, std::string_view name)
        : record(record_), field(instance_field_named(name)), direct(direct_builtin_named(name)) {}
    constexpr operator int32_t() const { return record; }

    int32_t record;
    InstanceField field;
    DirectBuiltin direct;
};

// The field the built-in variable with this id reads and writes while the engine's own routines
// serve its name; an empty one for any other id.
InstanceFloatField builtin_float_field(int32_t builtin_id);

// The per-instance built-in variables: fields of the instance read as reals, written through the
// instance's setters so that its motion, bounding box and depth order stay consistent.

#include <cmath>

#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/room/layer_instances.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/variable/builtin_variable_families.h"
#include "engine/variable/direct_builtins.h"
#include "engine/variable/instance_float_fields.h"

namespace {
namespace instance_variables {

using I = CInstance;
using V = ScriptValue;

bool give(V* result, double x) {
    value_set_real(result, x);
    return true;
}

float as_float(V* value) {
    return float(builtin_value_real(value));
}

// A plain float field: getter and setter, the field reached as `place` (a member, or a member
// call for a field kept among the dense ones).
#define FLOAT_FIELD(field, place)                         \
    bool get_##field(I* i, int32_t, V* r) {               \
        return i != nullptr && give(r, double(i->place)); \
    }                                                     \
    bool set_##field(I* i, int32_t, V* v) {               \
        if (i != nullptr) i->place = as_float(v);         \
        return true;                                      \
    }
FLOAT_FIELD(xprevious, xprevious())
FLOAT_FIELD(yprevious, yprevious())
FLOAT_FIELD(image_index, image_index())
FLOAT_FIELD(image_speed, image_speed())
#undef FLOAT_FIELD

// A field of the instance's cold record or its sparse fields, written through its setter as the conversion
// gives it.
#define COLD_FIELD(field, convert)                          \
    bool get_##field(I* i, int32_t, V* r) {                 \
        return i != nullptr && give(r, double(i->field())); \
    }                                                       \
    bool set_##field(I* i, int32_t, V* v) {                 \
        if (i != nullptr) i->set_##field(convert(v));       \
        return true;                                        \
    }
COLD_FIELD(xstart, as_float)
COLD_FIELD(ystart, as_float)
COLD_FIELD(image_alpha, as_float)
COLD_FIELD(gravity_direction, as_float)
COLD_FIELD(path_scale, as_float)
COLD_FIELD(path_orientation, as_float)
COLD_FIELD(timeline_position, as_float)
COLD_FIELD(timeline_speed, as_float)

// A field read as a real, written through a setter of the instance taking a float.
#define FLOAT_SETTER_FIELD(field, place, setter)          \
    bool get_##field(I* i, int32_t, V* r) {               \
        return i != nullptr && give(r, double(i->place)); \
    }                                                     \
    bool set_##field(I* i, int32_t, V* v) {               \
        if (i != nullptr) i->setter(as_float(v));         \
        return true;                                      \
    }
FLOAT_SETTER_FIELD(hspeed, hspeed(), set_hspeed)
FLOAT_SETTER_FIELD(vspeed, vspeed(), set_vspeed)
FLOAT_SETTER_FIELD(friction, friction(), set_friction)
FLOAT_SETTER_FIELD(gravity, gravity(), set_gravity)
FLOAT_SETTER_FIELD(speed, speed(), set_speed)
FLOAT_SETTER_FIELD(direction, direction(), set_direction)
FLOAT_SETTER_FIELD(image_xscale, image_xscale(), set_image_xscale)
FLOAT_SETTER_FIELD(image_yscale, image_yscale(), set_image_yscale)
FLOAT_SETTER_FIELD(image_angle, image_angle(), set_image_angle)
FLOAT_SETTER_FIELD(path_position, path_position(), set_path_position)
FLOAT_SETTER_FIELD(path_positionprevious, path_positionprevious(), set_path_positionprevious)
FLOAT_SETTER_FIELD(path_speed, path_speed(), set_path_speed)
#undef FLOAT_SETTER_FIELD

// A flag read as 0 or 1; written true when the value narrowed and rounded is not 0.
#define FLAG_FIELD(field)                                               \
    bool get_##field(I* i, int32_t, V* r) {                             \
        return i != nullptr && give(r, i->field ? 1.0 : 0.0);           \
    }                                                                   \
    bool set_##field(I* i, int32_t, V* v) {                             \
        if (i != nullptr) i->field = builtin_value_rounded_f32(v) != 0; \
        return true;                                                    \
    }
FLAG_FIELD(solid)
FLAG_FIELD(persistent)
#undef FLAG_FIELD
// The same for the visibility, kept apart from the instance.
bool get_visible(I* i, int32_t, V* r) {
    return i != nullptr && give(r, i->visible() ? 1.0 : 0.0);
}
bool set_visible(I* i, int32_t, V* v) {
    if (i != nullptr) i->visible() = builtin_value_rounded_f32(v) != 0;
    return true;
}

// The time-line flags: written true when the value rounded (not narrowed) is above 0.5.
bool get_timeline_running(I* i, int32_t, V* r) {
    return i != nullptr && give(r, i->timeline_running() ? 1.0 : 0.0);
}
bool set_timeline_running(I* i, int32_t, V* v) {
    if (i != nullptr) i->set_timeline_running(builtin_value_bool(v));
    return true;
}
bool get_timeline_loop(I* i, int32_t, V* r) {
    return i != nullptr && give(r, i->timeline_loop() ? 1.0 : 0.0);
}
bool set_timeline_loop(I* i, int32_t, V* v) {
    if (i != nullptr) i->set_timeline_loop(builtin_value_bool(v));
    return true;
}

// Integer fields of the cold record, stored rounded.
COLD_FIELD(path_endaction, builtin_value_rounded_f32)
COLD_FIELD(timeline_index, builtin_value_rounded_f32)
#undef COLD_FIELD

// Read-only integer fields.
#define READ_FIELD(name, field)                           \
    bool get_##name(I* i, int32_t, V* r) {                \
        return i != nullptr && give(r, double(i->field)); \
    }
READ_FIELD(id, id)
READ_FIELD(object_index, object_index)
READ_FIELD(path_index, path_index())
#undef READ_FIELD

bool get_x(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(i->x()));
}
bool set_x(I* i, int32_t, V* v) {
    if (i != nullptr) i->set_x(as_float(v));
    return true;
}
bool get_y(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(i->y()));
}
bool set_y(I* i, int32_t, V* v) {
    if (i != nullptr) i->set_y(as_float(v));
    return true;
}

bool get_alarm(I* i, int32_t index, V* r) {
    return i != nullptr && give(r, instance_alarm(*i, index));
}
bool set_alarm(I* i, int32_t index, V* v) {
    instance_set_alarm(i, index, *v);
    return true;
}

bool get_depth(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(i->depth()));
}
bool set_depth(I* i, int32_t, V* v) {
    if (i == nullptr) return true;
    const float depth = as_float(v);
    if (depth == i->depth()) return true;
    i->set_depth(depth);
    layer_instance_depth_changed(Run_Room, i);
    InstanceStore::queue_depth_change(i);
    return true;
}

// The box, brought up to date first.
const I* with_box(I* i) {
    instance_refresh_bbox(i);
    return i;
}
bool get_bbox_left(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(with_box(i)->bbox_left));
}
bool get_bbox_right(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(with_box(i)->bbox_right));
}
bool get_bbox_top(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(with_box(i)->bbox_top));
}
bool get_bbox_bottom(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(with_box(i)->bbox_bottom));
}

bool get_sprite_index(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(i->sprite_index()));
}
bool set_sprite_index(I* i, int32_t, V* v) {
    if (i != nullptr) i->set_sprite_index(value_to_int32(v));
    return true;
}
bool get_mask_index(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(i->mask_index()));
}
bool set_mask_index(I* i, int32_t, V* v) {
    if (i != nullptr) i->set_mask_index(builtin_value_rounded_f32(v));
    return true;
}
bool get_image_single(I* i, int32_t, V* r) {
    return i != nullptr && give(r, i->image_speed() != 0 ? -1.0 : double(i->image_index()));
}
bool set_image_single(I* i, int32_t, V* v) {
    if (i == nullptr) return true;
    const float value = as_float(v);
    if (value < 0) {
        i->image_speed() = 1;
    } else {
        i->image_index() = value;
        i->image_speed() = 0;
    }
    return true;
}
bool get_image_number(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(i->get_image_number()));
}
bool get_image_blend(I* i, int32_t, V* r) {
    return i != nullptr && give(r, double(i->image_blend()));
}
bool set_image_blend(I* i, int32_t, V* v) {
    if (i != nullptr) i->set_image_blend(uint32_t(builtin_value_rounded_f32(v)));
    return true;
}

// Sprite metrics: 0 without an existing sprite.
const CSprite* sprite_of(const I* i) {
    return Sprite_Table().Get(i->sprite_index());
}
bool get_sprite_width(I* i, int32_t, V* r) {
    return i != nullptr && give(r, instance_sprite_width(*i));
}
bool get_sprite_height(I* i, int32_t, V* r) {
    return i != nullptr && give(r, instance_sprite_height(*i));
}
bool get_sprite_xoffset(I* i, int32_t, V* r) {
    if (i == nullptr) return false;
    const CSprite* s = sprite_of(i);
    return give(r, s != nullptr ? double(s->xorigin) * double(i->image_xscale()) : 0.0);
}
bool get_sprite_yoffset(I* i, int32_t, V* r) {
    if (i == nullptr) return false;
    const CSprite* s = sprite_of(i);
    return give(r, s != nullptr ? double(s->yorigin) * double(i->image_yscale()) : 0.0);
}

// The id of a named layer the instance is on; -1 for none or a dynamic one.
bool get_layer(I* i, int32_t, V* r) {
    if (i == nullptr) return false;
    const CRoomLayer* layer = i->on_layer ? room_find_layer_by_id(Run_Room, i->layer_id()) : nullptr;
    return give(r, layer != nullptr && !layer->dynamic ? double(layer->id) : -1.0);
}
bool set_layer(I* i, int32_t, V* v) {
    if (i == nullptr) return true;
    layer_remove_instance(Run_Room, i);
    i->set_layer_id(real_truncate_int32(builtin_value_real(v)));
    if (CRoomLayer* layer = room_find_layer_by_id(Run_Room, i->layer_id()))
        layer_attach_instance(Run_Room, layer, i);
    return true;
}

const BuiltinVariableDef kDefs[] = {
    BUILTIN_VARIABLE_RW(x),
    BUILTIN_VARIABLE_RW(y),
    BUILTIN_VARIABLE_RW(xprevious),
    BUILTIN_VARIABLE_RW(yprevious),
    BUILTIN_VARIABLE_RW(xstart),
    BUILTIN_VARIABLE_RW(ystart),
    BUILTIN_VARIABLE_RW(hspeed),
    BUILTIN_VARIABLE_RW(vspeed),
    BUILTIN_VARIABLE_RW(direction),
    BUILTIN_VARIABLE_RW(speed),
    BUILTIN_VARIABLE_RW(friction),
    BUILTIN_VARIABLE_RW(gravity),
    BUILTIN_VARIABLE_RW(gravity_direction),
    BUILTIN_VARIABLE_RO(object_index),
    BUILTIN_VARIABLE_RO(id),
    BUILTIN_VARIABLE_RW(alarm),
    BUILTIN_VARIABLE_RW(solid),
    BUILTIN_VARIABLE_RW(visible),
    BUILTIN_VARIABLE_RW(persistent),
    BUILTIN_VARIABLE_RW(depth),
    BUILTIN_VARIABLE_RO(bbox_left),
    BUILTIN_VARIABLE_RO(bbox_right),
    BUILTIN_VARIABLE_RO(bbox_top),
    BUILTIN_VARIABLE_RO(bbox_bottom),
    BUILTIN_VARIABLE_RW(sprite_index),
    BUILTIN_VARIABLE_RW(image_index),
    BUILTIN_VARIABLE_RW(image_single),
    BUILTIN_VARIABLE_RO(image_number),
    BUILTIN_VARIABLE_RO(sprite_width),
    BUILTIN_VARIABLE_RO(sprite_height),
    BUILTIN_VARIABLE_RO(sprite_xoffset),
    BUILTIN_VARIABLE_RO(sprite_yoffset),
    BUILTIN_VARIABLE_RW(image_xscale),
    BUILTIN_VARIABLE_RW(image_yscale),
    BUILTIN_VARIABLE_RW(image_angle),
    BUILTIN_VARIABLE_RW(image_alpha),
    BUILTIN_VARIABLE_RW(image_blend),
    BUILTIN_VARIABLE_RW(image_speed),
    BUILTIN_VARIABLE_RW(mask_index),
    BUILTIN_VARIABLE_RO(path_index),
    BUILTIN_VARIABLE_RW(path_position),
    BUILTIN_VARIABLE_RW(path_positionprevious),
    BUILTIN_VARIABLE_RW(path_speed),
    BUILTIN_VARIABLE_RW(path_scale),
    BUILTIN_VARIABLE_RW(path_orientation),
    BUILTIN_VARIABLE_RW(path_endaction),
    BUILTIN_VARIABLE_RW(timeline_index),
    BUILTIN_VARIABLE_RW(timeline_position),
    BUILTIN_VARIABLE_RW(timeline_speed),
    BUILTIN_VARIABLE_RW(timeline_running),
    BUILTIN_VARIABLE_RW(timeline_loop),
    BUILTIN_VARIABLE_RW(layer),
};

}  // namespace instance_variables
}  // namespace

InstanceFloatField builtin_float_field(int32_t builtin_id) {
    const RVariableRoutine* entry = builtin_variable_entry(builtin_id);
    const char* name = builtin_variable_name(builtin_id);
    if (entry == nullptr || name == nullptr || !entry->settable) return {};
    const InstanceField field = instance_field_named(name);
    if (field == InstanceField::none) return {};
    for (const BuiltinVariableDef& def : instance_variables::kDefs)
        if (std::string_view(def.name) == name)
            return entry->getter == def.getter && entry->setter == def.setter ? instance_float_field(field)
                                                                              : InstanceFloatField{};
    return {};
}

std::span<const BuiltinVariableDef> instance_variable_defs() {
    return instance_variables::kDefs;
}

double instance_alarm(const CInstance& instance, int32_t index) {
    return double(instance.get_alarm(alarm_index(index)));
}

void instance_set_alarm_converted(CInstance* instance, int32_t index, const ScriptValue& value) {
    ScriptValue copy(value);
    instance->set_alarm(alarm_index(index), rounded_f32(builtin_value_real(&copy)));
}

#pragma once
// Built-in variables of an instance that compiled code naming them reaches by a direct call, past
// the variable table: the sprite's size, worked out from the instance, and the alarms.

#include <cstdint>
#include <string_view>

#include "engine/code/script_value.h"
#include "engine/code/value_conversions.h"
#include "engine/object/instance.h"
#include "engine/sprite/sprite_table.h"

enum class DirectBuiltin : uint8_t { none, sprite_width, sprite_height, alarm };

// The direct built-in of that name; none for any other name.
constexpr DirectBuiltin direct_builtin_named(std::string_view name) {
    if (name == "sprite_width") return DirectBuiltin::sprite_width;
    if (name == "sprite_height") return DirectBuiltin::sprite_height;
    if (name == "alarm") return DirectBuiltin::alarm;
    return DirectBuiltin::none;
}

// The sprite's frame size at the instance's scale, 0 without a sprite.
inline double instance_sprite_width(const CInstance& instance) {
    const CSprite* s = Sprite_Table().Get(instance.sprite_index());
    return s != nullptr ? instance.times_image_scale(double(s->width), frame_fields::kImageXScale) : 0.0;
}
inline double instance_sprite_height(const CInstance& instance) {
    const CSprite* s = Sprite_Table().Get(instance.sprite_index());
    return s != nullptr ? instance.times_image_scale(double(s->height), frame_fields::kImageYScale) : 0.0;
}
// An alarm's count, and a value written to it (rounded as a float; nothing without an instance);
// an index outside the alarms addresses the first.
inline int32_t alarm_index(int32_t index) {
    return index >= 0 && index < kInstanceAlarms ? index : 0;
}
double instance_alarm(const CInstance& instance, int32_t index);
// Any kind but a real, converted from a copy.
void instance_set_alarm_converted(CInstance* instance, int32_t index, const ScriptValue& value);
// A real in place: with the index known where it is called, one store.
inline void instance_set_alarm(CInstance* instance, int32_t index, double value) {
    if (instance == nullptr) return;
    instance->set_alarm(alarm_index(index), rounded_f32(value));
}
// The same with the instance's row found by the caller.
inline void instance_set_alarm(CInstance* instance, int32_t index, double value, frame_fields::Row row) {
    if (instance == nullptr) return;
    instance->set_alarm(alarm_index(index), rounded_f32(value), row);
}
inline void instance_set_alarm(CInstance* instance, int32_t index, const ScriptValue& value) {
    if (instance == nullptr) return;
    if (value.kind_of() != VALUE_REAL) return instance_set_alarm_converted(instance, index, value);
    instance_set_alarm(instance, index, value.real);
}

/*
 * Carries out the script calls that find, create, copy, change, destroy, activate and deactivate
 * instances. Most target arguments are resolved by a TargetIterator, whose loops skip instances
 * that are no longer live. Region calls first store the rectangle in g_function, then walk the
 * room's two instance lists with a callback that reads it back. Activation changes set a flag at
 * once and queue the instance, so the walks choose by flag and not by list. The vectors in
 * g_function are reused, so a returned collection must be used up before the next walk.
 */
#include "engine/function/function_instance.h"

#include <cfloat>
#include <cstdio>

#include "engine/code/argument_getters.h"
#include "engine/code/value_conversions.h"
#include "engine/data/game_header.h"
#include "engine/event/event_dispatch.h"
#include "engine/function/function_state.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/room/instance_create.h"
#include "engine/room/instance_layer.h"
#include "engine/room/layer_instances.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/run_command.h"
#include "engine/sprite/sprite_table.h"
#include "engine/variable/variable_access.h"

namespace {

// Sets the flag, updates the layer element and queues the instance; this function does not itself
// move it between the room's active and deactivated lists, which callers may be walking.
void deactivate(CInstance* instance) {
    instance->set_deactivated(true);
    layer_reorder_instance_element(Run_Room, instance);
    InstanceStore::queue_activation(instance);
}

void activate(CInstance* instance) {
    instance->set_deactivated(false);
    layer_reorder_instance_element(Run_Room, instance);
    InstanceStore::queue_activation(instance);
}

// In script object mode the result is the object itself and `none` is not used. Otherwise it is
// the id, or `none` when there is no instance; callers pass -1 or TARGET_NOONE there.
void set_instance_result(ScriptValue& result, CInstance* instance, double none) {
    if (GameHeader().script_object_mode) {
        value_set_undefined(&result);
        result.object = instance;
        result.kind = VALUE_OBJECT;
        return;
    }
    result_set_real(result, instance != nullptr ? instance->id : none);
}

// Turns left, top, width and height into two corners: 100, 50, 200, 80 gives x 100 to 300 and y 50
// to 130. The callbacks take only an instance, so the region has to be in place before a walk
// starts.
void set_region(ScriptValue* args, int inside_arg) {
    const float left = arg_float(args, 0), top = arg_float(args, 1);
    g_function.region.x1 = left;
    g_function.region.y1 = top;
    g_function.region.x2 = left + arg_float(args, 2);
    g_function.region.y2 = top + arg_float(args, 3);
    g_function.region.inside = arg_bool(args, inside_arg);
}

// Whether the instance's box lies wholly outside the region (edges touching count as inside).
bool box_outside_region(CInstance* instance) {
    // The box fields are read directly below, so they must be brought up to date first.
    instance_refresh_bbox(instance);
    const double x1 = g_function.region.x1, y1 = g_function.region.y1, x2 = g_function.region.x2,
                 y2 = g_function.region.y2;
    return x1 > double(float(instance->bbox_right)) || double(float(instance->bbox_left)) > x2 ||
           y1 > double(float(instance->bbox_bottom)) || double(float(instance->bbox_top)) > y2;
}

void deactivate_outside_test(CInstance* instance) {
    // With `inside` true, a box that touches the region gives false != true and is deactivated,
    // while one wholly outside gives true != true and stays. With `inside` false the two outcomes
    // swap.
    if (box_outside_region(instance) != g_function.region.inside) deactivate(instance);
}

// The deactivate list wins over the keep list, and the region is only tested for instances on
// neither. When both lists are undefined this is the plain region test.
void deactivate_special_test(CInstance* instance) {
    if (region_list_matches(&g_function.region.deactivate, instance)) {
        deactivate(instance);
    } else if (!region_list_matches(&g_function.region.keep, instance)) {
        deactivate_outside_test(instance);
    }
}

void activate_region_test(CInstance* instance) {
    bool outside;
    if (Sprite_IsValid(instance->sprite_index()) || Sprite_IsValid(instance->mask_index())) {
        outside = box_outside_region(instance);
    } else {
        // Without a valid sprite or mask there is no box to use, so the instance's position is
        // tested as a point; a point on the edge counts as inside.
        const float x = instance->x(), y = instance->y();
        outside = g_function.region.x1 > x || x > g_function.region.x2 || g_function.region.y1 > y ||
                  y > g_function.region.y2;
    }
    if (outside != g_function.region.inside && !instance->marked() && instance->deactivated())
        activate(instance);
}

// After a region deactivation: self stays active when asked.
void keep_self_active(CInstance* self, bool not_me) {
    if (self != nullptr && not_me && !self->marked() && self->deactivated()) activate(self);
}

// Walks both room lists and selects by flag, skipping marked instances. For active instances a
// callback replaces collecting, so the returned vector is then empty; for deactivated ones the
// instance is collected as well. The vector is shared and cleared on entry, so a callback must not
// start another walk.
const std::vector<CInstance*>& collect(InstanceCallback callback, bool deactivated) {
    g_function.collected.clear();
    if (g_function.collected.capacity() < 32) g_function.collected.reserve(32);
    // Without a running room the result is simply empty.
    if (Run_Room == nullptr) return g_function.collected;
    for (InstanceList* list : {&Run_Room->active, &Run_Room->deactivated}) {
        for (CInstance* i : list->taking_next()) {
            if (!deactivated) {
                if (!i->marked() && !i->deactivated()) {
                    if (callback != nullptr)
                        callback(i);
                    else
                        g_function.collected.push_back(i);
                }
            } else if (!i->marked() && i->deactivated()) {
                if (callback != nullptr) callback(i);
                g_function.collected.push_back(i);
            }
        }
    }
    return g_function.collected;
}

}  // namespace

const std::vector<CInstance*>& collect_active_instances(InstanceCallback callback) {
    return collect(callback, false);
}

const std::vector<CInstance*>& collect_deactivated_instances(InstanceCallback callback) {
    return collect(callback, true);
}

// Compares against the first row of the array only. An element matches as an object index, as an
// instance id, or as an ancestor of the instance's object: element 5 matches instances of object 5
// and of objects descended from it. Anything that is not an array matches nothing.
bool region_list_matches(const ScriptValue* list, const CInstance* instance) {
    if (list == nullptr || list->kind_of() != VALUE_ARRAY || list->array == nullptr) return false;
    const SharedArray* array = list->array;
    if (array->row_count < 1) return false;
    const ArrayRow& row = array->rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        ScriptValue element = row.items[i];
        const double value = value_to_real(&element);
        if (value == instance->object_index || value == instance->id) return true;
        const CObject* object = Object_Get(int32_t(value));
        if (object != nullptr && instance->object != nullptr && instance->object->has_ancestor(object->index))
            return true;
    }
    return false;
}

// A value that is not an array yields a default ScriptValue, which region_list_matches treats as
// an empty list.
ScriptValue value_copy_if_array(const ScriptValue& value) {
    ScriptValue copy;
    if (value.kind_of() == VALUE_ARRAY) value_assign(&copy, &value);
    return copy;
}

int32_t instance_create_direct(float x, float y, int32_t object) {
    CInstance* instance = create_instance(object, x, y);
    return instance != nullptr ? instance->id : -1;
}

// With perform_destroy false, destroy_instance is bypassed: only the clean-up event runs, and then
// the instance is marked and the deletion count raised here by hand. The event comes first, so it
// still sees an unmarked instance.
void instance_destroy_target(CInstance* self, CInstance* other, int32_t target, bool perform_destroy) {
    TargetIterator it;
    with_iterator_init(&it, target, self, other, false);
    for (CInstance* current; (current = with_iterator_current(&it)) != nullptr; with_iterator_next(&it)) {
        if (!current->is_live()) continue;
        if (perform_destroy) {
            destroy_instance(current);
        } else {
            perform_event_on_instance(current, current, EV_CLEANUP, 0);
            current->set_marked(true);
            ++instance_deletion_count();
        }
    }
}

// Missing arguments default to self and to performing the destroy, the same defaults as the
// instance_destroy built-in.
void instance_destroy_direct(CInstance* self, CInstance* other, int argc, ScriptValue** args) {
    const int32_t target = argc > 0 ? value_to_int32(args[0]) : TARGET_SELF;
    const bool perform = argc > 1 ? value_to_bool(args[1]) : true;
    instance_destroy_target(self, other, target, perform);
}

bool instance_exists_direct(CInstance* self, CInstance* other, int32_t target) {
    TargetIterator it;
    with_iterator_init(&it, target, self, other, false);
    for (CInstance* current; (current = with_iterator_current(&it)) != nullptr; with_iterator_next(&it))
        if (current->is_live()) return true;
    return false;
}

int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target) {
    // Self and other name at most one instance, so they are answered from the pointers as 0 or 1
    // without a count.
    if (target == TARGET_SELF || target == TARGET_OTHER) {
        const CInstance* instance = target == TARGET_SELF ? self : other;
        return instance != nullptr && instance->is_live() ? 1 : 0;
    }
    return count_instances(target);
}

void instance_change_direct(CInstance* self, int32_t object, bool perform_events) {
    if (self != nullptr) change_instance_object(self, object, perform_events);
}

BUILTIN_ROUTINE(instance_find) {
    const int32_t target = arg_int32(args, 0);
    const int32_t n = arg_int32(args, 1);
    CInstance* found = nullptr;
    if (n >= 0) {
        // Starts at -1 and rises only for live instances, so n is a zero-based position among
        // those. For A (not live), B, C, n = 1 skips A, counts B as 0 and finds C. A negative n
        // skips the search.
        int32_t counter = -1;
        TargetIterator it;
        with_iterator_init(&it, target, self, other, false);
        for (CInstance* current; (current = with_iterator_current(&it)) != nullptr; with_iterator_next(&it)) {
            if (!current->is_live()) continue;
            if (++counter == n) {
                found = current;
                break;
            }
        }
    }
    set_instance_result(result, found, TARGET_NOONE);
}

BUILTIN_ROUTINE(instance_exists) {
    result_set_real(result, instance_exists_direct(self, other, arg_int32(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(instance_number) {
    result_set_real(result, instance_number_direct(self, other, arg_int32(args, 0)));
}

BUILTIN_ROUTINE(instance_create) {
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    set_instance_result(result, create_instance(arg_int32(args, 2), x, y), -1);
}

BUILTIN_ROUTINE(instance_create_depth) {
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    const float depth = arg_float(args, 2);
    set_instance_result(result, create_instance_depth(arg_int32(args, 3), x, y, depth), -1);
}

BUILTIN_ROUTINE(instance_create_layer) {
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    const int32_t object = arg_int32(args, 3);
    // The layer argument may be a name or a number; a string selects by name, and anything else is
    // converted to an integer layer id.
    CInstance* instance = args[2].kind_of() == VALUE_STRING
                              ? create_instance_on_named_layer(object, x, y, arg_string(args, 2))
                              : create_instance_on_layer(object, x, y, arg_int32(args, 2));
    set_instance_result(result, instance, TARGET_NOONE);
}

BUILTIN_ROUTINE(instance_copy) {
    const bool perform_events = arg_bool(args, 0);
    // Leaves without writing the result when there is no self or no running room.
    if (self == nullptr || Run_Room == nullptr) return;
    CInstance* copy = Run_Room->create_instance(self->x(), self->y(), self->object_index);
    // assign() would overwrite the new instance's own id with that of self, so the id is saved
    // here and put back afterwards; otherwise two instances would carry the same one.
    const int32_t id = copy->id;
    copy->assign(*self, true);
    copy->id = id;
    // The copied state can bring a different depth from the one the instance was created with, so
    // it is queued for its depth to be handled.
    InstanceStore::queue_depth_change(copy);
    if (perform_events) {
        perform_event_on_instance(copy, copy, EV_PRECREATE, 0);
        perform_event_on_instance(copy, copy, EV_CREATE, 0);
        copy->created = true;
    }
    result_set_real(result, id);
}

BUILTIN_ROUTINE(instance_change) {
    const int32_t object = arg_int32(args, 0);
    instance_change_direct(self, object, arg_bool(args, 1));
}

BUILTIN_ROUTINE(instance_destroy) {
    const int32_t target = argc > 0 ? arg_int32(args, 0) : TARGET_SELF;
    const bool perform = argc > 1 ? arg_bool(args, 1) : true;
    instance_destroy_target(self, other, target, perform);
}

BUILTIN_ROUTINE(instance_sprite) {
    if (self != nullptr) set_instance_sprite(self, arg_int32(args, 0));
}

// Counts plain positions in the active list, without the liveness test that instance_find makes,
// so the same n can give a different instance there.
BUILTIN_ROUTINE(instance_id_get) {
    const int32_t n = arg_int32(args, 0);
    CInstance* found = nullptr;
    if (Run_Room != nullptr && n >= 0) {
        int32_t counter = 0;
        for (CInstance* i : Run_Room->active)
            if (counter++ == n) {
                found = i;
                break;
            }
    }
    result_set_real(result, found != nullptr ? found->id : TARGET_NOONE);
}

BUILTIN_ROUTINE(instance_nearest) {
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    const CInstance* found = find_nearest_instance(x, y, arg_int32(args, 2));
    // Gives the id in script object mode too, unlike the built-ins that go through
    // set_instance_result.
    result_set_real(result, found != nullptr ? found->id : TARGET_NOONE);
}

BUILTIN_ROUTINE(instance_furthest) {
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    const CInstance* found = find_furthest_instance(x, y, arg_int32(args, 2));
    result_set_real(result, found != nullptr ? found->id : TARGET_NOONE);
}

BUILTIN_ROUTINE(instance_deactivate_all) {
    const bool not_me = arg_bool(args, 0);
    // The instances are gathered first and changed afterwards, so the room's lists are not being
    // walked while flags change. Self is deactivated with the rest and brought back below when
    // asked.
    for (CInstance* instance : collect_active_instances(nullptr))
        if (instance->is_live()) deactivate(instance);
    if (self != nullptr && not_me && !self->marked()) activate(self);
}

BUILTIN_ROUTINE(instance_deactivate_object) {
    // Reused between calls: nothing performed here can come back into this built-in.
    std::vector<CInstance*>& chosen = g_function.chosen;
    chosen.clear();
    if (chosen.capacity() < 32) chosen.reserve(32);
    TargetIterator it;
    with_iterator_init(&it, arg_int32(args, 0), self, other, false);
    for (CInstance* current; (current = with_iterator_current(&it)) != nullptr; with_iterator_next(&it)) {
        if (!current->is_live()) continue;
        chosen.push_back(current);
        current->set_deactivated(true);
        layer_reorder_instance_element(Run_Room, current);
    }
    // Queued only once the iterator has finished; inside the loop just the flag and the layer
    // element change.
    for (CInstance* instance : chosen) InstanceStore::queue_activation(instance);
}

BUILTIN_ROUTINE(instance_deactivate_region) {
    set_region(args, 4);
    const bool not_me = arg_bool(args, 5);
    collect_active_instances(deactivate_outside_test);
    keep_self_active(self, not_me);
}

BUILTIN_ROUTINE(instance_deactivate_region_special) {
    set_region(args, 4);
    const bool not_me = argc > 5 && arg_bool(args, 5);
    // Both lists are optional, and a missing one becomes undefined and so matches nothing. They
    // must be stored before the walk, because the callback reads them from g_function.
    g_function.region.keep = argc > 6 ? value_copy_if_array(args[6]) : ScriptValue();
    g_function.region.deactivate = argc > 7 ? value_copy_if_array(args[7]) : ScriptValue();
    collect_active_instances(deactivate_special_test);
    // The lists serve this one call; clearing them keeps the script's arrays from being held on to
    // afterwards.
    value_set_undefined(&g_function.region.keep);
    value_set_undefined(&g_function.region.deactivate);
    keep_self_active(self, not_me);
}

BUILTIN_ROUTINE(instance_activate_all) {
    for (CInstance* instance : collect_deactivated_instances(nullptr))
        if (!instance->marked() && instance->deactivated()) activate(instance);
}

// The order of the tests matters: the special targets are picked out first, then values from
// INSTANCE_ID_BASE up are taken as instance ids, and what remains is an object index. That last
// case also activates instances whose object descends from the target.
BUILTIN_ROUTINE(instance_activate_object) {
    const int32_t target = arg_int32(args, 0);
    if (target == TARGET_SELF || target == TARGET_OTHER) {
        CInstance* instance = target == TARGET_SELF ? self : other;
        if (instance != nullptr && !instance->marked()) activate(instance);
    } else if (target == TARGET_ALL) {
        for (CInstance* instance : collect_deactivated_instances(nullptr)) activate(instance);
    } else if (target >= INSTANCE_ID_BASE) {
        CInstance* instance = InstanceStore::find(target);
        if (instance != nullptr && !instance->marked() && instance->deactivated()) activate(instance);
    } else {
        for (CInstance* instance : collect_deactivated_instances(nullptr))
            if (instance->object_index == target ||
                (instance->object != nullptr && instance->object->has_ancestor(target)))
                activate(instance);
    }
}

BUILTIN_ROUTINE(instance_activate_region) {
    set_region(args, 4);
    // The callback does the activating during the walk, so the returned collection is not needed.
    collect_deactivated_instances(activate_region_test);
}

BUILTIN_ROUTINE(position_destroy) {
    destroy_instances_at_point(arg_float(args, 0), arg_float(args, 1));
}

// The arguments are x, y, the new object and whether to perform events.
BUILTIN_ROUTINE(position_change) {
    change_instances_at_point(arg_float(args, 0), arg_float(args, 1), arg_int32(args, 2), arg_bool(args, 3));
}

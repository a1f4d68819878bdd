// Built-ins on layers as a whole, the target room, forced draw depth and instances by layer; and
// the registration of the whole layer group.

#include "engine/room/layer_builtins.h"

#include <string>
#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/room/instance_create.h"
#include "engine/room/layer_builtin_support.h"
#include "engine/room/layer_instances.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_state.h"

namespace {

// The layer of the first argument in the room worked on, after the count check.
CRoomLayer* layer_arg(ScriptValue& result, double fallback, int argc, ScriptValue* args, int count,
                      const char* name, const char* missing = nullptr) {
    // Null means either a wrong count or an unknown layer. In both cases the result already holds
    // the fallback, so a caller can simply return. A null missing text keeps an unknown layer
    // silent, while a wrong count is still reported.
    if (!layer_count(result, fallback, argc, count, name)) return nullptr;
    CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    // The text goes through "%s", so a percent sign in it would be printed and not read as a
    // format.
    if (layer == nullptr && missing != nullptr) DebugConsole.Output("%s", missing);
    return layer;
}

// The flag changes first, so the reordering of the layer's list and the activation queue both work
// with the new state. The two layer-wide built-ins below call this while walking that same list,
// which is why they fetch the neighbouring element beforehand.
void Deactivate(CInstance* i, bool flag) {
    i->set_deactivated(flag);
    layer_reorder_instance_element(Run_Room, i);
    InstanceStore::queue_activation(i);
}

}  // namespace

// Reads its argument as a name and not as an id, unlike the built-ins that go through
// layer_from_argument. An unknown name leaves the -1 set by the count check.
BUILTIN_ROUTINE(layer_get_id) {
    if (!layer_count(result, -1, argc, 1, "layer_get_id")) return;
    if (const CRoomLayer* l = room_find_layer_by_name(layer_target_room(), arg_string(args, 0)))
        result_set_real(result, l->id);
}

// The result is an array because several layers can share a depth. With layers at depths 100, 50
// and 100, asking for 100 gives the ids of the first and third, in list order. Dynamic layers are
// included, which layer_get_all leaves out.
BUILTIN_ROUTINE(layer_get_id_at_depth) {
    std::vector<int32_t> ids;
    if (argc != 1) {
        layer_report("layer_get_id_at_depth() - takes a single argument", "");
    } else if (CRoom* room = layer_target_room()) {
        const int32_t depth = arg_int32(args, 0);
        for (const CRoomLayer* l = room->layers.first; l != nullptr; l = l->next)
            if (l->depth == depth) ids.push_back(l->id);
    }
    // No match, no room and a wrong argument count all end here with a one-element array holding
    // -1. Scripts therefore have to look at the first element, as the length is at least 1 in
    // every case.
    if (ids.empty()) ids.push_back(-1);
    layer_result_ids(result, ids.data(), int(ids.size()));
}

// A result of -1 can mean a missing layer or a layer whose depth really is -1; layer_exists tells
// the two apart.
BUILTIN_ROUTINE(layer_get_depth) {
    if (const CRoomLayer* l = layer_arg(result, -1, argc, args, 1, "layer_get_depth",
                                        "layer_get_depth() - layer not found in current room\n"))
        result_set_real(result, l->depth);
}

BUILTIN_ROUTINE(layer_create) {
    result_set_real(result, -1);
    // Returning the void call reports the problem and leaves in one statement, with -1 already in
    // place as the result. Just the lower bound is tested, so arguments after the second are
    // ignored.
    if (argc < 1) return layer_report("layer_create() - must have at least 1 argument", "");
    // The local string keeps the name's text in place until room_create_layer has returned.
    // Without a second argument a null pointer is passed on, not an empty name, so the callee can
    // tell the two apart.
    const std::string name = argc > 1 ? arg_string(args, 1) : "";
    const CRoomLayer* l =
        room_create_layer(layer_target_room(), arg_int32(args, 0), argc > 1 ? name.c_str() : nullptr);
    if (l != nullptr) result_set_real(result, l->id);
}

// The result stays -1 after a successful destroy too, so it says nothing about whether the layer
// was found.
BUILTIN_ROUTINE(layer_destroy) {
    if (const CRoomLayer* l = layer_arg(result, -1, argc, args, 1, "layer_destroy",
                                        "layer_destroy() - layer not found in current room\n"))
        room_destroy_layer(layer_target_room(), l->id);
}

BUILTIN_ROUTINE(layer_destroy_instances) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report("layer_destroy_instances() - takes one argument", "");
    CRoom* room = layer_target_room();
    CRoomLayer* layer = layer_from_argument(room, &args[0]);
    if (layer == nullptr)
        return DebugConsole.Output("layer_destroy_instances() - can't find specified layer\n");
    // The loop has no step expression because elements vanish during the walk. Elements that are
    // not instances are stepped over and stay on the layer.
    for (CLayerElement* e = layer->first; e != nullptr;) {
        if (e->kind != kLayerInstance) {
            e = e->next;
            continue;
        }
        // Taken before the deletion, because e must not be read once its element is gone.
        CLayerElement* prev = e->prev;
        CRoomLayer* holder = nullptr;
        // The element is looked up again by id to get the layer that holds it, which
        // layer_delete_element needs besides the element itself.
        if (CLayerElement* found = room_find_element(room, e->id, &holder))
            layer_delete_element(room, holder, found, true);
        // Resumes at whatever now follows the last element kept. With a sprite A, an instance B
        // and an instance C, deleting B makes A's next C, so C comes next. When the deleted
        // element was the first, there is no previous one and the walk starts again from the
        // layer's new first element.
        e = prev != nullptr ? prev->next : layer->first;
    }
}

BUILTIN_ROUTINE(layer_add_instance) {
    if (!layer_count(result, -1, argc, 2, "layer_add_instance")) return;
    CRoom* room = layer_target_room();
    CRoomLayer* layer = layer_from_argument(room, &args[0]);
    if (layer == nullptr)
        return layer_report("layer_add_instance() - could not find specified layer in current room", "");
    const int32_t id = arg_int32(args, 1);
    // The running room has live instances, so the id must resolve to one. The instance leaves its
    // old layer before it joins the new one; in the other order, the removal could undo the new
    // attachment. The result is -1 on this path as on the others.
    if (room == Run_Room) {
        CInstance* i = instance_find_by_id(id);
        if (i == nullptr) return layer_report("layer_add_instance() - could not find specified instance", "");
        layer_remove_instance(room, i);
        layer_attach_instance(room, layer, i);
        return;
    }
    // For a room other than the running one, the layer entry is built from the id alone and no
    // live instance is looked up. The entry on the layer that held the id before goes first, so
    // the same id does not end up on two layers.
    layer_detach_instance_id(room, room_find_layer_by_id(room, room_find_instance_layer_id(room, id)), id);
    auto* e = new CInstanceElement;
    e->instance_id = id;
    // Element ids come from one counter in g_room, not one per room or per layer, so elements
    // added to different rooms do not get the same id from it.
    e->id = g_room.layers.next_element_id++;
    // Linking hands the new element over to the layer; nothing here frees it.
    layer_link_element(room, layer, e, false);
}

// A yes gives 1, but a no leaves the fallback of -1 and not 0. Scripts should compare with 1 and
// not with 0.
BUILTIN_ROUTINE(layer_has_instance) {
    CRoomLayer* layer = layer_arg(result, -1, argc, args, 2, "layer_has_instance",
                                  "layer_has_instance() - could not find specified layer in current room\n");
    if (layer == nullptr) return;
    const int32_t value = arg_int32(args, 1);
    // Instance ids start at 100000, so the value itself tells which question is asked. 100005 asks
    // whether that one instance is on the layer, while 12 asks whether the layer holds an instance
    // of object 12 or of an object descending from it.
    if (value >= 100000) {
        const CInstance* i = instance_find_by_id(value);
        if (i == nullptr)
            return DebugConsole.Output("layer_has_instance() - could not find specified instance\n");
        // on_layer is tested first, so the stored layer id counts just while the instance is
        // attached to a layer.
        if (i->on_layer && i->layer_id() == layer->id) result_set_real(result, 1);
        return;
    }
    for (const CLayerElement* e = layer->first; e != nullptr; e = e->next) {
        if (e->kind != kLayerInstance) continue;
        const CInstance* i = static_cast<const CInstanceElement*>(e)->instance();
        // An element can outlast or lack its live instance, and such an entry is passed over.
        if (i == nullptr) continue;
        // A direct match needs just the index. The ancestor test goes through the object pointer,
        // which may be null, so it is guarded.
        if (i->object_index == value || (i->object != nullptr && i->object->has_ancestor(value)))
            return result_set_real(result, 1);
    }
}

BUILTIN_ROUTINE(layer_set_visible) {
    if (CRoomLayer* l = layer_arg(result, -1, argc, args, 2, "layer_set_visible",
                                  "layer_set_visible() - could not find specified layer in current room\n"))
        l->visible = arg_bool(args, 1);
}
// The fallback here is 0, so a missing layer reads the same as a hidden one, apart from the debug
// output.
BUILTIN_ROUTINE(layer_get_visible) {
    if (const CRoomLayer* l =
            layer_arg(result, 0, argc, args, 1, "layer_get_visible",
                      "layer_get_visible() - could not find specified layer in current room\n"))
        result_set_real(result, l->visible ? 1 : 0);
}
// A missing layer is an ordinary answer here, so it gives 0 and prints nothing. A wrong argument
// count gives -1 and is reported.
BUILTIN_ROUTINE(layer_exists) {
    if (!layer_count(result, -1, argc, 1, "layer_exists")) return;
    result_set_real(result, layer_from_argument(layer_target_room(), &args[0]) != nullptr ? 1 : 0);
}

// The statement runs with l bound to the layer found and args in scope, and is skipped on a wrong
// count or an unknown layer. An unknown layer prints nothing, as no missing text is passed. #fn
// turns the built-in's name into the text used in the count report. The result remains -1 after a
// successful set.
#define LAYER_SET(fn, statement)                                                  \
    BUILTIN_ROUTINE(fn) {                                                         \
        if (CRoomLayer* l = layer_arg(result, -1, argc, args, 2, #fn)) statement; \
    }
// The field is named bare and read through l, then widened to double, so the same macro serves
// float and integer fields. For example, LAYER_GET(layer_get_x, 0, x) returns double(l->x), or 0
// when the layer is unknown.
#define LAYER_GET(fn, fallback, field)                                             \
    BUILTIN_ROUTINE(fn) {                                                          \
        if (const CRoomLayer* l = layer_arg(result, fallback, argc, args, 1, #fn)) \
            result_set_real(result, double(l->field));                             \
    }
// The getters' fallbacks differ by field: 0 for offsets and speeds, -1 for scripts and the shader.
// A 0 from layer_get_x can thus mean an unmoved layer or an unknown one.
LAYER_SET(layer_x, l->x = arg_float(args, 1))
LAYER_SET(layer_y, l->y = arg_float(args, 1))
LAYER_GET(layer_get_x, 0, x)
LAYER_GET(layer_get_y, 0, y)
LAYER_SET(layer_hspeed, l->hspeed = arg_float(args, 1))
LAYER_SET(layer_vspeed, l->vspeed = arg_float(args, 1))
LAYER_GET(layer_get_hspeed, 0, hspeed)
LAYER_GET(layer_get_vspeed, 0, vspeed)
LAYER_SET(layer_script_begin, l->begin_script = arg_int32(args, 1))
LAYER_SET(layer_script_end, l->end_script = arg_int32(args, 1))
LAYER_SET(layer_shader, l->shader = arg_int32(args, 1))
LAYER_GET(layer_get_script_begin, -1, begin_script)
LAYER_GET(layer_get_script_end, -1, end_script)
LAYER_GET(layer_get_shader, -1, shader)
#undef LAYER_SET
#undef LAYER_GET

BUILTIN_ROUTINE(layer_set_target_room) {
    // The number is stored as given, with no check that such a room exists. The setting is shared
    // state: it lasts beyond this call and affects the built-ins here that ask layer_target_room
    // for their room.
    g_room.layers.target_room = arg_int32(args, 0);
}
BUILTIN_ROUTINE(layer_get_target_room) {
    result_set_real(result, g_room.layers.target_room);
}
BUILTIN_ROUTINE(layer_reset_target_room) {
    // Scripts that chose another room need this call to end that choice; afterwards
    // layer_get_target_room returns -1.
    g_room.layers.target_room = -1;
}

BUILTIN_ROUTINE(layer_get_all) {
    result_set_real(result, -1);
    if (argc != 0) return layer_report("layer_get_all() - doesn't take any arguments", "");
    std::vector<int32_t> ids;
    // Dynamic layers are left out, so a script does not get their ids from here. Without a room
    // the list stays empty and the result is an empty array, whereas a wrong argument count leaves
    // the number -1.
    if (CRoom* room = layer_target_room())
        for (const CRoomLayer* l = room->layers.first; l != nullptr; l = l->next)
            if (!l->dynamic) ids.push_back(l->id);
    layer_result_ids(result, ids.data(), int(ids.size()));
}

// Elements of every kind are listed, in the layer's own order; layer_get_element_type sorts them
// out by id. A layer without elements gives an empty array, but an unknown layer gives the number
// -1, so the result's type shows which of the two happened.
BUILTIN_ROUTINE(layer_get_all_elements) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report("layer_get_all_elements() - takes one argument", "");
    const CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    if (layer == nullptr)
        return DebugConsole.Output("layer_get_all_elements() - can't find specified layer\n");
    std::vector<int32_t> ids;
    for (const CLayerElement* e = layer->first; e != nullptr; e = e->next) ids.push_back(e->id);
    layer_result_ids(result, ids.data(), int(ids.size()));
}

// Success gives text and failure the number -1, so a layer that is itself named "-1" can still be
// told from a failure by type.
BUILTIN_ROUTINE(layer_get_name) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report("layer_get_name() - takes a layer name or ID", "");
    const CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    if (layer == nullptr) return DebugConsole.Output("layer_get_name() - can't find specified layer\n");
    result_set_text(result, layer->name);
}

BUILTIN_ROUTINE(layer_depth) {
    result_set_real(result, -1);
    if (argc != 2) return layer_report("layer_depth() - wrong number of parameters", "");
    CRoom* room = layer_target_room();
    CRoomLayer* layer = layer_from_argument(room, &args[0]);
    if (layer == nullptr) return DebugConsole.Output("layer_depth() - can't find specified layer\n");
    const int32_t depth = arg_int32(args, 1);
    // An unchanged depth ends here, which spares the layer move and keeps its instances out of the
    // depth-change queue.
    if (depth == layer->depth) return;
    // The layer takes its new depth before its instances do, so by the time they are queued both
    // already agree.
    room_set_layer_depth(room, layer, depth, false);
    // Instances carry a depth of their own, so each one on the layer has to follow. Other elements
    // are skipped, and so are entries whose live instance is null.
    for (const CLayerElement* e = layer->first; e != nullptr; e = e->next)
        if (e->kind == kLayerInstance)
            if (CInstance* i = static_cast<const CInstanceElement*>(e)->instance()) {
                // Instance depth is a float, which holds whole numbers exactly up to 16777216
                // either side of zero. A larger layer depth may be rounded here while the layer
                // keeps the exact integer.
                i->set_depth(float(depth));
                InstanceStore::queue_depth_change(i);
            }
}

BUILTIN_ROUTINE(layer_get_element_layer) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report("layer_get_element_layer() - takes a single parameter", "");
    CRoom* room = layer_target_room();
    if (room == nullptr) return DebugConsole.Output("layer_get_element_layer() - room is invalid\n");
    // Filled in by the search. It starts as null so that an element found without a layer can be
    // told from one that was not found, and each case has its own message.
    CRoomLayer* layer = nullptr;
    if (room_find_element(room, arg_int32(args, 0), &layer) == nullptr)
        return DebugConsole.Output("layer_get_element_layer() - can't find specified element\n");
    if (layer == nullptr)
        return DebugConsole.Output("layer_get_element_layer() - element is not on a valid layer\n");
    result_set_real(result, layer->id);
}

BUILTIN_ROUTINE(layer_get_element_type) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report("layer_get_element_type() - takes a single parameter", "");
    CRoom* room = layer_target_room();
    if (room == nullptr) return DebugConsole.Output("layer_get_element_type() - room is invalid\n");
    const CLayerElement* e = room_find_element(room, arg_int32(args, 0));
    if (e == nullptr) return DebugConsole.Output("layer_get_element_type() - can't find specified element\n");
    // The kind's number goes to the script unchanged, so renumbering the element kinds would
    // change what existing scripts compare against.
    result_set_real(result, e->kind);
}

BUILTIN_ROUTINE(layer_element_move) {
    result_set_real(result, -1);
    if (argc != 2) return layer_report("layer_element_move() - takes two parameters", "");
    CRoom* room = layer_target_room();
    if (room == nullptr) return DebugConsole.Output("layer_element_move() - room is invalid\n");
    CLayerElement* e = room_find_element(room, arg_int32(args, 0));
    if (e == nullptr) return DebugConsole.Output("layer_element_move() - can't find specified element\n");
    // The target is looked up by id alone, so a layer name is not treated as a name here. Both
    // lookups use the same room, which means an element cannot be moved into another room this
    // way.
    CRoomLayer* target = room_find_layer_by_id(room, arg_int32(args, 1));
    if (target == nullptr) return DebugConsole.Output("layer_element_move() - can't find target layer\n");
    // Reached once the element and the target are both known, so a failed call leaves the element
    // where it was. The result is -1 either way.
    layer_move_element(room, e, target);
}

// The switch and the value are stored separately in g_room and stay until the next call. Passing
// false still replaces the stored depth.
BUILTIN_ROUTINE(layer_force_draw_depth) {
    if (argc != 2) return layer_report("layer_force_draw_depth() - takes two parameters", "");
    g_room.layers.force_depth = arg_bool(args, 0);
    g_room.layers.forced_depth = arg_int32(args, 1);
}
BUILTIN_ROUTINE(layer_is_draw_depth_forced) {
    result_set_real(result, g_room.layers.force_depth ? 1 : 0);
}
// Gives the last stored depth whether or not forcing is on, so layer_is_draw_depth_forced has to
// be asked as well.
BUILTIN_ROUTINE(layer_get_forced_depth) {
    result_set_real(result, g_room.layers.forced_depth);
}

BUILTIN_ROUTINE(instance_deactivate_layer) {
    CRoomLayer* layer = layer_arg(result, -1, argc, args, 1, "instance_deactivate_layer");
    if (layer == nullptr) return;
    // From here on the result is 0, even when the layer holds no instance to change; -1 is left
    // for a wrong count or an unknown layer.
    result_set_real(result, 0);
    for (CLayerElement* e = layer->first; e != nullptr;) {
        // Read before Deactivate, which reorders the layer's list and may leave e with different
        // neighbours.
        CLayerElement* next = e->next;
        CInstance* i = e->kind == kLayerInstance ? static_cast<CInstanceElement*>(e)->instance() : nullptr;
        if (i != nullptr) {
            // Stopping at the first deactivated instance relies on active instances standing ahead
            // of deactivated ones in the list. With A and B active and C and D deactivated, the
            // walk changes A and B and ends at C. If that order were broken, active instances
            // further back would be missed.
            if (i->deactivated()) break;
            Deactivate(i, true);
        }
        e = next;
    }
}

BUILTIN_ROUTINE(instance_activate_layer) {
    CRoomLayer* layer = layer_arg(result, -1, argc, args, 1, "instance_activate_layer");
    if (layer == nullptr) return;
    result_set_real(result, 0);
    // Walks from the back, the mirror image of instance_deactivate_layer, because the deactivated
    // instances are expected at the end of the list.
    for (CLayerElement* e = layer->last; e != nullptr;) {
        // The previous element is saved for the same reason as above: activating the instance
        // reorders the list under the walk.
        CLayerElement* prev = e->prev;
        CInstance* i = e->kind == kLayerInstance ? static_cast<CInstanceElement*>(e)->instance() : nullptr;
        if (i != nullptr) {
            // The first active instance met from the back ends the walk. With A and B active and C
            // and D deactivated, D and C are activated and B stops it. Entries that are not
            // instances, or have no live one, do not stop it.
            if (!i->deactivated()) break;
            Deactivate(i, false);
        }
        e = prev;
    }
}

BUILTIN_ROUTINE(layer_instance_get_instance) {
    if (!layer_count(result, -1, argc, 1, "layer_instance_get_instance")) return;
    const CLayerElement* e = layer_element_argument(args, kLayerInstance);
    // Returns the id stored in the element without looking for a live instance, so it also works
    // for entries that hold just an id, as layer_add_instance makes for other rooms. An unknown
    // element, or one of another kind, gives -4; -1 is left for a wrong argument count.
    result_set_real(result, e != nullptr ? static_cast<const CInstanceElement*>(e)->instance_id : -4);
}

// Inserting, removing or moving a row shifts the index of the rows after it, so a new built-in
// goes at the end. The first number in a row is the argument count and has to agree with what the
// handler tests: 2 for layer_depth, 0 for layer_get_all. layer_create has -1 there, as it accepts
// one argument or more and checks that itself.
void register_layer_functions(const BuiltinContext& builtins) {
    // The order fixes the function-table indices.
    static constexpr BuiltinEntry kEntries[] = {
        {"layer_get_id", F_layer_get_id, 1, 1},
        {"layer_get_id_at_depth", F_layer_get_id_at_depth, 1, 1},
        {"layer_get_depth", F_layer_get_depth, 1, 1},
        {"layer_create", F_layer_create, -1, 1},
        {"layer_destroy", F_layer_destroy, 1, 1},
        {"layer_destroy_instances", F_layer_destroy_instances, 1, 1},
        {"layer_add_instance", F_layer_add_instance, 2, 1},
        {"layer_has_instance", F_layer_has_instance, 2, 1},
        {"layer_set_visible", F_layer_set_visible, 2, 1},
        {"layer_get_visible", F_layer_get_visible, 1, 1},
        {"layer_exists", F_layer_exists, 1, 1},
        {"layer_x", F_layer_x, 2, 1},
        {"layer_y", F_layer_y, 2, 1},
        {"layer_get_x", F_layer_get_x, 1, 1},
        {"layer_get_y", F_layer_get_y, 1, 1},
        {"layer_hspeed", F_layer_hspeed, 2, 1},
        {"layer_vspeed", F_layer_vspeed, 2, 1},
        {"layer_get_hspeed", F_layer_get_hspeed, 1, 1},
        {"layer_get_vspeed", F_layer_get_vspeed, 1, 1},
        {"layer_script_begin", F_layer_script_begin, 2, 1},
        {"layer_script_end", F_layer_script_end, 2, 1},
        {"layer_shader", F_layer_shader, 2, 1},
        {"layer_get_script_begin", F_layer_get_script_begin, 1, 1},
        {"layer_get_script_end", F_layer_get_script_end, 1, 1},
        {"layer_get_shader", F_layer_get_shader, 1, 1},
        {"layer_set_target_room", F_layer_set_target_room, 1, 1},
        {"layer_get_target_room", F_layer_get_target_room, 0, 1},
        {"layer_reset_target_room", F_layer_reset_target_room, 0, 1},
        {"layer_get_all", F_layer_get_all, 0, 1},
        {"layer_get_all_elements", F_layer_get_all_elements, 1, 1},
        {"layer_get_name", F_layer_get_name, 1, 1},
        {"layer_depth", F_layer_depth, 2, 1},
        {"layer_get_element_layer", F_layer_get_element_layer, 1, 1},
        {"layer_get_element_type", F_layer_get_element_type, 1, 1},
        {"layer_element_move", F_layer_element_move, 2, 1},
        {"layer_force_draw_depth", F_layer_force_draw_depth, 2, 1},
        {"layer_is_draw_depth_forced", F_layer_is_draw_depth_forced, 0, 1},
        {"layer_get_forced_depth", F_layer_get_forced_depth, 0, 1},
        {"layer_background_get_id", F_layer_background_get_id, 1, 1},
        {"layer_background_exists", F_layer_background_exists, 2, 1},
        {"layer_background_create", F_layer_background_create, 2, 1},
        {"layer_background_destroy", F_layer_background_destroy, 1, 1},
        {"layer_background_visible", F_layer_background_visible, 2, 1},
        {"layer_background_htiled", F_layer_background_htiled, 2, 1},
        {"layer_background_vtiled", F_layer_background_vtiled, 2, 1},
        {"layer_background_xscale", F_layer_background_xscale, 2, 1},
        {"layer_background_yscale", F_layer_background_yscale, 2, 1},
        {"layer_background_stretch", F_layer_background_stretch, 2, 1},
        {"layer_background_blend", F_layer_background_blend, 2, 1},
        {"layer_background_alpha", F_layer_background_alpha, 2, 1},
        {"layer_background_index", F_layer_background_index, 2, 1},
        {"layer_background_speed", F_layer_background_speed, 2, 1},
        {"layer_background_sprite", F_layer_background_sprite, 2, 1},
        {"layer_background_change", F_layer_background_change, 2, 1},
        {"layer_background_get_visible", F_layer_background_get_visible, 1, 1},
        {"layer_background_get_sprite", F_layer_background_get_sprite, 1, 1},
        {"layer_background_get_htiled", F_layer_background_get_htiled, 1, 1},
        {"layer_background_get_vtiled", F_layer_background_get_vtiled, 1, 1},
        {"layer_background_get_xscale", F_layer_background_get_xscale, 1, 1},
        {"layer_background_get_yscale", F_layer_background_get_yscale, 1, 1},
        {"layer_background_get_stretch", F_layer_background_get_stretch, 1, 1},
        {"layer_background_get_blend", F_layer_background_get_blend, 1, 1},
        {"layer_background_get_alpha", F_layer_background_get_alpha, 1, 1},
        {"layer_background_get_index", F_layer_background_get_index, 1, 1},
        {"layer_background_get_speed", F_layer_background_get_speed, 1, 1},
        {"layer_sprite_get_id", F_layer_sprite_get_id, 2, 1},
        {"layer_sprite_exists", F_layer_sprite_exists, 2, 1},
        {"layer_sprite_create", F_layer_sprite_create, 4, 1},
        {"layer_sprite_destroy", F_layer_sprite_destroy, 1, 1},
        {"layer_sprite_change", F_layer_sprite_change, 2, 1},
        {"layer_sprite_index", F_layer_sprite_index, 2, 1},
        {"layer_sprite_speed", F_layer_sprite_speed, 2, 1},
        {"layer_sprite_xscale", F_layer_sprite_xscale, 2, 1},
        {"layer_sprite_yscale", F_layer_sprite_yscale, 2, 1},
        {"layer_sprite_angle", F_layer_sprite_angle, 2, 1},
        {"layer_sprite_blend", F_layer_sprite_blend, 2, 1},
        {"layer_sprite_alpha", F_layer_sprite_alpha, 2, 1},
        {"layer_sprite_x", F_layer_sprite_x, 2, 1},
        {"layer_sprite_y", F_layer_sprite_y, 2, 1},
        {"layer_sprite_get_sprite", F_layer_sprite_get_sprite, 1, 1},
        {"layer_sprite_get_index", F_layer_sprite_get_index, 1, 1},
        {"layer_sprite_get_speed", F_layer_sprite_get_speed, 1, 1},
        {"layer_sprite_get_xscale", F_layer_sprite_get_xscale, 1, 1},
        {"layer_sprite_get_yscale", F_layer_sprite_get_yscale, 1, 1},
        {"layer_sprite_get_angle", F_layer_sprite_get_angle, 1, 1},
        {"layer_sprite_get_blend", F_layer_sprite_get_blend, 1, 1},
        {"layer_sprite_get_alpha", F_layer_sprite_get_alpha, 1, 1},
        {"layer_sprite_get_x", F_layer_sprite_get_x, 1, 1},
        {"layer_sprite_get_y", F_layer_sprite_get_y, 1, 1},
        {"instance_activate_layer", F_instance_activate_layer, 1, 1},
        {"instance_deactivate_layer", F_instance_deactivate_layer, 1, 1},
        {"layer_tilemap_get_id", F_layer_tilemap_get_id, 1, 1},
        {"layer_tilemap_exists", F_layer_tilemap_exists, 2, 1},
        {"layer_tilemap_create", F_layer_tilemap_create, 6, 1},
        {"layer_tilemap_destroy", F_layer_tilemap_destroy, 1, 1},
        {"tilemap_tileset", F_tilemap_tileset, 2, 1},
        {"tilemap_x", F_tilemap_x, 2, 1},
        {"tilemap_y", F_tilemap_y, 2, 1},
        {"tilemap_set", F_tilemap_set, 4, 1},
        {"tilemap_set_at_pixel", F_tilemap_set_at_pixel, 4, 1},
        {"tilemap_get_tileset", F_tilemap_get_tileset, 1, 1},
        {"tilemap_get_tile_width", F_tilemap_get_tile_width, 1, 1},
        {"tilemap_get_tile_height", F_tilemap_get_tile_height, 1, 1},
        {"tilemap_get_width", F_tilemap_get_width, 1, 1},
        {"tilemap_get_height", F_tilemap_get_height, 1, 1},
        {"tilemap_get_x", F_tilemap_get_x, 1, 1},
        {"tilemap_get_y", F_tilemap_get_y, 1, 1},
        {"tilemap_get", F_tilemap_get, 3, 1},
        {"tilemap_get_at_pixel", F_tilemap_get_at_pixel, 3, 1},
        {"tilemap_get_cell_x_at_pixel", F_tilemap_get_cell_x_at_pixel, 3, 1},
        {"tilemap_get_cell_y_at_pixel", F_tilemap_get_cell_y_at_pixel, 3, 1},
        {"tilemap_clear", F_tilemap_clear, 2, 1},
        {"draw_tilemap", F_draw_tilemap, 3, 1},
        {"draw_tile", F_draw_tile, 5, 1},
        {"tilemap_set_global_mask", F_tilemap_set_global_mask, 1, 1},
        {"tilemap_get_global_mask", F_tilemap_get_global_mask, 0, 1},
        {"tilemap_set_mask", F_tilemap_set_mask, 2, 1},
        {"tilemap_get_mask", F_tilemap_get_mask, 1, 1},
        {"tilemap_get_frame", F_tilemap_get_frame, 1, 1},
        {"tile_set_empty", F_tile_set_empty, 1, 1},
        {"tile_set_index", F_tile_set_index, 2, 1},
        {"tile_set_flip", F_tile_set_flip, 2, 1},
        {"tile_set_mirror", F_tile_set_mirror, 2, 1},
        {"tile_set_rotate", F_tile_set_rotate, 2, 1},
        {"tile_get_empty", F_tile_get_empty, 1, 1},
        {"tile_get_index", F_tile_get_index, 1, 1},
        {"tile_get_flip", F_tile_get_flip, 1, 1},
        {"tile_get_mirror", F_tile_get_mirror, 1, 1},
        {"tile_get_rotate", F_tile_get_rotate, 1, 1},
        {"layer_tile_exists", F_layer_tile_exists, -1, 1},
        {"layer_tile_create", F_layer_tile_create, 8, 1},
        {"layer_tile_destroy", F_layer_tile_destroy, 1, 1},
        {"layer_tile_change", F_layer_tile_change, 2, 1},
        {"layer_tile_xscale", F_layer_tile_xscale, 2, 1},
        {"layer_tile_yscale", F_layer_tile_yscale, 2, 1},
        {"layer_tile_blend", F_layer_tile_blend, 2, 1},
        {"layer_tile_alpha", F_layer_tile_alpha, 2, 1},
        {"layer_tile_x", F_layer_tile_x, 2, 1},
        {"layer_tile_y", F_layer_tile_y, 2, 1},
        {"layer_tile_region", F_layer_tile_region, 5, 1},
        {"layer_tile_visible", F_layer_tile_visible, 2, 1},
        {"layer_tile_get_sprite", F_layer_tile_get_sprite, 1, 1},
        {"layer_tile_get_xscale", F_layer_tile_get_xscale, 1, 1},
        {"layer_tile_get_yscale", F_layer_tile_get_yscale, 1, 1},
        {"layer_tile_get_blend", F_layer_tile_get_blend, 1, 1},
        {"layer_tile_get_alpha", F_layer_tile_get_alpha, 1, 1},
        {"layer_tile_get_x", F_layer_tile_get_x, 1, 1},
        {"layer_tile_get_y", F_layer_tile_get_y, 1, 1},
        {"layer_tile_get_region", F_layer_tile_get_region, 1, 1},
        {"layer_tile_get_visible", F_layer_tile_get_visible, 1, 1},
        {"layer_instance_get_instance", F_layer_instance_get_instance, 1, 1},
    };
    // The table is static, so its rows remain valid after this function returns.
    add_builtins(builtins, kEntries);
}

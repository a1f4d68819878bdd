/*
 * Lets scripts inspect and change objects, run scripts and find assets by name. Most object
 * built-ins turn their first argument into a CObject; for an index without an object, getters
 * return a fallback and setters do nothing. Changing a parent or deleting an object also affects
 * the per-ancestor instance lists and the event handler lists, so those routines leave the old
 * ancestors before altering the object and refresh the event data last. Registration hands the
 * name finders of the asset tables to the shared lookup before it adds the built-ins.
 */
#include "engine/function/function_object.h"

#include <algorithm>

#include "engine/background/background_table.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/constants.h"
#include "engine/code/function_table.h"
#include "engine/event/event_dispatch.h"
#include "engine/font/font_table.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/path/path_table.h"
#include "engine/room/room.h"
#include "engine/room/room_table.h"
#include "engine/script/script_table.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sprite/sprite_table.h"
#include "engine/timeline/timeline_table.h"

namespace {

// Gives null for an index that has no object, so callers test the pointer before using it.
CObject* object_arg(ScriptValue* args, int i = 0) {
    return Object_Get(arg_int32(args, i));
}

// Solid, visible and persistent exist both as a field and as a bit in flags. Their setters write
// the field and then call this, which keeps the two in step.
void set_object_flag(CObject* object, uint32_t bit, bool on) {
    if (on)
        object->flags |= bit;
    else
        object->flags &= ~bit;
}

// This wrapper and the two below have the int32_t (const char*) form that the finder table in
// asset_type_by_name stores.
int32_t find_legacy_sound(const char* name) {
    return sound_find_by_name(name);
}
int32_t find_audio(const char* name) {
    return audio_asset_find_by_name(name);
}
int32_t find_shader(const char* name) {
    return Shader_FindByName(name);
}

// The limit includes the script index that script_execute takes as its first argument.
constexpr int kMaxScriptArguments = 16;

}  // namespace

// Asks one asset table after another and returns the type of the first that knows the name. A null
// or unknown name gives ASSET_TYPE_NONE.
int32_t asset_type_by_name(const char* name) {
    if (name == nullptr) return ASSET_TYPE_NONE;
    struct Table {
        int32_t (*find)(const char*);
        int32_t type;
    };
    // The order decides when a name is used twice: one shared by an object and a sprite is
    // reported as an object. Sounds have two finders, and both report the same type.
    static const Table kTables[] = {
        {Object_FindByName, ASSET_TYPE_OBJECT},
        {Sprite_FindByName, ASSET_TYPE_SPRITE},
        {find_legacy_sound, ASSET_TYPE_SOUND},
        {find_audio, ASSET_TYPE_SOUND},
        {Background_FindByName, ASSET_TYPE_BACKGROUND},
        {Path_FindByName, ASSET_TYPE_PATH},
        {Font_FindByName, ASSET_TYPE_FONT},
        {TimeLine_FindByName, ASSET_TYPE_TIMELINE},
        {Script_FindByName, ASSET_TYPE_SCRIPT},
        {Room_FindByName, ASSET_TYPE_ROOM},
        {find_shader, ASSET_TYPE_SHADER},
    };
    // Index 0 is a valid asset, so the test is for zero or more.
    for (const Table& table : kTables)
        if (table.find(name) >= 0) return table.type;
    return ASSET_TYPE_NONE;
}

// Stores one finder for each asset kind, with separate slots for legacy sounds and audio assets. A
// new kind of asset needs an entry here as well as in the table of asset_type_by_name.
void asset_lookup_wire() {
    asset_lookup_set(ASSET_LOOKUP_SPRITE, Sprite_FindByName);
    asset_lookup_set(ASSET_LOOKUP_SOUND, find_legacy_sound);
    asset_lookup_set(ASSET_LOOKUP_OBJECT, Object_FindByName);
    asset_lookup_set(ASSET_LOOKUP_AUDIO, find_audio);
    asset_lookup_set(ASSET_LOOKUP_BACKGROUND, Background_FindByName);
    asset_lookup_set(ASSET_LOOKUP_PATH, Path_FindByName);
    asset_lookup_set(ASSET_LOOKUP_FONT, Font_FindByName);
    asset_lookup_set(ASSET_LOOKUP_TIMELINE, TimeLine_FindByName);
    asset_lookup_set(ASSET_LOOKUP_SCRIPT, Script_FindByName);
    asset_lookup_set(ASSET_LOOKUP_ROOM, Room_FindByName);
    asset_lookup_set(ASSET_LOOKUP_SHADER, find_shader);
}

BUILTIN_ROUTINE(object_exists) {
    result_set_real(result, Object_IsValid(arg_int32(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(object_get_name) {
    result_set_text(result, Object_GetName(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(object_get_sprite) {
    const CObject* object = object_arg(args);
    // The getters for indices and depth use -1 for a missing object.
    result_set_real(result, object != nullptr ? object->sprite : -1);
}

BUILTIN_ROUTINE(object_get_solid) {
    const CObject* object = object_arg(args);
    // The yes or no getters answer 0 for a missing object, the same as for one whose property is
    // off; object_exists tells the two cases apart.
    result_set_real(result, object != nullptr && object->solid ? 1 : 0);
}

BUILTIN_ROUTINE(object_get_visible) {
    const CObject* object = object_arg(args);
    result_set_real(result, object != nullptr && object->visible ? 1 : 0);
}

BUILTIN_ROUTINE(object_get_depth) {
    const CObject* object = object_arg(args);
    // A depth can itself be -1, so this result alone does not show that the object is missing.
    result_set_real(result, object != nullptr ? object->depth : -1);
}

BUILTIN_ROUTINE(object_get_persistent) {
    const CObject* object = object_arg(args);
    result_set_real(result, object != nullptr && object->persistent ? 1 : 0);
}

BUILTIN_ROUTINE(object_get_mask) {
    const CObject* object = object_arg(args);
    result_set_real(result, object != nullptr ? object->mask : -1);
}

BUILTIN_ROUTINE(object_get_parent) {
    const CObject* object = object_arg(args);
    result_set_real(result, object != nullptr ? object->parent_index : -1);
}

BUILTIN_ROUTINE(object_get_physics) {
    const CObject* object = object_arg(args);
    result_set_real(result, object != nullptr && object->physics.enabled ? 1 : 0);
}

// Climbs the parent chain from the object and compares each parent index with the one asked for.
// If 5 has parent 3 and 3 has parent 1, asking about 5 and 1 compares 3, then 1, and answers 1.
// The object itself is not compared, just its parents.
BUILTIN_ROUTINE(object_is_ancestor) {
    const int32_t ancestor = arg_int32(args, 1);
    const CObject* object = object_arg(args);
    bool found = false;
    // A chain that loops is cut after as many steps as there are objects.
    for (int32_t steps = 0; object != nullptr && steps <= Object_Count(); ++steps) {
        const int32_t parent = object->parent_index;
        if (parent == ancestor) {
            found = true;
            break;
        }
        object = Object_Get(parent);
    }
    result_set_real(result, found ? 1 : 0);
}

BUILTIN_ROUTINE(object_set_sprite) {
    // Changes the object alone; instances are not touched here.
    if (CObject* object = object_arg(args)) object->sprite = arg_int32(args, 1);
}

BUILTIN_ROUTINE(object_set_solid) {
    if (CObject* object = object_arg(args)) {
        object->solid = arg_bool(args, 1);
        // The bit is taken from the field just written, so both hold the same converted value.
        set_object_flag(object, OBJECT_SOLID, object->solid);
    }
}

BUILTIN_ROUTINE(object_set_visible) {
    if (CObject* object = object_arg(args)) {
        object->visible = arg_bool(args, 1);
        set_object_flag(object, OBJECT_VISIBLE, object->visible);
    }
}

BUILTIN_ROUTINE(object_set_depth) {
    if (CObject* object = object_arg(args)) object->depth = arg_int32(args, 1);
}

BUILTIN_ROUTINE(object_set_persistent) {
    if (CObject* object = object_arg(args)) {
        object->persistent = arg_bool(args, 1);
        set_object_flag(object, OBJECT_PERSISTENT, object->persistent);
    }
}

BUILTIN_ROUTINE(object_set_mask) {
    if (CObject* object = object_arg(args)) object->mask = arg_int32(args, 1);
}

BUILTIN_ROUTINE(object_set_collisions) {
    if (CObject* object = object_arg(args))
        set_object_flag(object, OBJECT_COLLISIONS_ENABLED, arg_bool(args, 1));
}

// Gives an object a new parent, or none if the parent index is negative. The checks come before
// the first change, so a refused call leaves the object, its parent and the instance lists as they
// were.
BUILTIN_ROUTINE(object_set_parent) {
    const int32_t index = arg_int32(args, 0);
    const int32_t parent_index = arg_int32(args, 1);
    // An object cannot be its own parent; such a call is ignored without an error.
    if (index == parent_index) return;
    CObject* object = Object_Get(index);
    if (object == nullptr) return;
    if (parent_index < 0) {
        // Must run while the object still has its old parent, since that chain tells which
        // ancestors' lists its instances have to leave.
        InstanceStore::leave_ancestors(object);
        object->parent_index = -1;
        object->parent = nullptr;
        event_handlers_changed();
        return;
    }
    const CObject* parent = Object_Get(parent_index);
    if (parent == nullptr) {
        builtin_error("Setting a non-existing parent.");
        return;
    }
    // The new parent must not descend from this object. If 2 has parent 1, making 2 the parent of
    // 1 would close a loop, so the call is refused.
    if (parent->has_ancestor(index)) {
        builtin_error("Creating a cycle in the parent relation.");
        return;
    }
    // The order matters: instances leave the lists of the old ancestors, the parent changes, and
    // then they join those of the new ones. The event lists are rebuilt last because the object
    // may now inherit other events.
    InstanceStore::leave_ancestors(object);
    object->set_parent_index(parent_index);
    InstanceStore::join_ancestors(object);
    object_lists_build();
}

BUILTIN_ROUTINE(object_add) {
    result_set_real(result, object_add_direct());
}

BUILTIN_ROUTINE(object_delete) {
    const int32_t index = arg_int32(args, 0);
    // Nothing has been changed at this point, so an invalid index ends with an error and a result
    // of 0.
    if (!Object_IsValid(index)) {
        builtin_error("Trying to delete non-existing object.");
        result_set_real(result, 0);
        return;
    }
    // Instances keep no pointer to the deleted object, and its ancestors' lists no instance of it.
    CObject* object = Object_Get(index);
    // Needs the object and its parent chain, so it comes before the deletion.
    InstanceStore::leave_ancestors(object);
    // Without a current room there are no lists to walk. Deactivated instances are included
    // because they hold object pointers too.
    if (Run_Room != nullptr)
        for (InstanceList* list : {&Run_Room->active, &Run_Room->deactivated})
            for (CInstance* i : *list) {
                // Both pointers are compared separately, since an instance may have the deleted
                // object as its current one, its former one or both.
                if (i->object == object) i->object = nullptr;
                if (i->old_object() == object) i->set_old_object(nullptr);
            }
    result_set_real(result, object_delete_direct(index) ? 1 : 0);
    // Announced after the deletion, so that handler data refreshed from here on reflects the
    // remaining objects.
    event_handlers_changed();
}

BUILTIN_ROUTINE(object_event_clear) {
    const CObject* object = object_arg(args);
    if (object == nullptr) return;
    // The event keeps its code: discarding it does nothing; only the per-event lists are rebuilt.
    if (object->get_event(arg_int32(args, 1), arg_int32(args, 2)) != nullptr) object_lists_build();
}

BUILTIN_ROUTINE(object_event_add) {
    // The four registered arguments are ignored and no event is added; the call just writes this
    // notice to the debug console.
    DebugConsole.Output("object_event_add :: deprecated function\n");
}

BUILTIN_ROUTINE(script_exists) {
    result_set_real(result, Script_IsValid(arg_int32(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(script_get_name) {
    result_set_text(result, Script_GetName(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(script_get_text) {
    const CScript* script = Script_Get(arg_int32(args, 0));
    // A missing script gives an empty text.
    result_set_text(result, script != nullptr ? script->get_text() : "");
}

// Runs a script by index for the same self and other as the caller, passing on the arguments that
// follow the index. An invalid index reports an error and leaves the result untouched.
BUILTIN_ROUTINE(script_execute) {
    // The built-in is registered with a varying number of arguments, so it may be called with
    // none; -1 then fails the check below.
    const int32_t index = argc > 0 ? arg_int32(args, 0) : -1;
    if (!Script_IsValid(index)) {
        builtin_error("Trying to execute non-existing script.");
        return;
    }
    // At most 15 arguments reach the script: with argc 20 the count is 16 - 1 = 15 and the rest
    // are dropped. With argc 1 it is 0.
    const int32_t count = (argc < kMaxScriptArguments ? argc : kMaxScriptArguments) - 1;
    // The script works on its own array of values, separate from the caller's arguments.
    ScriptValue copies[kMaxScriptArguments];
    for (int32_t i = 0; i < count; ++i) value_assign(&copies[i], &args[i + 1]);
    // The answer is collected here and assigned to the result after the script has ended, so the
    // result does not change during the run.
    ScriptValue local;
    Script_Run(index, self, other, count, &local, copies);
    value_assign(&result, &local);
    value_set_undefined(&local);
}

BUILTIN_ROUTINE(asset_get_index) {
    // A missing name leaves the real -1: false would read as index 0, the first asset.
    asset_value_by_name(arg_string(args, 0), &result);
}

BUILTIN_ROUTINE(asset_get_type) {
    // A name that no table knows gives the number of ASSET_TYPE_NONE.
    result_set_real(result, asset_type_by_name(arg_string(args, 0)));
}

// Adds the group in three tables so that the two depth built-ins keep their places between them.
// In layer mode both are left out, and a script cannot reach object depth through them.
void register_object_functions(const BuiltinContext& builtins) {
    asset_lookup_wire();
    // object_name is a second name for object_get_name and shares its routine, as script_name does
    // with script_get_name further down.
    static constexpr BuiltinEntry kEntries[] = {
        {"object_exists", F_object_exists, 1, 0},       {"object_get_name", F_object_get_name, 1, 0},
        {"object_name", F_object_get_name, 1, 0},       {"object_get_sprite", F_object_get_sprite, 1, 0},
        {"object_get_solid", F_object_get_solid, 1, 0}, {"object_get_visible", F_object_get_visible, 1, 0},
    };
    add_builtins(builtins, kEntries);
    if (!builtins.layer_mode) builtins.add("object_get_depth", F_object_get_depth, 1, 0);
    static constexpr BuiltinEntry kEntries2[] = {
        {"object_get_persistent", F_object_get_persistent, 1, 0},
        {"object_get_mask", F_object_get_mask, 1, 0},
        {"object_get_parent", F_object_get_parent, 1, 0},
        {"object_get_physics", F_object_get_physics, 1, 0},
        {"object_is_ancestor", F_object_is_ancestor, 2, 0},
        {"object_set_sprite", F_object_set_sprite, 2, 1},
        {"object_set_solid", F_object_set_solid, 2, 1},
        {"object_set_visible", F_object_set_visible, 2, 1},
    };
    add_builtins(builtins, kEntries2);
    if (!builtins.layer_mode) builtins.add("object_set_depth", F_object_set_depth, 2, 1);
    static constexpr BuiltinEntry kEntries3[] = {
        {"object_set_persistent", F_object_set_persistent, 2, 1},
        {"object_set_mask", F_object_set_mask, 2, 1},
        {"object_set_collisions", F_object_set_collisions, 2, 1},
        {"object_set_parent", F_object_set_parent, 2, 1},
        {"object_add", F_object_add, 0, 1},
        {"object_delete", F_object_delete, 1, 1},
        {"object_event_clear", F_object_event_clear, 3, 1},
        {"object_event_add", F_object_event_add, 4, 1},
        {"script_exists", F_script_exists, 1, 0},
        {"script_get_name", F_script_get_name, 1, 0},
        {"script_name", F_script_get_name, 1, 0},
        {"script_get_text", F_script_get_text, 1, 0},
        {"script_execute", F_script_execute, -1, 0},
        {"asset_get_index", F_asset_get_index, 1, 1},
        {"asset_get_type", F_asset_get_type, 1, 1},
    };
    add_builtins(builtins, kEntries3);
}

// Start-up of the runtime's full mode: the global object, the built-ins object and the builders.

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/base/hot_counters.h"
#include "engine/code/constants.h"
#include "engine/code/function_table.h"
#include "engine/code/variable_list.h"
#include "engine/font/font_table.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/object/instance.h"
#include "engine/object/instance_hooks.h"
#include "engine/object/object_table.h"
#include "engine/path/path_table.h"
#include "engine/room/room_table.h"
#include "engine/script/script_table.h"
#include "engine/script_object/js_array.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_date.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_json.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_math.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sprite/sprite_table.h"
#include "engine/timeline/timeline_table.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/global_variables.h"

namespace {

// Decides where a built-in variable goes: fill_builtins puts a name listed here on the built-ins
// object, and any other name on the instances. A new global variable therefore has to be added
// here too. The order doesn't matter, since the list is searched from end to end.
const char* const GLOBAL_BUILTIN_VARIABLES[] = {
    "application_surface",
    "argument",
    "argument0",
    "argument1",
    "argument10",
    "argument11",
    "argument12",
    "argument13",
    "argument14",
    "argument15",
    "argument2",
    "argument3",
    "argument4",
    "argument5",
    "argument6",
    "argument7",
    "argument8",
    "argument9",
    "argument_count",
    "argument_relative",
    "async_load",
    "background_alpha",
    "background_blend",
    "background_color",
    "background_colour",
    "background_foreground",
    "background_height",
    "background_hspeed",
    "background_htiled",
    "background_index",
    "background_showcolor",
    "background_showcolour",
    "background_visible",
    "background_vspeed",
    "background_vtiled",
    "background_width",
    "background_x",
    "background_xscale",
    "background_y",
    "background_yscale",
    "browser_height",
    "browser_width",
    "caption_health",
    "caption_lives",
    "caption_score",
    "current_day",
    "current_hour",
    "current_minute",
    "current_month",
    "current_second",
    "current_time",
    "current_weekday",
    "current_year",
    "cursor_sprite",
    "debug_mode",
    "delta_time",
    "display_aa",
    "error_last",
    "error_occurred",
    "event_action",
    "event_number",
    "event_object",
    "event_type",
    "fps",
    "fps_real",
    "game_display_name",
    "game_id",
    "game_project_name",
    "game_save_id",
    "plovik_version",
    "health",
    "instance_count",
    "instance_id",
    "keyboard_key",
    "keyboard_lastchar",
    "keyboard_lastkey",
    "keyboard_string",
    "lives",
    "mouse_button",
    "mouse_lastbutton",
    "mouse_x",
    "mouse_y",
    "os_browser",
    "os_device",
    "os_type",
    "os_version",
    "pointer_invalid",
    "pointer_null",
    "program_directory",
    "room",
    "room_caption",
    "room_first",
    "room_height",
    "room_last",
    "room_persistent",
    "room_speed",
    "room_width",
    "score",
    "secure_mode",
    "show_health",
    "show_lives",
    "show_score",
    "temp_directory",
    "transition_color",
    "transition_kind",
    "transition_steps",
    "undefined",
    "view_angle",
    "view_current",
    "view_enabled",
    "view_hborder",
    "view_hport",
    "view_hspeed",
    "view_hview",
    "view_object",
    "view_surface_id",
    "view_camera",
    "view_vborder",
    "view_visible",
    "view_vspeed",
    "view_wport",
    "view_wview",
    "view_xport",
    "view_xview",
    "view_yport",
    "view_yview",
};

// Copies the bytes instead of casting the pointer, which would break the aliasing rules. The bit
// pattern is kept exactly, so a caller can ask for one particular NaN.
double real_from_bits(uint64_t bits) {
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

// Fills the object in three passes: engine functions, constants, then built-in variables. The last
// pass also rebuilds the realm's list of per-instance accessors, which JS_InitInstanceProperties
// reads for each new instance.
void fill_builtins(VQObjectBase* builtins) {
    for (int32_t i = 0; i < Function_Count(); ++i) {
        const RFunction* entry = Function_Entry(i);
        ScriptValue function;
        JS_NewNativeFunction(&function, entry->routine, entry->argument_count);
        JS_SetOwnValue(builtins, entry->name, &function, JS_ENUMERABLE);
    }
    const char* name = nullptr;
    const ScriptValue* value = nullptr;
    for (int32_t i = 0; constant_entry(i, &name, &value); ++i) {
        // The name global is left out because JS_InitGlobalObject defines it on the global object,
        // as a reference to that object itself.
        if (std::strcmp(name, "global") != 0) JS_SetOwnValue(builtins, name, value, JS_ENUMERABLE);
    }
    // The global built-in variables live here; the others are every instance's own, one pair per
    // variable shared by all instances (a getter or setter is told the instance it runs for).
    std::vector<JSInstanceAccessor>& per_instance = js_realm().instance_accessors;
    // Emptied first so that running the set-up again doesn't list each variable twice.
    per_instance.clear();
    for (int32_t i = 0; i < builtin_variable_count(); ++i) {
        const RVariableRoutine* entry = builtin_variable_entry(i);
        // The table may have gaps: an entry that is null or has no name is passed over, and the
        // loop goes on to the next index.
        if (entry == nullptr || entry->name == nullptr) continue;
        VQObjectBase* pair = JS_MakeNativeAccessor(entry->getter, entry->setter);
        if (!is_global_builtin_variable(entry->name)) {
            // The name is kept as a ScriptValue because it later serves as the key of a variable
            // node in every instance.
            per_instance.push_back({ScriptValue(entry->name), pair});
            continue;
        }
        ScriptValue accessor;
        JS_SetObject(&accessor, pair);
        JS_SetOwnValue(builtins, entry->name, &accessor, JS_ENUMERABLE);
    }
}

// Every resource of a kind under its name, as its index.
template <class Valid, class Name>
void add_resources(VQObjectBase* resources, int32_t count, Valid valid, Name name) {
    // Indices that aren't valid are skipped but not closed up: with a count of 3 and index 1
    // invalid, the names of 0 and 2 are stored with the values 0 and 2.
    for (int32_t index = 0; index < count; ++index) {
        if (!valid(index)) continue;
        const char* text = name(index);
        if (text == nullptr) continue;
        const ScriptValue value{double(index)};
        JS_SetOwnValue(resources, text, &value, JS_ENUMERABLE);
    }
}

}  // namespace

bool is_global_builtin_variable(const char* name) {
    for (const char* global : GLOBAL_BUILTIN_VARIABLES)
        if (std::strcmp(global, name) == 0) return true;
    return false;
}

// Runs through the created hook that JS_InitGlobalObjects installs. It depends on the list made by
// fill_builtins: while that list is empty, an instance gets its lookup routine but no built-in
// variables.
void JS_InitInstanceProperties(VQObjectBase* instance) {
    // An existing variable list is kept, so variables the instance already holds aren't lost.
    if (instance->variables() == nullptr) instance->set_variables(new CVariableList());
    instance->set_own_property(JS_OrdinaryGetOwnProperty);
    for (const JSInstanceAccessor& accessor : js_realm().instance_accessors) {
        // The node shares the name's text.
        VariableNode* node = variable_node_new_value_key(&accessor.name);
        // Each instance gets its own node, but the node refers to the one shared pair, so a change
        // to the pair would show in all instances.
        JS_SetObject(&node->value, accessor.pair);
        node->value.flags = JS_ENUMERABLE;
        instance->variables()->add_node(node);
    }
}

VQObjectBase* JS_BuiltinsObject() {
    return js_realm().builtins;
}

// Prepares the global object in place, then creates the built-ins object, fills it and links the
// two. With no global object it returns at once, so neither the built-ins object nor the accessor
// list is made.
void JS_InitGlobalObject() {
    VQObjectBase* global = g_hot.code.global_object();
    if (global == nullptr) return;
    if (global->variables() == nullptr) global->set_variables(new CVariableList());
    ScriptValue value;
    JS_SetOwnValue(global, "undefined", &value, 0);
    // An exponent of all ones with a non-zero fraction is a NaN; the same exponent with a zero
    // fraction, as used for Infinity below, is positive infinity.
    value = real_from_bits(0x7FFFFFFFFFFFFFFFull);
    JS_SetOwnValue(global, "NaN", &value, 0);
    value = real_from_bits(0x7FF0000000000000ull);
    JS_SetOwnValue(global, "Infinity", &value, 0);
    // Leaves out JS_ENUMERABLE, unlike the attributes given to pv and global further down. The
    // constants above get no attributes at all.
    const uint32_t method = JS_WRITABLE | JS_CONFIGURABLE;
    JS_AddMethod(global, "isNaN", JS_isNaN, 0, method);
    JS_AddMethod(global, "isFinite", JS_isFinite, 0, method);
    JS_AddMethod(global, "parseInt", JS_parseInt, 0, method);
    JS_AddMethod(global, "parseFloat", JS_parseFloat, 0, method);
    // These names exist on the global object, but calling one throws a ReferenceError.
    for (const char* name : {"decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"})
        JS_AddMethod(global, name, JS_UnimplementedFunction, 0, method);
    global->set_prototype(js_realm().object_prototype);
    global->set_class_name("Object");
    global->flags |= 1;
    global->set_own_property(JS_OrdinaryGetOwnProperty);
    // Internal routines are stored as plain pointers under bracketed names. The pointer carries no
    // signature, so whoever reads one has to cast it back to the exact type of the function stored
    // here.
    JS_SetOwnPointer(global, "[[Delete]]", reinterpret_cast<const void*>(&JS_DeleteProperty));
    JS_SetOwnPointer(global, "[[DefineOwnProperty]]",
                     reinterpret_cast<const void*>(&JS_OrdinaryDefineOwnProperty));
    ScriptValue builtins;
    JS_InitOrdinaryObject(&builtins);
    js_realm().builtins = builtins.object;
    fill_builtins(builtins.object);
    JS_SetOwnValue(global, "pv", &builtins, JS_ENUMERABLE);
    ScriptValue self;
    JS_SetObject(&self, global);
    JS_SetOwnValue(global, "global", &self, JS_ENUMERABLE);
    // Makes the built-ins object the scope of the global object. Its own scope is null, so the
    // chain ends there and can't loop back to the global object.
    global->set_scope(builtins.object);
    builtins.object->set_scope(nullptr);
}

void JS_InitGlobalObjects() {
    // Installed before the rest of the set-up, so an instance created from here on passes through
    // JS_InitInstanceProperties. The assignment replaces any hook set before.
    instance_life_hooks().created = [](CInstance* instance) { JS_InitInstanceProperties(instance); };
    // Comes before the other steps because it puts the function prototype in the realm, and the
    // steps after it create function objects.
    JS_Function_Init();
    JS_InitGlobalObject();
    JS_Object_Init();
    JS_Array_Init();
    JS_String_Init();
    JS_Math_Init();
    JS_Boolean_Init();
    JS_Error_Init();
    JS_Number_Init();
    JS_SetupDate();
    JS_RegExp_Init();
    JS_JSON_Init();
}

// Takes a snapshot of names and indices: a resource added or renamed afterwards doesn't show until
// this runs again and replaces the global resource object.
void JS_CreateResourceObject() {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* resources = made.object;
    // Later kinds win a shared name.
    add_resources(resources, Object_Count(), Object_IsValid, Object_GetName);
    // For example, if a sprite and a room are both called menu, the name ends up with the room's
    // index, because rooms are added later.
    add_resources(resources, Sprite_Count(), Sprite_IsValid, Sprite_GetName);
    // Declared outside the lambda because the lambda returns a pointer into this string. The text
    // stays valid until the next sound's name is fetched, and add_resources has stored it by then.
    std::string sound_name;
    add_resources(resources, sound_count(), sound_exists_direct, [&](int32_t index) {
        sound_name = sound_get_name_direct(index);
        return sound_name.c_str();
    });
    // A non-null name is itself the test of validity for these assets.
    add_resources(
        resources, audio_asset_count(), [](int32_t index) { return audio_asset_name(index) != nullptr; },
        audio_asset_name);
    add_resources(resources, Background_Count(), Background_IsValid, Background_GetName);
    add_resources(resources, Path_Count(), Path_IsValid, Path_GetName);
    add_resources(resources, Font_Count(), Font_IsValid, Font_GetName);
    add_resources(resources, TimeLine_Count(), TimeLine_IsValid, TimeLine_GetName);
    add_resources(resources, Script_Count(), Script_IsValid, Script_GetName);
    add_resources(resources, Room_Count(), Room_IsValid, Room_GetName);
    add_resources(resources, Shader_Count(), Shader_IsValid,
                  [](int32_t index) { return Shader_Get(index)->name.c_str(); });
    JS_SetGlobal("resource", &made, JS_ENUMERABLE);
}

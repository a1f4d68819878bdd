// Map built-ins. Each holds DsMutex for its whole run: worker threads create and fill maps.
#include "engine/code/error_channel.h"
#include "engine/support/ds_builtin_support.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_storage.h"
#include "engine/support/ds_text_form.h"

namespace {
CDS_Map* map_arg(ScriptValue* args, int i) {
    return ds_arg(g_support.ds.maps, args, i);
}

// Undefined tells the script that there is no such entry, which is how a walk over the keys ends.
void key_result(ScriptValue& result, const DsMapNode* node) {
    if (node == nullptr) return value_set_undefined(&result);
    ds_copy_unmarked(&result, &node->key);
}

// ds_map_add_list / ds_map_add_map: the value must be a plain real naming a live structure.
template <class T>
void add_nested(ScriptValue& result, ScriptValue* args, DsTable<T>& table, uint32_t mark, const char* error) {
    DsLock lock;
    // Set first, so that each early return below leaves 0 as the result.
    ds_result_real(result, 0.0);
    CDS_Map* map = map_arg(args, 0);
    if (map == nullptr) return;
    const ScriptValue& value = args[2];
    const double x = value.real;
    // The range is tested before the cast because converting an out-of-range double to int32_t is
    // undefined behaviour. NaN fails both comparisons and is rejected by the negation. The cast
    // truncates, so 3.7 looks up handle 3.
    if (value.kind != VALUE_REAL || !(x > -2147483649.0 && x < 2147483648.0) ||
        table.get(int32_t(x)) == nullptr)
        return ShowRuntimeError(error, false);
    ScriptValue marked(x);
    marked.kind |= mark;
    // An existing key gives 0 and keeps its old value, so the new structure is then not attached
    // to the map.
    ds_result_real(result, map->add(&args[1], &marked) ? 1.0 : 0.0);
}

// ds_map_replace_list / ds_map_replace_map: the handle is read as an int32; the value keeps the low
// 28 bits of its kind word and takes the mark in place of its top four.
template <class T>
void replace_nested(ScriptValue& result, ScriptValue* args, DsTable<T>& table, uint32_t mark,
                    const char* error) {
    DsLock lock;
    ds_result_real(result, 0.0);
    CDS_Map* map = map_arg(args, 0);
    if (map == nullptr) return;
    const int32_t handle = arg_int32(args, 2);
    if (table.get(handle) == nullptr) return ShowRuntimeError(error, false);
    // A map stored inside itself would be reached again while it is being destroyed. The check
    // applies to map marks only, since an equal number in the list table names a different
    // structure.
    if (mark == VALUE_MARK_MAP && g_support.ds.maps.get(handle) == map)
        return ShowRuntimeError("Unable to use same map for replace", false);
    ScriptValue marked(args[2]);
    // Clearing the top four bits first keeps a mark already on the value from combining with the
    // new one.
    marked.kind = (marked.kind & 0x0FFFFFFFu) | mark;
    // 1 means an existing value was replaced. A new key is stored too, yet gives 0, the same
    // result as the error paths.
    ds_result_real(result, map->replace(&args[1], &marked) ? 1.0 : 0.0);
}
}  // namespace

DS_BUILTIN_DEFINE(ds_map_clear) {
    // CDS_Map::clear takes DsMutex again, which works because the lock is recursive.
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) map->clear();
}

DS_BUILTIN_DEFINE(ds_map_copy) {
    // One lock covers both lookups and the copy, so neither map can change in between through
    // another built-in here.
    DsLock lock;
    CDS_Map* destination = map_arg(args, 0);
    if (destination == nullptr) return;
    CDS_Map* source = map_arg(args, 1);
    if (source != nullptr) destination->copy_from(*source);
}

DS_BUILTIN_DEFINE(ds_map_size) {
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) ds_result_real(result, map->size());
}

DS_BUILTIN_DEFINE(ds_map_empty) {
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) ds_result_real(result, map->size() == 0 ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_map_add) {
    DsLock lock;
    // 0 is the answer for an unusable handle as well as for a key that already exists.
    ds_result_real(result, 0.0);
    if (CDS_Map* map = map_arg(args, 0)) ds_result_real(result, map->add(&args[1], &args[2]) ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_map_set) {
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) map->set(&args[1], &args[2]);
}

DS_BUILTIN_DEFINE(ds_map_set_pre) {
    DsLock lock;
    // Assigned before the map is looked up, so the script gets the written value back even when
    // the handle names no map.
    value_assign(&result, &args[2]);
    if (CDS_Map* map = map_arg(args, 0)) map->set(&args[1], &args[2]);
}

DS_BUILTIN_DEFINE(ds_map_set_post) {
    DsLock lock;
    // The result doubles as the receiver of the old value. Writing 9 over 5 returns 5, while
    // writing 9 under a new key returns 9.
    if (CDS_Map* map = map_arg(args, 0)) map->set(&args[1], &args[2], &result);
}

DS_BUILTIN_DEFINE(ds_map_replace) {
    DsLock lock;
    // 0 covers both an unusable handle and a key that had to be added; only a real replacement
    // gives 1.
    ds_result_real(result, 0.0);
    if (CDS_Map* map = map_arg(args, 0)) ds_result_real(result, map->replace(&args[1], &args[2]) ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_map_add_list) {
    add_nested(result, args, g_support.ds.lists, VALUE_MARK_LIST, "Invalid list index for value");
}

DS_BUILTIN_DEFINE(ds_map_add_map) {
    add_nested(result, args, g_support.ds.maps, VALUE_MARK_MAP, "Invalid map index for value");
}

DS_BUILTIN_DEFINE(ds_map_replace_list) {
    replace_nested(result, args, g_support.ds.lists, VALUE_MARK_LIST, "Invalid list index for value");
}

DS_BUILTIN_DEFINE(ds_map_replace_map) {
    replace_nested(result, args, g_support.ds.maps, VALUE_MARK_MAP, "Invalid map index for value");
}

DS_BUILTIN_DEFINE(ds_map_delete) {
    DsLock lock;
    // Whether the key was there is not reported to the script.
    if (CDS_Map* map = map_arg(args, 0)) map->remove(&args[1]);
}

DS_BUILTIN_DEFINE(ds_map_exists) {
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) ds_result_real(result, map->find(&args[1]) != nullptr ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_map_find_value) {
    // The lock must last until the value has been copied out, because the node belongs to the map
    // and another thread could free it.
    DsLock lock;
    CDS_Map* map = map_arg(args, 0);
    if (map == nullptr) return;
    const DsMapNode* node = map->find(&args[1]);
    if (node == nullptr) return value_set_undefined(&result);
    ds_copy_unmarked(&result, &node->value);
}

DS_BUILTIN_DEFINE(ds_map_find_first) {
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) key_result(result, map->first());
}

DS_BUILTIN_DEFINE(ds_map_find_last) {
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) key_result(result, map->last());
}

// A step searches for the given key from the start of the map, so walking n entries this way costs
// on the order of n * n comparisons.
DS_BUILTIN_DEFINE(ds_map_find_next) {
    DsLock lock;
    CDS_Map* map = map_arg(args, 0);
    if (map == nullptr) return;
    const DsMapNode* node = map->find_by_walk(&args[1]);
    // A key no longer in the map gives undefined, just as the last key does, so deleting the
    // current key during a walk ends it early.
    key_result(result, node != nullptr ? map->next(node) : nullptr);
}

// Mirrors ds_map_find_next towards the start; the first key and an absent key both give undefined.
DS_BUILTIN_DEFINE(ds_map_find_previous) {
    DsLock lock;
    CDS_Map* map = map_arg(args, 0);
    if (map == nullptr) return;
    const DsMapNode* node = map->find_by_walk(&args[1]);
    key_result(result, node != nullptr ? map->previous(node) : nullptr);
}

DS_BUILTIN_DEFINE(ds_map_write) {
    // Held while the text is built, so the written form shows the map at one moment.
    DsLock lock;
    if (CDS_Map* map = map_arg(args, 0)) text_set(&result, ds_map_write_text(*map).c_str());
}

DS_BUILTIN_DEFINE(ds_map_read) {
    DsLock lock;
    CDS_Map* map = map_arg(args, 0);
    if (map == nullptr) return;
    const char* text = arg_string(args, 1);
    // Null from an argument that is not a string leaves the map untouched; a null string is passed
    // on to the reader.
    if (text == nullptr && args[1].kind_of() != VALUE_STRING) return;
    ds_map_read_text(*map, text);
}

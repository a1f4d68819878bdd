/*
 * Keeps the objects in two views that must agree: a hash that owns them, and a vector by index
 * whose address and size are published for Object_Get. Objects enter both through put, from the
 * data chunk or one at a time, and Object_LinkParents then turns parent indexes into pointers. An
 * object deleted during play leaves both views but waits on the retired list until Object_Reset or
 * Object_Finish frees it.
 */
#include "engine/object/object_table.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/hash.h"
#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_header.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_state.h"

namespace {

// Retired objects have already left the hash, so none is deleted twice. The swap with an empty
// vector gives up the list's storage as well.
void free_retired() {
    for (CObject* object : g_object.table.retired) delete object;
    std::vector<CObject*>().swap(g_object.table.retired);
}

Hash<CObject>& Map() {
    if (g_object.table.objects == nullptr) g_object.table.objects = new Hash<CObject>(512);
    return *g_object.table.objects;
}

// Must follow any change that can move or resize the vector, or Object_Get would read through an
// old address or size.
void publish_by_index() {
    object_publish_objects(g_object.table.by_index.data(), uint32_t(g_object.table.by_index.size()));
}

// The object goes in at the index, in the map and by index.
void put(int32_t index, CObject* object) {
    Map().insert(index, object);
    std::vector<CObject*>& by_index = g_object.table.by_index;
    if (size_t(index) >= by_index.size()) by_index.resize(size_t(index) + 1, nullptr);
    by_index[size_t(index)] = object;
    publish_by_index();
}

// No object is at the index any more (the map's own removal done).
void forget(int32_t index) {
    // Nothing is published again here: the vector does not move, so Object_Get sees the null
    // through the address it has.
    if (size_t(index) < g_object.table.by_index.size()) g_object.table.by_index[size_t(index)] = nullptr;
}

void forget_all() {
    std::vector<CObject*>().swap(g_object.table.by_index);
    // With a size of 0 published, Object_Get answers null for every index.
    publish_by_index();
}

}  // namespace

// Unlike Object_Finish, leaves an empty hash in place and clears the mark.
void Object_Reset() {
    free_retired();
    if (g_object.table.objects != nullptr) {
        g_object.table.objects->clear(kHashDeleteValue);
        delete g_object.table.objects;
    }
    g_object.table.objects = new Hash<CObject>(512);
    forget_all();
    g_object.table.count = 0;
    g_object.table.mark = false;
}

void Object_SetTableMark() {
    g_object.table.mark = true;
}

bool Object_TableMark() {
    return g_object.table.mark;
}

bool Object_LoadChunk(ChunkReader& reader) {
    const std::vector<uint32_t> entries = reader.PointerList(reader.Start());
    if (!reader.Ok()) return false;
    // Set before the loop because each Load is given the full count. Empty entries count too:
    // entries {a, 0, b} give a count of 3 with objects at 0 and 2 only.
    g_object.table.count = int32_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == 0) continue;
        // On a failure here or in Load, the objects already put stay in the table and their
        // parents are not linked.
        if (!reader.Record(entries[i], 36)) return false;
        auto* object = new CObject(int32_t(i));
        if (!object->Load(reader, entries[i], GameHeader().version, g_object.table.count)) {
            delete object;
            reader.Fail("object " + std::to_string(i) + " cannot be read");  // kept when Load said why
            return false;
        }
        put(int32_t(i), object);
    }
    // Linked only once all are in, as a parent may have a higher index than its child.
    Object_LinkParents();
    return true;
}

CObject* Object_Add(int32_t index, const char* name, int32_t parent) {
    if (index < 0) return nullptr;
    // A replaced object is deleted at once, not retired, so pointers to it end here. Children keep
    // their old parent pointer until Object_LinkParents runs.
    Map().remove(index, kHashDeleteValue);
    auto* object = new CObject(index);
    object->name = name != nullptr ? name : "";
    object->parent_index = parent;
    put(index, object);
    // The count is one past the highest index, not the number of objects: adding index 10 to a
    // count of 3 makes it 11.
    if (index >= g_object.table.count) g_object.table.count = index + 1;
    return object;
}

bool Object_IsValid(int32_t index) {
    return Object_Get(index) != nullptr;
}

const char* Object_GetName(int32_t index) {
    const CObject* object = Object_Get(index);
    return object != nullptr ? object->name.c_str() : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
    if (name == nullptr || g_object.table.objects == nullptr) return -1;
    int32_t found = -1;
    // The whole hash is walked without relying on its order, so the smallest matching key is kept.
    for (Hash<CObject>::Iterator it(*g_object.table.objects); !it.Done(); it.Next())
        if (it.Value() != nullptr && it.Value()->name == name && (found < 0 || it.Key() < found))
            found = it.Key();
    return found;
}

int32_t Object_Count() {
    return g_object.table.count;
}

// Parents are worked out afresh from parent_index, which a cut leaves unchanged. A parent that is
// out of range or no longer in the table becomes null.
void Object_LinkParents() {
    if (g_object.table.objects == nullptr) return;
    for (Hash<CObject>::Iterator it(*g_object.table.objects); !it.Done(); it.Next()) {
        CObject* object = it.Value();
        if (object == nullptr) continue;
        const int32_t parent = object->parent_index;
        object->parent = parent >= 0 && parent <= 99999 ? Object_Get(parent) : nullptr;
    }
    // A chain longer than the number of objects loops: the link that closes it is cut.
    for (Hash<CObject>::Iterator it(*g_object.table.objects); !it.Done(); it.Next()) {
        CObject* object = it.Value();
        int32_t steps = 0;
        // Two cases end the walk: a link back to the starting object, and a loop further up that
        // the start is not part of. With 3 objects linked A to B, B to C and C to B, a walk from A
        // takes its fourth step at B, 4 > 3, and cuts B's link.
        for (CObject* o = object; o != nullptr && o->parent != nullptr; o = o->parent)
            if (++steps > g_object.table.count || o->parent == object) {
                o->parent = nullptr;
                break;
            }
    }
}

bool Object_Prepare() {
    VerboseConsole.Output("Preparing %d objects:\n", g_object.table.count);
    if (g_object.table.objects != nullptr) {
        for (Hash<CObject>::Iterator it(*g_object.table.objects); !it.Done(); it.Next()) {
            CObject* object = it.Value();
            if (object == nullptr) continue;
            VerboseConsole.Output("\tObjects %d: %s\n", it.Key(), object->name.c_str());
            g_object.table.preparing = it.Key();
            // On failure preparing keeps this object's index, and the parents are not linked
            // again.
            if (!object->PrepareEvents()) return false;
        }
    }
    g_object.table.preparing = -1;
    Object_LinkParents();
    return true;
}

int32_t object_add_direct() {
    // The count does not go down on deletion, so the index of a deleted object is not handed out
    // again.
    const int32_t index = g_object.table.count;
    auto* object = new CObject(index);
    object->name = "__newobject" + std::to_string(index);
    put(index, object);
    ++g_object.table.count;
    return index;
}

bool object_delete_direct(int32_t index) {
    CObject* object = Object_Get(index);
    // The hash gives up the entry without deleting the object, which the retired list then owns.
    if (object != nullptr && g_object.table.objects->remove(index, kHashKeepValue)) {
        forget(index);
        g_object.table.retired.push_back(object);
        // Children of the deleted object get a null parent, since Object_Get no longer finds it.
        Object_LinkParents();
    }
    // True even when there was no object at the index.
    return true;
}

void Object_Finish() {
    free_retired();
    forget_all();
    g_object.table.count = 0;
    if (g_object.table.objects == nullptr) return;
    g_object.table.objects->clear(kHashDeleteValue);
    delete g_object.table.objects;
    // Null lets Map make a new hash if an object is added later.
    g_object.table.objects = nullptr;
}

#include "engine/object/object_table.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/hash.h"
#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_header.h"

namespace {

Hash<CObject>* g_objects = nullptr;
int32_t g_objectCount = 0;
bool g_tableMark = false;
// Objects deleted while the game runs. An event may delete its own object while a pass walks that
// object's lists, and the collision pairs point at objects: they are freed with the table.
std::vector<CObject*> g_retired;

void free_retired() {
    for (CObject* object : g_retired) delete object;
    std::vector<CObject*>().swap(g_retired);
}

Hash<CObject>& Map() {
    if (g_objects == nullptr) g_objects = new Hash<CObject>(512);
    return *g_objects;
}

}  // namespace

// The object whose events are being prepared; error reports name it.
int32_t g_preparingObject = -1;

void Object_Reset() {
    free_retired();
    if (g_objects != nullptr) {
        g_objects->clear(kHashDeleteValue);
        delete g_objects;
    }
    g_objects = new Hash<CObject>(512);
    g_objectCount = 0;
    g_tableMark = false;
}

void Object_SetTableMark() {
    g_tableMark = true;
}

bool Object_TableMark() {
    return g_tableMark;
}

bool Object_LoadChunk(ChunkReader& reader) {
    const std::vector<uint32_t> entries = reader.PointerList(reader.Start());
    if (!reader.Ok()) return false;
    g_objectCount = int32_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == 0) continue;
        if (!reader.Record(entries[i], 36)) return false;
        auto* object = new CObject(int32_t(i));
        if (!object->Load(reader, entries[i], GameHeader().version, g_objectCount)) {
            delete object;
            reader.Fail("object " + std::to_string(i) + " cannot be read");  // kept when Load said why
            return false;
        }
        Map().insert(int32_t(i), object);
    }
    Object_LinkParents();
    return true;
}

CObject* Object_Add(int32_t index, const char* name, int32_t parent) {
    if (index < 0) return nullptr;
    Map().remove(index, kHashDeleteValue);
    auto* object = new CObject(index);
    object->name = name != nullptr ? name : "";
    object->parentIndex = parent;
    Map().insert(index, object);
    if (index >= g_objectCount) g_objectCount = index + 1;
    return object;
}

CObject* Object_Get(int32_t index) {
    return g_objects != nullptr ? g_objects->find(index) : nullptr;
}

bool Object_IsValid(int32_t index) {
    return Object_Get(index) != nullptr;
}

const char* Object_GetName(int32_t index) {
    const CObject* object = Object_Get(index);
    return object != nullptr ? object->name.c_str() : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
    if (name == nullptr || g_objects == nullptr) return -1;
    int32_t found = -1;
    for (Hash<CObject>::Iterator it(*g_objects); !it.Done(); it.Next())
        if (it.Value() != nullptr && it.Value()->name == name && (found < 0 || it.Key() < found))
            found = it.Key();
    return found;
}

int32_t Object_Count() {
    return g_objectCount;
}

void Object_LinkParents() {
    if (g_objects == nullptr) return;
    for (Hash<CObject>::Iterator it(*g_objects); !it.Done(); it.Next()) {
        CObject* object = it.Value();
        if (object == nullptr) continue;
        const int32_t parent = object->parentIndex;
        object->parent = parent >= 0 && parent <= 99999 ? Object_Get(parent) : nullptr;
    }
    // A chain longer than the number of objects loops: the link that closes it is cut.
    for (Hash<CObject>::Iterator it(*g_objects); !it.Done(); it.Next()) {
        CObject* object = it.Value();
        int32_t steps = 0;
        for (CObject* o = object; o != nullptr && o->parent != nullptr; o = o->parent)
            if (++steps > g_objectCount || o->parent == object) {
                o->parent = nullptr;
                break;
            }
    }
}

bool Object_Prepare() {
    VerboseConsole.Output("Preparing %d objects:\n", g_objectCount);
    if (g_objects != nullptr) {
        for (Hash<CObject>::Iterator it(*g_objects); !it.Done(); it.Next()) {
            CObject* object = it.Value();
            if (object == nullptr) continue;
            VerboseConsole.Output("\tObjects %d: %s\n", it.Key(), object->name.c_str());
            g_preparingObject = it.Key();
            if (!object->PrepareEvents()) return false;
        }
    }
    g_preparingObject = -1;
    Object_LinkParents();
    return true;
}

int32_t object_add_direct() {
    const int32_t index = g_objectCount;
    auto* object = new CObject(index);
    object->name = "__newobject" + std::to_string(index);
    Map().insert(index, object);
    ++g_objectCount;
    return index;
}

bool object_delete_direct(int32_t index) {
    CObject* object = g_objects != nullptr ? g_objects->find(index) : nullptr;
    if (object != nullptr && g_objects->remove(index, kHashKeepValue)) {
        g_retired.push_back(object);
        Object_LinkParents();
    }
    return true;
}

void Object_Finish() {
    free_retired();
    g_objectCount = 0;
    if (g_objects == nullptr) return;
    g_objects->clear(kHashDeleteValue);
    delete g_objects;
    g_objects = nullptr;
}

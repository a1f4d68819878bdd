#include "engine/interpreter/with_iterator.h"

#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/interpreter/interpreter_state.h"
#include "engine/object/object_state.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/variable/variable_access.h"

namespace {

// The collection list: an ordered set (an instance added again moves to the end), emptied after
// each gathering.
std::vector<CInstance*>& collection() {
    return g_interpreter.with_collection;
}

void collect(CInstance* instance) {
    auto& list = collection();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == instance) {
            list.erase(it);
            break;
        }
    list.push_back(instance);
}

// Entry 0 null, then the gathered instances but the last, which becomes self.
int32_t take_list(WithIterator* it, CInstance** self, CInstance** other, std::vector<CInstance*>& gathered) {
    const int32_t n = int32_t(gathered.size());
    if (n == 0) {
        gathered.clear();
        return 0;
    }
    it->list = static_cast<CInstance**>(MemAlloc(sizeof(CInstance*) * size_t(n), __FILE__, __LINE__, false));
    it->list[0] = nullptr;
    for (int32_t i = 0; i < n - 1; ++i) it->list[i + 1] = gathered[size_t(i)];
    it->cursor = it->list + n;
    *self = gathered[size_t(n - 1)];
    *other = it->saved_self;
    gathered.clear();
    return n;
}

int32_t single(WithIterator* it, CInstance** self, CInstance** other, CInstance* instance) {
    if (instance == nullptr) return 0;
    it->list = static_cast<CInstance**>(MemAlloc(sizeof(CInstance*), __FILE__, __LINE__, false));
    it->list[0] = nullptr;
    it->cursor = it->list + 1;
    *self = instance;
    *other = it->saved_self;
    return 1;
}

}  // namespace

int32_t with_collect_object(WithIterator* it, CInstance** self, CInstance** other, int32_t object_index) {
    if (const CObject* o = Object_Get(object_index))
        for (CInstance* i : InstanceStore::of_object_tree(o))
            if (i->is_live()) collect(i);
    for (const auto* pending : {&InstanceStore::object_changes(), &InstanceStore::activations()})
        for (CInstance* i : *pending)
            if (i->is_live() && i->object_index == object_index) collect(i);
    return take_list(it, self, other, collection());
}

int32_t with_begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target) {
    it->saved_self = *self;
    it->saved_other = *other;
    it->list = nullptr;
    it->cursor = nullptr;
    if (target == TARGET_NOONE || target == TARGET_GLOBAL || target == TARGET_LOCAL) return -1;
    if (target == TARGET_SELF || target == -6) return single(it, self, other, it->saved_self);
    if (target == TARGET_OTHER) return single(it, self, other, it->saved_other);
    if (target == TARGET_ALL) {
        std::vector<CInstance*>& gathered = collection();
        if (g_object.room_in_play != nullptr)
            for (CInstance* i : g_object.room_in_play->active)
                if (i->is_live()) gathered.push_back(i);
        return take_list(it, self, other, gathered);
    }
    if (target >= INSTANCE_ID_BASE) {
        CInstance* i = InstanceStore::find(target);
        return single(it, self, other, i != nullptr && i->is_live() ? i : nullptr);
    }
    if (target >= 0) return with_collect_object(it, self, other, target);
    return 0;
}

bool with_next(WithIterator* it, CInstance** self) {
    if (it->list == nullptr) return false;
    --it->cursor;
    if (*it->cursor == nullptr) return false;
    *self = *it->cursor;
    return true;
}

void with_end(WithIterator* it, CInstance** self, CInstance** other) {
    MemFree(it->list);
    it->list = nullptr;
    *self = it->saved_self;
    *other = it->saved_other;
}

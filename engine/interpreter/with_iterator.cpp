#include "engine/interpreter/with_iterator.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/interpreter/interpreter_state.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/variable/variable_access.h"

namespace {

// A block for a list of the entries: a kept list of an ended with-block, grown when too small.
// Sizes go up in powers of two, so a count that creeps up frame by frame seldom grows one.
CInstance** new_list(size_t entries) {
    InterpreterState& s = g_interpreter;
    void* kept = s.with_spare_count > 0 ? s.with_spare_lists[--s.with_spare_count] : nullptr;
    return static_cast<CInstance**>(
        MemRealloc(kept, sizeof(CInstance*) * std::bit_ceil(entries), __FILE__, __LINE__));
}

void free_list(CInstance** list) {
    if (list == nullptr) return;
    InterpreterState& s = g_interpreter;
    if (s.with_spare_count < InterpreterState::kWithSpareLists)
        s.with_spare_lists[s.with_spare_count++] = list;
    else
        MemFree(list);
}

// The collection is an ordered set in which an instance added again moves to the end, and the
// block visits it from the end back. Walking the candidates backwards, an instance's first
// sighting is its place in that order: each is taken once, by the gathering's mark, with no search.
class Gathering {
public:
    Gathering() : mark_(++g_interpreter.with_gathering), taken_(g_interpreter.with_collection) {
        taken_.clear();
    }
    // Candidates are offered in reverse of the order they are added in.
    void offer(CInstance* instance) {
        if (instance->with_gathering() == mark_) return;
        instance->set_with_gathering(mark_);
        taken_.push_back(instance);
    }
    // In visiting order: the last added first.
    std::vector<CInstance*>& taken() { return taken_; }

private:
    uint64_t mark_;
    std::vector<CInstance*>& taken_;
};

// Entry 0 null, then the instances in reverse of their visiting order but the first, which becomes
// self; the list is walked from its end.
int32_t take_list(WithIterator* it, CInstance** self, CInstance** other, std::vector<CInstance*>& visiting) {
    const int32_t n = int32_t(visiting.size());
    if (n == 0) return 0;
    it->list = new_list(size_t(n));
    it->list[0] = nullptr;
    for (int32_t k = 1; k < n; ++k) it->list[k] = visiting[size_t(n - k)];
    it->cursor = it->list + n;
    *self = visiting[0];
    *other = it->saved_self;
    visiting.clear();
    return n;
}

int32_t single(WithIterator* it, CInstance** self, CInstance** other, CInstance* instance) {
    if (instance == nullptr) return 0;
    it->list = new_list(1);
    it->list[0] = nullptr;
    it->cursor = it->list + 1;
    *self = instance;
    *other = it->saved_self;
    return 1;
}

}  // namespace

int32_t with_collect_object(WithIterator* it, CInstance** self, CInstance** other, int32_t object_index) {
    // Added in order: the object's list with its descendants, then the instances of the object
    // waiting on the object-change and activation lists.
    Gathering gathering;
    for (const auto* pending : {&InstanceStore::activations(), &InstanceStore::object_changes()})
        for (auto i = pending->rbegin(); i != pending->rend(); ++i)
            if ((*i)->is_live() && (*i)->object_index == object_index) gathering.offer(*i);
    if (const CObject* o = Object_Get(object_index)) {
        const InstancePlaces& tree = InstanceStore::of_object_tree(o);
        for (size_t n = tree.size(); n-- > 0;)
            if (tree[n]->is_live()) gathering.offer(tree[n]);
    }
    return take_list(it, self, other, gathering.taken());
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
        // The room list holds each instance once: visited from its last back to its first.
        std::vector<CInstance*>& visiting = g_interpreter.with_collection;
        visiting.clear();
        if (room_in_play() != nullptr)
            for (CInstance* i : room_in_play()->active)
                if (i->is_live()) visiting.push_back(i);
        std::reverse(visiting.begin(), visiting.end());
        return take_list(it, self, other, visiting);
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
    free_list(it->list);
    it->list = nullptr;
    *self = it->saved_self;
    *other = it->saved_other;
}

/*
 * Finds a live array by address and writes its rows for the debugger. The search starts from the
 * values the game can reach (objects, data structures, the frames of running code), then works
 * through a list of arrays still to open. The address asked for is only compared with pointers met
 * on the way and never followed itself, so a stale address ends in null. The writer relies on that
 * and sends zero rows for it.
 */
#include "engine/debug/debugger_arrays.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/script_value.h"
#include "engine/code/variable_list.h"
#include "engine/debug/debugger_writers.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/object/script_object.h"
#include "engine/script_object/js_object.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/ds_tables.h"
#include "engine/variable/global_variables.h"

namespace {

// Walks every value the game holds, and the elements of the arrays among them, until the array
// sought is met.
class array_search {
public:
    explicit array_search(uint64_t address) : address_(address) {}

    // The roots are walked first and only collect arrays in pending_; the loop after them opens
    // those arrays, which may add more. Once found_ is set, the remaining walks return early.
    SharedArray* run() {
        // The global object, every instance and every object of the object runtime.
        object(g_hot.code.global_object());
        for (int32_t i = 0; i < object_table_capacity(); ++i) object(object_table_get(i));
        for (int32_t i = 0; i < JS_ObjectCount(); ++i) object(JS_ObjectAt(i));
        structures();
        std::vector<VmFrameView> frames(static_cast<std::size_t>(kVmMaxDepth));
        const int32_t count = vm_frames(frames.data(), kVmMaxDepth);
        for (int32_t i = 0; i < count; ++i) {
            values(frames[std::size_t(i)].locals, frames[std::size_t(i)].local_count);
            values(frames[std::size_t(i)].arguments, frames[std::size_t(i)].argument_count);
        }
        // Arrays inside the arrays met so far.
        while (!pending_.empty() && found_ == nullptr) {
            const SharedArray* array = pending_.back();
            pending_.pop_back();
            for (int32_t r = 0; r < array->row_count; ++r)
                values(array->rows[r].items, array->rows[r].length);
        }
        return found_;
    }

private:
    void value(const ScriptValue* v) {
        if (v->kind_of() != VALUE_ARRAY || v->array == nullptr || found_ != nullptr) return;
        // The comparison comes before the seen_ test, so the sought array is reported at its first
        // meeting and is never opened.
        if (uint64_t(reinterpret_cast<uintptr_t>(v->array)) == address_) {
            found_ = v->array;
            return;
        }
        // Each array is queued once. Without the set, an array that holds itself, directly or
        // through another, would keep the loop in run() going forever.
        if (seen_.insert(v->array).second) pending_.push_back(v->array);
    }
    void object(const VQObjectBase* o) {
        // An object may be reached from more than one of the root lists; the set keeps its slots
        // and variables from being walked again.
        if (o == nullptr || found_ != nullptr || !objects_.insert(o).second) return;
        o->for_each_slot([this](int32_t, const ScriptValue& v) { value(&v); });
        if (o->variables() == nullptr) return;
        for (const VariableNode* bucket : o->variables()->buckets)
            for (const VariableNode* node = bucket; node != nullptr; node = node->next) {
                value(&node->key);
                value(&node->value);
            }
    }
    void values(const ScriptValue* v, int32_t n) {
        for (int32_t i = 0; v != nullptr && i < n && found_ == nullptr; ++i) value(&v[i]);
    }
    void structures() {
        // Held for the whole walk, since the loops read the structures' storage through plain
        // pointers.
        DsLock lock;
        for (int32_t i = 0; i < ds_slot_count(ds_type_list); ++i)
            if (const CDS_List* l = ds_list_get(i)) values(l->values(), l->size());
        for (int32_t i = 0; i < ds_slot_count(ds_type_stack); ++i)
            if (const CDS_Stack* s = ds_stack_get(i)) values(s->values(), s->size());
        // The queue's live values begin at its head index, not at the start of its storage.
        for (int32_t i = 0; i < ds_slot_count(ds_type_queue); ++i)
            if (const CDS_Queue* q = ds_queue_get(i)) values(q->values() + q->head_index(), q->size());
        for (int32_t i = 0; i < ds_slot_count(ds_type_priority); ++i)
            if (const CDS_Priority* p = ds_priority_get(i)) {
                values(p->values(), p->size());
                values(p->priorities(), p->size());
            }
        for (int32_t i = 0; i < ds_slot_count(ds_type_grid); ++i)
            if (const CDS_Grid* g = ds_grid_get(i))
                for (int32_t y = 0; y < g->height(); ++y)
                    for (int32_t x = 0; x < g->width(); ++x) value(g->cell(x, y));
        for (int32_t i = 0; i < ds_slot_count(ds_type_map); ++i)
            if (const CDS_Map* m = ds_map_get(i))
                for (const DsMapNode* node = m->first(); node != nullptr; node = m->next(node)) {
                    value(&node->key);
                    value(&node->value);
                }
    }

    uint64_t address_;
    SharedArray* found_ = nullptr;
    std::unordered_set<const SharedArray*> seen_;
    std::unordered_set<const VQObjectBase*> objects_;
    std::vector<const SharedArray*> pending_;
};

}  // namespace

SharedArray* debug_find_array(uint64_t address) {
    if (address == 0) return nullptr;
    return array_search(address).run();
}

void debug_write_array(IBuffer* buffer, uint64_t address, int32_t first_row) {
    // The address is echoed even when no array is found, so the reply keeps its shape.
    debug_write_u64(buffer, address);
    const SharedArray* array = debug_find_array(address);
    const int32_t rows = array != nullptr && array->rows != nullptr ? array->row_count : 0;
    int32_t sent = 0;
    // A negative first row asks for a small array whole: 8 rows are all sent, while of 25 none
    // are, and the row count tells the debugger to ask again in parts.
    if (first_row < 0) {
        first_row = 0;
        sent = rows <= kDebugArrayRows ? rows : 0;
    } else {
        // With 25 rows, first row 20 sends 5, first row 0 sends 10, and first row 30 gives -5,
        // raised to 0. A missing array has 0 rows, so nothing is sent and the loop below never
        // touches the null pointer.
        sent = rows - first_row;
        if (sent > kDebugArrayRows) sent = kDebugArrayRows;
        if (sent < 0) sent = 0;
    }
    debug_write_u32(buffer, uint32_t(rows));
    debug_write_u32(buffer, uint32_t(first_row));
    debug_write_u32(buffer, uint32_t(sent));
    for (int32_t r = first_row; r < first_row + sent; ++r) {
        const ArrayRow& row = array->rows[r];
        const int32_t length = row.items != nullptr ? row.length : 0;
        debug_write_u32(buffer, uint32_t(length));
        for (int32_t i = 0; i < length; ++i) debug_write_value(buffer, &row.items[i]);
    }
}

// Priority queue built-ins.
#include "engine/support/ds_builtin_support.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_text_form.h"

namespace {
// Looks up argument 0, the queue handle, in the priority table; callers test for null before going
// on.
CDS_Priority* pq_arg(ScriptValue* args) {
    return ds_arg(g_support.ds.priorities, args, 0);
}
}  // namespace

DS_BUILTIN_DEFINE(ds_priority_clear) {
    if (CDS_Priority* pq = pq_arg(args)) pq->clear();
}

DS_BUILTIN_DEFINE(ds_priority_copy) {
    // The source is looked up only once the destination is known to exist, and without a source
    // nothing changes.
    CDS_Priority* destination = pq_arg(args);
    if (destination == nullptr) return;
    if (CDS_Priority* source = ds_arg(g_support.ds.priorities, args, 1)) destination->copy_from(*source);
}

DS_BUILTIN_DEFINE(ds_priority_size) {
    if (CDS_Priority* pq = pq_arg(args)) ds_result_real(result, pq->size());
}

DS_BUILTIN_DEFINE(ds_priority_empty) {
    if (CDS_Priority* pq = pq_arg(args)) ds_result_real(result, pq->size() == 0 ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_priority_add) {
    if (CDS_Priority* pq = pq_arg(args)) pq->add(&args[1], &args[2]);
}

DS_BUILTIN_DEFINE(ds_priority_change_priority) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    // Only the first element with an equal value is changed, and an unknown value changes nothing.
    // Writing straight into the array is enough, as the order of elements carries no meaning.
    const int32_t position = pq->find_value(&args[1]);
    if (position >= 0) value_assign(&pq->priorities()[position], &args[2]);
}

DS_BUILTIN_DEFINE(ds_priority_delete_value) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    // An unknown value gives position -1, which remove_at ignores.
    pq->remove_at(pq->find_value(&args[1]));
}

DS_BUILTIN_DEFINE(ds_priority_delete_min) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    // Preset because remove_at does not touch the result when the queue is empty, so the script
    // then gets 0. Otherwise the removed value replaces it.
    ds_result_real(result, 0.0);
    pq->remove_at(pq->min_position(), &result);
}

DS_BUILTIN_DEFINE(ds_priority_delete_max) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    // As for the minimum, an empty queue yields 0. Among equal priorities the element at the
    // lowest position goes first.
    ds_result_real(result, 0.0);
    pq->remove_at(pq->max_position(), &result);
}

DS_BUILTIN_DEFINE(ds_priority_find_priority) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    const int32_t position = pq->find_value(&args[1]);
    // An unknown value gives undefined, which a stored priority of 0 cannot be confused with.
    if (position < 0) return value_set_undefined(&result);
    value_assign(&result, &pq->priorities()[position]);
}

// Reads without removing. An empty queue gives undefined here, where ds_priority_delete_min gives
// 0.
DS_BUILTIN_DEFINE(ds_priority_find_min) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    const int32_t position = pq->min_position();
    if (position < 0) return value_set_undefined(&result);
    value_assign(&result, &pq->values()[position]);
}

DS_BUILTIN_DEFINE(ds_priority_find_max) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    // The position is used at once, since a later removal could move another element into it.
    const int32_t position = pq->max_position();
    if (position < 0) return value_set_undefined(&result);
    value_assign(&result, &pq->values()[position]);
}

DS_BUILTIN_DEFINE(ds_priority_write) {
    if (CDS_Priority* pq = pq_arg(args)) text_set(&result, ds_priority_write_text(*pq).c_str());
}

DS_BUILTIN_DEFINE(ds_priority_read) {
    CDS_Priority* pq = pq_arg(args);
    if (pq == nullptr) return;
    const char* text = arg_string(args, 1);
    // Null text is accepted only from an argument of string kind; otherwise the queue keeps its
    // contents.
    if (text == nullptr && args[1].kind_of() != VALUE_STRING) return;
    // The optional flag is read with arg_bool, and only when argc shows it was passed.
    ds_priority_read_text(*pq, text, argc > 2 && arg_bool(args, 2));
}

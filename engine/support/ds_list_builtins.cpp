// List built-ins.
#include "engine/support/ds_builtin_support.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_storage.h"
#include "engine/support/ds_text_form.h"

// The list object stays in its table and only its contents go, so the same handle can be filled
// again.
DS_BUILTIN_DEFINE(ds_list_clear) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0)) list->clear();
}

// The destination is looked up first, and an unusable source leaves it exactly as it was.
DS_BUILTIN_DEFINE(ds_list_copy) {
    CDS_List* destination = ds_arg(g_support.ds.lists, args, 0);
    if (destination == nullptr) return;
    CDS_List* source = ds_arg(g_support.ds.lists, args, 1);
    if (source != nullptr) destination->copy_from(*source);
}

DS_BUILTIN_DEFINE(ds_list_size) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0)) ds_result_real(result, list->size());
}

DS_BUILTIN_DEFINE(ds_list_empty) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0))
        ds_result_real(result, list->size() == 0 ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_list_add) {
    // A handle without a value to add is treated as a bad call, and the check comes before args is
    // read.
    if (argc < 2) return ds_report_bad_handle();
    CDS_List* list = ds_arg(g_support.ds.lists, args, 0);
    if (list == nullptr) return;
    // Argument 0 is the handle, so with argc 4 the values args[1], args[2] and args[3] are
    // appended in that order.
    for (int i = 1; i < argc; ++i) list->add(&args[i]);
}

// The list's own success flag is dropped, so the script gets no result from this call.
DS_BUILTIN_DEFINE(ds_list_insert) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0)) list->insert(arg_int32(args, 1), &args[2]);
}

DS_BUILTIN_DEFINE(ds_list_replace) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0)) list->replace(arg_int32(args, 1), &args[2]);
}

DS_BUILTIN_DEFINE(ds_list_delete) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0)) list->remove(arg_int32(args, 1));
}

DS_BUILTIN_DEFINE(ds_list_find_index) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0))
        ds_result_real(result, list->find_index(&args[1]));
}

DS_BUILTIN_DEFINE(ds_list_find_value) {
    CDS_List* list = ds_arg(g_support.ds.lists, args, 0);
    // A missing list leaves the result as it came in, whereas a position outside the list gives
    // undefined.
    if (list == nullptr) return;
    const ScriptValue* element = list->at(arg_int32(args, 1));
    if (element == nullptr) return value_set_undefined(&result);
    ds_copy_unmarked(&result, element);
}

namespace {
// Shared body of the two mark built-ins: marks the element in place, then hands its value back
// through ds_copy_unmarked, so the script receives the handle and the list keeps the mark.
void mark_element(ScriptValue& result, ScriptValue* args, uint32_t mark) {
    CDS_List* list = ds_arg(g_support.ds.lists, args, 0);
    if (list == nullptr) return;
    const int32_t position = arg_int32(args, 1);
    // Outside the list nothing is marked and the result is undefined, as ds_list_find_value gives.
    if (!list->mark(position, mark)) return value_set_undefined(&result);
    ds_copy_unmarked(&result, list->at(position));
}

// Shared body of the three set built-ins. Form 0 writes and gives no result, form 1 returns the
// new value and form 2 the old one. With 5 stored and 9 written, form 1 gives 9 and form 2 gives
// 5.
void set_element(ScriptValue& result, ScriptValue* args, int form) {
    CDS_List* list = ds_arg(g_support.ds.lists, args, 0);
    if (list == nullptr) return;
    const int32_t position = arg_int32(args, 1);
    if (form == 1) {  // pre: the value written
        // The result is filled before the write, so it holds the new value even when the list
        // rejects the position.
        value_assign(&result, &args[2]);
        list->set(position, &args[2]);
    } else if (form == 2) {  // post: the value held before
        // The old value passes through a local, so the result changes only when the write
        // succeeded.
        ScriptValue previous;
        if (list->set(position, &args[2], &previous)) value_assign(&result, &previous);
    } else {
        list->set(position, &args[2]);
    }
}
}  // namespace

DS_BUILTIN_DEFINE(ds_list_mark_as_list) {
    mark_element(result, args, VALUE_MARK_LIST);
}

DS_BUILTIN_DEFINE(ds_list_mark_as_map) {
    mark_element(result, args, VALUE_MARK_MAP);
}

DS_BUILTIN_DEFINE(ds_list_sort) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0)) list->sort(arg_bool(args, 1));
}

DS_BUILTIN_DEFINE(ds_list_shuffle) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0)) list->shuffle();
}

DS_BUILTIN_DEFINE(ds_list_set) {
    set_element(result, args, 0);
}

DS_BUILTIN_DEFINE(ds_list_set_pre) {
    set_element(result, args, 1);
}

DS_BUILTIN_DEFINE(ds_list_set_post) {
    set_element(result, args, 2);
}

DS_BUILTIN_DEFINE(ds_list_write) {
    if (CDS_List* list = ds_arg(g_support.ds.lists, args, 0))
        text_set(&result, ds_list_write_text(*list).c_str());
}

DS_BUILTIN_DEFINE(ds_list_read) {
    CDS_List* list = ds_arg(g_support.ds.lists, args, 0);
    if (list == nullptr) return;
    const char* text = arg_string(args, 1);
    // Null text stops here unless the argument is of string kind; a null string still goes on to
    // the reader.
    if (text == nullptr && args[1].kind_of() != VALUE_STRING) return;
    // The optional third argument is read only when argc shows it is there, and it counts as true
    // only above 0, so -1 means false.
    ds_list_read_text(*list, text, argc > 2 && arg_int32(args, 2) > 0);
}

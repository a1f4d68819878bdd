// Stack and queue built-ins.
#include "engine/support/ds_builtin_support.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/ds_text_form.h"

namespace {
// The text argument of a read built-in; false after the getter's report for a non-string.
bool text_arg(ScriptValue* args, int i, const char** text) {
    *text = arg_string(args, i);
    // A string argument may carry a null text pointer. The kind check lets it through, so the read
    // functions can receive null.
    return *text != nullptr || args[i].kind_of() == VALUE_STRING;
}
}  // namespace

DS_BUILTIN_DEFINE(ds_stack_clear) {
    if (CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0)) stack->clear();
}

DS_BUILTIN_DEFINE(ds_stack_copy) {
    CDS_Stack* destination = ds_arg(g_support.ds.stacks, args, 0);
    // The destination is resolved first, so when it is missing the source handle is not looked up.
    if (destination == nullptr) return;
    if (CDS_Stack* source = ds_arg(g_support.ds.stacks, args, 1)) destination->copy_from(*source);
}

DS_BUILTIN_DEFINE(ds_stack_size) {
    if (CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0)) ds_result_real(result, stack->size());
}

DS_BUILTIN_DEFINE(ds_stack_empty) {
    if (CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0))
        ds_result_real(result, stack->size() == 0 ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_stack_push) {
    // A handle without a value is reported as a bad handle here, while ds_queue_enqueue ignores
    // the same call silently.
    if (argc < 2) return ds_report_bad_handle();
    CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0);
    if (stack == nullptr) return;
    // Values go in by argument order, so the last one ends on top: pushing 1, 2, 3 in one call
    // makes 3 the first to be popped.
    for (int i = 1; i < argc; ++i) stack->push(&args[i]);
}

DS_BUILTIN_DEFINE(ds_stack_pop) {
    // The stack writes straight into the built-in's result, which becomes undefined when the stack
    // is empty.
    if (CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0)) stack->pop(&result);
}

DS_BUILTIN_DEFINE(ds_stack_top) {
    if (CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0)) stack->top(&result);
}

DS_BUILTIN_DEFINE(ds_stack_write) {
    if (CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0))
        text_set(&result, ds_stack_write_text(*stack).c_str());
}

DS_BUILTIN_DEFINE(ds_stack_read) {
    CDS_Stack* stack = ds_arg(g_support.ds.stacks, args, 0);
    const char* text = nullptr;
    // The text is looked at once the handle has resolved. The third argument is optional, and a
    // value above 0 selects the legacy record layout whatever version the text carries.
    if (stack != nullptr && text_arg(args, 1, &text))
        ds_stack_read_text(*stack, text, argc > 2 && arg_int32(args, 2) > 0);
}

DS_BUILTIN_DEFINE(ds_queue_clear) {
    if (CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0)) queue->clear();
}

DS_BUILTIN_DEFINE(ds_queue_copy) {
    CDS_Queue* destination = ds_arg(g_support.ds.queues, args, 0);
    if (destination == nullptr) return;
    if (CDS_Queue* source = ds_arg(g_support.ds.queues, args, 1)) destination->copy_from(*source);
}

DS_BUILTIN_DEFINE(ds_queue_size) {
    // The size is tail minus head, so slots already dequeued are not counted even while they still
    // occupy the block.
    if (CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0)) ds_result_real(result, queue->size());
}

DS_BUILTIN_DEFINE(ds_queue_empty) {
    if (CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0))
        ds_result_real(result, queue->size() == 0 ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_queue_enqueue) {
    if (argc < 2) return;  // the handle alone: nothing, no error
    CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0);
    if (queue == nullptr) return;
    // Argument order is also leaving order: enqueueing 1, 2, 3 in one call makes 1 the first to be
    // dequeued.
    for (int i = 1; i < argc; ++i) queue->enqueue(&args[i]);
}

DS_BUILTIN_DEFINE(ds_queue_dequeue) {
    if (CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0)) queue->dequeue(&result);
}

DS_BUILTIN_DEFINE(ds_queue_head) {
    if (CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0)) queue->head(&result);
}

DS_BUILTIN_DEFINE(ds_queue_tail) {
    if (CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0)) queue->tail(&result);
}

DS_BUILTIN_DEFINE(ds_queue_write) {
    // The text covers the whole capacity together with the head and tail indexes, so it can hold
    // more records than ds_queue_size reports.
    if (CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0))
        text_set(&result, ds_queue_write_text(*queue).c_str());
}

DS_BUILTIN_DEFINE(ds_queue_read) {
    CDS_Queue* queue = ds_arg(g_support.ds.queues, args, 0);
    const char* text = nullptr;
    // As with stacks, omitting the third argument leaves the choice of layout to the version word
    // in the text.
    if (queue != nullptr && text_arg(args, 1, &text))
        ds_queue_read_text(*queue, text, argc > 2 && arg_int32(args, 2) > 0);
}

/*
 * Defines the g_code record and returns it to its initial state. The releases come first, because
 * assigning a fresh CodeState overwrites the raw pointers without freeing what they lead to.
 */
#include "engine/code/code_reset.h"

#include "engine/base/memory_manager.h"
#include "engine/code/builtin_variable_table.h"
#include "engine/code/bytecode_breakpoints.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/code/code_object.h"
#include "engine/code/code_state.h"
#include "engine/code/constants.h"
#include "engine/code/function_table.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"

constinit CodeState g_code;

void code_state_reset() {
    Function_Free();
    builtin_variable_table_clear();
    constants_free();
    code_table_free();
    breakpoints_clear();
    Variable_NamesFree();
    bytecode_tables_clear();
    if (g_code.errors.channel.last_text != nullptr) SharedText::Delete(g_code.errors.channel.last_text);
    // The link is read before MemFree gives up the node holding it, and the destructor is called
    // by hand because MemFree only takes raw memory.
    for (VariableNode* node = g_code.free_variable_nodes; node != nullptr;) {
        VariableNode* next = node->link;
        node->~VariableNode();
        MemFree(node);
        node = next;
    }
    g_code = CodeState{};
    g_hot.code = {};
}

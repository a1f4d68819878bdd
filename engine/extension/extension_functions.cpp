/*
 * Maps extension function ids to external functions through one table indexed by id. Package
 * functions are bound at their declared ids after Extension_BindingsReset() has sized the table;
 * functions added by code are appended behind them. Extension_Call() then needs only the id.
 */
#include "engine/extension/extension_functions.h"

#include <string>
#include <vector>

#include "engine/extension/extension_package.h"
#include "engine/extension/extension_state.h"
#include "engine/extension/external_call.h"

namespace {
using Binding = ExtensionBinding;
std::vector<Binding>& bindings() {
    return g_extension.bindings;
}
}  // namespace

// Discards every earlier binding, added functions included.
void Extension_BindingsReset(int32_t count) {
    bindings().assign(size_t(count < 0 ? 0 : count), Binding{});
}

void Extension_Bind(int32_t id, int32_t external_index) {
    // An id outside the table is ignored and the table does not grow, so it must be sized first.
    if (id < 0 || size_t(id) >= bindings().size()) return;
    bindings()[size_t(id)].kind = 0;
    bindings()[size_t(id)].external_index = external_index;
}

int32_t Extension_BoundIndex(int32_t id) {
    return id >= 0 && size_t(id) < bindings().size() ? bindings()[size_t(id)].external_index : -1;
}

int32_t Extension_BindingCount() {
    return int32_t(bindings().size());
}

int32_t Extension_AddFunction(const char* name, int32_t external_index) {
    // The id is the table's old length: with 8 slots, the first added function gets 8. A null name
    // is stored empty, which leaves the function reachable by id only.
    Binding binding;
    binding.kind = external_index >= 0 ? 0 : -1;
    binding.external_index = external_index;
    binding.added_name = name != nullptr ? name : "";
    bindings().push_back(std::move(binding));
    return int32_t(bindings().size()) - 1;
}

int32_t Extension_FindFunction(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t p = 0; p < Extension_PackageCount(); ++p) {
        const CExtensionPackage* package = Extension_Package(p);
        if (package == nullptr) continue;
        for (const CExtensionFile& file : package->files)
            for (const CExtensionFunction& function : file.functions)
                if (function.name == name) return function.id;
    }
    // Searched from the back, so a later function hides an earlier added one of the same name, but
    // never a package's.
    for (size_t i = bindings().size(); i-- > 0;)
        if (!bindings()[i].added_name.empty() && bindings()[i].added_name == name) return int32_t(i);
    return -1;
}

bool Extension_Call(int32_t id, int32_t argument_count, ScriptValue* arguments, ScriptValue* result) {
    if (id < 0 || size_t(id) >= bindings().size()) return false;
    const Binding& binding = bindings()[size_t(id)];
    if (binding.kind != 0) return false;
    DLL_Call(binding.external_index, argument_count, arguments, result);
    return true;
}

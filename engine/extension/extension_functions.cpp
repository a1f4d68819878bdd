#include "engine/extension/extension_functions.h"

#include <string>
#include <vector>

#include "engine/extension/external_call.h"

namespace {
struct ExtensionFunction {
    std::string name;
    int32_t kind;  // 0 external library function, -1 unbound
    int32_t external_index;
};
std::vector<ExtensionFunction>& table() {
    static std::vector<ExtensionFunction> functions;
    return functions;
}
}  // namespace

int32_t Extension_AddFunction(const char* name, int32_t external_index) {
    table().push_back({name != nullptr ? name : "", external_index >= 0 ? 0 : -1, external_index});
    return int32_t(table().size()) - 1;
}

int32_t Extension_FindFunction(const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = table().size(); i-- > 0;)
        if (table()[i].name == name) return int32_t(i);
    return -1;
}

void Extension_Call(int32_t index, int32_t argument_count, ScriptValue* arguments, ScriptValue* result) {
    if (index < 0 || size_t(index) >= table().size()) return;
    const ExtensionFunction& f = table()[size_t(index)];
    if (f.kind == 0) DLL_Call(f.external_index, argument_count, arguments, result);
}

void Extension_Reset() {
    table().clear();
}

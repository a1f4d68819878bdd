/*
 * Checks the built-in functions and variables a project uses against those the engine has, and
 * throws std::runtime_error if some are unknown. Failures are gathered first, so one run names
 * them all.
 */
#include "tools/packer/builtin_check.h"

#include <stdexcept>

namespace {

// Returns a reference, so the fallback text is static and outlives the call.
const std::string& SourceOf(const std::map<std::string, std::string>& sources, const std::string& name) {
    static const std::string kUnknown = "the lists";
    const auto found = sources.find(name);
    return found != sources.end() ? found->second : kUnknown;
}

}  // namespace

void CheckBuiltinNames(const GameProject& project, const EngineBuiltins& engine) {
    std::set<std::string> own;
    // Scripts and extension functions may appear among the used functions, and count as known.
    for (const ScriptResource& script : project.scripts) own.insert(script.name);
    for (const ExtensionPackage& package : project.extensions)
        for (const ExtensionFile& file : package.files)
            for (const ExtensionFunction& function : file.functions) own.insert(function.name);
    std::string unknown;
    const auto refuse = [&unknown](const std::string& source, const std::string& name, const char* kind) {
        unknown += (unknown.empty() ? "" : "\n") + source + ": \"" + name + "\" is no built-in " + kind +
                   " the engine has";
    };
    for (const std::string& name : project.functions)
        if (!engine.functions.count(name) && !own.count(name))
            refuse(SourceOf(project.functionSources, name), name, "function");
    // The project's own names do not excuse a variable.
    for (const std::string& name : project.builtinVariables)
        if (!engine.variables.count(name)) refuse(SourceOf(project.variableSources, name), name, "variable");
    if (!unknown.empty()) throw std::runtime_error(unknown);
}

/*
 * Assembles all routines first and only then writes the chunk: the pointer list, the entries, and
 * after them the code bodies in the same order. Pushed texts share one table across routines,
 * while locals are numbered afresh for each. An error returns before anything is written to the
 * chunk.
 */
#include "tools/packer/bytecode_chunks.h"

#include <map>

#include "engine/code/bytecode_format.h"

namespace bytecode {

CodeChunk build_code_chunk(const std::vector<RoutineSource>& routines, const AssemblerNames& names) {
    CodeChunk out;
    std::map<std::string, int32_t> string_index;
    std::vector<std::vector<uint8_t>> codes;
    std::vector<size_t> locals_counts;
    for (const RoutineSource& routine : routines) {
        std::vector<std::string> locals;
        AssemblerNames scoped = names;
        // local.n and chain.n share one list and so mean the same variable. Uses of a, b, a give
        // 100000, 100001, 100000, and the assembler's second pass finds the same ids again.
        scoped.variable = [&](const std::string& name, int32_t scope) -> int32_t {
            if (scope != -7 && scope != kScopeLocalChain)
                return names.variable ? names.variable(name, scope) : -1;
            for (size_t i = 0; i < locals.size(); ++i)
                if (locals[i] == name) return 100000 + int32_t(i);
            locals.push_back(name);
            return 100000 + int32_t(locals.size() - 1);
        };
        scoped.string = [&](const std::string& text) -> int32_t {
            // emplace leaves a known text alone, so it keeps its first index.
            auto [it, added] = string_index.emplace(text, int32_t(out.strings.size()));
            if (added) out.strings.push_back(text);
            return it->second;
        };
        AssembledCode code = assemble(routine.text, scoped);
        if (!code.error.empty()) {
            out.error = routine.name + ": " + code.error;
            return out;
        }
        codes.push_back(std::move(code.bytes));
        locals_counts.push_back(locals.size());
    }
    ChunkBuilder& c = out.chunk;
    const size_t list = c.PointerList(routines.size());
    std::vector<size_t> relative(routines.size());
    for (size_t i = 0; i < routines.size(); ++i) {
        c.PointAt(list + 4 * i, c.Size());
        c.Text(routines[i].name);
        c.U32(uint32_t(codes[i].size()));
        c.U16(uint16_t(locals_counts[i]));
        c.U16(0);
        relative[i] = c.Size();
        c.U32(0);  // filled below
        c.U32(0);  // the entry starts its own block
    }
    for (size_t i = 0; i < routines.size(); ++i) {
        // The distance counts from this field, not from the entry's start: with a single routine
        // the code begins two words on, so the value is 8.
        c.Patch32(relative[i], uint32_t(int32_t(c.Size()) - int32_t(relative[i])));
        c.Raw(codes[i].data(), codes[i].size());
    }
    return out;
}

}  // namespace bytecode

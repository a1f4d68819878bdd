#pragma once
// The CODE chunk of a game whose code is bytecode (the newer layout: each entry names its code
// by a relative offset), assembled from the text form.

#include <string>
#include <vector>

#include "tools/packer/bytecode_assembler.h"
#include "tools/packer/chunk_builder.h"

namespace bytecode {

struct RoutineSource {
    std::string name;
    std::string text;
};

struct CodeChunk {
    ChunkBuilder chunk{"CODE"};
    // The texts the code pushes, in string-table order: they must lead the table (WriteForm).
    std::vector<std::string> strings;
    std::string error;  // "routine: line N: reason"
};

// Routine i becomes code entry i; local variables (and those of the local scope chain) are
// numbered per routine in order of first use.
// names.variable and names.function resolve the other names; names.string is not used.
CodeChunk build_code_chunk(const std::vector<RoutineSource>& routines, const AssemblerNames& names);

}  // namespace bytecode

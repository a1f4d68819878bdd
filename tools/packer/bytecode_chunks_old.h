#pragma once
// The CODE, VARI and FUNC chunks of a game whose bytecode is in the older format (header version
// below 15), assembled from the same text form as the newer chunks: the instruction words carry
// the older opcode numbers, and every named variable and function is reached through its
// reference chain, whose links the loader replaces with the ids of the names.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/bytecode_chunks.h"

namespace bytecode {

struct OldCodeChunks {
    ChunkBuilder code{"CODE"};
    ChunkBuilder variables{"VARI"};
    ChunkBuilder functions{"FUNC"};
    // The texts the code pushes, in string-table order: they must lead the table (WriteForm).
    std::vector<std::string> strings;
    std::string error;  // "routine: line N: reason" or "routine: reason"
};

// The older numbering of a current instruction word; false for an instruction the older format
// lacks (push.i, push.l, push.g, push.b and the object runtime's comparisons).
bool old_word(uint32_t word, uint32_t& old);

// Routine i becomes code entry i. Variables and functions named in the text are chained by name;
// ids written as numbers stay as they are.
OldCodeChunks build_old_code_chunks(const std::vector<RoutineSource>& routines);

}  // namespace bytecode

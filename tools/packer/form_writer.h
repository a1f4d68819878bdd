#pragma once
// Lays out chunks into a "FORM" container and fills the string table (STRG) with every text
// the chunks refer to.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/chunk_builder.h"

// Chunks are given in file order; the one tagged "STRG" is replaced by the string table built
// from the texts of all chunks, after the leading texts (which take the first entries in their
// order: the texts bytecode pushes by index). Throws std::runtime_error when a chunk is too large.
std::vector<uint8_t> WriteForm(std::vector<ChunkBuilder> chunks,
                               const std::vector<std::string>& leading = {});

#pragma once
// Action lists of object events and time-line moments: a pointer list of action records, of which
// only the code index word is read.

#include <cstdint>
#include <vector>

class ChunkReader;

// The code index of every action of the list at the offset.
std::vector<int32_t> read_action_codes(ChunkReader& reader, uint32_t offset);

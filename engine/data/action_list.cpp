/*
 * Gathers the action codes from the records of a pointer list, in list order.
 */
#include "engine/data/action_list.h"

#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"

std::vector<int32_t> read_action_codes(ChunkReader& reader, uint32_t offset) {
    std::vector<int32_t> codes;
    for (uint32_t action : reader.PointerList(offset)) {
        // The first record that fails the check ends the reading; codes already gathered are
        // returned.
        if (!reader.Record(action, gamedata::kActionRecordWords * 4)) break;
        codes.push_back(reader.I32(action + 4 * gamedata::kActionCodeWord));
    }
    return codes;
}

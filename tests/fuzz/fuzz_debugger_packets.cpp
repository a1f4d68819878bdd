// Requests from a debugger client, whole or cut short, through the request handler (watch code
// included: it must pass the bytecode checks before anything runs).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/buffer/ibuffer.h"
#include "engine/code/consoles.h"
#include "engine/debug/debugger_link.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_tables.h"

namespace {

// A few structures for the range requests to find.
void make_structures() {
    auto* list = new CDS_List;
    for (int i = 0; i < 60; ++i) {
        ScriptValue v{double(i)};
        list->add(&v);
    }
    ds_list_store(list);
    ds_grid_store(new CDS_Grid(3, 2));
    ds_map_alloc_slot();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(kDebuggerMaxRequest)) return 0;
    Console_SetPrintSuppressed(true);
    make_structures();
    IBuffer reply(1024, BUFFER_GROW, 1);
    // As it came, and with a header that claims its own length and a data command.
    ProcessDebugPacket(data, int32_t(size), &reply);
    if (size >= 16) {
        std::vector<uint8_t> bytes(data, data + size);
        const uint32_t length = uint32_t(size);
        std::memcpy(&bytes[8], &length, 4);
        static const uint8_t kCommands[] = {1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19};
        const uint32_t command = kCommands[bytes[12] % sizeof kCommands];
        std::memcpy(&bytes[12], &command, 4);
        ProcessDebugPacket(bytes.data(), int32_t(size), &reply);
    }
    debugger_link_reset();
    ds_tables_reset();
    return 0;
}

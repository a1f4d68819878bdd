// Text forms of the data structures, CSV text and serialised values.
#include <cstdint>
#include <string>

#include "engine/buffer/ibuffer.h"
#include "engine/buffer/value_serialise.h"
#include "engine/code/script_value.h"
#include "engine/io/csv_load.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "engine/support/ds_text_form.h"

// Runs one input through the text readers for lists, maps and grids, the CSV loader and the value
// reader, each starting from its own fresh structure or copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        CDS_List list;
        ds_list_read_text(list, text.c_str(), false);
        ds_list_read_text(list, text.c_str(), true);
        CDS_Map map;
        ds_map_read_text(map, text.c_str());
        CDS_Grid grid(1, 1);
        ds_grid_read_text(grid, text.c_str(), false);
    }
    std::string csv = text;
    csv_load_text(csv.data());
    // Clears the shared tables after the CSV load, so later inputs do not build on this one.
    ds_tables_reset();

    // Declared before the buffer that is given its address, so it is destroyed after it.
    std::string bytes = text;
    IBuffer buffer(bytes.data(), int32_t(bytes.size()), 0, 1, false);
    ScriptValue value;
    value_deserialise(&value, &buffer);
    return 0;
}

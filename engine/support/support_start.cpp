#include "engine/support/support_start.h"

#include "engine/base/base_report.h"
#include "engine/support/out_of_memory.h"

void support_start() {
    // Installed at static start-up already; naming it here keeps it in every program that starts.
    base_out_of_memory_set_handler(out_of_memory_handler);
}

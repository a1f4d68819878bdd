#include "engine/support/support_start.h"

#include "engine/support/out_of_memory.h"

void support_start() {
    memory_handlers_install();
}

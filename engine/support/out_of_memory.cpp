#include "engine/support/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/base/base_report.h"
#include "engine/base/process_command_line.h"
#include "engine/support/support_state.h"
#include "platform/window/message_box.h"

namespace {
// The object allocator does not pass the requested size on.
void object_allocator_failed() {
    out_of_memory_handler(0);
}
}  // namespace

void out_of_memory_set_headless(bool headless) {
    g_support.out_of_memory_headless = headless;
}

void out_of_memory_handler(size_t requested) {
    if (!g_support.out_of_memory_headless) message_box_show_error("Fatal Memory Error", "Out of Memory!");
    std::printf("Out of Memory allocating %zu bytes\n", requested);
    std::fflush(stdout);
    std::exit(-1);
}

void memory_handlers_install() {
    // The runner may have set it already, from the parsed options.
    if (raw_command_line_has("-headless")) g_support.out_of_memory_headless = true;
    std::set_new_handler(object_allocator_failed);
    base_out_of_memory_set_handler(out_of_memory_handler);
}

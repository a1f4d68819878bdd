#include "engine/support/support_reset.h"

#include "engine/support/ds_tables.h"
#include "engine/support/support_state.h"

constinit SupportState g_support;

void support_state_reset() {
    ds_tables_reset();
    g_support = SupportState{};
}

#include "engine/runner/release_mode.h"

#include "engine/graphics/vertex_buffer.h"
#include "engine/support/ds_builtins.h"

namespace {
bool g_validate = true;
}

void SetReleaseMode(bool validate) {
    g_validate = validate;
    g_DsGridCheckMode = validate;
    vertex_set_release_mode(validate);
}

bool ReleaseMode_Validating() {
    return g_validate;
}

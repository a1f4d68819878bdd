/*
 * Keeps the validation flag in the runner state and passes every change on to the grid and vertex
 * code, so they switch together.
 */
#include "engine/runner/release_mode.h"

#include "engine/graphics/vertex_buffer.h"
#include "engine/runner/runner_state.h"
#include "engine/support/ds_tables.h"

void SetReleaseMode(bool validate) {
    g_runner.release_validate = validate;
    ds_set_grid_check_mode(validate);
    vertex_set_release_mode(validate);
}

bool ReleaseMode_Validating() {
    return g_runner.release_validate;
}

#include "engine/graphics/d3d_builtins.h"

#include <cmath>
#include <cstdint>

#include "engine/code/argument_getters.h"
#include "engine/code/script_value.h"
#include "engine/function/function_table.h"
#include "engine/graphics/render_state_cache.h"

namespace {

void F_d3d_set_fog(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    const int colour = static_cast<int>(std::lround(arg_real(args, 1)));
    d3d_set_fog_direct(arg_bool(args, 0), colour, static_cast<int16_t>(arg_int32(args, 2)),
                       static_cast<int16_t>(arg_int32(args, 3)));
}

}  // namespace

void register_3d_functions(bool layerMode) {
    if (!layerMode) Function_Add("d3d_set_fog", F_d3d_set_fog, 4, 1);
}

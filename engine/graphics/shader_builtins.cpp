/*
 * Script functions for selecting shaders, looking up and uploading uniforms, and binding textures
 * to stages. Selecting a shader only marks it pending, and Shader_ApplyPending makes it current.
 * Uploads therefore go through prepare_upload, which draws the collected vertices and applies a
 * pending shader before the value is set. Functions that return something store a fallback first,
 * so a rejected argument still leaves a defined result.
 */
#include "engine/graphics/shader_builtins.h"

#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"
#include "engine/code/value_conversions.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/shader_native.h"
#include "engine/graphics/shader_selection.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"

#define ROUTINE(name) \
    void name(ScriptValue& result, CInstance*, CInstance*, [[maybe_unused]] int argc, ScriptValue* args)

namespace {

// The shader of a handle argument; reports a bad one.
ShaderRecord* shader_arg(ScriptValue* args, int i) {
    ShaderRecord* shader = Shader_Get(arg_int32(args, i));
    if (shader == nullptr) ShowRuntimeError("Illegal shader handle", false);
    return shader;
}

void apply_if_dirty() {
    if (Shader_IsDirty()) Shader_ApplyPending();
}

// Flush and apply before a uniform upload.
void prepare_upload() {
    // The order matters: the flush draws earlier vertices with the old uniform values, and the
    // apply then makes sure the upload reaches the shader the script selected last.
    GraphicsFlush();
    apply_if_dirty();
}

// The first row of an array argument as reals; false after a report.
bool FirstRow(ScriptValue* value, std::vector<double>& out) {
    // Only row 0 is read, and it must have at least one element, so callers can rely on a
    // non-empty vector after true.
    if (value->kind_of() != VALUE_ARRAY || value->array == nullptr) {
        ShowRuntimeError("Illegal argument type", false);
        return false;
    }
    const SharedArray* array = value->array;
    if (array->row_count < 1 || array->rows == nullptr || array->rows[0].length < 1) {
        ShowRuntimeError("Illegal array count", false);
        return false;
    }
    const ArrayRow& row = array->rows[0];
    out.resize(size_t(row.length));
    for (int32_t i = 0; i < row.length; ++i) out[size_t(i)] = value_to_real(&row.items[i]);
    return true;
}

// A texture value: a page entry (pointer) or a texture index. Null when it names no texture;
// *valid_entry is false for a page entry whose texture is not valid.
DeviceTexture* texture_of_value(ScriptValue* value, bool* valid_entry, int* texture_id) {
    *valid_entry = true;
    // Stays -1 for kinds that are neither pointer nor number, such as a string. That counts as "no
    // texture", not as an invalid entry.
    int id = -1;
    if (value->kind_of() == VALUE_PTR) {
        const auto* entry = static_cast<const TexturePageEntry*>(value->ptr);
        if (entry == nullptr || !GR_Texture_IsValid(entry->texture)) {
            *valid_entry = false;
            // Leaves *texture_id untouched, so callers set it to -1 beforehand.
            return nullptr;
        }
        id = entry->texture;
    } else if (value->kind_of() == VALUE_REAL || value->kind_of() == VALUE_INT32 ||
               value->kind_of() == VALUE_INT64 || value->kind_of() == VALUE_BOOL) {
        id = value_to_int32(value);
    }
    *texture_id = GR_Texture_IsValid(id) ? id : -1;
    return *texture_id >= 0 ? GR_Texture_GetDevice(id) : nullptr;
}

// The result is 1.0 unless the value names a valid texture that has a record.
void texel_size(ScriptValue& result, ScriptValue* args, bool width) {
    value_set_real(&result, 1.0);
    bool valid = true;
    int id = -1;
    texture_of_value(&args[0], &valid, &id);
    if (id < 0) return;
    const TextureRecord* record = GR_Texture_GetRecord(id);
    if (record != nullptr) value_set_real(&result, width ? record->texel_w : record->texel_h);
}

}  // namespace

// -1 selects no shader. Any other index must name an existing one, or the current selection is
// kept.
ROUTINE(shader_set) {
    (void)result;
    const int32_t index = arg_int32(args, 0);
    ShaderRecord* shader = nullptr;
    if (index != -1) {
        shader = Shader_Get(index);
        if (shader == nullptr) {
            ShowRuntimeError("Illegal shader handle", false);
            return;
        }
    }
    Shader_SetPending(shader);
    apply_if_dirty();
}

ROUTINE(shader_reset) {
    (void)result, (void)args;
    if (argc != 0) {
        ShowRuntimeError("shader_reset() - wrong number of arguments", false);
        return;
    }
    // Vertices collected so far are drawn with the shader still in force before it is dropped.
    GraphicsFlush();
    Shader_SetPending(nullptr);
    apply_if_dirty();
}

ROUTINE(shader_current) {
    (void)args;
    const ShaderRecord* shader = Shader_Pending();
    // Reports the pending shader, which is the script's latest choice even if it has not been
    // applied; -1 means none.
    value_set_real(&result, shader != nullptr ? shader->index : -1);
}

ROUTINE(shader_is_compiled) {
    value_set_real(&result, 0);
    const ShaderRecord* shader = shader_arg(args, 0);
    // An illegal handle leaves the 0 stored above, the same answer as a shader with errors.
    if (shader != nullptr) value_set_real(&result, shader->has_error ? 0 : 1);
}

ROUTINE(shaders_are_supported) {
    (void)args;
    value_set_real(&result, shaders_are_supported_direct() ? 1 : 0);
}

ROUTINE(shader_get_uniform) {
    value_set_real(&result, -1);
    const ShaderRecord* shader = shader_arg(args, 0);
    if (shader != nullptr) value_set_real(&result, shader_find_uniform(shader, arg_string(args, 1)));
}

ROUTINE(shader_get_sampler_index) {
    value_set_real(&result, -1);
    const ShaderRecord* shader = shader_arg(args, 0);
    if (shader != nullptr) value_set_real(&result, shader_find_sampler_index(shader, arg_string(args, 1)));
}

ROUTINE(shader_set_uniform_i) {
    (void)result;
    if (argc < 1) return;
    prepare_upload();
    double values[4] = {};
    // The first argument is the uniform handle, so a handle and three numbers give a count of 3.
    // Values past the fourth are ignored.
    const int count = argc - 1 > 4 ? 4 : argc - 1;
    for (int i = 0; i < count; ++i) values[i] = double(arg_int32(args, i + 1));
    shader_uniform_set_int(arg_int32(args, 0), count, values);
}

ROUTINE(shader_set_uniform_f) {
    (void)result;
    if (argc < 1) return;
    prepare_upload();
    double values[4] = {};
    const int count = argc - 1 > 4 ? 4 : argc - 1;
    for (int i = 0; i < count; ++i) values[i] = arg_real(args, i + 1);
    shader_uniform_set_float(arg_int32(args, 0), count, values);
}

ROUTINE(shader_set_uniform_i_array) {
    (void)result;
    std::vector<double> row;
    // The array is checked before prepare_upload, so a bad argument causes neither a flush nor a
    // shader change.
    if (!FirstRow(&args[1], row)) return;
    prepare_upload();
    std::vector<int> values(row.size());
    // The cast drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    for (size_t i = 0; i < row.size(); ++i) values[i] = int(row[i]);
    shader_uniform_set_int_array(arg_int32(args, 0), int(values.size()), values.data());
}

ROUTINE(shader_set_uniform_f_array) {
    (void)result;
    std::vector<double> row;
    if (!FirstRow(&args[1], row)) return;
    prepare_upload();
    std::vector<float> values(row.begin(), row.end());
    shader_uniform_set_float_array(arg_int32(args, 0), int(values.size()), values.data());
}

ROUTINE(shader_set_uniform_matrix) {
    (void)result;
    prepare_upload();
    // The matrix comes from the current world transform, not from an argument.
    shader_uniform_set_matrix(arg_int32(args, 0), 1, g_graphics.transforms.slots[kSlotWorld]);
}

ROUTINE(shader_set_uniform_matrix_array) {
    (void)result;
    std::vector<double> row;
    if (!FirstRow(&args[1], row)) return;
    // Sixteen values make one matrix and an incomplete one at the end is dropped: 40 values give 2
    // matrices and 8 are ignored. Fewer than 16 is an error.
    const int matrices = int(row.size()) / 16;
    if (matrices < 1) {
        ShowRuntimeError("Illegal array count", false);
        return;
    }
    prepare_upload();
    std::vector<float> values(row.begin(), row.begin() + matrices * 16);
    shader_uniform_set_matrix(arg_int32(args, 0), matrices, values.data());
}

ROUTINE(texture_set_stage) {
    (void)result;
    bool valid_entry = true;
    int id = -1;
    DeviceTexture* texture = texture_of_value(&args[1], &valid_entry, &id);
    // An invalid page entry leaves the stage alone, whereas a value that names no texture goes on
    // and binds null.
    if (!valid_entry) return;
    // Vertices collected so far must be drawn with the texture that is bound now.
    GraphicsFlush();
    device_texture_bind_stage(arg_int32(args, 0), texture);
}

ROUTINE(texture_get_texel_width) {
    texel_size(result, args, true);
}

ROUTINE(texture_get_texel_height) {
    texel_size(result, args, false);
}

#undef ROUTINE

// The number after each function is its argument count. The two uniform setters that take a
// varying number of values have -1 there and check argc themselves.
void register_shader_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"shader_set", shader_set, 1, 0},
        {"shader_reset", shader_reset, 0, 0},
        {"shader_current", shader_current, 0, 0},
        {"shader_is_compiled", shader_is_compiled, 1, 0},
        {"shaders_are_supported", shaders_are_supported, 0, 0},
        {"shader_get_uniform", shader_get_uniform, 2, 0},
        {"shader_get_sampler_index", shader_get_sampler_index, 2, 0},
        {"shader_set_uniform_i", shader_set_uniform_i, -1, 0},
        {"shader_set_uniform_f", shader_set_uniform_f, -1, 0},
        {"shader_set_uniform_i_array", shader_set_uniform_i_array, 2, 0},
        {"shader_set_uniform_f_array", shader_set_uniform_f_array, 2, 0},
        {"shader_set_uniform_matrix", shader_set_uniform_matrix, 1, 0},
        {"shader_set_uniform_matrix_array", shader_set_uniform_matrix_array, 2, 0},
        {"texture_set_stage", texture_set_stage, 2, 0},
        {"texture_get_texel_width", texture_get_texel_width, 1, 0},
        {"texture_get_texel_height", texture_get_texel_height, 1, 0},
    };
    add_builtins(builtins, kEntries);
}

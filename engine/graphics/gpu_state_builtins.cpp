/*
 * Lets scripts read and change render and sampler states through named built-in routines. A
 * typical setter checks its argument count, converts the script value to a 32-bit word and passes
 * it to RenderStateCache, and a getter reads the word back and turns it into a number or an array.
 * The state itself lives in that cache, so the routines here share no data of their own. Float
 * states travel as raw float bits, which means the writer and the reader of a state must agree on
 * its type. gpu_get_state and gpu_set_state carry the whole set through a ds_map, driven by two
 * key tables. Scripts can reach the routines once register_gpu_state_functions has added the table
 * at the end.
 */
#include "engine/graphics/gpu_state_builtins.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/code/value_conversions.h"
#include "engine/graphics/colour.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

// Render state index that switches separate alpha blending. gpu_set_blendmode_ext_sepalpha writes
// 1 here and the other two blend mode setters write 0; the map key "sepalphaenable" reaches it as
// well.
constexpr int kRsSeparateAlphaBlend = 33;

// Indices handed to the cache as the state argument of its sampler calls, so the numbers have to
// match the cache's own numbering and can't be reordered freely. The two repeat entries are
// inverted: 0 means the texture repeats, as gpu_get_texrepeat shows.
enum SamplerState : int {
    kMagFilter = 0,
    kMinFilter = 1,
    kRepeatOffU = 2,
    kRepeatOffV = 3,
    kMipFilter = 4,
    kMinMip = 5,
    kMaxMip = 6,
    kMipBias = 7,
    kMaxAniso = 8,
    kMipEnable = 9,
};

// One row linking a ds_map key to a state. The same struct serves both tables, so what the index
// means depends on the table the row sits in.
struct StateKey {
    const char* key;
    // A render state index in kDeviceKeys, a SamplerState in kStageKeys.
    int index;
    // Tells whether the 32-bit word holds float bits or an integer. With the wrong flag, a value
    // of 1 would be stored as 0x00000001 where 0x3F800000 is needed, or the reverse.
    bool is_float;
};

// States that exist once for the device. gpu_get_state writes these keys and gpu_set_state matches
// them in full, so a new row takes part in both directions, and a renamed key is no longer
// recognised in maps filled under the old name.
constexpr StateKey kDeviceKeys[] = {
    {"blendenable", kRsAlphaBlend, false},
    {"ztestenable", kRsDepthTest, false},
    {"zfunc", kRsDepthFunc, false},
    {"zwriteenable", kRsDepthWrite, false},
    {"fogenable", kRsFog, false},
    {"fogcolor", kRsFogColour, false},
    {"fogstart", kRsFogStart, true},
    {"fogend", kRsFogEnd, true},
    {"cullmode", kRsCullMode, false},
    {"srcblend", kRsSrcBlend, false},
    {"destblend", kRsDestBlend, false},
    {"srcblendalpha", kRsAlphaSrcBlend, false},
    {"destblendalpha", kRsAlphaDestBlend, false},
    {"sepalphaenable", kRsSeparateAlphaBlend, false},
    {"colorwriteenable", kRsColourWriteMask, false},
    {"alphatestenable", kRsAlphaTest, false},
    {"alphatestref", kRsAlphaRef, false},
    {"alphatestfunc", kRsAlphaFunc, false},
};

// States held per sampler stage. The map key is this text followed by the stage number, such as
// "magfilter0". Lookup goes by prefix, so no key in this table may be the beginning of another
// one.
constexpr StateKey kStageKeys[] = {
    {"magfilter", kMagFilter, false}, {"minfilter", kMinFilter, false}, {"mipfilter", kMipFilter, false},
    {"addressu", kRepeatOffU, false}, {"addressv", kRepeatOffV, false}, {"mipmip", kMinMip, true},
    {"maxmip", kMaxMip, true},        {"mipbias", kMipBias, true},      {"maxaniso", kMaxAniso, false},
    {"mipenable", kMipEnable, false},
};

// Reinterprets the word instead of converting it: 0x3F800000 becomes 1.0, not 1065353216. Copying
// the bytes avoids the undefined behaviour of reading an integer through a float pointer.
float float_of(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Inverse of float_of, so 1.0 gives 0x3F800000. Used wherever a float state is written.
uint32_t bits_of(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Inverse of state_bits for words read from the cache. Integer words are taken as unsigned, so
// 0xFFFFFFFF comes out as 4294967295; a double holds any 32-bit integer or float exactly, and
// state_bits turns that number back into the same word.
double state_value(uint32_t bits, bool is_float) {
    return is_float ? double(float_of(bits)) : double(bits);
}

// A number as a state's 32 bits: float bits for float states, else the integer's low 32 bits.
uint32_t state_bits(double value, bool is_float) {
    // The number is narrowed to float first, so digits beyond float precision are lost before the
    // bits are taken.
    if (is_float) return bits_of(float(value));
    // Numbers no 64-bit integer holds (and NaN) give 0.
    return value > -9.2e18 && value < 9.2e18 ? uint32_t(int64_t(value)) : 0u;
}

// Gives the raw word. The caller has to know whether it is a flag, an integer or float bits.
uint32_t Render(int index) {
    return RenderStateCache::get_render_state(index);
}

void set_render(int index, uint32_t value) {
    RenderStateCache::set_render_state(index, value);
}

// Gives one sampler state the same word on each stage from 0 to kSamplerStages - 1, which is how
// the setters without a stage argument work.
void set_all_stages(int state, uint32_t value) {
    for (int stage = 0; stage < kSamplerStages; ++stage)
        RenderStateCache::set_sampler_state(stage, state, value);
}

// Drops a write to a stage that doesn't exist, without a report. The unsigned comparison covers
// both ends at once: -1 turns into 4294967295 and fails the same test as a stage that is too high.
void set_stage(int32_t stage, int state, uint32_t value) {
    if (uint32_t(stage) < uint32_t(kSamplerStages)) RenderStateCache::set_sampler_state(stage, state, value);
}

// Returns void, which lets a void routine report and leave in one statement with return
// Refuse(...).
void Refuse(const char* text) {
    ShowRuntimeError(text, false);
}

// The elements of an array argument's first row when it holds `count` of them (at least
// `count` when `at_least`), else null.
ScriptValue* ArrayOf(ScriptValue& value, int count, bool at_least) {
    // The kind is tested before the array pointer is touched, and the row count before rows[0] is
    // read; changing this order could read a member that isn't valid for the value.
    if (value.kind_of() != VALUE_ARRAY || value.array == nullptr || value.array->row_count < 1)
        return nullptr;
    // Taken by reference, so the pointer handed back leads into the script's own array rather than
    // to a copy. The callers read from it at once and don't keep it.
    const ArrayRow& row = value.array->rows[0];
    return row.length == count || (at_least && row.length > count) ? row.items : nullptr;
}

// The values of a setter that takes n numbers, or one array of them; null after the report.
ScriptValue* setter_values(int argc, ScriptValue* args, int n, bool at_least, const char* array_text,
                           const char* count_text) {
    // Separate arguments and array elements are both ScriptValue sequences, so after this choice a
    // caller reads v[0] to v[n-1] with the same arg_ getters in either case.
    if (argc == n) return args;
    // A lone argument must be the array form, since the callers ask for two or four values. A
    // wrong type or length is reported with the array text, while other argument counts get the
    // count text below.
    if (argc == 1) {
        ScriptValue* items = ArrayOf(args[0], n, at_least);
        if (items == nullptr) Refuse(array_text);
        return items;
    }
    Refuse(count_text);
    return nullptr;
}

// Setters: the result is -1 whatever happens.

// One argument, one render state.
void set_one(ScriptValue& result, int argc, ScriptValue* args, int index, bool as_bool, const char* text) {
    // Written before the count check so that the refusal path carries the result as well.
    result_set_real(result, -1);
    if (argc != 1) return Refuse(text);
    // With as_bool the state receives exactly 0 or 1. Without it the integer is stored as given,
    // so a setter called with 5 stores 5; get_flag still reports that as 1.
    set_render(index, as_bool ? (arg_bool(args, 0) ? 1 : 0) : uint32_t(arg_int32(args, 0)));
}

// Passes the integer through unchanged, unlike gpu_set_zwriteenable and gpu_set_alphatestenable,
// which reduce their argument to 0 or 1.
BUILTIN_ROUTINE(gpu_set_blendenable) {
    set_one(result, argc, args, kRsAlphaBlend, false,
            "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)");
}

BUILTIN_ROUTINE(gpu_set_ztestenable) {
    set_one(result, argc, args, kRsDepthTest, false,
            "gpu_set_ztestenable() - wrong number of parameters (takes a single true\false parameter)");
}

BUILTIN_ROUTINE(gpu_set_zfunc) {
    set_one(result, argc, args, kRsDepthFunc, false, "gpu_set_zfunc() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_zwriteenable) {
    set_one(result, argc, args, kRsDepthWrite, true,
            "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)");
}

BUILTIN_ROUTINE(gpu_set_cullmode) {
    set_one(result, argc, args, kRsCullMode, false,
            "gpu_set_cullmode() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_alphatestenable) {
    set_one(result, argc, args, kRsAlphaTest, true,
            "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\false parameter)");
}

BUILTIN_ROUTINE(gpu_set_alphatestref) {
    set_one(result, argc, args, kRsAlphaRef, false,
            "gpu_set_alphatestref() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_alphatestfunc) {
    set_one(result, argc, args, kRsAlphaFunc, false,
            "gpu_set_alphatestfunc() - should be passed a single parameter");
}

// Takes enable, colour, start and end, either as four arguments or as one array of exactly four
// values. A count of one that isn't such an array, or any other count, is reported and changes no
// state.
BUILTIN_ROUTINE(gpu_set_fog) {
    result_set_real(result, -1);
    ScriptValue* v = setter_values(
        argc, args, 4, false, "gpu_set_fog() - invalid array (must be 4 values)",
        "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))");
    if (v == nullptr) return;
    // All four values are converted before the first state is written, even when fog is being
    // turned off.
    const int32_t on = arg_int32(v, 0);
    const int32_t colour = arg_int32(v, 1);
    const float start = arg_float(v, 2), end = arg_float(v, 3);
    set_render(kRsFog, uint32_t(on));
    // Turning fog off leaves the stored colour and distances as they were, so they can still be
    // read back afterwards.
    if (on == 0) return;
    set_render(kRsFogColour, colour_to_argb_alpha_byte(uint32_t(colour), 255));
    // Start and end are float states, so their bits are stored. gpu_get_fog undoes this with
    // float_of.
    set_render(kRsFogStart, bits_of(start));
    set_render(kRsFogEnd, bits_of(end));
}

BUILTIN_ROUTINE(gpu_set_blendmode) {
    result_set_real(result, -1);
    if (argc != 1) return Refuse("gpu_set_blendmode() - should be passed a single parameter");
    blend_mode_set_preset(arg_int32(args, 0));
    // Clears the switch that an earlier gpu_set_blendmode_ext_sepalpha set to 1, so the alpha
    // channel doesn't go on using factors of its own.
    set_render(kRsSeparateAlphaBlend, 0);
}

BUILTIN_ROUTINE(gpu_set_blendmode_ext) {
    result_set_real(result, -1);
    // The array form may be longer than two here: only the first two elements are used, so an
    // array of four factors from gpu_get_blendmode_ext_sepalpha is accepted and its alpha pair
    // ignored.
    ScriptValue* v =
        setter_values(argc, args, 2, true, "gpu_set_blendmode_ext() - invalid array (must be 2 values)",
                      "gpu_set_blendmode_ext() - should be passed two parameters");
    if (v == nullptr) return;
    blend_mode_set_factors(uint32_t(arg_int32(v, 0)), uint32_t(arg_int32(v, 1)));
    set_render(kRsSeparateAlphaBlend, 0);
}

BUILTIN_ROUTINE(gpu_set_blendmode_ext_sepalpha) {
    result_set_real(result, -1);
    ScriptValue* v = setter_values(argc, args, 4, false,
                                   "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)",
                                   "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters");
    if (v == nullptr) return;
    // Order of the values is colour source, colour destination, alpha source, alpha destination,
    // the same order in which gpu_get_blendmode_ext_sepalpha returns them.
    set_render(kRsSrcBlend, uint32_t(arg_int32(v, 0)));
    set_render(kRsDestBlend, uint32_t(arg_int32(v, 1)));
    set_render(kRsAlphaSrcBlend, uint32_t(arg_int32(v, 2)));
    set_render(kRsAlphaDestBlend, uint32_t(arg_int32(v, 3)));
    // Turns on separate alpha blending along with the two alpha factors. The flag stays at 1 until
    // another blend mode setter, or a map with "sepalphaenable", changes it.
    set_render(kRsSeparateAlphaBlend, 1);
}

BUILTIN_ROUTINE(gpu_set_colourwriteenable) {
    result_set_real(result, -1);
    ScriptValue* v =
        setter_values(argc, args, 4, false, "gpu_set_colourwriteenable() - invalid array (must be 4 values)",
                      "gpu_set_colourwriteenable() - should be passed four parameters");
    if (v == nullptr) return;
    // Packs four flags into one word, value i going to bit i. The values 1, 0, 1, 0 set bits 0 and
    // 2 and give mask 5. Any non-zero value counts as on, and since the mask starts at 0, channels
    // passed as 0 are switched off rather than left alone.
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (arg_int32(v, i) != 0) mask |= 1u << i;
    set_render(kRsColourWriteMask, mask);
}

// Filter and repeat go through the texture_set_ functions instead of sampler_all, and take a
// boolean instead of a state word.
BUILTIN_ROUTINE(gpu_set_texfilter) {
    result_set_real(result, -1);
    if (argc != 1) return Refuse("gpu_set_texfilter() - should be passed a single parameter");
    texture_set_interpolation_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(gpu_set_texfilter_ext) {
    result_set_real(result, -1);
    if (argc != 2)
        return Refuse("gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)");
    texture_set_interpolation_ext_direct(arg_int32(args, 0), arg_bool(args, 1));
}

BUILTIN_ROUTINE(gpu_set_texrepeat) {
    result_set_real(result, -1);
    if (argc != 1) return Refuse("gpu_set_texrepeat() - should be passed a single parameter");
    texture_set_repeat_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(gpu_set_texrepeat_ext) {
    result_set_real(result, -1);
    if (argc != 2)
        return Refuse("gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)");
    texture_set_repeat_ext_direct(arg_int32(args, 0), arg_bool(args, 1));
}

// A sampler state of every stage from one argument, or of one stage from (stage, value).
void sampler_all(ScriptValue& result, int argc, ScriptValue* args, int state, bool is_float,
                 const char* text) {
    result_set_real(result, -1);
    if (argc != 1) return Refuse(text);
    // The argument is converted once and the resulting word is shared by all stages. The float
    // flag must match the getter for the same state, or the value read back would be
    // misinterpreted.
    set_all_stages(state, is_float ? bits_of(arg_float(args, 0)) : uint32_t(arg_int32(args, 0)));
}

void sampler_stage(ScriptValue& result, int argc, ScriptValue* args, int state, bool is_float,
                   const char* text) {
    result_set_real(result, -1);
    if (argc != 2) return Refuse(text);
    // Argument 0 is the stage and argument 1 the value. A stage out of range passes the count
    // check but changes nothing, because set_stage drops it.
    set_stage(arg_int32(args, 0), state,
              is_float ? bits_of(arg_float(args, 1)) : uint32_t(arg_int32(args, 1)));
}

BUILTIN_ROUTINE(gpu_set_tex_mip_filter) {
    sampler_all(result, argc, args, kMipFilter, false,
                "gpu_set_texmipfilter() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_tex_mip_filter_ext) {
    sampler_stage(result, argc, args, kMipFilter, false,
                  "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)");
}

BUILTIN_ROUTINE(gpu_set_tex_mip_bias) {
    sampler_all(result, argc, args, kMipBias, true,
                "gpu_set_texmipbias() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_tex_mip_bias_ext) {
    sampler_stage(result, argc, args, kMipBias, true,
                  "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)");
}

BUILTIN_ROUTINE(gpu_set_tex_min_mip) {
    sampler_all(result, argc, args, kMinMip, true,
                "gpu_set_texminmip() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_tex_min_mip_ext) {
    sampler_stage(result, argc, args, kMinMip, true,
                  "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)");
}

BUILTIN_ROUTINE(gpu_set_tex_max_mip) {
    sampler_all(result, argc, args, kMaxMip, true,
                "gpu_set_texmaxmip() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_tex_max_mip_ext) {
    sampler_stage(result, argc, args, kMaxMip, true,
                  "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)");
}

// Accepts 1 to 16 inclusive. Anything else is written to the debug console rather than raised as a
// runtime error, and the callers then leave the current setting in place instead of clamping.
bool aniso_in_range(int32_t value) {
    if (value >= 1 && value <= 16) return true;
    DebugConsole.Output("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return false;
}

BUILTIN_ROUTINE(gpu_set_tex_max_aniso) {
    result_set_real(result, -1);
    if (argc != 1) return Refuse("gpu_set_texmaxaniso() - should be passed a single parameter");
    const int32_t value = arg_int32(args, 0);
    if (aniso_in_range(value)) set_all_stages(kMaxAniso, uint32_t(value));
}

BUILTIN_ROUTINE(gpu_set_tex_max_aniso_ext) {
    result_set_real(result, -1);
    if (argc != 2)
        return Refuse(
            "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)");
    // The value is checked before the stage is looked at, so a bad value is reported even when the
    // stage is invalid too, while a bad stage on its own is ignored silently by set_stage.
    const int32_t value = arg_int32(args, 1);
    if (aniso_in_range(value)) set_stage(arg_int32(args, 0), kMaxAniso, uint32_t(value));
}

BUILTIN_ROUTINE(gpu_set_tex_mip_enable) {
    sampler_all(result, argc, args, kMipEnable, false,
                "gpu_set_texmipenable() - should be passed a single parameter");
}

BUILTIN_ROUTINE(gpu_set_tex_mip_enable_ext) {
    sampler_stage(result, argc, args, kMipEnable, false,
                  "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,enable)");
}

// Getters.

// No arguments, or the refusal with the initial result.
bool no_arguments(ScriptValue& result, int argc, double initial, const char* text) {
    // Stores the fallback first. A caller that gets false has nothing left to do, and one that
    // gets true may simply return to report "no answer", as gpu_get_blendmode does.
    result_set_real(result, initial);
    if (argc == 0) return true;
    Refuse(text);
    return false;
}

// One stage argument, or the refusal with the initial result; the stage in *stage.
bool stage_argument(ScriptValue& result, int argc, ScriptValue* args, double initial, const char* text,
                    int32_t* stage) {
    // Same contract as no_arguments: the fallback result is in place whichever way this returns.
    // The stage is written only on success and isn't range checked here.
    result_set_real(result, initial);
    if (argc != 1) {
        Refuse(text);
        return false;
    }
    *stage = arg_int32(args, 0);
    return true;
}

// Reduces the stored word to 0 or 1, so any non-zero setting reads as 1.
void get_flag(ScriptValue& result, int argc, int index, const char* text) {
    if (no_arguments(result, argc, 0, text)) result_set_real(result, Render(index) != 0 ? 1 : 0);
}

// Reports the stored word as an unsigned number: a word of 0xFFFFFFFF reads as 4294967295, not -1.
void get_value(ScriptValue& result, int argc, int index, double initial, const char* text) {
    if (no_arguments(result, argc, initial, text)) result_set_real(result, Render(index));
}

BUILTIN_ROUTINE(gpu_get_blendenable) {
    get_flag(result, argc, kRsAlphaBlend, "gpu_get_blendenable() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_ztestenable) {
    get_flag(result, argc, kRsDepthTest, "gpu_get_ztestenable() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_zfunc) {
    get_value(result, argc, kRsDepthFunc, 0, "gpu_get_zfunc() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_zwriteenable) {
    get_flag(result, argc, kRsDepthWrite, "gpu_get_zwriteenable() - shouldn't take any arguments");
}

// Returns an array in the order gpu_set_fog takes its values: enable as 0 or 1, colour as the
// stored word, then start and end decoded from their float bits.
BUILTIN_ROUTINE(gpu_get_fog) {
    const double values[4] = {Render(kRsFog) != 0 ? 1.0 : 0.0, double(Render(kRsFogColour)),
                              double(float_of(Render(kRsFogStart))), double(float_of(Render(kRsFogEnd)))};
    result_set_real_array(result, values, 4);
}

BUILTIN_ROUTINE(gpu_get_cullmode) {
    get_value(result, argc, kRsCullMode, 0, "gpu_get_cullmode() - shouldn't take any arguments");
}

// Works back from the blend factors to a preset number. The result stays at the initial -1 when
// the factors belong to no preset.
BUILTIN_ROUTINE(gpu_get_blendmode) {
    if (!no_arguments(result, argc, -1, "gpu_get_blendmode() - shouldn't take any arguments")) return;
    const uint32_t src = Render(kRsSrcBlend), dest = Render(kRsDestBlend);
    // A preset uses one pair of factors for both colour and alpha, so differing alpha factors rule
    // out a match and leave -1.
    if (Render(kRsAlphaSrcBlend) != src || Render(kRsAlphaDestBlend) != dest) return;
    // The position of a row is the mode number and its two entries are the source and destination
    // factor. Source 5 with destination 2 matches the second row and returns 1; source 5 with
    // destination 5 matches none.
    static const uint32_t kPresets[4][2] = {{5, 6}, {5, 2}, {5, 4}, {1, 4}};
    for (int mode = 0; mode < 4; ++mode)
        if (kPresets[mode][0] == src && kPresets[mode][1] == dest) return result_set_real(result, mode);
}

BUILTIN_ROUTINE(gpu_get_blendmode_ext) {
    if (!no_arguments(result, argc, -1, "gpu_get_blendmode_ext() - shouldn't take any arguments")) return;
    // The array replaces the initial -1 and can be passed as it is to gpu_set_blendmode_ext.
    const double values[2] = {double(Render(kRsSrcBlend)), double(Render(kRsDestBlend))};
    result_set_real_array(result, values, 2);
}

BUILTIN_ROUTINE(gpu_get_blendmode_ext_sepalpha) {
    if (!no_arguments(result, argc, -1, "gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments"))
        return;
    const double values[4] = {double(Render(kRsSrcBlend)), double(Render(kRsDestBlend)),
                              double(Render(kRsAlphaSrcBlend)), double(Render(kRsAlphaDestBlend))};
    result_set_real_array(result, values, 4);
}

BUILTIN_ROUTINE(gpu_get_blendmode_src) {
    get_value(result, argc, kRsSrcBlend, 0, "gpu_get_blendmode_src() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_blendmode_dest) {
    get_value(result, argc, kRsDestBlend, 0, "gpu_get_blendmode_dest() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_blendmode_srcalpha) {
    get_value(result, argc, kRsAlphaSrcBlend, 0,
              "gpu_get_blendmode_srcalpha() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_blendmode_destalpha) {
    get_value(result, argc, kRsAlphaDestBlend, 0,
              "gpu_get_blendmode_destalpha() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_colourwriteenable) {
    if (!no_arguments(result, argc, 0, "gpu_get_colorwriteenable_r() - shouldn't take any arguments")) return;
    const uint32_t mask = Render(kRsColourWriteMask);
    double values[4];
    // Unpacks the mask in the order gpu_set_colourwriteenable packed it: mask 5 gives 1, 0, 1, 0.
    for (int i = 0; i < 4; ++i) values[i] = (mask >> i) & 1;
    result_set_real_array(result, values, 4);
}

BUILTIN_ROUTINE(gpu_get_alphatestenable) {
    get_flag(result, argc, kRsAlphaTest, "gpu_get_alphatestenable() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_alphatestref) {
    get_value(result, argc, kRsAlphaRef, 0, "gpu_get_alphatestref() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_alphatestfunc) {
    get_value(result, argc, kRsAlphaFunc, 0, "gpu_get_alphatestfunc() - shouldn't take any arguments");
}

uint32_t Sampler(int32_t stage, int state) {
    return RenderStateCache::get_sampler_state(stage, state);
}

// Looks at stage 0 and its magnification filter alone, so a different setting on another stage
// doesn't show here.
BUILTIN_ROUTINE(gpu_get_texfilter) {
    if (no_arguments(result, argc, 0, "gpu_get_texfilter() - shouldn't take any arguments"))
        result_set_real(result, Sampler(0, kMagFilter) == 1 ? 1 : 0);
}

// The range test comes before the read, so a stage outside 0 to 7, negatives included, returns 0
// without asking the cache.
BUILTIN_ROUTINE(gpu_get_texfilter_ext) {
    int32_t stage = 0;
    if (stage_argument(result, argc, args, 0,
                       "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index",
                       &stage))
        result_set_real(result, uint32_t(stage) < 8 && Sampler(stage, kMagFilter) == 1 ? 1 : 0);
}

// The state is stored inverted, so 0 in the cache is reported as 1, meaning that repeat is on.
// Horizontal repeat on stage 0 stands for the whole setting.
BUILTIN_ROUTINE(gpu_get_texrepeat) {
    if (no_arguments(result, argc, 0, "gpu_get_texrepeat() - shouldn't take any arguments"))
        result_set_real(result, Sampler(0, kRepeatOffU) == 0 ? 1 : 0);
}

// As in gpu_get_texfilter_ext, an out-of-range stage returns 0 and isn't read. Without that test
// first, the inverted comparison would depend on whatever the cache gave back for such a stage.
BUILTIN_ROUTINE(gpu_get_texrepeat_ext) {
    int32_t stage = 0;
    if (stage_argument(result, argc, args, 0,
                       "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index",
                       &stage))
        result_set_real(result, uint32_t(stage) < 8 && Sampler(stage, kRepeatOffU) == 0 ? 1 : 0);
}

// Stage 0's sampler state, or the stage argument's.
void get_sampler(ScriptValue& result, int argc, int state, bool is_float, const char* text) {
    // Sampler getters fall back to -1 on a wrong argument count, whereas the flag getters fall
    // back to 0.
    if (no_arguments(result, argc, -1, text))
        result_set_real(result, state_value(Sampler(0, state), is_float));
}

// Counterpart of sampler_stage; each pair must use the same state and the same float flag for a
// value to come back as it was set.
void get_sampler_ext(ScriptValue& result, int argc, ScriptValue* args, int state, bool is_float,
                     const char* text) {
    int32_t stage = 0;
    if (stage_argument(result, argc, args, -1, text, &stage))
        result_set_real(result, state_value(Sampler(stage, state), is_float));
}

BUILTIN_ROUTINE(gpu_get_tex_mip_filter) {
    get_sampler(result, argc, kMipFilter, false, "gpu_get_texmipfilter() - shouldn't take any arguments");
}

BUILTIN_ROUTINE(gpu_get_tex_mip_filter_ext) {
    get_sampler_ext(result, argc, args, kMipFilter, false,
                    "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index");
}

BUILTIN_ROUTINE(gpu_get_tex_mip_bias) {
    get_sampler(result, argc, kMipBias, true, "gpu_get_texmipbias() - shouldn't take any parameters");
}

BUILTIN_ROUTINE(gpu_get_tex_mip_bias_ext) {
    get_sampler_ext(result, argc, args, kMipBias, true,
                    "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index");
}

BUILTIN_ROUTINE(gpu_get_tex_min_mip) {
    get_sampler(result, argc, kMinMip, true, "gpu_get_texminmip() - shouldn't take any parameters");
}

BUILTIN_ROUTINE(gpu_get_tex_min_mip_ext) {
    get_sampler_ext(result, argc, args, kMinMip, true,
                    "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index");
}

BUILTIN_ROUTINE(gpu_get_tex_max_mip) {
    get_sampler(result, argc, kMaxMip, true, "gpu_get_texmaxmip() - shouldn't take any parameters");
}

BUILTIN_ROUTINE(gpu_get_tex_max_mip_ext) {
    get_sampler_ext(result, argc, args, kMaxMip, true, "gpu_get_texmaxmip_ext() - should take stage index");
}

BUILTIN_ROUTINE(gpu_get_tex_max_aniso) {
    get_sampler(result, argc, kMaxAniso, false, "gpu_get_texmaxaniso() - shouldn't take any parameters");
}

BUILTIN_ROUTINE(gpu_get_tex_max_aniso_ext) {
    get_sampler_ext(result, argc, args, kMaxAniso, false,
                    "gpu_get_texmaxaniso_ext() - should take stage index");
}

BUILTIN_ROUTINE(gpu_get_tex_mip_enable) {
    get_sampler(result, argc, kMipEnable, false, "gpu_get_texmipenable() - shouldn't take any parameters");
}

BUILTIN_ROUTINE(gpu_get_tex_mip_enable_ext) {
    get_sampler_ext(result, argc, args, kMipEnable, false,
                    "gpu_get_texmipenable_ext() - should take stage index");
}

// State stack and map.

BUILTIN_ROUTINE(gpu_push_state) {
    // Neither this routine nor gpu_pop_state touches the result or tracks depth; pairing the calls
    // is up to the script.
    RenderStateCache::push_state();
}

BUILTIN_ROUTINE(gpu_pop_state) {
    RenderStateCache::pop_state();
}

// Fills a new ds_map with the current value of each state in the two tables and returns its
// handle. Nothing here destroys the map, so it lives on after the call for the script to use and
// release.
BUILTIN_ROUTINE(gpu_get_state) {
    // Declared first so that it spans creating the map, looking it up and filling it; it is
    // released when the routine returns.
    DsLock lock;
    const int32_t handle = ds_map_from_pairs(nullptr, 0);
    CDS_Map* map = ds_map_lookup(handle);
    for (const StateKey& k : kDeviceKeys) {
        const ScriptValue value(state_value(Render(k.index), k.is_float));
        map->add_text_key(k.key, &value);
    }
    // The longest stage key has nine characters, which leaves ample room for the stage number and
    // the terminating zero.
    char key[32];
    for (const StateKey& k : kStageKeys)
        for (int stage = 0; stage < kSamplerStages; ++stage) {
            // Builds one key per stage, such as "addressu3" for stage 3. set_state_from_key takes
            // this form apart again, so the two must change together.
            std::snprintf(key, sizeof key, "%s%d", k.key, stage);
            const ScriptValue value(state_value(Sampler(stage, k.index), k.is_float));
            map->add_text_key(key, &value);
        }
    result_set_real(result, handle);
}

// Sets the state a map key names; any other key changes nothing.
void set_state_from_key(const char* key, ScriptValue* value) {
    // Device keys must match in full, and they are tried before the stage prefixes. The is_float
    // flag of the row picks the conversion, just as it did when the map was filled.
    for (const StateKey& k : kDeviceKeys)
        if (std::strcmp(key, k.key) == 0)
            return set_render(k.index, state_bits(value_to_real(value), k.is_float));
    for (const StateKey& k : kStageKeys) {
        // The length of the prefix is also where the stage number starts: "magfilter3" matches
        // nine characters and leaves "3" to be parsed.
        const size_t length = std::strlen(k.key);
        if (std::strncmp(key, k.key, length) != 0) continue;
        const long stage = std::strtol(key + length, nullptr, 10);
        // Tested as a long before the cast to int, so a number too large for an int can't be
        // narrowed into a valid stage. Out-of-range stages are ignored.
        if (stage >= 0 && stage < kSamplerStages)
            RenderStateCache::set_sampler_state(int(stage), k.index,
                                                state_bits(value_to_real(value), k.is_float));
        // No other key in the table shares this prefix, so the search ends here even when the
        // stage was rejected.
        return;
    }
}

// Applies the entries of a map to the states they name. States without an entry keep their value,
// so a script may pass a map holding just the few keys it wants to change.
BUILTIN_ROUTINE(gpu_set_state) {
    result_set_real(result, -1);
    if (argc != 1) return Refuse("gpu_set_state() - wrong number of arguments - should take ds_map");
    // Taken after the count check and held through both the lookup and the walk, because the loop
    // follows node pointers inside the map.
    DsLock lock;
    CDS_Map* map = ds_map_lookup(arg_int32(args, 0));
    if (map == nullptr) return Refuse("gpu_set_state() - ds_map index is invalid");
    // Numeric keys and strings without text are skipped, which keeps a null pointer out of the
    // string comparisons in set_state_from_key.
    for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node))
        if (node->key.kind_of() == VALUE_STRING && node->key.text != nullptr)
            set_state_from_key(node->key.text->text, &node->value);
}

// Maps script names to routines. The third field is the number of arguments, with -1 for the
// setters that accept either separate values or one array; those check the count themselves
// through setter_values. Several names share a routine, such as the color and colour spellings and
// texfilter with tex_filter, so a change to one of those routines affects both names.
constexpr BuiltinEntry kEntries[] = {
    {"gpu_set_blendenable", F_gpu_set_blendenable, 1, 1},
    {"gpu_set_ztestenable", F_gpu_set_ztestenable, 1, 1},
    {"gpu_set_zfunc", F_gpu_set_zfunc, 1, 1},
    {"gpu_set_zwriteenable", F_gpu_set_zwriteenable, 1, 1},
    {"gpu_set_fog", F_gpu_set_fog, -1, 1},
    {"gpu_set_cullmode", F_gpu_set_cullmode, 1, 1},
    {"gpu_set_blendmode", F_gpu_set_blendmode, 1, 1},
    {"gpu_set_blendmode_ext", F_gpu_set_blendmode_ext, -1, 1},
    {"gpu_set_blendmode_ext_sepalpha", F_gpu_set_blendmode_ext_sepalpha, -1, 1},
    {"gpu_set_colorwriteenable", F_gpu_set_colourwriteenable, -1, 1},
    {"gpu_set_colourwriteenable", F_gpu_set_colourwriteenable, -1, 1},
    {"gpu_set_alphatestenable", F_gpu_set_alphatestenable, 1, 1},
    {"gpu_set_alphatestref", F_gpu_set_alphatestref, 1, 1},
    {"gpu_set_alphatestfunc", F_gpu_set_alphatestfunc, 1, 1},
    {"gpu_set_texfilter", F_gpu_set_texfilter, 1, 1},
    {"gpu_set_tex_filter", F_gpu_set_texfilter, 1, 1},
    {"gpu_set_texfilter_ext", F_gpu_set_texfilter_ext, 2, 1},
    {"gpu_set_tex_filter_ext", F_gpu_set_texfilter_ext, 2, 1},
    {"gpu_set_texrepeat", F_gpu_set_texrepeat, 1, 1},
    {"gpu_set_tex_repeat", F_gpu_set_texrepeat, 1, 1},
    {"gpu_set_texrepeat_ext", F_gpu_set_texrepeat_ext, 2, 1},
    {"gpu_set_tex_repeat_ext", F_gpu_set_texrepeat_ext, 2, 1},
    {"gpu_set_tex_mip_filter", F_gpu_set_tex_mip_filter, 1, 1},
    {"gpu_set_tex_mip_filter_ext", F_gpu_set_tex_mip_filter_ext, 2, 1},
    {"gpu_set_tex_mip_bias", F_gpu_set_tex_mip_bias, 1, 1},
    {"gpu_set_tex_mip_bias_ext", F_gpu_set_tex_mip_bias_ext, 2, 1},
    {"gpu_set_tex_min_mip", F_gpu_set_tex_min_mip, 1, 1},
    {"gpu_set_tex_min_mip_ext", F_gpu_set_tex_min_mip_ext, 2, 1},
    {"gpu_set_tex_max_mip", F_gpu_set_tex_max_mip, 1, 1},
    {"gpu_set_tex_max_mip_ext", F_gpu_set_tex_max_mip_ext, 2, 1},
    {"gpu_set_tex_max_aniso", F_gpu_set_tex_max_aniso, 1, 1},
    {"gpu_set_tex_max_aniso_ext", F_gpu_set_tex_max_aniso_ext, 2, 1},
    {"gpu_set_tex_mip_enable", F_gpu_set_tex_mip_enable, 1, 1},
    {"gpu_set_tex_mip_enable_ext", F_gpu_set_tex_mip_enable_ext, 2, 1},
    {"gpu_get_blendenable", F_gpu_get_blendenable, 0, 1},
    {"gpu_get_ztestenable", F_gpu_get_ztestenable, 0, 1},
    {"gpu_get_zfunc", F_gpu_get_zfunc, 0, 1},
    {"gpu_get_zwriteenable", F_gpu_get_zwriteenable, 0, 1},
    {"gpu_get_fog", F_gpu_get_fog, 0, 1},
    {"gpu_get_cullmode", F_gpu_get_cullmode, 0, 1},
    {"gpu_get_blendmode", F_gpu_get_blendmode, 0, 1},
    {"gpu_get_blendmode_ext", F_gpu_get_blendmode_ext, 0, 1},
    {"gpu_get_blendmode_ext_sepalpha", F_gpu_get_blendmode_ext_sepalpha, 0, 1},
    {"gpu_get_blendmode_src", F_gpu_get_blendmode_src, 0, 1},
    {"gpu_get_blendmode_dest", F_gpu_get_blendmode_dest, 0, 1},
    {"gpu_get_blendmode_srcalpha", F_gpu_get_blendmode_srcalpha, 0, 1},
    {"gpu_get_blendmode_destalpha", F_gpu_get_blendmode_destalpha, 0, 1},
    {"gpu_get_colorwriteenable", F_gpu_get_colourwriteenable, 0, 1},
    {"gpu_get_colourwriteenable", F_gpu_get_colourwriteenable, 0, 1},
    {"gpu_get_alphatestenable", F_gpu_get_alphatestenable, 0, 1},
    {"gpu_get_alphatestref", F_gpu_get_alphatestref, 0, 1},
    {"gpu_get_alphatestfunc", F_gpu_get_alphatestfunc, 0, 1},
    {"gpu_get_texfilter", F_gpu_get_texfilter, 0, 1},
    {"gpu_get_tex_filter", F_gpu_get_texfilter, 0, 1},
    {"gpu_get_texfilter_ext", F_gpu_get_texfilter_ext, 1, 1},
    {"gpu_get_tex_filter_ext", F_gpu_get_texfilter_ext, 1, 1},
    {"gpu_get_texrepeat", F_gpu_get_texrepeat, 0, 1},
    {"gpu_get_tex_repeat", F_gpu_get_texrepeat, 0, 1},
    {"gpu_get_texrepeat_ext", F_gpu_get_texrepeat_ext, 1, 1},
    {"gpu_get_tex_repeat_ext", F_gpu_get_texrepeat_ext, 1, 1},
    {"gpu_get_tex_mip_filter", F_gpu_get_tex_mip_filter, 0, 1},
    {"gpu_get_tex_mip_filter_ext", F_gpu_get_tex_mip_filter_ext, 1, 1},
    {"gpu_get_tex_mip_bias", F_gpu_get_tex_mip_bias, 0, 1},
    {"gpu_get_tex_mip_bias_ext", F_gpu_get_tex_mip_bias_ext, 1, 1},
    {"gpu_get_tex_min_mip", F_gpu_get_tex_min_mip, 0, 1},
    {"gpu_get_tex_min_mip_ext", F_gpu_get_tex_min_mip_ext, 1, 1},
    {"gpu_get_tex_max_mip", F_gpu_get_tex_max_mip, 0, 1},
    {"gpu_get_tex_max_mip_ext", F_gpu_get_tex_max_mip_ext, 1, 1},
    {"gpu_get_tex_max_aniso", F_gpu_get_tex_max_aniso, 0, 1},
    {"gpu_get_tex_max_aniso_ext", F_gpu_get_tex_max_aniso_ext, 1, 1},
    {"gpu_get_tex_mip_enable", F_gpu_get_tex_mip_enable, 0, 1},
    {"gpu_get_tex_mip_enable_ext", F_gpu_get_tex_mip_enable_ext, 1, 1},
    {"gpu_push_state", F_gpu_push_state, 0, 1},
    {"gpu_pop_state", F_gpu_pop_state, 0, 1},
    {"gpu_get_state", F_gpu_get_state, 0, 1},
    {"gpu_set_state", F_gpu_set_state, 1, 1},
};

}  // namespace

// The one function here visible to other code, since the rest sits in an unnamed namespace. It
// passes the whole table, so a new routine needs a row in kEntries and no change here.
void register_gpu_state_functions(const BuiltinContext& builtins) {
    add_builtins(builtins, kEntries);
}

/*
 * Exposes the background table to scripts. Routines read their script arguments, find a
 * CBackground by index and let it or the table's direct functions do the work, then store a number
 * or text in the result. The create routines append an empty slot first and fill it afterwards, so
 * the index they return stays valid even when no image could be made. Replace, delete and
 * duplicate check the index up front and raise a runtime error, whereas the queries answer -1 and
 * prefetching only writes to the console. Scripts reach the routines by name through the table
 * passed on in register_background_functions.
 */
#include "engine/background/background_builtins.h"

#include <memory>

#include "engine/background/background_table.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/png_file.h"
#include "engine/graphics/screen_grab.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_handle.h"

namespace {

// The getter runs only on a background that was found; otherwise the result is -1. Flags are
// turned into 1 or 0 by the callers, so a script can tell a missing background (-1) from a flag
// that is off (0).
template <typename Get>
void Query(ScriptValue& result, ScriptValue* args, Get get) {
    const CBackground* background = Background_Get(arg_int32(args, 0));
    result_set_real(result, background != nullptr ? double(get(*background)) : -1.0);
}

// Makes a one-argument routine around Query. The expression has to call its background b, because
// it is pasted into a lambda with that parameter, and the lambda captures nothing else.
#define BACKGROUND_QUERY(name, expression)                                    \
    BUILTIN_ROUTINE(name) {                                                   \
        Query(result, args, [](const CBackground& b) { return expression; }); \
    }

BUILTIN_ROUTINE(background_exists) {
    result_set_real(result, Background_IsValid(arg_int32(args, 0)) ? 1 : 0);
}
BUILTIN_ROUTINE(background_get_name) {
    result_set_text(result, Background_GetName(arg_int32(args, 0)));
}
BACKGROUND_QUERY(background_get_width, b.get_width())
BACKGROUND_QUERY(background_get_height, b.get_height())
BACKGROUND_QUERY(background_get_transparent, b.get_transparent() ? 1 : 0)
BACKGROUND_QUERY(background_get_smooth, b.get_smooth() ? 1 : 0)
BACKGROUND_QUERY(background_get_preload, b.get_preload() ? 1 : 0)
#undef BACKGROUND_QUERY

BUILTIN_ROUTINE(background_set_alpha_from_background) {
    // Both indices must lead to a background; if either does not, the target keeps its alpha and
    // no error is raised.
    CBackground* to = Background_Get(arg_int32(args, 0));
    const CBackground* from = Background_Get(arg_int32(args, 1));
    if (to != nullptr && from != nullptr) to->set_alpha_from_background(*from);
}

// Builds the new background from a grabbed copy; without one it stays empty.
void from_copy(int32_t index, CBitmap32* copied, bool removeback, bool smooth, bool preload) {
    // Ownership is taken at once, so the grabbed copy is released on every path. A null copy skips
    // the fill and leaves the new background empty.
    std::unique_ptr<CBitmap32> bitmap(copied);
    // The lookup is not tested for null, which holds only because the callers pass an index that
    // Background_CreateEmpty has just returned.
    if (bitmap) Background_Get(index)->create_from_pixels(std::move(bitmap), removeback, smooth, preload);
}

BUILTIN_ROUTINE(background_create_from_screen) {
    const int32_t index = Background_CreateEmpty();
    result_set_real(result, index);
    // The flags count as set only above zero, so -1 means off here. Preload is fixed to false,
    // unlike in the surface variant below.
    from_copy(
        index,
        grab_screen_bitmap(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3)),
        arg_int32(args, 4) > 0, arg_int32(args, 5) > 0, false);
}

// Arguments 1 to 4 select the area of the surface, 5 and 6 are the transparent and smooth flags,
// and preload is always on. The index is stored before the copy is tried, so a failed copy still
// returns it.
BUILTIN_ROUTINE(background_create_from_surface) {
    const int32_t index = Background_CreateEmpty();
    result_set_real(result, index);
    from_copy(index,
              surface_copy_to_bitmap(surface_from_code(arg_int32(args, 0)), arg_int32(args, 1),
                                     arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4)),
              arg_bool(args, 5), arg_bool(args, 6), true);
}

BUILTIN_ROUTINE(background_create_color) {
    const int32_t index = Background_CreateEmpty();
    result_set_real(result, index);
    // Width and height are read as signed integers and handed on unchecked, so any limit on them
    // is up to create_colour.
    Background_Get(index)->create_colour(arg_int32(args, 0), arg_int32(args, 1), arg_uint32(args, 2), true);
}

BUILTIN_ROUTINE(background_create_gradient) {
    const int32_t index = Background_CreateEmpty();
    result_set_real(result, index);
    Background_Get(index)->create_gradient(arg_int32(args, 0), arg_int32(args, 1), arg_uint32(args, 2),
                                           arg_uint32(args, 3), arg_int32(args, 4), true);
}

BUILTIN_ROUTINE(background_add) {
    // Gives the new index, or -1 when a local file is not found or does not load. For a web
    // address the index comes back at once, while the background is still empty.
    result_set_real(result,
                    background_add_direct(arg_string(args, 0), arg_bool(args, 1), arg_bool(args, 2), true));
}

BUILTIN_ROUTINE(background_replace) {
    const int32_t index = arg_int32(args, 0);
    // An empty slot is refused here, although background_replace_direct itself would accept one
    // that lies in range.
    if (!Background_IsValid(index)) {
        ShowRuntimeError("Trying to replace non-existing background.", false);
        result_set_real(result, 0);
        return;
    }
    // The result is 1 only when a local file was loaded during this call. A web address gives 0,
    // as its image arrives later.
    result_set_real(result, background_replace_direct(index, arg_string(args, 1), arg_bool(args, 2),
                                                      arg_bool(args, 3), true)
                                ? 1
                                : 0);
}

BUILTIN_ROUTINE(background_delete) {
    const int32_t index = arg_int32(args, 0);
    if (!Background_IsValid(index)) {
        ShowRuntimeError("Trying to delete non-existing background.", false);
        result_set_real(result, 0);
        return;
    }
    result_set_real(result, background_delete_direct(index) ? 1 : 0);
}

BUILTIN_ROUTINE(background_duplicate) {
    const int32_t index = arg_int32(args, 0);
    if (!Background_IsValid(index)) {
        ShowRuntimeError("Trying to duplicate non-existing background.", false);
        // Failure is -1 and not 0 as in delete and replace, because 0 is a valid index for the
        // copy.
        result_set_real(result, -1);
        return;
    }
    result_set_real(result, background_duplicate_direct(index));
}

BUILTIN_ROUTINE(background_assign) {
    // Fails when the source has no background or the target is out of range. An empty target slot
    // within range is no error, as it gets a fresh background. No result is stored either way.
    if (!background_assign_direct(arg_int32(args, 0), arg_int32(args, 1)))
        ShowRuntimeError("Error assigning a background.", false);
}

BUILTIN_ROUTINE(background_save) {
    const CBackground* background = Background_Get(arg_int32(args, 0));
    // A second argument that is not a string ends up in the same error as a missing background, so
    // the file name is read only once it is known to be text.
    if (background == nullptr || args[1].kind_of() != VALUE_STRING) {
        ShowRuntimeError("Trying to save non-existing background bitmap.", false);
        return;
    }
    const char* file = arg_string(args, 1);
    const CBitmap32* bitmap = background->get_bitmap();
    // The converted image is a separate object owned here and freed on return. Without a bitmap,
    // as for a background that lies on a shared texture page, there are no pixels to write and
    // only the console hears of it.
    const std::unique_ptr<TBitmap> image(bitmap != nullptr ? bitmap->to_tbitmap() : nullptr);
    if (!image) {
        DebugConsole.Output("background_save() failed - no bitmap data available\n");
        return;
    }
    int stride = 0;
    uint8_t* row = image->lock(0, nullptr, &stride);
    if (row != nullptr) write_png_file(file, row, background->get_width(), background->get_height());
    image->unlock(row);
}

// Prefetch and flush alike create the device texture.
void Prefetch(const CBackground& background) {
    // The handle may stand for a page entry or a texture index, and texture_handle_device resolves
    // both. Without a device texture there is nothing to do.
    if (DeviceTexture* texture = texture_handle_device(background.get_texture_handle()))
        device_texture_prefetch(texture);
}

BUILTIN_ROUTINE(background_prefetch) {
    result_set_real(result, -1);
    const int32_t index = arg_int32(args, 0);
    if (const CBackground* background = Background_Get(index))
        Prefetch(*background);
    else
        DebugConsole.Output("background_prefetch: Background id %d not found\n", index);
    // Also reached when the index was not found, so the -1 set at the start does not survive and a
    // script sees 0 in both cases.
    result_set_real(result, 0);
}

BUILTIN_ROUTINE(background_prefetch_multi) {
    // This -1 stays only when the argument as a whole is refused; once the loop has run the result
    // is 0, even if entries were skipped.
    result_set_real(result, -1);
    if (args[0].kind_of() != VALUE_ARRAY || args[0].array == nullptr) {
        DebugConsole.Output("background_prefetch_multi: parameter should be array of sprite indices\n");
        return;
    }
    const SharedArray* array = args[0].array;
    // Only an array of exactly one row is accepted; one with two rows is refused whole, not read
    // in part.
    if (array->rows == nullptr || array->row_count != 1) {
        DebugConsole.Output("background_prefetch_multi: array parameter invalid\n");
        return;
    }
    const ArrayRow& row = array->rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        // A bad entry costs only itself: it is logged with its position and the loop goes on with
        // the next.
        if (row.items[i].kind_of() != VALUE_REAL) {
            DebugConsole.Output("background_prefetch_multi: array entry %d has wrong type\n", i);
            continue;
        }
        // The fraction is cut off, so an entry of 3.9 prefetches background 3.
        const int32_t index = int32_t(row.items[i].real);
        if (const CBackground* background = Background_Get(index))
            Prefetch(*background);
        else
            DebugConsole.Output("background_prefetch_multi: Background id %d not found\n", index);
    }
    result_set_real(result, 0);
}

// Stands in for names that scripts may still call: the arguments are ignored and the answer is -1.
BUILTIN_ROUTINE(background_unsupported) {
    DebugConsole.Output("unsupported function");
    result_set_real(result, -1);
}

}  // namespace

// Several names may share one routine, such as both spellings of colour, or flush and prefetch.
// For the working routines the first number is one more than the highest argument index read:
// background_create_from_surface reads 0 to 6 and has 7. Keep the two in step when a routine gains
// an argument.
void register_background_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"background_exists", F_background_exists, 1, 0},
        {"background_get_name", F_background_get_name, 1, 0},
        {"background_name", F_background_get_name, 1, 0},
        {"background_get_width", F_background_get_width, 1, 0},
        {"background_get_height", F_background_get_height, 1, 0},
        {"background_get_transparent", F_background_get_transparent, 1, 0},
        {"background_get_smooth", F_background_get_smooth, 1, 0},
        {"background_get_preload", F_background_get_preload, 1, 0},
        {"background_set_alpha_from_background", F_background_set_alpha_from_background, 2, 1},
        {"background_create_from_screen", F_background_create_from_screen, 6, 1},
        {"background_create_from_surface", F_background_create_from_surface, 7, 1},
        {"background_create_color", F_background_create_color, 3, 1},
        {"background_create_colour", F_background_create_color, 3, 1},
        {"background_create_gradient", F_background_create_gradient, 5, 1},
        {"background_add", F_background_add, 3, 1},
        {"background_replace", F_background_replace, 4, 1},
        {"background_delete", F_background_delete, 1, 1},
        {"background_duplicate", F_background_duplicate, 1, 1},
        {"background_assign", F_background_assign, 2, 1},
        {"background_save", F_background_save, 2, 1},
        {"background_prefetch", F_background_prefetch, 1, 1},
        {"background_flush", F_background_prefetch, 1, 1},
        {"background_prefetch_multi", F_background_prefetch_multi, 1, 1},
        {"background_flush_multi", F_background_prefetch_multi, 1, 1},
        {"background_add_background", F_background_unsupported, 1, 1},
        {"background_replace_background", F_background_unsupported, 2, 1},
    };
    add_builtins(builtins, kEntries);
}

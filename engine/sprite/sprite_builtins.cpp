/*
 * Implements the script functions that query, create, edit, save and prefetch sprites, and
 * registers them by name. A routine typically converts its script arguments, looks the sprite up
 * by index in the sprite table, and then reads the CSprite, calls its methods or passes the work
 * to one of the _direct functions. The sprite table is the state they share, so an index from one
 * call stays the handle for later ones. Operations that cannot work on vector or skeleton sprites
 * test the kind first and report an error instead. Changes to origin, bounding box or the precise
 * flag are followed by a room hook call, so that instances showing the sprite pick them up.
 */
#include "engine/sprite/sprite_builtins.h"

#include <memory>
#include <string>
#include <vector>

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
#include "engine/sprite/sprite_room_hooks.h"
#include "engine/sprite/sprite_table.h"

namespace {

// Values of CSprite::kind that the routines below test for. A bitmap sprite has kind 0, which
// sprite_set_precise compares with directly.
constexpr int32_t kVector = 1, kSkeleton = 2;

// A script flag counts as set only above zero: 1 gives true, while 0 and -1 both give false.
bool flag_arg(ScriptValue* args, int i) {
    return arg_int32(args, i) > 0;
}

// Every instance of the room in play showing the sprite, active or deactivated, gets its box
// recomputed.
void mark_instances_of(int32_t sprite) {
    // The hook may be unset; the change then stays in the sprite and no instance is told. The hook
    // receives the index alone, so callers must store the new values in the sprite before they get
    // here.
    if (sprite_room_hooks().sprite_changed != nullptr) sprite_room_hooks().sprite_changed(sprite);
}

// Queries: the value, or the neutral value for a missing sprite.
template <typename Get>
void Query(ScriptValue& result, ScriptValue* args, double neutral, Get get) {
    // The getter runs only on a sprite that was found, so the expressions given to SPRITE_QUERY
    // need no null test of their own.
    const CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    result_set_real(result, sprite != nullptr ? double(get(*sprite)) : neutral);
}

// Defines a whole routine from one expression on the sprite s, with -1 as the answer for a missing
// sprite. Origins and box edges may be negative themselves: after sprite_set_offset with x -1,
// sprite_get_xoffset also gives -1, so scripts need sprite_exists to tell the two cases apart.
#define SPRITE_QUERY(name, expression)                                        \
    BUILTIN_ROUTINE(name) {                                                   \
        Query(result, args, -1, [](const CSprite& s) { return expression; }); \
    }

// Answers 0 for an unknown index, not the -1 that the property queries give.
BUILTIN_ROUTINE(sprite_exists) {
    result_set_real(result, Sprite_IsValid(arg_int32(args, 0)) ? 1 : 0);
}
// Also registered under the second name sprite_name.
BUILTIN_ROUTINE(sprite_get_name) {
    result_set_text(result, Sprite_GetName(arg_int32(args, 0)));
}
// Integer fields and flags alike leave through Query as a double, flags as 1 or 0. For a skeleton
// sprite the number is its endless frame count, 2147483647, so a script should not loop over it.
SPRITE_QUERY(sprite_get_number, s.frame_count)
SPRITE_QUERY(sprite_get_width, s.width)
SPRITE_QUERY(sprite_get_height, s.height)
SPRITE_QUERY(sprite_get_transparent, s.transparent ? 1 : 0)
SPRITE_QUERY(sprite_get_smooth, s.smooth ? 1 : 0)
SPRITE_QUERY(sprite_get_preload, s.preload ? 1 : 0)
SPRITE_QUERY(sprite_get_xoffset, s.xorigin)
SPRITE_QUERY(sprite_get_yoffset, s.yorigin)
SPRITE_QUERY(sprite_get_bbox_mode, s.bbox_mode)
SPRITE_QUERY(sprite_get_bbox_left, s.bbox_left)
SPRITE_QUERY(sprite_get_bbox_right, s.bbox_right)
SPRITE_QUERY(sprite_get_bbox_top, s.bbox_top)
SPRITE_QUERY(sprite_get_bbox_bottom, s.bbox_bottom)
SPRITE_QUERY(sprite_get_precise, s.precise ? 1 : 0)
#undef SPRITE_QUERY

BUILTIN_ROUTINE(sprite_add) {
    // Script arguments 2 and 3 are the two flags, 4 and 5 the origin. The two literal false values
    // have no script argument behind them; sprite_replace passes true in the same two places.
    result_set_real(result,
                    sprite_add_direct(arg_string(args, 0), arg_int32(args, 1), false, flag_arg(args, 2),
                                      flag_arg(args, 3), false, arg_int32(args, 4), arg_int32(args, 5)));
}

// The result tells three cases apart: -1 when the index names no sprite, 0 when the replacement
// failed and 1 when it succeeded. The arguments sit one place later than in sprite_add, because
// the sprite index comes first.
BUILTIN_ROUTINE(sprite_replace) {
    const int32_t sprite = arg_int32(args, 0);
    if (!Sprite_IsValid(sprite)) {
        result_set_real(result, -1);
        return;
    }
    result_set_real(result, sprite_replace_direct(sprite, arg_string(args, 1), arg_int32(args, 2), true,
                                                  flag_arg(args, 3), flag_arg(args, 4), true,
                                                  arg_int32(args, 5), arg_int32(args, 6))
                                ? 1
                                : 0);
}

// A one-frame sprite from a copied rectangle; the new index is the result even when no pixels came.
void CreateFromBitmap(ScriptValue& result, CBitmap32* copied, bool removeback, bool smooth, bool preload,
                      int32_t xorigin, int32_t yorigin, int32_t index) {
    // Takes ownership of the copied pixels, so callers pass a fresh bitmap and must not free it.
    // On null the sprite stays as Sprite_CreateEmpty made it.
    const std::unique_ptr<CBitmap32> bitmap(copied);
    if (!bitmap) return;
    // The index must name a live sprite, which holds for both callers as they have just created
    // it. Precise is fixed at true. Keep-alpha is the opposite of removeback: the copied alpha is
    // kept only when no background is to be removed.
    Sprite_Get(index)->create_from_bitmap32(*bitmap, true, removeback, smooth, preload, xorigin, yorigin,
                                            removeback ? 0 : 1);
    (void)result;
}

// Arguments 0 to 3 select the screen rectangle, 4 and 5 are the removeback and smooth flags, 6 and
// 7 the origin. The result is set before the grab because CreateFromBitmap leaves it untouched.
BUILTIN_ROUTINE(sprite_create_from_screen) {
    const int32_t index = Sprite_CreateEmpty();
    result_set_real(result, index);
    const bool removeback = flag_arg(args, 4);
    CreateFromBitmap(
        result,
        grab_screen_bitmap(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3)),
        removeback, flag_arg(args, 5), true, arg_int32(args, 6), arg_int32(args, 7), index);
}

// Follows sprite_create_from_screen with the surface as an extra first argument, so the rectangle
// starts at argument 1 and the origin at argument 7. Preload is passed as false here and as true
// for the screen.
BUILTIN_ROUTINE(sprite_create_from_surface) {
    const int32_t index = Sprite_CreateEmpty();
    result_set_real(result, index);
    const bool removeback = flag_arg(args, 5);
    CreateFromBitmap(result,
                     surface_copy_to_bitmap(surface_from_code(arg_int32(args, 0)), arg_int32(args, 1),
                                            arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4)),
                     removeback, flag_arg(args, 6), false, arg_int32(args, 7), arg_int32(args, 8), index);
}

// Takes ownership of the copied pixels and frees them after the sprite has read them. A null copy
// adds no frame and reports nothing, so the sprite keeps its frame count.
void add_frame(CSprite* sprite, CBitmap32* copied, bool removeback, bool smooth) {
    const std::unique_ptr<CBitmap32> bitmap(copied);
    if (bitmap) sprite->add_frame_from_bitmap32(*bitmap, removeback, smooth, removeback ? 0 : 1);
}

BUILTIN_ROUTINE(sprite_add_from_screen) {
    CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    if (sprite == nullptr) return;
    // Tested before the pixels are grabbed, so a refused call does no copying and leaves the
    // sprite as it was.
    if (sprite->kind == kVector) {
        ShowRuntimeError("sprite_add_from_screen: not supported with vector sprites", false);
        return;
    }
    add_frame(
        sprite,
        grab_screen_bitmap(arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4)),
        flag_arg(args, 5), flag_arg(args, 6));
}

BUILTIN_ROUTINE(sprite_add_from_surface) {
    CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    if (sprite == nullptr) return;
    if (sprite->kind == kVector) {
        ShowRuntimeError("sprite_add_from_surface: not supported with vector sprites", false);
        return;
    }
    add_frame(sprite,
              surface_copy_to_bitmap(surface_from_code(arg_int32(args, 1)), arg_int32(args, 2),
                                     arg_int32(args, 3), arg_int32(args, 4), arg_int32(args, 5)),
              flag_arg(args, 6), flag_arg(args, 7));
}

BUILTIN_ROUTINE(sprite_delete) {
    const int32_t sprite = arg_int32(args, 0);
    // Three outcomes: -1 for an index without a sprite, 1 when it was deleted, 0 when
    // sprite_delete_direct declined.
    result_set_real(result, !Sprite_IsValid(sprite) ? -1 : sprite_delete_direct(sprite) ? 1 : 0);
}

BUILTIN_ROUTINE(sprite_duplicate) {
    const int32_t index = arg_int32(args, 0);
    const CSprite* sprite = Sprite_Get(index);
    // A missing sprite passes both kind tests because of the null checks and ends as -1 at the
    // bottom. The two refused kinds return without writing a result.
    if (sprite != nullptr && sprite->kind == kVector) {
        ShowRuntimeError("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (sprite != nullptr && sprite->kind == kSkeleton) {
        ShowRuntimeError("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    result_set_real(result, sprite == nullptr ? -1 : sprite_duplicate_direct(index));
}

// The checks assign and merge share, in order; false after reporting the first that fails.
bool check_pair(const char* verb, const CSprite* to, const CSprite* from) {
    // An empty message means that no check has failed. The null test has to stay first, since the
    // later branches read the kind of both sprites. Only one problem is reported: a vector
    // destination with a skeleton source names just the destination.
    std::string message;
    if (to == nullptr || from == nullptr)
        message = std::string("Cannot ") + verb + " to or from non-existing sprite";
    else if (to->kind == kVector)
        message = std::string("sprite_") + verb +
                  ": not supported for vector sprites - destination sprite is a vector sprite";
    else if (from->kind == kVector)
        message = std::string("sprite_") + verb +
                  ": not supported for vector sprites - source sprite is a vector sprite";
    else if (to->kind == kSkeleton)
        message = std::string("sprite_") + verb +
                  ": not supported for skeleton based sprites - destination sprite is a skeleton sprite";
    else if (from->kind == kSkeleton)
        message = std::string("sprite_") + verb +
                  ": not supported for skeleton based sprites - source sprite is a skeleton sprite";
    if (message.empty()) return true;
    ShowRuntimeError(message.c_str(), false);
    return false;
}

BUILTIN_ROUTINE(sprite_assign) {
    const int32_t to = arg_int32(args, 0), from = arg_int32(args, 1);
    // The pair is checked on the sprites, but the assignment itself works on the two indices. The
    // destination is the first argument here, as in sprite_merge.
    if (!check_pair("assign", Sprite_Get(to), Sprite_Get(from))) return;
    if (!sprite_assign_direct(to, from)) ShowRuntimeError("Error assigning a sprite.", false);
}

BUILTIN_ROUTINE(sprite_merge) {
    CSprite* to = Sprite_Get(arg_int32(args, 0));
    const CSprite* from = Sprite_Get(arg_int32(args, 1));
    if (!check_pair("merge", to, from)) return;
    // Only the destination changes; the source is taken as const and stays a sprite of its own.
    to->merge(*from);
}

// Writes a 32-bit bitmap (red, green, blue, alpha bytes) as PNG.
void WritePng(const char* file, TBitmap* bitmap, int width, int height) {
    int stride = 0;
    // The pixels are reached through the lock on row 0, so the file has to be written before the
    // unlock. The caller keeps ownership of the bitmap and passes the width and height that belong
    // to it.
    uint8_t* row = bitmap->lock(0, nullptr, &stride);
    if (row != nullptr) write_png_file(file, row, width, height);
    bitmap->unlock(row);
}

BUILTIN_ROUTINE(sprite_save) {
    const CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    const int32_t frame = arg_int32(args, 1);
    const char* file = arg_string(args, 2);
    if (sprite == nullptr) return;
    if (sprite->kind == kVector) {
        ShowRuntimeError("sprite_save: not supported for vector sprites", false);
        return;
    }
    // The bitmap from get_frame_bitmap belongs to this routine and is freed when it returns. The
    // frame number goes in as the script gave it, without wrap_frame.
    const std::unique_ptr<TBitmap> bitmap(sprite->get_frame_bitmap(frame));
    if (!bitmap) {
        DebugConsole.Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    WritePng(file, bitmap.get(), sprite->width, sprite->height);
}

BUILTIN_ROUTINE(sprite_save_strip) {
    const CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    // Leaves silently on a missing sprite, a file argument that is not a string or a sprite
    // without frames. The string kind is tested before arg_string reads the argument.
    if (sprite == nullptr || args[1].kind_of() != VALUE_STRING || sprite->frame_count <= 0) return;
    const char* file = arg_string(args, 1);
    if (sprite->kind == kVector) {
        ShowRuntimeError("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    const int w = sprite->width, h = sprite->height, frames = sprite->frame_count;
    // The copy below indexes each frame as w by h pixels, so every bitmap must exist, be valid and
    // have exactly the sprite's size. The count is compared first, which keeps the loop inside the
    // bitmaps vector. It also turns a skeleton sprite away before its huge frame count is
    // multiplied by the width.
    bool complete = sprite->bitmap_count() >= frames;
    for (int i = 0; complete && i < frames; ++i)
        complete = sprite->bitmaps[size_t(i)] && sprite->bitmaps[size_t(i)]->is_valid() &&
                   sprite->bitmaps[size_t(i)]->get_width() == w &&
                   sprite->bitmaps[size_t(i)]->get_height() == h;
    if (!complete) {
        DebugConsole.Output("sprite_save_strip() failed - Missing bitmap data\n");
        return;
    }
    CBitmap32 strip(w * frames, h, 0);
    if (!strip.is_valid()) return;
    uint32_t* out = strip.get_pixels().second;
    // Frames are laid side by side from left to right. With three frames of 16 by 16 the strip is
    // 48 wide: pixel (2, 3) of frame 1 is read from 3 * 16 + 2 = 50 and written to 3 * 48 + 16 + 2
    // = 162.
    for (int i = 0; i < frames; ++i) {
        const uint32_t* in = sprite->bitmaps[size_t(i)]->get_pixels().second;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[size_t(y) * size_t(w * frames) + size_t(i * w + x)] = in[size_t(y * w + x)];
    }
    // The converted bitmap is owned here and separate from the strip. If the conversion gives
    // null, no file is written.
    const std::unique_ptr<TBitmap> bitmap(strip.to_tbitmap());
    if (bitmap) WritePng(file, bitmap.get(), w * frames, h);
}

BUILTIN_ROUTINE(sprite_set_alpha_from_sprite) {
    CSprite* to = Sprite_Get(arg_int32(args, 0));
    const CSprite* from = Sprite_Get(arg_int32(args, 1));
    // Unlike assign and merge, a missing sprite on either side ends the call without an error
    // message.
    if (to == nullptr || from == nullptr) return;
    if (to->kind == kVector) {
        ShowRuntimeError(
            "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
            "sprite",
            false);
        return;
    }
    if (from->kind == kVector) {
        ShowRuntimeError(
            "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
            "transparency from is a vector sprite",
            false);
        return;
    }
    // The first argument is the sprite that changes; the second only supplies the transparency and
    // is passed as const.
    to->set_alpha_from_sprite(*from);
}

BUILTIN_ROUTINE(sprite_collision_mask) {
    const int32_t index = arg_int32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr || sprite->frame_count <= 0) return;
    if (sprite->kind == kVector) {
        ShowRuntimeError("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    // Sets the flag directly rather than through set_precise, since the next call is given all the
    // mask settings itself.
    sprite->precise = true;
    // Arguments 3 to 6 fill the box in the order left, top, right, bottom, with right and bottom
    // inclusive. Argument 1 is the separate flag, 2 the box mode, 7 the mask kind and 8 the
    // tolerance.
    sprite->collision_mask(
        flag_arg(args, 1), arg_int32(args, 2),
        SpriteBox{arg_int32(args, 3), arg_int32(args, 4), arg_int32(args, 5), arg_int32(args, 6)},
        arg_int32(args, 7), arg_int32(args, 8));
}

BUILTIN_ROUTINE(sprite_set_offset) {
    const int32_t index = arg_int32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    sprite->xorigin = arg_int32(args, 1);
    sprite->yorigin = arg_int32(args, 2);
    // Comes after both origin values are stored, so that boxes recomputed by the hook can use the
    // new origin. A missing sprite has already returned, so the hook is not called for it.
    mark_instances_of(index);
}

BUILTIN_ROUTINE(sprite_set_bbox_mode) {
    const int32_t index = arg_int32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    // The mode goes through the CSprite method rather than straight into the field, and the
    // instances are marked once it has returned.
    sprite->set_bbox_mode(arg_int32(args, 1));
    mark_instances_of(index);
}

BUILTIN_ROUTINE(sprite_set_bbox) {
    const int32_t index = arg_int32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    // The script passes the edges as left, top, right, bottom, the same order as SpriteBox.
    sprite->set_bbox(arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
    mark_instances_of(index);
}

BUILTIN_ROUTINE(sprite_set_precise) {
    const int32_t index = arg_int32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    const bool precise = flag_arg(args, 1);
    // Precise tests need masks, so turning them on is refused for both vector and skeleton sprites
    // (kind 1 or 2) while mask_count is 0. Turning them off is allowed for any kind, and a bitmap
    // sprite goes on without this test. A refusal leaves both the sprite and its instances
    // untouched.
    if (precise && sprite->kind != 0 && sprite->mask_count == 0) {
        ShowRuntimeError(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
            "generated",
            false);
        return;
    }
    sprite->set_precise(precise);
    mark_instances_of(index);
}

// Stands behind sprite_add_sprite and sprite_replace_sprite: the arguments are ignored and the
// result is -1.
BUILTIN_ROUTINE(sprite_unsupported) {
    DebugConsole.Output("unsupported function");
    result_set_real(result, -1);
}

// Prefetches or flushes every frame's device texture.
void touch_textures(const CSprite& sprite, bool flush) {
    for (int32_t frame = 0; frame < sprite.frame_count; ++frame) {
        DeviceTexture* texture = texture_handle_device(sprite.get_texture_handle(frame));
        // A frame may have no device texture; it is passed over and the remaining frames are still
        // handled.
        if (texture == nullptr) continue;
        if (flush)
            device_texture_flush(texture);
        else
            device_texture_prefetch(texture);
    }
}

// Shared by sprite_prefetch and sprite_flush, with flush choosing the operation and the name used
// in messages. The result is 0 both after success and for an unknown sprite; -1 is left only for a
// vector sprite. A script therefore cannot take 0 as proof that the sprite exists.
void prefetch_one(ScriptValue& result, ScriptValue* args, bool flush) {
    const char* name = flush ? "sprite_flush" : "sprite_prefetch";
    result_set_real(result, -1);
    const int32_t index = arg_int32(args, 0);
    const CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        DebugConsole.Output("%s: Sprite id %d not found\n", name, index);
        result_set_real(result, 0);
        return;
    }
    if (sprite->kind == kVector) {
        DebugConsole.Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
        return;
    }
    touch_textures(*sprite, flush);
    result_set_real(result, 0);
}

// The array form of prefetch_one, where bad entries do not end the run but a vector sprite does.
// For a bitmap, a vector and another bitmap sprite, the first is handled, the third is never
// reached and the result is -1. An array holding only a text and an unknown index still gives 0.
void prefetch_many(ScriptValue& result, ScriptValue* args, bool flush) {
    const char* name = flush ? "sprite_flush_multi" : "sprite_prefetch_multi";
    result_set_real(result, -1);
    if (args[0].kind_of() != VALUE_ARRAY || args[0].array == nullptr) {
        DebugConsole.Output("%s: parameter should be array of sprite indices\n", name);
        return;
    }
    const SharedArray* array = args[0].array;
    // Only an array with exactly one row is accepted. Rows beyond the first are never searched; an
    // array that has them is refused as a whole.
    if (array->rows == nullptr || array->row_count != 1) {
        DebugConsole.Output("%s: array parameter invalid\n", name);
        return;
    }
    const ArrayRow& row = array->rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        const ScriptValue& item = row.items[i];
        // Any other kind is reported with its position and skipped, without making the result a
        // failure.
        if (item.kind_of() != VALUE_REAL) {
            DebugConsole.Output("%s: array entry %d has wrong type\n", name, i);
            continue;
        }
        // The cast cuts towards zero, so an entry of 3.9 means sprite 3.
        const int32_t index = int32_t(item.real);
        const CSprite* sprite = Sprite_Get(index);
        if (sprite == nullptr) {
            DebugConsole.Output("%s: Sprite id %d not found\n", name, index);
            continue;
        }
        if (sprite->kind == kVector) {
            DebugConsole.Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
            // Sprites earlier in the array have already been prefetched or flushed by now, and
            // that is not undone.
            result_set_real(result, -1);
            return;
        }
        touch_textures(*sprite, flush);
    }
    result_set_real(result, 0);
}

BUILTIN_ROUTINE(sprite_prefetch) {
    prefetch_one(result, args, false);
}
BUILTIN_ROUTINE(sprite_prefetch_multi) {
    prefetch_many(result, args, false);
}
BUILTIN_ROUTINE(sprite_flush) {
    prefetch_one(result, args, true);
}
BUILTIN_ROUTINE(sprite_flush_multi) {
    prefetch_many(result, args, true);
}
// Accepts the calls sprite_set_cache_size, sprite_set_cache_size_ext and sprite_get_tpe without
// reading their arguments, and answers 0.
BUILTIN_ROUTINE(sprite_zero) {
    result_set_real(result, 0);
}

BUILTIN_ROUTINE(sprite_set_speed) {
    const int32_t index = arg_int32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        DebugConsole.Output("Sprite id %d not found\n", index);
        return;
    }
    // Both values are stored without a range check. Instances are not marked, as neither value
    // affects their boxes.
    sprite->speed = arg_float(args, 1);
    sprite->speed_type = arg_int32(args, 2);
}

// One body for both getters, with kType choosing speed_type over speed at compile time. The speed
// is held as a float and widened on return, so a stored 0.1 comes back as about 0.1000000015.
// Since any speed can be stored, -1 may be a real value as well as the sign of a missing sprite.
template <bool kType>
void speed_getter(ScriptValue& result, ScriptValue* args) {
    const int32_t index = arg_int32(args, 0);
    const CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        DebugConsole.Output("Sprite id %d not found\n", index);
        result_set_real(result, -1);
        return;
    }
    result_set_real(result, kType ? double(sprite->speed_type) : double(sprite->speed));
}
BUILTIN_ROUTINE(sprite_get_speed_type) {
    speed_getter<true>(result, args);
}
BUILTIN_ROUTINE(sprite_get_speed) {
    speed_getter<false>(result, args);
}

}  // namespace

void register_sprite_functions(const BuiltinContext& builtins) {
    // BUILTIN_ROUTINE(x) defines F_x, which is the name used here. The first number is the
    // argument count and has to cover the highest index the routine reads:
    // sprite_create_from_surface reads args 0 to 8 and so has 9. Several names may share one
    // routine.
    static constexpr BuiltinEntry kEntries[] = {
        {"sprite_exists", F_sprite_exists, 1, 0},
        {"sprite_get_name", F_sprite_get_name, 1, 0},
        {"sprite_name", F_sprite_get_name, 1, 0},
        {"sprite_get_number", F_sprite_get_number, 1, 0},
        {"sprite_get_width", F_sprite_get_width, 1, 0},
        {"sprite_get_height", F_sprite_get_height, 1, 0},
        {"sprite_get_transparent", F_sprite_get_transparent, 1, 0},
        {"sprite_get_smooth", F_sprite_get_smooth, 1, 0},
        {"sprite_get_preload", F_sprite_get_preload, 1, 0},
        {"sprite_get_xoffset", F_sprite_get_xoffset, 1, 0},
        {"sprite_get_yoffset", F_sprite_get_yoffset, 1, 0},
        {"sprite_get_bbox_mode", F_sprite_get_bbox_mode, 1, 0},
        {"sprite_get_bbox_left", F_sprite_get_bbox_left, 1, 0},
        {"sprite_get_bbox_right", F_sprite_get_bbox_right, 1, 0},
        {"sprite_get_bbox_top", F_sprite_get_bbox_top, 1, 0},
        {"sprite_get_bbox_bottom", F_sprite_get_bbox_bottom, 1, 0},
        {"sprite_get_precise", F_sprite_get_precise, 1, 0},
        {"sprite_add", F_sprite_add, 6, 1},
        {"sprite_replace", F_sprite_replace, 7, 1},
        {"sprite_create_from_screen", F_sprite_create_from_screen, 8, 1},
        {"sprite_add_from_screen", F_sprite_add_from_screen, 7, 1},
        {"sprite_create_from_surface", F_sprite_create_from_surface, 9, 1},
        {"sprite_add_from_surface", F_sprite_add_from_surface, 8, 1},
        {"sprite_delete", F_sprite_delete, 1, 1},
        {"sprite_duplicate", F_sprite_duplicate, 1, 1},
        {"sprite_assign", F_sprite_assign, 2, 1},
        {"sprite_merge", F_sprite_merge, 2, 1},
        {"sprite_save", F_sprite_save, 3, 1},
        {"sprite_save_strip", F_sprite_save_strip, 2, 1},
        {"sprite_set_alpha_from_sprite", F_sprite_set_alpha_from_sprite, 2, 1},
        {"sprite_collision_mask", F_sprite_collision_mask, 9, 0},
        {"sprite_set_offset", F_sprite_set_offset, 3, 1},
        {"sprite_set_bbox_mode", F_sprite_set_bbox_mode, 2, 1},
        {"sprite_set_bbox", F_sprite_set_bbox, 5, 1},
        {"sprite_set_precise", F_sprite_set_precise, 2, 1},
        {"sprite_add_sprite", F_sprite_unsupported, 1, 1},
        {"sprite_replace_sprite", F_sprite_unsupported, 2, 1},
        {"sprite_prefetch", F_sprite_prefetch, 1, 1},
        {"sprite_prefetch_multi", F_sprite_prefetch_multi, 1, 1},
        {"sprite_flush", F_sprite_flush, 1, 1},
        {"sprite_flush_multi", F_sprite_flush_multi, 1, 1},
        {"sprite_set_cache_size", F_sprite_zero, 2, 0},
        {"sprite_set_cache_size_ext", F_sprite_zero, 3, 0},
        {"sprite_get_tpe", F_sprite_zero, 2, 0},
    };
    add_builtins(builtins, kEntries);
    // The speed functions are added only in layer mode; otherwise this function does not register
    // their names at all.
    if (builtins.layer_mode) {
        static constexpr BuiltinEntry kEntries2[] = {
            {"sprite_set_speed", F_sprite_set_speed, 3, 1},
            {"sprite_get_speed_type", F_sprite_get_speed_type, 1, 1},
            {"sprite_get_speed", F_sprite_get_speed, 1, 1},
        };
        add_builtins(builtins, kEntries2);
    }
}

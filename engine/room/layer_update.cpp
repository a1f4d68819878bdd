/*
 * Advances the layers of a room by one frame, when the game uses layers at all. Each layer first
 * scrolls by its speeds, then its elements are walked in list order: backgrounds and sprites step
 * their image index through Advance, while tilemaps step their frame from the timing stored in
 * their tileset. The frame rate is read from the timer and turns speeds given per second into
 * steps per frame.
 */
#include "engine/room/layer_update.h"

#include <cmath>

#include "engine/background/background_table.h"
#include "engine/base/frame_timer.h"
#include "engine/data/game_header.h"
#include "engine/object/instance.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

namespace {

// An invalid sprite yields 0, which makes the wrap in Advance add or subtract nothing.
int32_t FrameCount(int32_t sprite) {
    if (!Sprite_IsValid(sprite)) return 0;
    const CSprite* s = Sprite_Get(sprite);
    return s->kind == 2 ? 1 : s->frame_count;
}

// One step of an image index, corrected by one period at most.
float Advance(float index, float speed, int32_t speed_type, float fps, int32_t sprite) {
    double i = index;
    // Type 1 adds the speed as it is, other types divide it by the frame rate: speed 30 at 60
    // frames per second adds 0.5. A rate of 0 leaves the index still.
    if (speed_type == 1)
        i += double(speed);
    else if (fps != 0)
        i += double(speed) / double(fps);
    const double n = FrameCount(sprite);
    // With 4 frames, 3.5 plus 1 becomes 4.5 and wraps to 0.5, and -0.5 becomes 3.5. The fraction
    // survives, so slow speeds add up evenly.
    if (i >= n)
        i -= n;
    else if (i < 0)
        i += n;
    return float(i);
}

}  // namespace

void room_update_layers(CRoom* room) {
    if (!GameHeader().layer_mode || room == nullptr) return;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        const float fps = float(Timer_GetFps());
        layer->x = float(double(layer->x) + double(layer->hspeed));
        layer->y = float(double(layer->y) + double(layer->vspeed));
        for (CLayerElement* e = layer->first; e != nullptr; e = e->next) {
            if (e->kind == kLayerBackground) {
                BackgroundElementData* d = static_cast<CBackgroundElement*>(e)->data.get();
                if (d != nullptr)
                    d->image_index = Advance(d->image_index, d->image_speed, d->speed_type, fps, d->sprite);
            } else if (e->kind == kLayerSprite) {
                auto* s = static_cast<CSpriteElement*>(e);
                s->image_index = Advance(s->image_index, s->image_speed, s->speed_type, fps, s->sprite);
            } else if (e->kind == kLayerTilemap) {
                auto* t = static_cast<CTilemapElement*>(e);
                const CBackground* set = Background_Get(t->tileset);
                if (set == nullptr) continue;
                // The two 32-bit fields are the low and high halves of one frame duration in
                // microseconds.
                const uint64_t frame_time = uint64_t(set->tile_extra1) | uint64_t(set->tile_extra2) << 32;
                // A tileset without animation keeps frame 0 (the formula would divide by zero).
                if (frame_time == 0 || set->tile_frames <= 0 || fps == 0) {
                    t->frame = 0;
                    continue;
                }
                // A duration of 100000 is 10 tile frames per second, or about 0.167 per update at
                // 60. The fmod keeps the frame below tile_frames.
                const double step = (1000000.0 / double(frame_time)) / double(fps);
                t->frame = float(std::fmod(double(t->frame) + step, double(set->tile_frames)));
            } else if (e->kind == kLayerInstance) {
                const CInstance* i = static_cast<CInstanceElement*>(e)->instance();
                if (i != nullptr && i->deactivated()) break;
            }
        }
    }
}

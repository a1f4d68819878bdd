#pragma once
// Every mutable variable of the sprite area, in one record with one reset.

#include <cstdint>

#include "engine/base/slot_map.h"
#include "engine/data/resource_table.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/vector_sprite.h"

class CInstance;

// Remembered states of one frame or one begin/end pair of shape calls.
struct VectorSavedStates {
    uint32_t stencil_ref = 0, stencil_test = 0, stencil_func = 0, stencil_pass = 0, colour_mask = 0,
             depth_write = 0;
    void save();
    void restore() const;
    // Drawing into the stencil only: increment (entering a clip) or decrement (leaving one).
    void stencil_only(uint32_t pass) const;
    // Drawing where every open clip has drawn.
    void inside_clips(int open) const;
};

// A clip shape opened by draw_shape and still open, between its begin and end calls.
struct OpenShape {
    int32_t sprite = 0, id = 0, depth = 0, clip_depth = 0;
    float matrix[16] = {};
    uint32_t colour = 0;
};
constexpr int kMaxOpenShapes = 16;

struct VectorDrawState {
    // The shared point tables every shape is transformed into.
    float points[kVectorMaxPoints * 2] = {};
    float fringe[kVectorMaxPoints * 2] = {};
    OpenShape open_shapes[kMaxOpenShapes] = {};
    int open_shape_count = 0;
    VectorSavedStates shape_states;
    // Whether shape_states holds the states of a begin call (or of the first shape drawn without
    // one): clip shapes drawn without a begin call must not restore states nobody remembered.
    bool shape_states_saved = false;
};

struct SpriteState {
    ResourceTable<CSprite> sprites;
    // Sprite indices by name, made on first use.
    SlotMap* names = nullptr;
    // The instance whose draw is in progress, null otherwise.
    CInstance* current_drawing_instance = nullptr;
    VectorDrawState vector;
    // Wiring rather than state: the reset keeps it.
    SpriteSkeletonHooks skeleton_hooks;
};
extern SpriteState g_sprite;

#pragma once
// What the sprites ask of the skeleton sprites, which sit above them: the skeleton area fills the
// entries when it starts. A sprite holds a skeleton only through them, so with an entry unset no
// skeleton loads and none is drawn.

#include <cstdint>
#include <memory>
#include <string>

class CSkeletonSprite;

// Frees a skeleton sprite through the area that knows its type.
struct SkeletonSpriteRelease {
    void operator()(CSkeletonSprite* skeleton) const;
};
using SkeletonSpriteOwner = std::unique_ptr<CSkeletonSprite, SkeletonSpriteRelease>;

struct SpriteSkeletonHooks {
    // The kind-2 data of an entry: the scrambled JSON and atlas texts and the page image (PNG) that
    // follows them, left as they are. Null when refused, with the reason in *error.
    SkeletonSpriteOwner (*load_data)(const uint8_t* json, uint32_t json_length, uint32_t atlas_length,
                                     uint32_t image_length, uint32_t page_width, uint32_t page_height,
                                     std::string* error) = nullptr;
    // The ".atlas" and ".json" files beside the path; null when they do not load.
    SkeletonSpriteOwner (*load_file)(const char* path) = nullptr;
    void (*release)(CSkeletonSprite* skeleton) = nullptr;
    // The skeleton frame of sprite drawing (colour 0xBBGGRR, angle in degrees).
    void (*draw_frame)(const CSkeletonSprite& skeleton, int32_t frame, float x, float y, float xscale,
                       float yscale, float angle, int32_t colour, float alpha) = nullptr;
};
SpriteSkeletonHooks& sprite_skeleton_hooks();

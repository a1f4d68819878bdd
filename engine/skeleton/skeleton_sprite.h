#pragma once
// Skeleton sprites and the skeleton state of an instance. A CSkeletonSprite holds the atlas (with
// its page textures) and the skeleton data of a sprite of kind 2; a CSkeletonInstance is one
// posable skeleton with animations on tracks, a skin, attachments made at run time and bounding
// polygons. Poses are asked for by frame: frames turn into animation time at the frame rate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"
#include "engine/sprite/sprite.h"

class CInstance;

// The reversible scramble of the stored texts: each byte is raised (modulo 256) by the next byte
// of a key stream that starts afresh for each text.
void skeleton_scramble(uint8_t* text, size_t length);
void skeleton_unscramble(uint8_t* text, size_t length);

// The frame rate that turns animation time into frames: the frame timer's rate in the layer room
// model, else the current room's speed, or 30 without a room.
double skeleton_fps();

// Makes an instance the current skeleton instance for a scope and restores the previous one.
class CurrentSkeletonScope {
public:
    explicit CurrentSkeletonScope(CInstance* instance);
    ~CurrentSkeletonScope();
    CurrentSkeletonScope(const CurrentSkeletonScope&) = delete;
    CurrentSkeletonScope& operator=(const CurrentSkeletonScope&) = delete;

private:
    CInstance* saved_;
};

class CSkeletonInstance;

class CSkeletonSprite {
public:
    CSkeletonSprite() = default;
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // Kind-2 data of a sprite entry: the scrambled JSON and atlas texts and the page image (PNG)
    // that follows them. The texts are unscrambled into copies; the entry is left as it is.
    bool load_from_data(const uint8_t* json, uint32_t json_length, uint32_t atlas_length,
                        uint32_t image_length, uint32_t page_width, uint32_t page_height);
    // The ".atlas" and ".json" files beside the path (its extension dropped), read through the
    // save area and the bundle like every game file.
    bool load_from_file(const char* path);
    bool is_loaded() const { return data_ != nullptr; }
    void destroy();
    const SkeletonData* data() const { return data_.get(); }
    const SkeletonAtlas& atlas() const { return atlas_; }
    const std::string& error() const { return error_; }

    void animation_list(int32_t list) const;
    void skin_list(int32_t list) const;
    void slot_data(int32_t list) const;

    // Drawing (colours are script colours 0xBBGGRR; angles degrees; names may be null).
    void draw(const char* animation, const char* skin, int32_t frame, float x, float y, float xscale,
              float yscale, float angle, int32_t colour, float alpha, CInstance* instance) const;
    void draw_time(const char* animation, const char* skin, float time, float x, float y, float xscale,
                   float yscale, float angle, int32_t colour, float alpha) const;
    void draw_instance(const CSkeletonInstance& state, const char* animation, const char* skin, int32_t frame,
                       float x, float y, float xscale, float yscale, float angle, int32_t colour,
                       float alpha) const;
    void draw_collision(const char* animation, int32_t frame, float x, float y, float xscale, float yscale,
                        float angle, int32_t colour) const;
    // The skeleton frame of sprite drawing: poses and draws the current drawing instance's own
    // state when it has one.
    void draw_frame(int32_t frame, float x, float y, float xscale, float yscale, float angle, int32_t colour,
                    float alpha) const;
    static void draw_attachments(const SkeletonPose& pose, int32_t colour, float alpha);
    static void draw_bounds(const SkeletonBounds& bounds);

private:
    bool load_texts(const char* json, size_t json_length, const char* atlas, size_t atlas_length,
                    const std::vector<uint8_t>* page_image, int32_t page_width, int32_t page_height,
                    const std::string& folder);

    SkeletonAtlas atlas_;
    std::unique_ptr<SkeletonData> data_;
    std::vector<int32_t> textures_;  // page textures this sprite owns
    std::string error_;
};

class CSkeletonInstance {
public:
    // Built from the sprite's data when it has some; an empty state otherwise.
    explicit CSkeletonInstance(const CSkeletonSprite& sprite);
    // A copy of another state's skin, animation, attachments, mixes and pose.
    static std::unique_ptr<CSkeletonInstance> copy_pose(const CSkeletonInstance& other);
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    bool has_skeleton() const { return pose_ != nullptr; }
    const SkeletonData* data() const { return data_; }
    SkeletonPose* pose() { return pose_.get(); }
    const SkeletonPose* pose() const { return pose_.get(); }
    AnimationState* state() { return state_.get(); }
    const SkeletonBounds& bounds() const { return bounds_; }

    void animation_set(const char* name);
    void animation_set_ext(const char* name, int32_t track);
    std::string animation_get(int32_t track);
    void animation_clear(int32_t track);
    void animation_mix(const char* from, const char* to, float duration);
    int32_t get_track_frame_count(int32_t track);
    float animation_get_frame(int32_t track);
    void animation_set_frame(int32_t track, float frame);
    float animation_get_duration(const char* name) const;
    int32_t animation_get_frames(const char* name) const;
    void skin_set(const char* name);
    std::string skin_get() const;
    // Null clears the slot. Unless made_only, the current skin and then the other skins are
    // searched first; an attachment made for this state with that name wins in any case.
    void attachment_set(const char* slot, const char* name, bool made_only);
    std::string attachment_get(const char* slot) const;
    // The name when a skin holds that attachment for the slot or a made attachment has it.
    bool has_attachment(const char* slot, const char* name) const;
    void attachment_create(const char* name, const CSprite& sprite, int32_t frame, float xorigin,
                           float yorigin, float xscale, float yscale, float rotation);
    bool bone_data_get(const char* bone, int32_t map) const;
    bool bone_state_get(const char* bone, int32_t map) const;
    bool bone_data_set(const char* bone, int32_t map);
    bool bone_state_set(const char* bone, int32_t map);

    // Poses at a frame and placement; with an instance, its other event 58 runs before the world
    // transform so that it can move bones.
    void apply_pose(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                    CInstance* instance);

    // Geometry (each poses first, except get_minmax, get_num_bounds and get_bounds).
    bool compute_bbox(SpriteBox* box, int32_t frame, float x, float y, float xscale, float yscale,
                      float angle);
    bool get_minmax(float* min_x, float* min_y, float* max_x, float* max_y);
    int32_t get_num_bounds();
    bool get_bounds(int32_t index, std::string* name, int32_t* count, std::vector<float>* points);
    bool collide_point(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px,
                       float py);
    bool collide_line(int32_t frame, float x, float y, float xscale, float yscale, float angle, float x1,
                      float y1, float x2, float y2);
    bool collide_rectangle(int32_t frame, float x, float y, float xscale, float yscale, float angle, float x1,
                           float y1, float x2, float y2);
    bool collide_circle(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                        const SpriteBox& ellipse);
    bool collide_skeleton(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                          CSkeletonInstance& other, int32_t other_frame, float ox, float oy, float oxscale,
                          float oyscale, float oangle);
    bool collide_sprite(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                        CSprite* sprite, const SpriteBox& box, int32_t sprite_frame, float sx, float sy,
                        float sxscale, float syscale, float sangle);

    bool draw_collision = false;
    bool pose_dirty = false;
    int32_t current_frame = 0;

private:
    explicit CSkeletonInstance(const SkeletonData* data);
    void build();
    void pose(int32_t frame, float x, float y, float xscale, float yscale, float angle) {
        apply_pose(frame, x, y, xscale, yscale, angle, nullptr);
    }
    SkeletonAttachment* made_attachment(const std::string& name) const;
    static void on_event(void* context, int32_t track, const TimelineKey& key);

    const SkeletonData* data_ = nullptr;
    float root_scale_x = 1, root_scale_y = 1;
    std::vector<std::unique_ptr<SkeletonAttachment>> made_;
    std::unique_ptr<SkeletonPose> pose_;
    SkeletonBounds bounds_;
    const SkeletonAnimation* current_animation_ = nullptr;
    std::unique_ptr<AnimationStateData> state_data_;
    std::unique_ptr<AnimationState> state_;
};

#pragma once
// A posable skeleton made from skeleton data: bones with their local state and world transform,
// slots with colour and attachment, a skin, a colour, a position and two flip flags; and the
// bounds, the world polygons of the bounding-box attachments that the slots show.
//
// World transforms are in room coordinates (y down): the root bone turns skeleton space (y up)
// over, so a positive rotation turns counter-clockwise on screen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

struct SkeletonBone {
    const BoneData* data = nullptr;
    int32_t parent = -1;
    float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
    float applied_rotation = 0;
    float a = 1, b = 0, c = 0, d = 1;  // world matrix: world = (a b; c d) × local + world position
    float world_x = 0, world_y = 0;
    float world_sign_x = 1, world_sign_y = 1;

    void set_to_setup_pose();
    float world_rotation_x() const;  // degrees
    float world_rotation_y() const;
};

struct SkeletonSlot {
    const SlotData* data = nullptr;
    int32_t bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    const SkeletonAttachment* attachment = nullptr;
};

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData& data);

    const SkeletonData& data() const { return *data_; }
    void update_world_transform();
    void set_bones_to_setup_pose();
    void set_slots_to_setup_pose();
    // The skin of that name; nothing changes when the data has none of that name.
    void set_skin_by_name(const std::string& name);
    void set_skin(const SkeletonSkin* skin) { skin_ = skin; }
    const SkeletonSkin* skin() const { return skin_; }
    // The attachment for a slot from the current skin, else the default skin; null when none.
    const SkeletonAttachment* attachment_for(int32_t slot, const std::string& name) const;

    // The four world corners of a region attachment on a slot's bone (x, y pairs).
    void region_world_vertices(const SkeletonSlot& slot, float out[8]) const;
    // The world vertices of a mesh or bounding-box attachment (vertex_count x, y pairs): on the
    // slot's bone, or weighted over their bones.
    void vertices_world(const SkeletonSlot& slot, const SkeletonAttachment& attachment, float* out) const;

    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;  // in data order, which is also the draw order
    float r = 1, g = 1, b = 1, a = 1;
    float x = 0, y = 0;
    bool flip_x = false, flip_y = false;

private:
    const SkeletonData* data_;
    const SkeletonSkin* skin_ = nullptr;
};

// The bounding polygons of a posed skeleton and the box around them.
class SkeletonBounds {
public:
    struct Polygon {
        const SkeletonAttachment* attachment;
        std::vector<float> points;  // x, y pairs
    };
    // Recomputes the polygons of the slots that show a bounding box, and the box.
    void update(const SkeletonPose& pose);
    // The first polygon that holds the point (even-odd rule), or null.
    const Polygon* contains_point(float x, float y) const;
    // The first polygon one of whose edges meets the segment, or null.
    const Polygon* intersects_segment(float x1, float y1, float x2, float y2) const;
    static bool polygon_contains(const Polygon& p, float x, float y);
    static bool polygon_meets_segment(const Polygon& p, float x1, float y1, float x2, float y2);

    int32_t count() const { return count_; }
    const Polygon& polygon(int32_t i) const { return polygons_[size_t(i)]; }
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;

private:
    std::vector<Polygon> polygons_;  // reused between updates; the first count_ are current
    int32_t count_ = 0;
};

/*
 * Turns a skeleton's local bone values into world matrices, and uses those to place attachment
 * vertices and bounding polygons. Bones and slots start from the setup values in the skeleton
 * data; after a change to the bones, update_world_transform must run before world vertices are
 * asked for, because those read only the matrices. SkeletonBounds copies its points out of a pose,
 * so it shows that pose as of its last update. A pose keeps plain pointers into the skeleton data,
 * which must outlive it.
 */
#include "engine/skeleton/skeleton_pose.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kDegrees = 180.0f / 3.1415927f;

float Radians(float degrees) {
    return degrees / kDegrees;
}

}  // namespace

void SkeletonBone::set_to_setup_pose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scale_x = data->scale_x;
    scale_y = data->scale_y;
}

// (a, c) is where the bone's local x axis points in the room. With y down, an unflipped root bone
// rotated by 90 at scale 1 has a = 0 and c = -1 and gives -90.
float SkeletonBone::world_rotation_x() const {
    return std::atan2(c, a) * kDegrees;
}

float SkeletonBone::world_rotation_y() const {
    return std::atan2(d, b) * kDegrees;
}

SkeletonPose::SkeletonPose(const SkeletonData& data) : data_(&data) {
    bones.resize(data.bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].data = &data.bones[i];
        bones[i].parent = data.bones[i].parent;
        bones[i].set_to_setup_pose();
    }
    slots.resize(data.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data.slots[i];
        slots[i].bone = data.slots[i].bone;
    }
    set_slots_to_setup_pose();
}

void SkeletonPose::update_world_transform() {
    const float fx = flip_x ? -1.0f : 1.0f, fy = flip_y ? -1.0f : 1.0f;
    // Parents must stand before their children in bones: a child reads the matrix its parent got
    // earlier in this same pass.
    for (SkeletonBone& bone : bones) {
        const float radians = Radians(bone.rotation);
        const float cosine = std::cos(radians), sine = std::sin(radians);
        // Rotation times scale: rotation 90 with scales 2 and 1 gives la = 0, lb = -1, lc = 2, ld
        // = 0.
        const float la = cosine * bone.scale_x, lb = -sine * bone.scale_y;
        const float lc = sine * bone.scale_x, ld = cosine * bone.scale_y;
        bone.applied_rotation = bone.rotation;
        if (bone.parent < 0) {
            // Skeleton space is y up; the room is y down.
            bone.a = fx * la;
            bone.b = fx * lb;
            bone.c = -fy * lc;
            bone.d = -fy * ld;
            // The flips mirror about the pose's position, which is not itself flipped: with y =
            // 100 a root at 10 lands on 90, or on 110 under flip_y.
            bone.world_x = x + fx * bone.x;
            bone.world_y = y - fy * bone.y;
            bone.world_sign_x = fx;
            bone.world_sign_y = fy;
            continue;
        }
        const SkeletonBone& p = bones[size_t(bone.parent)];
        bone.world_x = p.a * bone.x + p.b * bone.y + p.world_x;
        bone.world_y = p.c * bone.x + p.d * bone.y + p.world_y;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The sign starts from the flip at the root and turns with each negative scale below it,
        // so two of them cancel.
        bone.world_sign_x = p.world_sign_x * (bone.scale_x < 0 ? -1.0f : 1.0f);
        bone.world_sign_y = p.world_sign_y * (bone.scale_y < 0 ? -1.0f : 1.0f);
    }
}

void SkeletonPose::set_bones_to_setup_pose() {
    for (SkeletonBone& bone : bones) bone.set_to_setup_pose();
}

void SkeletonPose::set_slots_to_setup_pose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        SkeletonSlot& slot = slots[i];
        slot.r = slot.data->r, slot.g = slot.data->g, slot.b = slot.data->b, slot.a = slot.data->a;
        slot.attachment =
            slot.data->attachment.empty() ? nullptr : attachment_for(int32_t(i), slot.data->attachment);
    }
}

// Slots keep the attachments they already show; set_slots_to_setup_pose looks them up again in the
// new skin.
void SkeletonPose::set_skin_by_name(const std::string& name) {
    if (const SkeletonSkin* skin = data_->find_skin(name)) skin_ = skin;
}

const SkeletonAttachment* SkeletonPose::attachment_for(int32_t slot, const std::string& name) const {
    if (skin_ != nullptr)
        if (const SkeletonAttachment* a = skin_->find(slot, name)) return a;
    if (data_->default_skin != nullptr) return data_->default_skin->find(slot, name);
    return nullptr;
}

void SkeletonPose::region_world_vertices(const SkeletonSlot& slot, float out[8]) const {
    const SkeletonBone& bone = bones[size_t(slot.bone)];
    const float* o = slot.attachment->offset;
    for (int i = 0; i < 8; i += 2) {
        out[i] = o[i] * bone.a + o[i + 1] * bone.b + bone.world_x;
        out[i + 1] = o[i] * bone.c + o[i + 1] * bone.d + bone.world_y;
    }
}

void SkeletonPose::vertices_world(const SkeletonSlot& slot, const SkeletonAttachment& attachment,
                                  float* out) const {
    const std::vector<float>& v = attachment.vertices;
    if (attachment.weight_bones.empty()) {
        const SkeletonBone& bone = bones[size_t(slot.bone)];
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            out[i] = v[i] * bone.a + v[i + 1] * bone.b + bone.world_x;
            out[i + 1] = v[i] * bone.c + v[i + 1] * bone.d + bone.world_y;
        }
        return;
    }
    // weight_bones holds, for each vertex, a bone count and then that many bone indices, while
    // vertices holds x, y and weight per index. So {1, 4, 2, 0, 3} means two vertices, one on bone
    // 4 and one shared by bones 0 and 3, and uses nine floats.
    const std::vector<int32_t>& w = attachment.weight_bones;
    for (size_t b = 0, at = 0, o = 0; b < w.size(); o += 2) {
        const int32_t count = w[b++];
        float wx = 0, wy = 0;
        for (int32_t k = 0; k < count; ++k, ++b, at += 3) {
            const SkeletonBone& bone = bones[size_t(w[b])];
            const float x = v[at], y = v[at + 1], weight = v[at + 2];
            wx += (x * bone.a + y * bone.b + bone.world_x) * weight;
            wy += (x * bone.c + y * bone.d + bone.world_y) * weight;
        }
        out[o] = wx;
        out[o + 1] = wy;
    }
}

void SkeletonBounds::update(const SkeletonPose& pose) {
    count_ = 0;
    min_x = min_y = FLT_MAX;
    max_x = max_y = -FLT_MAX;
    for (const SkeletonSlot& slot : pose.slots) {
        const SkeletonAttachment* a = slot.attachment;
        if (a == nullptr || a->kind != AttachmentKind::BoundingBox) continue;
        // Polygons beyond count_ are left from earlier updates and keep their buffers; one is
        // added only when all are in use.
        if (size_t(count_) == polygons_.size()) polygons_.push_back(Polygon{});
        Polygon& p = polygons_[size_t(count_++)];
        p.attachment = a;
        p.points.resize(size_t(a->vertex_count) * 2);
        pose.vertices_world(slot, *a, p.points.data());
        for (size_t i = 0; i < p.points.size(); i += 2) {
            min_x = std::min(min_x, p.points[i]);
            max_x = std::max(max_x, p.points[i]);
            min_y = std::min(min_y, p.points[i + 1]);
            max_y = std::max(max_y, p.points[i + 1]);
        }
    }
    if (count_ == 0) min_x = min_y = max_x = max_y = 0;
}

bool SkeletonBounds::polygon_contains(const Polygon& p, float x, float y) {
    const std::vector<float>& v = p.points;
    const size_t n = v.size();
    bool inside = false;
    for (size_t i = 0, j = n - 2; i < n; j = i, i += 2) {
        const float yi = v[i + 1], yj = v[j + 1];
        // One end counts strictly and the other does not, so a corner lying exactly at y is
        // crossed once: with edges from 0 to 10 and 10 to 20, y = 10 matches only the first. Level
        // edges never match, which keeps yj - yi from being zero below.
        if ((yi < y && yj >= y) || (yj < y && yi >= y)) {
            const float xi = v[i], xj = v[j];
            if (xi + (y - yi) / (yj - yi) * (xj - xi) < x) inside = !inside;
        }
    }
    return inside;
}

// Tests edges only: a segment lying wholly inside the polygon gives false, and polygon_contains
// has to be asked for that case.
bool SkeletonBounds::polygon_meets_segment(const Polygon& p, float x1, float y1, float x2, float y2) {
    const std::vector<float>& v = p.points;
    const size_t n = v.size();
    const float width12 = x1 - x2, height12 = y1 - y2;
    const float det1 = x1 * y2 - y1 * x2;
    float x3 = v[n - 2], y3 = v[n - 1];
    for (size_t i = 0; i < n; i += 2) {
        const float x4 = v[i], y4 = v[i + 1];
        const float det2 = x3 * y4 - y3 * x4;
        const float width34 = x3 - x4, height34 = y3 - y4;
        const float det3 = width12 * height34 - height12 * width34;
        // Zero means parallel lines, or a segment or edge without length.
        if (det3 != 0) {
            const float px = (det1 * width34 - width12 * det2) / det3;
            const float py = (det1 * height34 - height12 * det2) / det3;
            // The small margin absorbs rounding; on an upright or level edge the range would
            // otherwise be a single value.
            const auto between = [](float value, float a, float b) {
                return value >= std::min(a, b) - 1e-4f && value <= std::max(a, b) + 1e-4f;
            };
            if (between(px, x1, x2) && between(py, y1, y2) && between(px, x3, x4) && between(py, y3, y4))
                return true;
        }
        x3 = x4;
        y3 = y4;
    }
    return false;
}

const SkeletonBounds::Polygon* SkeletonBounds::contains_point(float x, float y) const {
    for (int32_t i = 0; i < count_; ++i)
        if (polygon_contains(polygons_[size_t(i)], x, y)) return &polygons_[size_t(i)];
    return nullptr;
}

const SkeletonBounds::Polygon* SkeletonBounds::intersects_segment(float x1, float y1, float x2,
                                                                  float y2) const {
    for (int32_t i = 0; i < count_; ++i)
        if (polygon_meets_segment(polygons_[size_t(i)], x1, y1, x2, y2)) return &polygons_[size_t(i)];
    return nullptr;
}

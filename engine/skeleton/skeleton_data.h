#pragma once
// Skeleton data: the texture atlas (pages and regions, read from the atlas text) and the skeleton
// read from its JSON text (bones, slots, skins with region, mesh and bounding-box attachments,
// events and animations). Every name and index is resolved and checked while reading; a reader
// that fails leaves no data and an error text.
//
// Skeleton space is y-up with rotations counter-clockwise in degrees; posing turns it into
// y-down room coordinates.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One page of an atlas: its image name and the texture index drawn from (0 when none).
struct AtlasPage {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t texture = -1;
    float u_scale = 1, v_scale = 1;  // the part of the texture the image fills
};

struct AtlasRegion {
    std::string name;
    int32_t page = 0;  // index into the atlas's pages
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool rotate = false;
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class SkeletonAtlas {
public:
    // Reads atlas text. Pages come first in each block (a name line, then "key: value" lines), then
    // regions (a name line followed by indented "key: value" lines); a blank line ends a page.
    // Regions must lie inside their page when the page states its size.
    bool parse(const char* text, size_t length, std::string* error);
    // Gives every page this size (the page image's) and recomputes the texture coordinates.
    void set_page_size(int32_t width, int32_t height);
    // Recomputes the texture coordinates after a page's size or texture changed.
    void refresh_uvs();
    const AtlasRegion* find_region(const std::string& name) const;

    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
};

enum class AttachmentKind { Region, Mesh, BoundingBox };

struct SkeletonAttachment {
    AttachmentKind kind = AttachmentKind::Region;
    std::string name;
    std::string path;
    int32_t texture = -1;
    // Region: placement in bone space and the four corners' offsets (bottom-left, top-left,
    // top-right, bottom-right) with their texture coordinates.
    float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1, width = 0, height = 0;
    float offset[8] = {};
    float uvs[8] = {};
    // Mesh: vertices, their page texture coordinates and triangles (vertex indices, three per
    // triangle). Bounding box: the polygon's vertices. Unweighted vertices are x, y pairs in the
    // slot's bone space. Weighted ones hang on several bones: weight_bones holds, per vertex, a
    // bone count and that many bone indices, and vertices an x, y in that bone's space and a
    // weight for each.
    std::vector<float> vertices;
    std::vector<int32_t> weight_bones;
    int32_t vertex_count = 0;
    std::vector<float> mesh_uvs;
    std::vector<uint16_t> triangles;

    // The corner offsets from placement, size and texture region.
    void update_region_offset();
};

struct SkinEntry {
    int32_t slot;
    std::unique_ptr<SkeletonAttachment> attachment;
};

struct SkeletonSkin {
    std::string name;
    std::vector<SkinEntry> entries;
    SkeletonAttachment* find(int32_t slot, const std::string& name) const;
};

struct BoneData {
    std::string name;
    int32_t parent = -1;  // always an earlier bone
    float length = 0, x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
};

struct SlotData {
    std::string name;
    int32_t bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string attachment;  // empty: none
};

struct EventData {
    std::string name;
    int32_t int_value = 0;
    float float_value = 0;
    std::string string_value;
};

// Keys of one timeline: times ascending; each key's values and whether it holds until the next.
enum class TimelineKind { Rotate, Translate, Scale, Attachment, Colour, Event };

// How the values go from a key to the next: straight, held, or along a cubic Bézier from (0, 0)
// to (1, 1) whose handles (x1, y1, x2, y2, x within 0 to 1) map time to progress.
enum class KeyCurve : uint8_t { Linear, Stepped, Bezier };

struct TimelineKey {
    float time = 0;
    float value[4] = {};  // angle; x, y; r, g, b, a
    KeyCurve curve = KeyCurve::Linear;
    float handles[4] = {};
    std::string name;       // attachment name (empty: none) or the event's string
    int32_t event = -1;     // event data index
    int32_t int_value = 0;  // event values
    float float_value = 0;
};

struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    int32_t target = 0;  // bone or slot index
    std::vector<TimelineKey> keys;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

class SkeletonData {
public:
    // Reads skeleton JSON whose region and mesh attachments find their regions in the atlas.
    static std::unique_ptr<SkeletonData> read(const char* json, size_t length, const SkeletonAtlas& atlas,
                                              std::string* error);

    int32_t find_bone(const std::string& name) const;
    int32_t find_slot(const std::string& name) const;
    const SkeletonAnimation* find_animation(const std::string& name) const;
    const SkeletonSkin* find_skin(const std::string& name) const;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<SkeletonSkin>> skins;
    const SkeletonSkin* default_skin = nullptr;  // the skin named "default"
    std::vector<EventData> events;
    std::vector<SkeletonAnimation> animations;
};

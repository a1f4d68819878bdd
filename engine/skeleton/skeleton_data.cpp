// Reading atlas text and skeleton JSON.
//
// Skeleton JSON, all members optional unless said:
//   "bones": [{"name" (required), "parent", "length", "x", "y", "rotation", "scaleX", "scaleY"}]
//   "slots": [{"name" (required), "bone" (required), "color": "rrggbbaa", "attachment"}]
//   "skins": {skin: {slot: {attachment: {"type": "region" | "mesh" | "boundingbox", "path",
//             region: "x", "y", "rotation", "scaleX", "scaleY", "width", "height";
//             mesh: "vertices", "uvs" (u, v per vertex, 0-1 in the region),
//                   "triangles" (vertex indices); boundingbox: "vertexCount", "vertices"}}}}
//             Vertices are x, y pairs, or weighted: per vertex a bone count, then for each of
//             those bones its index, an x, y in its space and a weight. A list longer than two
//             numbers a vertex (a mesh's "uvs", a bounding box's "vertexCount") is weighted.
//   "events": {name: {"int", "float", "string"}}
//   "animations": {name: {"bones": {bone: {"rotate": [{"time", "angle"}], "translate" and
//             "scale": [{"time", "x", "y"}]}}, "slots": {slot: {"attachment": [{"time", "name"}],
//             "color": [{"time", "color"}]}}, "events": [{"time", "name", "int", "float",
//             "string"}]}}
// Keys take "curve": "stepped" (hold until the next key), "linear" (the default) or a Bézier's
// handles [x1, y1, x2, y2] with x1 and x2 within 0 to 1.
#include "engine/skeleton/skeleton_data.h"

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Turns atlas text into pages and regions with texture coordinates, and skeleton JSON into bones,
// slots, skins, events and animations. The atlas has to be parsed first, because attachments look
// up their regions there and copy the coordinates and texture. JSON sections are read in a fixed
// order, as later ones turn names into indices of earlier ones. One Reader passes through the
// helpers and keeps the first failure; many helpers return a fallback after failing, so callers
// check r.ok before they rely on a result. A failed skeleton is dropped whole, and the caller gets
// null.
constexpr float kSkeletonDataPi = 3.1415927f;
constexpr size_t kMaxItems = 1 << 16;  // bones, slots, vertices, keys: far above any real skeleton

// Reading state: the first failure is kept and stops further work.
struct Reader {
    // Borrowed from the caller and may be null, in which case failures still clear ok but leave no
    // message. On success the string is not written.
    std::string* error;
    bool ok = true;
    // Always returns false, so a bool function can record the failure and leave in one statement.
    // Later messages are dropped, which keeps the one nearest the cause.
    bool fail(const std::string& message) {
        if (ok && error != nullptr) *error = message;
        ok = false;
        return false;
    }
};

// Gives null for a missing key, for a parent that is null or not an object, and for an explicit
// JSON null, which json-c holds as a null pointer. The result is borrowed from its parent, so it
// must not be released and lives only as long as the root.
json_object* Member(json_object* object, const char* key) {
    json_object* value = nullptr;
    if (object == nullptr || !json_object_is_type(object, json_type_object)) return nullptr;
    return json_object_object_get_ex(object, key, &value) ? value : nullptr;
}

// Checked before json_object_get_double, which would also convert a text such as "5".
bool IsNumber(json_object* v) {
    return json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int);
}

float Number(Reader& r, json_object* object, const char* key, float fallback) {
    json_object* v = Member(object, key);
    if (v == nullptr) return fallback;
    if (!IsNumber(v)) {
        r.fail(std::string("\"") + key + "\" is not a number");
        return fallback;
    }
    const double d = json_object_get_double(v);
    // The bound also lets event integers be cast from the result to int32_t, whose limit is a
    // little above 2.1e9.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
        r.fail(std::string("\"") + key + "\" is out of range");
        return fallback;
    }
    return float(d);
}

// A missing optional text and a failed read both come back empty; only r.ok tells them apart.
std::string Text(Reader& r, json_object* object, const char* key, bool required) {
    json_object* v = Member(object, key);
    if (v == nullptr || json_object_is_type(v, json_type_null)) {
        if (required) r.fail(std::string("missing \"") + key + "\"");
        return {};
    }
    if (!json_object_is_type(v, json_type_string)) {
        r.fail(std::string("\"") + key + "\" is not a text");
        return {};
    }
    // Copied with its length, so a zero character inside the text does not cut it short.
    return std::string(json_object_get_string(v), size_t(json_object_get_string_len(v)));
}

json_object* Array(Reader& r, json_object* object, const char* key) {
    json_object* v = Member(object, key);
    if (v == nullptr) return nullptr;
    // A list of more than kMaxItems entries is refused here with the same message as a wrong type.
    // Readers built on this function need no size limit of their own.
    if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) > kMaxItems) {
        r.fail(std::string("\"") + key + "\" is not a list");
        return nullptr;
    }
    return v;
}

json_object* Object(Reader& r, json_object* object, const char* key) {
    json_object* v = Member(object, key);
    if (v == nullptr) return nullptr;
    if (!json_object_is_type(v, json_type_object)) {
        r.fail(std::string("\"") + key + "\" is not an object");
        return nullptr;
    }
    return v;
}

// A missing list gives an empty result without a failure. After a failure the result holds only
// the numbers read so far, so callers test r.ok before using it.
std::vector<float> Numbers(Reader& r, json_object* object, const char* key) {
    std::vector<float> out;
    json_object* list = Array(r, object, key);
    if (list == nullptr) return out;
    const size_t n = json_object_array_length(list);
    out.reserve(n);
    for (size_t i = 0; i < n && r.ok; ++i) {
        json_object* v = json_object_array_get_idx(list, i);
        if (!IsNumber(v)) {
            r.fail(std::string("\"") + key + "\" holds something other than numbers");
            break;
        }
        const double d = json_object_get_double(v);
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            r.fail(std::string("\"") + key + "\" holds a number out of range");
            break;
        }
        out.push_back(float(d));
    }
    return out;
}

// "rrggbbaa" into four values 0 to 1.
bool Colour(Reader& r, const std::string& text, float out[4]) {
    // The digits are checked first because strtol would also take signs, spaces and a 0x prefix.
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return r.fail("colour \"" + text + "\" is not rrggbbaa");
    // Two digits make one value: "ff8000ff" gives 1, 128 / 255 or about 0.5, 0 and 1.
    for (int i = 0; i < 4; ++i)
        out[i] = float(std::strtol(text.substr(size_t(i) * 2, 2).c_str(), nullptr, 16)) / 255.0f;
    return true;
}

// A missing curve and "linear" leave the key untouched, so the key must arrive with its default
// curve. Other texts, and lists that don't fit, fall through to the failure at the end.
bool read_curve(Reader& r, json_object* key, TimelineKey& out) {
    json_object* curve = Member(key, "curve");
    if (curve == nullptr) return true;
    if (json_object_is_type(curve, json_type_string)) {
        const char* s = json_object_get_string(curve);
        if (std::strcmp(s, "stepped") == 0) {
            out.curve = KeyCurve::Stepped;
            return true;
        }
        if (std::strcmp(s, "linear") == 0) return true;
    } else if (json_object_is_type(curve, json_type_array)) {
        const std::vector<float> handles = Numbers(r, key, "curve");
        if (!r.ok) return false;
        // Only the x handles are limited, since x stands for time and must stay between the two
        // keys. The y handles may go past 0 and 1, so a value can overshoot.
        if (handles.size() == 4 && handles[0] >= 0 && handles[0] <= 1 && handles[2] >= 0 && handles[2] <= 1) {
            out.curve = KeyCurve::Bezier;
            std::copy(handles.begin(), handles.end(), out.handles);
            return true;
        }
    }
    return r.fail("a curve is \"linear\", \"stepped\" or four Bezier handles with x within 0 to 1");
}

// The vertex list of a mesh or bounding box of count vertices: x, y pairs, or weighted.
bool read_vertices(Reader& r, const std::string& what, json_object* map, size_t count, size_t bone_count,
                   SkeletonAttachment& a) {
    std::vector<float> list = Numbers(r, map, "vertices");
    if (!r.ok) return false;
    a.vertex_count = int32_t(count);
    // The length alone tells the two forms apart. A weighted vertex takes at least 5 numbers, a
    // bone count and four for one bone, so a weighted list can't have exactly two a vertex.
    if (list.size() == count * 2) {
        a.vertices = std::move(list);
        return true;
    }
    // True for a whole number from 0 up to but not including below, which makes the later casts to
    // an index exact.
    const auto whole = [](float v, size_t below) { return v >= 0 && v < float(below) && v == std::floor(v); };
    a.vertices.clear();
    a.weight_bones.clear();
    size_t at = 0;
    for (size_t v = 0; v < count; ++v) {
        // The count may equal bone_count, hence the + 1 for the exclusive limit, and must be at
        // least 1.
        if (at >= list.size() || !whole(list[at], bone_count + 1) || list[at] < 1)
            return r.fail(what + " has a weighted vertex with a bad bone count");
        // The numbers 2, 0, 10, 5, 0.75, 3, 4, 1, 0.25 describe one vertex on bones 0 and 3.
        // weight_bones gains 2, 0, 3, vertices gains 10, 5, 0.75, 4, 1, 0.25, and at moves on by
        // 9.
        const size_t bones = size_t(list[at++]);
        a.weight_bones.push_back(int32_t(bones));
        for (size_t b = 0; b < bones; ++b, at += 4) {
            if (at + 4 > list.size()) return r.fail(what + " has too few weighted vertices");
            if (!whole(list[at], bone_count)) return r.fail(what + " weights an unknown bone");
            a.weight_bones.push_back(int32_t(list[at]));
            a.vertices.insert(a.vertices.end(), {list[at + 1], list[at + 2], list[at + 3]});
        }
    }
    // Numbers left over mean that the vertex count and the list disagree, so the list may have
    // been split at the wrong places.
    if (at != list.size()) return r.fail(what + " has numbers past its last vertex");
    return true;
}

std::string Trim(const std::string& s) {
    // The carriage return is included so that text with \r\n line ends reads the same.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "a, b" into two integers.
bool Pair(const std::string& value, int32_t& a, int32_t& b) {
    char* end = nullptr;
    const long x = std::strtol(value.c_str(), &end, 10);
    // The comma must follow the first number directly, while strtol skips spaces before the
    // second: "2, 68" gives 2 and 68.
    if (end == value.c_str() || *end != ',') return false;
    const char* second = end + 1;
    const long y = std::strtol(second, &end, 10);
    if (end == second || Trim(end).size() != 0) return false;
    // Keeps later sums such as x plus width far from overflow. The outputs are written only after
    // this test, so a failed call leaves them as they were.
    if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return false;
    a = int32_t(x);
    b = int32_t(y);
    return true;
}

void region_uvs(AtlasRegion& region, const AtlasPage& page) {
    // A page whose size is still unknown counts as 1, which avoids dividing by 0. Its coordinates
    // become meaningful once set_page_size has run.
    const float pw = float(std::max(page.width, 1)), ph = float(std::max(page.height, 1));
    // A rotated region lies on its side in the page, so its extents swap. A region 30 wide and 10
    // high at 100, 50 covers x 100 to 110 and y 50 to 80.
    const int32_t w = region.rotate ? region.height : region.width;
    const int32_t h = region.rotate ? region.width : region.height;
    region.u = float(region.x) / pw * page.u_scale;
    region.v = float(region.y) / ph * page.v_scale;
    region.u2 = float(region.x + w) / pw * page.u_scale;
    region.v2 = float(region.y + h) / ph * page.v_scale;
}

}  // namespace

bool SkeletonAtlas::parse(const char* text, size_t length, std::string* error) {
    // Old content goes first, so pointers from an earlier find_region are no longer valid after
    // this call, even if it fails.
    pages.clear();
    regions.clear();
    Reader r{error};
    AtlasRegion* region = nullptr;
    bool in_page = false;  // a page name was read and its regions may follow
    size_t at = 0;
    // The end itself is let in so that a last line without a line break is still read. For
    // "ab\ncd", at goes 0, 3, 6 and the loop ends as 6 is past 5.
    while (at <= length && r.ok) {
        size_t end = at;
        while (end < length && text[end] != '\n') ++end;
        const std::string raw(text + at, end - at);
        at = end + 1;
        const std::string line = Trim(raw);
        // A blank line closes the page, and the next line with text is taken as a page name,
        // whatever it holds.
        if (line.empty()) {
            in_page = false;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (!in_page) {
            if (pages.size() >= 64) return r.fail("atlas has too many pages");
            pages.push_back(AtlasPage{line, 0, 0, -1, 1, 1});
            in_page = true;
            continue;
        }
        // Inside a page, a line without a colon starts a region; lines with one are properties of
        // the region or page.
        if (colon == std::string::npos) {
            if (regions.size() >= kMaxItems) return r.fail("atlas has too many regions");
            regions.push_back(AtlasRegion{});
            // The pointer holds only until the next push_back, which may move the regions; it is
            // set anew after each one.
            region = &regions.back();
            region->name = line;
            region->page = int32_t(pages.size()) - 1;
            continue;
        }
        const std::string key = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
        // Judged on the raw line, since Trim has removed the leading space from the other.
        // Indentation is what separates a region's property from a page's.
        const bool indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
        if (region == nullptr || !indented) {
            if (key == "size" && !Pair(value, pages.back().width, pages.back().height))
                return r.fail("atlas page size \"" + value + "\" is not two numbers");
            continue;  // format, filter, repeat: the device decides those
        }
        // Only rotate, xy and size are used; other region keys are passed over without a failure.
        if (key == "rotate") {
            region->rotate = value == "true";
        } else if (key == "xy") {
            if (!Pair(value, region->x, region->y))
                return r.fail("atlas region \"" + region->name + "\": bad xy");
        } else if (key == "size") {
            if (!Pair(value, region->width, region->height) || region->width < 0 || region->height < 0)
                return r.fail("atlas region \"" + region->name + "\": bad size");
        }
    }
    // Checked after the last line because a region's properties may come in different orders, and
    // the extents depend on both size and rotate.
    for (AtlasRegion& g : regions) {
        const AtlasPage& page = pages[size_t(g.page)];
        const int32_t w = g.rotate ? g.height : g.width, h = g.rotate ? g.width : g.height;
        // The right and lower limits are tested only when the page gave a size; 0 means it is not
        // known yet.
        if (g.x < 0 || g.y < 0 || (page.width > 0 && g.x + w > page.width) ||
            (page.height > 0 && g.y + h > page.height))
            return r.fail("atlas region \"" + g.name + "\" lies outside its page");
        region_uvs(g, page);
    }
    return r.ok;
}

// Gives every page the same size and recomputes the regions. Attachments hold copies of the
// coordinates, so those already read do not follow this change.
void SkeletonAtlas::set_page_size(int32_t width, int32_t height) {
    for (AtlasPage& p : pages) p.width = width, p.height = height;
    refresh_uvs();
}

// Needed after a change to a page's size or its u_scale and v_scale, because regions store the
// finished coordinates.
void SkeletonAtlas::refresh_uvs() {
    for (AtlasRegion& g : regions) region_uvs(g, pages[size_t(g.page)]);
}

// The first region of that name wins. The pointer goes into the regions vector and is lost when
// the atlas is parsed again.
const AtlasRegion* SkeletonAtlas::find_region(const std::string& name) const {
    for (const AtlasRegion& g : regions)
        if (g.name == name) return &g;
    return nullptr;
}

// Scales the corners about the attachment's centre, turns them, then moves them by x, y. With size
// 20 by 10, scale 1, rotation 90 and x = 5, y = 0, the bottom left corner (-10, -5) turns to (5,
// -10) and lands at (10, -10). Must run again after a change to the size, scale, rotation or
// position.
void SkeletonAttachment::update_region_offset() {
    const float local_x = -width / 2 * scale_x, local_y = -height / 2 * scale_y;
    const float local_x2 = width / 2 * scale_x, local_y2 = height / 2 * scale_y;
    const float radians = rotation * kSkeletonDataPi / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    const float xc = local_x * c + x, xs = local_x * s;
    const float yc = local_y * c + y, ys = local_y * s;
    const float x2c = local_x2 * c + x, x2s = local_x2 * s;
    const float y2c = local_y2 * c + y, y2s = local_y2 * s;
    // The corner order has to match the order of uvs set in read_attachment, or the image would
    // appear turned or mirrored.
    offset[0] = xc - ys;  // bottom left
    offset[1] = yc + xs;
    offset[2] = xc - y2s;  // top left
    offset[3] = y2c + xs;
    offset[4] = x2c - y2s;  // top right
    offset[5] = y2c + x2s;
    offset[6] = x2c - ys;  // bottom right
    offset[7] = yc + x2s;
}

// The skin keeps ownership of the attachment returned. The same name may exist under several
// slots, so both slot and name are compared.
SkeletonAttachment* SkeletonSkin::find(int32_t slot, const std::string& attachment) const {
    for (const SkinEntry& e : entries)
        if (e.slot == slot && e.attachment->name == attachment) return e.attachment.get();
    return nullptr;
}

// Bones are referred to by their index in this vector, so its order must not change once slots,
// weights or timelines have been read. During reading it finds only the bones added so far.
int32_t SkeletonData::find_bone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int32_t(i);
    return -1;
}

int32_t SkeletonData::find_slot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return int32_t(i);
    return -1;
}

// The pointer goes into the animations vector, so adding or removing animations may invalidate it.
const SkeletonAnimation* SkeletonData::find_animation(const std::string& name) const {
    for (const SkeletonAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Skins are held by unique_ptr, so the pointer stays valid while the vector grows.
const SkeletonSkin* SkeletonData::find_skin(const std::string& name) const {
    for (const auto& s : skins)
        if (s->name == name) return s.get();
    return nullptr;
}

namespace {

// Builds one attachment, or returns null with the reason in r. A bounding box is finished early
// because it draws nothing and needs no region; the other kinds must find theirs in the atlas.
std::unique_ptr<SkeletonAttachment> read_attachment(Reader& r, const std::string& name, json_object* map,
                                                    size_t bone_count, const SkeletonAtlas& atlas) {
    auto a = std::make_unique<SkeletonAttachment>();
    a->name = name;
    a->path = Text(r, map, "path", false);
    // Lets several attachments share one region through "path", while the usual one is found under
    // its own name.
    if (a->path.empty()) a->path = name;
    const std::string type = Text(r, map, "type", false);
    if (type.empty() || type == "region") {
        a->kind = AttachmentKind::Region;
    } else if (type == "mesh") {
        a->kind = AttachmentKind::Mesh;
    } else if (type == "boundingbox") {
        a->kind = AttachmentKind::BoundingBox;
    } else {
        r.fail("attachment \"" + name + "\" has the unsupported type \"" + type + "\"");
        return nullptr;
    }
    if (a->kind == AttachmentKind::BoundingBox) {
        json_object* list = Array(r, map, "vertices");
        const size_t floats = list != nullptr ? json_object_array_length(list) : 0;
        // Without "vertexCount" the list is taken as plain pairs: 8 numbers make 4 vertices. A
        // weighted list needs the member, as its length alone does not tell how many vertices it
        // holds.
        const float count = Number(r, map, "vertexCount", float(floats / 2));
        // An odd length is refused only when the count was derived from it, because a weighted
        // list may well be odd: three vertices of one bone take 15 numbers.
        if (r.ok && (count < 3 || count != std::floor(count) || float(floats) < count * 2 ||
                     (Member(map, "vertexCount") == nullptr && floats % 2 != 0)))
            r.fail("bounding box \"" + name + "\" needs at least three x, y pairs");
        if (r.ok) read_vertices(r, "bounding box \"" + name + "\"", map, size_t(count), bone_count, *a);
        return r.ok ? std::move(a) : nullptr;
    }
    const AtlasRegion* region = atlas.find_region(a->path);
    if (region == nullptr) {
        r.fail("region \"" + a->path + "\" is not in the atlas");
        return nullptr;
    }
    // The texture is copied, so a page's texture must be assigned before the skeleton is read for
    // its attachments to carry it.
    a->texture = atlas.pages[size_t(region->page)].texture;
    if (a->kind == AttachmentKind::Region) {
        a->x = Number(r, map, "x", 0);
        a->y = Number(r, map, "y", 0);
        a->rotation = Number(r, map, "rotation", 0);
        a->scale_x = Number(r, map, "scaleX", 1);
        a->scale_y = Number(r, map, "scaleY", 1);
        // The region's upright size is the default, not the swapped one it may have in the page.
        a->width = Number(r, map, "width", float(region->width));
        a->height = Number(r, map, "height", float(region->height));
        // Both lists go bottom left, top left, top right, bottom right. For a rotated region the
        // corners shift by one place, so the bottom left takes u2, v2 and the top left u, v2,
        // which turns the image upright again.
        if (region->rotate) {
            const float uvs[8] = {region->u2, region->v2, region->u,  region->v2,
                                  region->u,  region->v,  region->u2, region->v};
            std::copy(uvs, uvs + 8, a->uvs);
        } else {
            const float uvs[8] = {region->u,  region->v2, region->u,  region->v,
                                  region->u2, region->v,  region->u2, region->v2};
            std::copy(uvs, uvs + 8, a->uvs);
        }
        a->update_region_offset();
        return r.ok ? std::move(a) : nullptr;
    }
    const std::vector<float> uvs = Numbers(r, map, "uvs");
    const std::vector<float> triangles = Numbers(r, map, "triangles");
    json_object* list = Array(r, map, "vertices");
    if (!r.ok) return nullptr;
    // One u, v pair belongs to one vertex, so the uvs set the vertex count for plain and weighted
    // meshes alike.
    const size_t count = uvs.size() / 2;
    // At least two numbers a vertex must be present; read_vertices then decides between pairs and
    // weights.
    if (count < 3 || uvs.size() % 2 != 0 || list == nullptr || json_object_array_length(list) < uvs.size()) {
        r.fail("mesh \"" + name + "\" needs matching x, y and u, v pairs");
        return nullptr;
    }
    if (!read_vertices(r, "mesh \"" + name + "\"", map, count, bone_count, *a)) return nullptr;
    if (triangles.empty() || triangles.size() % 3 != 0) {
        r.fail("mesh \"" + name + "\" needs whole triangles");
        return nullptr;
    }
    for (float t : triangles) {
        // Refusing fractions and out-of-range indices here means later code can index the vertices
        // without testing.
        if (t < 0 || t >= float(count) || t != std::floor(t)) {
            r.fail("mesh \"" + name + "\" names a vertex it lacks");
            return nullptr;
        }
        // The cast can't lose digits: the uvs list has at most 65536 numbers, so there are at most
        // 32768 vertices.
        a->triangles.push_back(uint16_t(t));
    }
    a->mesh_uvs.resize(uvs.size());
    for (size_t i = 0; i < uvs.size(); i += 2) {
        // Region-relative coordinates into page coordinates.
        if (region->rotate) {
            // The two axes swap and one is reversed, in step with the corner order used for
            // regions. The bottom left of the mesh image, 0, 1, becomes u2, v2 of the region.
            a->mesh_uvs[i] = region->u + uvs[i + 1] * (region->u2 - region->u);
            a->mesh_uvs[i + 1] = region->v + (1 - uvs[i]) * (region->v2 - region->v);
        } else {
            a->mesh_uvs[i] = region->u + uvs[i] * (region->u2 - region->u);
            a->mesh_uvs[i + 1] = region->v + uvs[i + 1] * (region->v2 - region->v);
        }
    }
    return a;
}

// Fills t.keys with one key per list entry, in the same order; t.kind must be set beforehand as it
// decides which members are read. A failure leaves the timeline partly filled, and callers then
// discard it.
void read_keys(Reader& r, json_object* list, Timeline& t, const char* what) {
    const size_t n = json_object_array_length(list);
    if (n == 0) {
        r.fail(std::string("timeline \"") + what + "\" has no keys");
        return;
    }
    for (size_t i = 0; i < n && r.ok; ++i) {
        json_object* k = json_object_array_get_idx(list, i);
        if (!json_object_is_type(k, json_type_object)) {
            r.fail(std::string("a key of \"") + what + "\" is not an object");
            return;
        }
        TimelineKey key;
        key.time = Number(r, k, "time", 0);
        // Equal times are allowed, so a value can jump at one moment. A key without "time" counts
        // as 0 and therefore fits only before the first later key.
        if (key.time < 0 || (!t.keys.empty() && key.time < t.keys.back().time)) {
            r.fail(std::string("key times of \"") + what + "\" go backwards");
            return;
        }
        // The result is not tested here because a failure is kept in r and ends the loop.
        read_curve(r, k, key);
        switch (t.kind) {
            case TimelineKind::Rotate:
                key.value[0] = Number(r, k, "angle", 0);
                break;
            case TimelineKind::Translate:
                key.value[0] = Number(r, k, "x", 0);
                key.value[1] = Number(r, k, "y", 0);
                break;
            case TimelineKind::Scale:
                // A missing scale is 1, the value that changes nothing, where the other transforms
                // default to 0.
                key.value[0] = Number(r, k, "x", 1);
                key.value[1] = Number(r, k, "y", 1);
                break;
            case TimelineKind::Attachment:
                key.name = Text(r, k, "name", false);
                // Names can't be blended, so a curve given in the JSON is overridden.
                key.curve = KeyCurve::Stepped;
                break;
            case TimelineKind::Colour: {
                const std::string c = Text(r, k, "color", false);
                // An absent colour is opaque white. It is filled in directly because Colour would
                // refuse an empty text.
                if (c.empty())
                    std::fill(key.value, key.value + 4, 1.0f);
                else
                    Colour(r, c, key.value);
                break;
            }
            case TimelineKind::Event:
                // Only time and curve are read at this point. Name and values need the event list,
                // which read_animation has at hand.
                break;
        }
        t.keys.push_back(std::move(key));
    }
}

// Collects the timelines in a local animation and adds it to the data only at the end, so a
// failure leaves no half-read animation in the list.
void read_animation(Reader& r, SkeletonData& d, const char* name, json_object* map) {
    SkeletonAnimation animation;
    animation.name = name;
    auto add = [&](Timeline&& t) {
        // The animation lasts until its latest key: timelines ending at 0.5 and 1.2 seconds make
        // it 1.2. The keys are read before the move below empties the timeline.
        for (const TimelineKey& k : t.keys) animation.duration = std::max(animation.duration, k.time);
        animation.timelines.push_back(std::move(t));
    };
    if (json_object* bones = Object(r, map, "bones")) {
        json_object_object_foreach(bones, bone_name, timelines) {
            const int32_t bone = d.find_bone(bone_name);
            if (bone < 0) {
                r.fail(std::string("animation \"") + name + "\" names the unknown bone \"" + bone_name +
                       "\"");
                return;
            }
            static const struct {
                const char* key;
                TimelineKind kind;
            } kKinds[] = {{"rotate", TimelineKind::Rotate},
                          {"translate", TimelineKind::Translate},
                          {"scale", TimelineKind::Scale}};
            // Timelines are added in the order of this table, whatever the order in the JSON. Bone
            // members with other names are passed over.
            for (const auto& kind : kKinds) {
                json_object* keys = Array(r, timelines, kind.key);
                // Array returns null both for a missing list and for a bad one, so the failure has
                // to be ruled out before null is treated as absent.
                if (!r.ok) return;
                if (keys == nullptr) continue;
                Timeline t{kind.kind, bone, {}};
                read_keys(r, keys, t, kind.key);
                if (!r.ok) return;
                add(std::move(t));
            }
        }
    }
    if (!r.ok) return;
    if (json_object* slots = Object(r, map, "slots")) {
        json_object_object_foreach(slots, slot_name, timelines) {
            // Slot timelines hold a slot index in the field where bone timelines hold a bone
            // index; the timeline's kind tells which it is.
            const int32_t slot = d.find_slot(slot_name);
            if (slot < 0) {
                r.fail(std::string("animation \"") + name + "\" names the unknown slot \"" + slot_name +
                       "\"");
                return;
            }
            static const struct {
                const char* key;
                TimelineKind kind;
            } kKinds[] = {{"attachment", TimelineKind::Attachment}, {"color", TimelineKind::Colour}};
            for (const auto& kind : kKinds) {
                json_object* keys = Array(r, timelines, kind.key);
                if (!r.ok) return;
                if (keys == nullptr) continue;
                Timeline t{kind.kind, slot, {}};
                read_keys(r, keys, t, kind.key);
                if (!r.ok) return;
                add(std::move(t));
            }
        }
    }
    if (!r.ok) return;
    if (json_object* events = Array(r, map, "events")) {
        // Events belong to no bone or slot, so the index is a plain 0.
        Timeline t{TimelineKind::Event, 0, {}};
        read_keys(r, events, t, "events");
        // A second pass over the same list. Key i matches entry i because read_keys adds exactly
        // one key per entry and does not sort them.
        for (size_t i = 0; i < t.keys.size() && r.ok; ++i) {
            json_object* k = json_object_array_get_idx(events, i);
            const std::string event_name = Text(r, k, "name", true);
            int32_t index = -1;
            for (size_t e = 0; e < d.events.size(); ++e)
                if (d.events[e].name == event_name) index = int32_t(e);
            if (index < 0) {
                r.fail("animation \"" + std::string(name) + "\" keys the unknown event \"" + event_name +
                       "\"");
                return;
            }
            const EventData& e = d.events[size_t(index)];
            TimelineKey& key = t.keys[i];
            key.event = index;
            // A key's own number replaces the event's default, so an event with "int" 3 keyed
            // without "int" yields 3.
            key.int_value = int32_t(Number(r, k, "int", float(e.int_value)));
            key.float_value = Number(r, k, "float", e.float_value);
            // The text goes into name, the field that attachment keys use for the attachment's
            // name. A present but empty "string" replaces the default, while an absent one keeps
            // it.
            key.name = Member(k, "string") != nullptr ? Text(r, k, "string", false) : e.string_value;
        }
        if (!r.ok) return;
        add(std::move(t));
    }
    if (r.ok) d.animations.push_back(std::move(animation));
}

// Fills d section by section and returns false at the first failure, leaving d partly filled for
// the caller to throw away.
bool read_skeleton(Reader& r, SkeletonData& d, json_object* root, const SkeletonAtlas& atlas) {
    if (!json_object_is_type(root, json_type_object)) return r.fail("skeleton JSON is not an object");
    if (json_object* bones = Array(r, root, "bones")) {
        for (size_t i = 0; i < json_object_array_length(bones) && r.ok; ++i) {
            json_object* b = json_object_array_get_idx(bones, i);
            BoneData bone;
            bone.name = Text(r, b, "name", true);
            const std::string parent = Text(r, b, "parent", false);
            if (!parent.empty()) {
                // Only bones already added are found, so a parent must be listed before its
                // children and has the lower index. This also rules out cycles, and a bone that
                // names itself as parent.
                bone.parent = d.find_bone(parent);
                if (bone.parent < 0) return r.fail("bone \"" + bone.name + "\" has an unknown parent");
            }
            bone.length = Number(r, b, "length", 0);
            bone.x = Number(r, b, "x", 0);
            bone.y = Number(r, b, "y", 0);
            bone.rotation = Number(r, b, "rotation", 0);
            bone.scale_x = Number(r, b, "scaleX", 1);
            bone.scale_y = Number(r, b, "scaleY", 1);
            // Names must be unique because slots, weights' owners and animations find bones by
            // name, and a second one could not be reached.
            if (d.find_bone(bone.name) >= 0) return r.fail("bone \"" + bone.name + "\" appears twice");
            d.bones.push_back(std::move(bone));
        }
    }
    if (!r.ok) return false;
    if (d.bones.empty()) return r.fail("skeleton has no bones");
    if (d.bones[0].parent >= 0) return r.fail("the first bone must be the root");
    if (json_object* slots = Array(r, root, "slots")) {
        for (size_t i = 0; i < json_object_array_length(slots) && r.ok; ++i) {
            json_object* s = json_object_array_get_idx(slots, i);
            SlotData slot;
            slot.name = Text(r, s, "name", true);
            slot.bone = d.find_bone(Text(r, s, "bone", true));
            // r.ok is tested first so that a missing "bone" keeps its own message and is not
            // reported as an unknown one.
            if (r.ok && slot.bone < 0) return r.fail("slot \"" + slot.name + "\" names an unknown bone");
            const std::string colour = Text(r, s, "color", false);
            float c[4] = {1, 1, 1, 1};
            if (!colour.empty()) Colour(r, colour, c);
            slot.r = c[0], slot.g = c[1], slot.b = c[2], slot.a = c[3];
            // Stored as a name and not checked, since the skins that hold the attachments are read
            // later.
            slot.attachment = Text(r, s, "attachment", false);
            if (r.ok && d.find_slot(slot.name) >= 0)
                return r.fail("slot \"" + slot.name + "\" appears twice");
            d.slots.push_back(std::move(slot));
        }
    }
    if (!r.ok) return false;
    if (json_object* skins = Object(r, root, "skins")) {
        json_object_object_foreach(skins, skin_name, slot_map) {
            if (!json_object_is_type(slot_map, json_type_object))
                return r.fail(std::string("skin \"") + skin_name + "\" is not an object");
            auto skin = std::make_unique<SkeletonSkin>();
            skin->name = skin_name;
            json_object_object_foreach(slot_map, slot_name, attachments) {
                const int32_t slot = d.find_slot(slot_name);
                if (slot < 0) return r.fail(std::string("skin \"") + skin_name + "\" names an unknown slot");
                if (!json_object_is_type(attachments, json_type_object))
                    return r.fail(std::string("skin \"") + skin_name + "\" holds a bad slot entry");
                json_object_object_foreach(attachments, attachment_name, map) {
                    if (!json_object_is_type(map, json_type_object))
                        return r.fail(std::string("attachment \"") + attachment_name + "\" is not an object");
                    // The bone count is passed along so that weights can be checked against the
                    // finished bone list.
                    auto a = read_attachment(r, attachment_name, map, d.bones.size(), atlas);
                    if (a == nullptr) return false;
                    skin->entries.push_back(SkinEntry{slot, std::move(a)});
                }
            }
            // A plain pointer to a skin that d.skins owns. It is taken before the move on the next
            // line, which empties skin but leaves the object where it is.
            if (skin->name == "default") d.default_skin = skin.get();
            d.skins.push_back(std::move(skin));
        }
    }
    if (!r.ok) return false;
    // Events must be in place before the animations, whose keys look them up by name and copy
    // their defaults.
    if (json_object* events = Object(r, root, "events")) {
        json_object_object_foreach(events, event_name, map) {
            EventData e;
            e.name = event_name;
            e.int_value = int32_t(Number(r, map, "int", 0));
            e.float_value = Number(r, map, "float", 0);
            e.string_value = Text(r, map, "string", false);
            d.events.push_back(std::move(e));
        }
    }
    if (!r.ok) return false;
    // Comes last because timelines refer to bones, slots and events by index.
    if (json_object* animations = Object(r, root, "animations")) {
        json_object_object_foreach(animations, animation_name, map) {
            if (!json_object_is_type(map, json_type_object))
                return r.fail(std::string("animation \"") + animation_name + "\" is not an object");
            read_animation(r, d, animation_name, map);
            if (!r.ok) return false;
        }
    }
    return r.ok;
}

}  // namespace

std::unique_ptr<SkeletonData> SkeletonData::read(const char* json, size_t length, const SkeletonAtlas& atlas,
                                                 std::string* error) {
    Reader r{error};
    // The json-c parser takes its length as an int, so a longer text could not be passed on.
    if (length > size_t(INT32_MAX)) {
        r.fail("skeleton JSON is too long");
        return nullptr;
    }
    // The argument limits how deeply the JSON may nest; deeper text is reported as a parse error.
    json_tokener* tokener = json_tokener_new_ex(64);
    if (tokener == nullptr) {
        r.fail("out of memory");
        return nullptr;
    }
    // The text may end with a terminator inside its length.
    const size_t used = strnlen(json, length);
    json_object* root = json_tokener_parse_ex(tokener, json, int(used));
    // Text that stops in the middle also gives a null root, with the tokener still waiting for
    // more, and so counts as a failure.
    if (root == nullptr || json_tokener_get_error(tokener) != json_tokener_success) {
        // The message is built before the tokener is freed, because the error code is read from
        // it.
        r.fail(std::string("skeleton JSON: ") + json_tokener_error_desc(json_tokener_get_error(tokener)));
        json_object_put(root);
        json_tokener_free(tokener);
        return nullptr;
    }
    json_tokener_free(tokener);
    auto data = std::make_unique<SkeletonData>();
    const bool ok = read_skeleton(r, *data, root, atlas);
    // Releases the whole JSON tree, and with it the borrowed objects the helpers returned. This
    // must wait until read_skeleton is done; the data keeps its own copies of texts and numbers.
    json_object_put(root);
    return ok ? std::move(data) : nullptr;
}

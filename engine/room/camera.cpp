/*
 * Turns a camera's rectangle and angle into view and projection matrices, and keeps the cameras in
 * one table inside g_room. rebuild picks a flat or a perspective form, the two matrix setters
 * refresh the inverses and is_2d, and apply hands the result to the transform slots and the view
 * bounds. The table owns the cameras. Its active entry is a bare pointer that must be cleared when
 * its camera goes, while the default is only an id that stops resolving.
 */
#include "engine/room/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/current_event.h"
#include "engine/code/script_value.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/transforms.h"
#include "engine/object/instance.h"
#include "engine/room/room.h"
#include "engine/room/room_state.h"
#include "engine/room/room_views.h"
#include "engine/script/script_table.h"

namespace {

CameraTable& table() {
    return g_room.cameras;
}

void Inverse(float* out, const float* m) {
    std::memcpy(out, m, 16 * sizeof(float));
    matrix_invert(out);
}

// Up vector of a view turned by the angle in degrees.
Vec3 Up(float angle) {
    // The factor is pi / 180. An angle of 0 gives (0, 1, 0) and 90 gives about (-1, 0, 0).
    const float a = -angle * 0.017453292f;
    return {std::sin(a), std::cos(a), 0.0f};
}

void RunScript(int32_t script, int32_t camera) {
    if (script == -1) return;
    CInstance* self = table().script_instance.get();
    if (self == nullptr) return;
    // While the script runs, the current event's object holds the camera id. The old value is put
    // back afterwards so that an event already in progress goes on with its own object.
    const int32_t saved = g_hot.code.current_event().object;
    ScopedEvent::set_object(camera);
    ScriptValue result;
    Script_Run(script, self, self, 0, &result, nullptr);
    ScopedEvent::set_object(saved);
}

// A point of clip space through the inverse view x projection.
Vec3 from_clip(const float* m, float x, float y) {
    // Points are row vectors, so the translation sits in entries 12 to 14. Clip depth is taken as
    // 0, and a w of 0 skips the division.
    const float w = x * m[3] + y * m[7] + m[15];
    const float s = w != 0 ? 1.0f / w : 1.0f;
    return {(x * m[0] + y * m[4] + m[12]) * s, (x * m[1] + y * m[5] + m[13]) * s,
            (x * m[2] + y * m[6] + m[14]) * s};
}

float Distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    return d2 > 0 ? std::sqrt(d2) : 0.0f;
}

}  // namespace

CCamera::CCamera() {
    for (float* m : {proj, view, view_proj, inv_proj, inv_view, inv_view_proj}) matrix_set_identity(m);
}

namespace {
void Derive(CCamera& c) {
    matrix_multiply_4x4(c.view_proj, c.view, c.proj);
    Inverse(c.inv_view_proj, c.view_proj);
    const float* p = c.proj;
    const float* v = c.view;
    // Flat means no perspective term, no mixing of depth with x or y, and a view straight along z.
    // Entries 0, 1, 4 and 5 of the view are not tested, so a camera turned about z still counts as
    // flat.
    c.is_2d = p[1] == 0 && p[2] == 0 && p[4] == 0 && p[6] == 0 && p[8] == 0 && p[9] == 0 && p[11] == 0 &&
              v[2] == 0 && v[6] == 0;
}
}  // namespace

void CCamera::set_view_mat(const float* m) {
    std::memcpy(view, m, sizeof view);
    Inverse(inv_view, view);
    Derive(*this);
}

void CCamera::set_proj_mat(const float* m) {
    std::memcpy(proj, m, sizeof proj);
    Inverse(inv_proj, proj);
    Derive(*this);
}

void CCamera::build_2d(float cx, float cy) {
    float v[16], p[16];
    // The eye stands at z -16000 and the range is 1 to 32000, so world depths from -15999 to 16000
    // are visible.
    matrix_build_lookat_direct(v, {cx, cy, -16000.0f}, {cx, cy, 0.0f}, Up(angle));
    matrix_build_projection_ortho_direct(p, width, height, 1.0f, 32000.0f);
    set_view_mat(v);
    set_proj_mat(p);
}

void CCamera::build_3d(float cx, float cy) {
    float v[16], p[16];
    // The near plane is 1 wide at distance 1, so at distance width the view spans exactly the
    // rectangle on z = 0. For 640 x 480 the near plane is 1 x 0.75, and 640 units away it covers
    // 640 x 480.
    matrix_build_lookat_direct(v, {cx, cy, -width}, {cx, cy, 0.0f}, Up(angle));
    matrix_build_projection_perspective_direct(p, 1.0f, -(height / width), 1.0f, 32000.0f);
    set_view_mat(v);
    set_proj_mat(p);
}

void CCamera::rebuild() {
    const float cx = x + width / 2, cy = y + height / 2;
    // Entry 11 is the perspective term of the current projection, so a rebuild keeps the kind of
    // camera it finds.
    if (proj[11] != 0)
        build_3d(cx, cy);
    else
        build_2d(cx, cy);
}

void CCamera::apply() const {
    float ax = 0, ay = 0, aw = 1, ah = 1, aa = 0;
    if (proj[11] != 0) {
        // A perspective camera reports the whole room from (0, 0) as its view area, or a 1 x 1
        // area when there is no room.
        if (Run_Room != nullptr) aw = float(Run_Room->width), ah = float(Run_Room->height);
    } else {
        const float* m = inv_view_proj;
        // The area is measured from the matrices and not read from x, y, width and height, so it
        // also holds for matrices set by a script. With an eye at x 320 and edges 640 apart, the
        // left side is 320 - 320 = 0.
        aw = Distance(from_clip(m, 1, 0), from_clip(m, -1, 0));
        const Vec3 top = from_clip(m, 0, 1), bottom = from_clip(m, 0, -1);
        ah = Distance(top, bottom);
        ax = inv_view[12] - aw / 2;
        ay = inv_view[13] - ah / 2;
        Vec3 up{top.x - bottom.x, top.y - bottom.y, top.z - bottom.z};
        vec3_normalise(up);
        // The clamp keeps rounding from pushing acos outside its domain. acos only covers half a
        // turn, so a negative x selects the other half: (-1, 0, 0) gives 90 degrees, then 360 - 90
        // = 270.
        float a = std::acos(std::clamp(up.y, -1.0f, 1.0f));
        if (up.x < 0) a = 6.2831855f - a;
        aa = a / 6.2831855f * 360.0f;
    }
    set_view_area_bounds(ax, ay, aw, ah, aa);
    // The flip negates clip y in the copy sent to the projection slot; proj itself stays
    // unflipped, and so do the matrices derived from it.
    float flip[16], flipped[16];
    matrix_set_identity(flip);
    flip[5] = -1;
    matrix_multiply_4x4(flipped, proj, flip);
    set_transform_matrix(kSlotView, view);
    set_transform_matrix(kSlotProjection, flipped);
    mark_view_bounds_dirty();
}

void CCamera::update(const CRoom* room) {
    // An update script replaces the built-in behaviour entirely: neither following nor the rebuild
    // for changed fields happens.
    if (update_script != -1) {
        RunScript(update_script, id);
        return;
    }
    if (target >= 0) {
        float ix = 0, iy = 0;
        // A target without a position leaves the camera where it was, with no rebuild.
        if (view_target_position(target, &ix, &iy) == nullptr) return;
        const float rw = room != nullptr ? float(room->width) : 0.0f;
        const float rh = room != nullptr ? float(room->height) : 0.0f;
        x = view_follow_axis(x, width, ix, border_x, speed_x, rw);
        y = view_follow_axis(y, height, iy, border_y, speed_y, rh);
        rebuild();
    } else if (changed) {
        rebuild();
    }
}

void CCamera::begin() const {
    RunScript(begin_script, id);
}

void CCamera::end() const {
    RunScript(end_script, id);
}

CCamera* Camera_Create() {
    CameraTable& t = table();
    auto camera = std::make_unique<CCamera>();
    camera->id = t.next_id++;
    t.cameras.push_back(std::move(camera));
    return t.cameras.back().get();
}

CCamera* camera_manager_get(int32_t id) {
    CameraTable& t = table();
    // The last hit is tried first. The slot is checked against the size and the id because the
    // table may have changed since.
    if (t.last_found < t.cameras.size() && t.cameras[t.last_found]->id == id)
        return t.cameras[t.last_found].get();
    // The search stops at the first larger id: among 0, 2 and 5, looking for 3 ends at 5. This
    // relies on the ascending order.
    for (size_t i = 0; i < t.cameras.size() && t.cameras[i]->id <= id; ++i)
        if (t.cameras[i]->id == id) {
            t.last_found = i;
            return t.cameras[i].get();
        }
    return nullptr;
}

void camera_manager_set_active(int32_t id) {
    if (id == -1) {
        table().active = nullptr;
        return;
    }
    if (CCamera* c = camera_manager_get(id)) table().active = c;
}

CCamera* camera_manager_get_active() {
    return table().active;
}

void camera_manager_destroy(int32_t id) {
    CameraTable& t = table();
    CCamera* c = camera_manager_get(id);
    if (c == nullptr) return;
    if (t.active == c) t.active = nullptr;
    t.cameras.erase(
        std::find_if(t.cameras.begin(), t.cameras.end(), [c](const auto& p) { return p.get() == c; }));
    // Erasing shifts the later slots down, so the remembered one is dropped.
    t.last_found = 0;
}

void camera_manager_reset() {
    CameraTable& t = table();
    t.cameras.clear();
    t.next_id = 0;
    t.active = nullptr;
    t.default_id = -1;  // its camera is gone; the next camera made may take its id
    t.last_found = 0;
    t.script_instance.reset();
}

int32_t camera_manager_count() {
    return int32_t(table().cameras.size());
}

const CCamera* camera_manager_at(int32_t slot) {
    const CameraTable& t = table();
    return slot >= 0 && size_t(slot) < t.cameras.size() ? t.cameras[size_t(slot)].get() : nullptr;
}

void camera_manager_replace_all(std::vector<std::unique_ptr<CCamera>> cameras) {
    CameraTable& t = table();
    t.cameras.clear();
    t.active = nullptr;
    t.last_found = 0;
    for (auto& c : cameras) {
        if (c->id == -1) c->id = t.next_id++;
        t.cameras.push_back(std::move(c));
    }
}

CCamera* camera_duplicate(int32_t id) {
    const CCamera* source = camera_manager_get(id);
    if (source == nullptr) return nullptr;
    const CCamera s = *source;  // the table may grow under the pointer
    CCamera* c = Camera_Create();
    c->x = s.x, c->y = s.y, c->width = s.width, c->height = s.height;
    c->speed_x = s.speed_x, c->speed_y = s.speed_y, c->border_x = s.border_x, c->border_y = s.border_y;
    c->angle = s.angle;
    c->target = s.target;
    c->begin_script = s.begin_script, c->end_script = s.end_script, c->update_script = s.update_script;
    // The setters are used instead of copying all the matrices, so that the inverses, the product
    // and is_2d are derived afresh.
    c->set_view_mat(s.view);
    c->set_proj_mat(s.proj);
    return c;
}

CCamera* camera_create_view(float x, float y, float width, float height, float angle, int32_t target,
                            float speed_x, float speed_y, float border_x, float border_y) {
    CCamera* c = Camera_Create();
    c->x = x, c->y = y, c->width = width, c->height = height, c->angle = angle;
    c->target = target;
    c->speed_x = speed_x, c->speed_y = speed_y, c->border_x = border_x, c->border_y = border_y;
    // The rectangle must be filled in first. A new camera has an identity projection, so this
    // builds the flat form.
    c->rebuild();
    return c;
}

int32_t camera_get_default_id() {
    return table().default_id;
}

void camera_set_default_id(int32_t id) {
    table().default_id = id;
}

void camera_create_default() {
    table().default_id = Camera_Create()->id;
}

void camera_apply_view(float x, float y, float width, float height, float angle) {
    CCamera* c = camera_manager_get(table().default_id);
    if (c == nullptr) return;
    if (c->is_2d) {
        c->x = x, c->y = y, c->width = width, c->height = height, c->angle = angle;
        c->build_2d(x + width / 2, y + height / 2);
        c->apply();
    } else {
        const float cx = x + width / 2, cy = y + height / 2;
        float v[16], p[16];
        matrix_build_lookat_direct(v, {cx, cy, -width}, {cx, cy, 0.0f}, Up(angle));
        matrix_build_projection_perspective_direct(p, 1.0f, -height / width, 1.0f, 32000.0f);
        c->set_view_mat(v);
        c->set_proj_mat(p);
        c->apply();
        // This must follow apply, whose own bounds for a perspective camera are the room's. Here
        // the requested rectangle replaces them.
        set_view_area_bounds(x, y, width, height, angle);
    }
    table().active = c;
}

void camera_script_instance_create() {
    if (table().script_instance == nullptr)
        table().script_instance = std::make_unique<CInstance>(0.0f, 0.0f, 0, -1, false);
}

void camera_script_instance_destroy() {
    table().script_instance.reset();
}

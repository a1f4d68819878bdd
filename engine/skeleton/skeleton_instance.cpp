// The skeleton state of an instance: tracks, skins, attachments, bones and posing by frame.
#include <cmath>
#include <cstring>

#include "engine/code/consoles.h"
#include "engine/code/current_event.h"
#include "engine/code/script_value.h"
#include "engine/code/value_conversions.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/skeleton/skeleton_sprite.h"
#include "engine/skeleton/skeleton_state.h"
#include "engine/sprite/sprite.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

// Holds the animated state of one skeleton on top of shared SkeletonData: which animations play,
// which skin and attachments the slots show, and the pose they add up to. The constructors call
// build, which creates the pose and the animation state, and without data these stay null, which
// the other methods test for. Setters change state or pose directly, while apply_pose turns a
// frame number and placement into animation time, lets the instance's pose event adjust bones,
// then computes world transforms and bounds. Timeline events come back through on_event, which
// hands them to the current instance as a temporary map.
constexpr int32_t kEventPose = 58, kEventAnimation = 59;

// x - period × floor(x / period) in single precision; the value itself for a period of 0 or less.
float float_wrap(float value, float period) {
    // A period of 0 would divide by zero below, as it would for an animation without duration.
    // Because floor rounds down, negative values wrap upwards: -1 with period 4 gives q = -0.25,
    // its floor is -1, and 0.75 * 4 = 3.
    if (period <= 0) return value;
    const float q = float(double(value) / double(period));
    return float((q - std::floor(q)) * period);
}

// Rounds to the nearest whole frame, halves up: 37.5 becomes 38.0 and is cut to 38. The range test
// comes before the cast because converting an out-of-range double to int32_t is undefined; such
// values, negative ones and NaN give 0.
int32_t round_frames(double frames) {
    const double f = frames + 0.5;
    return f > 0 && f < 2147483647.0 ? int32_t(f) : 0;
}

// Text and other kinds are refused, so read_float leaves the field as it was instead of converting
// them.
bool IsNumberKind(const ScriptValue& v) {
    switch (v.kind_of()) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL:
            return true;
        default:
            return false;
    }
}

// The number the map holds under the text key, kept in the field; absent keys leave it.
void read_float(CDS_Map& map, const char* key, float& field) {
    // The field doubles as the default: a missing key or a value that is no number changes
    // nothing, so a script may pass a map with just the keys it wants to set.
    const ScriptValue k(key);
    DsMapNode* node = map.find(&k);
    if (node != nullptr && IsNumberKind(node->value)) field = float(value_to_real(&node->value));
}

void add_real(CDS_Map& map, const char* key, double value) {
    const ScriptValue v(value);
    map.add_text_key(key, &v);
}

void add_text(CDS_Map& map, const char* key, const char* text) {
    const ScriptValue v(text);
    map.add_text_key(key, &v);
}

}  // namespace

CSkeletonInstance::CSkeletonInstance(const CSkeletonSprite& sprite) : data_(sprite.data()) {
    if (data_ != nullptr) build();
}

CSkeletonInstance::CSkeletonInstance(const SkeletonData* data) : data_(data) {
    if (data_ != nullptr) build();
}

// Needs data with at least one bone, since bone 0 is read as the root. The pose and the animation
// state refer to the data, so nothing here may run before data_ is known to be non-null.
void CSkeletonInstance::build() {
    pose_ = std::make_unique<SkeletonPose>(*data_);
    // Kept apart because apply_pose overwrites the root bone's scale with the instance's; these
    // stay the base factors that each new xscale and yscale is multiplied with.
    root_scale_x = pose_->bones[0].scale_x;
    root_scale_y = pose_->bones[0].scale_y;
    state_data_ = std::make_unique<AnimationStateData>(*data_);
    state_ = std::make_unique<AnimationState>(*state_data_);
    // The listener gets this object's bare address as its context, so the object must stay where
    // it is for as long as state_ can call back.
    state_->set_listener(&CSkeletonInstance::on_event, this);
    if (!data_->animations.empty()) {
        current_animation_ = &data_->animations[0];
        current_frame = 0;
        state_->set_animation(0, current_animation_, true);
    }
    // The skin is chosen before the slots are set up, because slots name their attachments by text
    // and the skin holds the attachments behind those names. skin_set and copy_pose keep the same
    // order.
    if (data_->default_skin != nullptr) pose_->set_skin_by_name(data_->default_skin->name);
    pose_->set_slots_to_setup_pose();
    pose_->update_world_transform();
}

// Called with the context given in build. Without a current instance there is nobody to receive
// the event, and a negative key.event means the key refers to no event data; both are dropped.
void CSkeletonInstance::on_event(void* context, int32_t track, const TimelineKey& key) {
    auto* self = static_cast<CSkeletonInstance*>(context);
    CInstance* instance = g_skeleton.current_instance;
    if (instance == nullptr || key.event < 0 || self->data_ == nullptr) return;
    const EventData& e = self->data_->events[size_t(key.event)];
    // The name comes from the event's data, but the integer, float and string come from the key
    // itself, not from the defaults in EventData. A null text marks a pair as a number.
    const DsPair pairs[5] = {
        {"name", 0, e.name.c_str()},
        {"track", double(track), nullptr},
        {"integer", double(key.int_value), nullptr},
        {"float", double(key.float_value), nullptr},
        {"string", 0, key.name.c_str()},
    };
    const int32_t map = ds_map_from_pairs(pairs, 5);
    // The previous map is put back at the end, so an event raised while another event's handler
    // runs doesn't leave the outer handler looking at the wrong map.
    const int32_t saved = event_data_map();
    event_data_map_set(map);
    if (g_skeleton.hooks.perform_other_event != nullptr)
        g_skeleton.hooks.perform_other_event(instance, kEventAnimation);
    {
        // The map lives just for the handler call. The lock is taken for the release alone, not
        // held while the handler runs.
        DsLock lock;
        ds_map_free_slot(map);
    }
    event_data_map_set(saved);
}

void CSkeletonInstance::animation_set(const char* name) {
    animation_set_ext(name, 0);
}

void CSkeletonInstance::animation_set_ext(const char* name, int32_t track) {
    if (data_ == nullptr || state_ == nullptr) return;
    const SkeletonAnimation* animation = nullptr;
    // A null name stands for the first animation, and on track 0 alone; on other tracks it does
    // nothing. A name that isn't found also leaves the track playing what it had.
    if (name == nullptr) {
        if (track != 0 || data_->animations.empty()) return;
        animation = &data_->animations[0];
    } else {
        animation = data_->find_animation(name);
    }
    if (animation == nullptr) return;
    // current_frame and current_animation_ describe track 0, from which apply_pose derives its
    // time step. Resetting the frame to 0 makes the next step count from the start of the new
    // animation.
    if (track == 0) {
        current_frame = 0;
        current_animation_ = animation;
    }
    state_->set_animation(track, animation, true);
}

std::string CSkeletonInstance::animation_get(int32_t track) {
    const TrackEntry* e = state_ != nullptr ? state_->track(track) : nullptr;
    return e != nullptr ? e->animation->name : std::string();
}

// Clearing track 0 leaves current_animation_ and current_frame as they are.
void CSkeletonInstance::animation_clear(int32_t track) {
    if (state_ != nullptr && track >= 0 && track < state_->track_count()) state_->clear_track(track);
}

void CSkeletonInstance::animation_mix(const char* from, const char* to, float duration) {
    if (state_data_ != nullptr && from != nullptr && to != nullptr)
        state_data_->set_mix_by_name(from, to, duration);
}

// The duration in seconds times the frame rate, rounded: 1.5 seconds at 30 give 45. An empty track
// gives 0, which apply_pose takes as the sign not to advance time.
int32_t CSkeletonInstance::get_track_frame_count(int32_t track) {
    const TrackEntry* e = state_ != nullptr ? state_->track(track) : nullptr;
    if (e == nullptr) return 0;
    return round_frames(double(e->animation->duration) * skeleton_fps());
}

float CSkeletonInstance::animation_get_frame(int32_t track) {
    const TrackEntry* e = state_ != nullptr ? state_->track(track) : nullptr;
    const double fps = skeleton_fps();
    if (e == nullptr || fps <= 0) return 0;
    // The track's time can run past the animation's end, so it is wrapped by the unrounded length
    // in frames. With a duration of 2 seconds at 30 per second, a time of 2.5 is frame 75, which
    // wraps to 15.
    return float_wrap(float(double(e->time) * fps), float(double(e->animation->duration) * fps));
}

void CSkeletonInstance::animation_set_frame(int32_t track, float frame) {
    TrackEntry* e = state_ != nullptr ? state_->track(track) : nullptr;
    const double fps = skeleton_fps();
    if (e == nullptr || fps <= 0) return;
    // The reverse of animation_get_frame: frame 75 of a 60-frame animation wraps to 15, and at 30
    // per second that is 0.5 seconds. current_frame isn't touched, so later steps in apply_pose
    // still count from the last posed frame.
    e->time = float(double(float_wrap(frame, float(double(e->animation->duration) * fps))) / fps);
    // Without this, apply_pose would see the same frame and placement as before and keep the old
    // pose.
    pose_dirty = true;
}

float CSkeletonInstance::animation_get_duration(const char* name) const {
    // A null name takes the same path as an unknown one: a warning and 0. It is printed as empty
    // text because %s must not be given a null pointer.
    const SkeletonAnimation* a = data_ != nullptr && name != nullptr ? data_->find_animation(name) : nullptr;
    if (a == nullptr) {
        DebugConsole.Output("WARNING: Could not find animation \"%s\"\n", name != nullptr ? name : "");
        return 0;
    }
    return a->duration;
}

int32_t CSkeletonInstance::animation_get_frames(const char* name) const {
    const SkeletonAnimation* a = data_ != nullptr && name != nullptr ? data_->find_animation(name) : nullptr;
    if (a == nullptr) {
        DebugConsole.Output("WARNING: Could not find animation \"%s\"\n", name != nullptr ? name : "");
        return 0;
    }
    return round_frames(double(a->duration) * skeleton_fps());
}

void CSkeletonInstance::skin_set(const char* name) {
    if (pose_ == nullptr) return;
    // A null name asks for the default skin. If the data has none, the current skin stays, but the
    // slots are still put back to their setup pose.
    if (name != nullptr)
        pose_->set_skin_by_name(name);
    else if (data_->default_skin != nullptr)
        pose_->set_skin_by_name(data_->default_skin->name);
    pose_->set_slots_to_setup_pose();
}

std::string CSkeletonInstance::skin_get() const {
    return pose_ != nullptr && pose_->skin() != nullptr ? pose_->skin()->name : std::string();
}

// Searches in order of creation, so the oldest of several attachments with one name is found. The
// pointers stay valid while made_ grows, because the vector moves the owning pointers and not the
// attachments.
SkeletonAttachment* CSkeletonInstance::made_attachment(const std::string& name) const {
    for (const auto& a : made_)
        if (a->name == name) return a.get();
    return nullptr;
}

void CSkeletonInstance::attachment_set(const char* slot_name, const char* name, bool made_only) {
    if (pose_ == nullptr || slot_name == nullptr) return;
    const int32_t slot = data_->find_slot(slot_name);
    if (slot < 0) return;
    SkeletonSlot& s = pose_->slots[size_t(slot)];
    // Null empties the slot, whereas a name found nowhere leaves the current attachment in place.
    if (name == nullptr) {
        s.attachment = nullptr;
        return;
    }
    if (!made_only) {
        const SkeletonAttachment* found = nullptr;
        // The current skin has the first say, then the other skins in data order. The loop stops
        // at the first match and passes over the skin already searched.
        if (pose_->skin() != nullptr) found = pose_->skin()->find(slot, name);
        for (size_t i = 0; found == nullptr && i < data_->skins.size(); ++i)
            if (data_->skins[i].get() != pose_->skin()) found = data_->skins[i]->find(slot, name);
        if (found != nullptr) s.attachment = found;
    }
    // Runs last so that an attachment made by attachment_create replaces a skin's attachment of
    // the same name. With made_only set this is the sole place searched.
    if (const SkeletonAttachment* made = made_attachment(name)) s.attachment = made;
}

std::string CSkeletonInstance::attachment_get(const char* slot_name) const {
    if (pose_ == nullptr || slot_name == nullptr) return {};
    const int32_t slot = data_->find_slot(slot_name);
    if (slot < 0) return {};
    const SkeletonAttachment* a = pose_->slots[size_t(slot)].attachment;
    return a != nullptr ? a->name : std::string();
}

bool CSkeletonInstance::has_attachment(const char* slot_name, const char* name) const {
    if (data_ == nullptr || slot_name == nullptr || name == nullptr) return false;
    const int32_t slot = data_->find_slot(slot_name);
    if (slot >= 0)
        for (const auto& skin : data_->skins)
            if (skin->find(slot, name) != nullptr) return true;
    // Made attachments belong to no slot, so their names count for whichever slot is asked about,
    // even one the skeleton doesn't have. attachment_set, by contrast, does nothing for an unknown
    // slot.
    return made_attachment(name) != nullptr;
}

void CSkeletonInstance::attachment_create(const char* name, const CSprite& sprite, int32_t frame,
                                          float xorigin, float yorigin, float xscale, float yscale,
                                          float rotation) {
    if (data_ == nullptr || name == nullptr) return;
    // Checked first because the lookup below takes a remainder by page_entries.size(), which must
    // not be 0.
    if (sprite.page_entries.empty() || sprite.frame_count <= 0) {
        DebugConsole.Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                            sprite.name != nullptr ? sprite.name : "");
        return;
    }
    // The second remainder keeps the index inside page_entries even when the sprite has more
    // frames than entries.
    const TexturePageEntry* e =
        sprite.page_entries[size_t(sprite.wrap_frame(frame)) % sprite.page_entries.size()];
    const TextureRecord* r = e != nullptr ? GR_Texture_GetRecord(e->texture) : nullptr;
    if (r == nullptr) {
        DebugConsole.Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                            sprite.name != nullptr ? sprite.name : "");
        return;
    }
    auto a = std::make_unique<SkeletonAttachment>();
    a->kind = AttachmentKind::Region;
    a->name = name;
    a->path = name;
    a->texture = e->texture;
    // Turns the entry's pixel rectangle into texture coordinates. With a texel_w of 1/1024, a
    // source_x of 256 gives a left edge of 0.25.
    const float tw = r->texel_w, th = r->texel_h;
    const float left = float(e->source_x) * tw, top = float(e->source_y) * th;
    const float right = float(e->source_x + e->source_w) * tw, bottom = float(e->source_y + e->source_h) * th;
    // The corners run bottom-left, top-left, top-right, bottom-right, the order SkeletonAttachment
    // uses for its offsets. Another order would turn or mirror the image.
    const float uvs[8] = {left, bottom, left, top, right, top, right, bottom};
    std::memcpy(a->uvs, uvs, sizeof uvs);
    a->width = float(e->source_w);
    a->height = float(e->source_h);
    // The entry's target offset is taken off the origin: an xorigin of 10 and a target_x of 3
    // place the region at x = 7.
    a->x = xorigin - float(e->target_x);
    a->y = yorigin - float(e->target_y);
    a->scale_x = xscale;
    a->scale_y = yscale;
    a->rotation = rotation;
    // Must follow the placement, scale, rotation and size above, since the corner offsets are
    // worked out from them.
    a->update_region_offset();
    // The new attachment isn't shown yet; it appears once attachment_set puts it on a slot by
    // name.
    made_.push_back(std::move(a));
}

bool CSkeletonInstance::bone_data_get(const char* bone_name, int32_t map_index) const {
    // Taken before the lookup and held to the end, so the map can't be freed by another thread
    // under the same lock while it is being filled. The other three bone methods do the same.
    DsLock lock;
    CDS_Map* map = ds_map_lookup(map_index);
    const int32_t bone = data_ != nullptr && bone_name != nullptr ? data_->find_bone(bone_name) : -1;
    if (map == nullptr || bone < 0) return false;
    const BoneData& b = data_->bones[size_t(bone)];
    add_real(*map, "length", b.length);
    add_real(*map, "x", b.x);
    add_real(*map, "y", b.y);
    add_real(*map, "angle", b.rotation);
    add_real(*map, "xscale", b.scale_x);
    add_real(*map, "yscale", b.scale_y);
    // The root has no parent, so its map gets no "parent" key.
    if (b.parent >= 0) add_text(*map, "parent", data_->bones[size_t(b.parent)].name.c_str());
    return true;
}

bool CSkeletonInstance::bone_state_get(const char* bone_name, int32_t map_index) const {
    DsLock lock;
    CDS_Map* map = ds_map_lookup(map_index);
    const int32_t bone = pose_ != nullptr && bone_name != nullptr ? data_->find_bone(bone_name) : -1;
    if (map == nullptr || bone < 0) return false;
    // Unlike bone_data_get, this reads the live pose. The bone index found in the data serves for
    // the pose as well, so both lists must keep the same order.
    const SkeletonBone& b = pose_->bones[size_t(bone)];
    add_real(*map, "x", b.x);
    add_real(*map, "y", b.y);
    add_real(*map, "angle", b.rotation);
    add_real(*map, "xscale", b.scale_x);
    add_real(*map, "yscale", b.scale_y);
    // The world values date from the last update_world_transform. A change made by bone_state_set
    // shows here only after the next one.
    add_real(*map, "worldX", b.world_x);
    add_real(*map, "worldY", b.world_y);
    add_real(*map, "worldAngleX", b.world_rotation_x());
    add_real(*map, "worldAngleY", b.world_rotation_y());
    add_real(*map, "appliedAngle", b.applied_rotation);
    add_real(*map, "worldSignX", b.world_sign_x);
    add_real(*map, "worldSignY", b.world_sign_y);
    if (b.parent >= 0) add_text(*map, "parent", data_->bones[size_t(b.parent)].name.c_str());
    return true;
}

// Writes the setup values, leaving out the parent, which can't be changed. The root scale that
// build stored is not read again, so a new scale for bone 0 doesn't alter the factors in existing
// states.
bool CSkeletonInstance::bone_data_set(const char* bone_name, int32_t map_index) {
    DsLock lock;
    CDS_Map* map = ds_map_lookup(map_index);
    const int32_t bone = data_ != nullptr && bone_name != nullptr ? data_->find_bone(bone_name) : -1;
    if (map == nullptr || bone < 0) return false;
    // The setup pose lives in the sprite's data: every state of the sprite sees the change.
    BoneData& b = const_cast<BoneData&>(data_->bones[size_t(bone)]);
    read_float(*map, "length", b.length);
    read_float(*map, "x", b.x);
    read_float(*map, "y", b.y);
    read_float(*map, "angle", b.rotation);
    read_float(*map, "xscale", b.scale_x);
    read_float(*map, "yscale", b.scale_y);
    return true;
}

// Sets local values and leaves the world transform to apply_pose. Called from the pose event, the
// change comes after the animation was applied and before the world transform, so it shows in that
// same pose.
bool CSkeletonInstance::bone_state_set(const char* bone_name, int32_t map_index) {
    DsLock lock;
    CDS_Map* map = ds_map_lookup(map_index);
    const int32_t bone = pose_ != nullptr && bone_name != nullptr ? data_->find_bone(bone_name) : -1;
    if (map == nullptr || bone < 0) return false;
    SkeletonBone& b = pose_->bones[size_t(bone)];
    read_float(*map, "x", b.x);
    read_float(*map, "y", b.y);
    read_float(*map, "angle", b.rotation);
    read_float(*map, "xscale", b.scale_x);
    read_float(*map, "yscale", b.scale_y);
    return true;
}

std::unique_ptr<CSkeletonInstance> CSkeletonInstance::copy_pose(const CSkeletonInstance& other) {
    std::unique_ptr<CSkeletonInstance> copy(new CSkeletonInstance(other.data_));
    if (!copy->has_skeleton() || !other.has_skeleton()) return copy;
    CSkeletonInstance& c = *copy;
    // Track 0 is the one track carried over. The copy starts at frame 0, so the apply_pose call at
    // the end advances it the whole way: frame 10 of 40 in a 2-second animation moves it by 0.5
    // seconds.
    if (const TrackEntry* e = other.state_->track(0)) {
        c.current_animation_ = e->animation;
        c.current_frame = 0;
        c.state_->set_animation(0, e->animation, true);
    }
    if (other.pose_->skin() != nullptr)
        c.pose_->set_skin_by_name(other.pose_->skin()->name);
    else if (c.data_->default_skin != nullptr)
        c.pose_->set_skin_by_name(c.data_->default_skin->name);
    else
        c.pose_->set_skin(nullptr);
    c.pose_->set_slots_to_setup_pose();
    // The copies must exist before the slots are filled, because attachment_set looks them up by
    // name. Each state owns its own, so the copy doesn't depend on the lifetime of the other's
    // attachments.
    for (const auto& a : other.made_) c.made_.push_back(std::make_unique<SkeletonAttachment>(*a));
    for (size_t i = 0; i < other.pose_->slots.size(); ++i) {
        const SkeletonSlot& s = other.pose_->slots[i];
        if (s.attachment != nullptr)
            c.attachment_set(s.data->name.c_str(), s.attachment->name.c_str(), false);
    }
    // Both states use the same data, so the animation pointers in each mix are valid for the copy
    // too.
    for (const AnimationStateData::Mix& m : other.state_data_->mixes())
        c.state_data_->set_mix(m.from, m.to, m.duration);
    c.draw_collision = other.draw_collision;
    c.pose_->x = -other.pose_->x;  // so that the pose below counts as a change
    const SkeletonBone& root = other.pose_->bones[0];
    // The null instance means apply_pose performs no pose event for the copy.
    c.apply_pose(other.current_frame, other.pose_->x, other.pose_->y, root.scale_x, root.scale_y,
                 root.rotation, nullptr);
    c.pose_dirty = false;
    return copy;
}

void CSkeletonInstance::apply_pose(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                   CInstance* instance) {
    if (pose_ == nullptr) return;
    // The root bone takes the size of the scale, and its sign goes into flip_x and flip_y below.
    // An xscale of -2 with a root scale of 0.5 gives sx = 1 and flip_x set.
    const float sx = std::fabs(xscale * root_scale_x), sy = std::fabs(yscale * root_scale_y);
    SkeletonBone& root = pose_->bones[0];
    const bool changed = pose_dirty || frame != current_frame || x != pose_->x || y != pose_->y ||
                         sx != root.scale_x || sy != root.scale_y || angle != root.rotation;
    if (changed) {
        const int32_t n = get_track_frame_count(0);
        // The remainders and the division below need a frame count above 0; an empty track or an
        // animation too short for one frame is left at its time.
        if (n > 0) {
            int64_t p = frame % n;
            const int64_t q = current_frame % n;
            // A jump from the last frame back to the first counts as one step forward. With n =
            // 10, going from 9 to 0 gives q - p = 9, so p becomes 10 and time advances by a tenth
            // of the duration. Smaller steps back, such as 5 to 3, stay negative and rewind. With
            // n = 1 both remainders are 0, so a changed pose advances by the full duration.
            if (q - p >= int64_t(n) - 1) p += n;
            const TrackEntry* e = state_->track(0);
            const float duration = current_animation_ != nullptr
                                       ? current_animation_->duration
                                       : (e != nullptr ? e->animation->duration : 0);
            state_->update(float(double(p - q) / n * duration));
            state_->apply(*pose_);
        }
        current_frame = frame;
        pose_->x = x;
        pose_->y = y;
        pose_->flip_x = xscale * root_scale_x < 0;
        pose_->flip_y = yscale * root_scale_y < 0;
        // Set after the animation is applied, so the instance's scale and angle replace whatever
        // the timelines wrote to the root bone.
        root.scale_x = sx;
        root.scale_y = sy;
        root.rotation = angle;
        pose_dirty = false;
    }
    // With an instance the work goes on even when nothing changed, because its pose event runs on
    // each call and may move bones.
    if (!changed && instance == nullptr) return;
    if (instance != nullptr) {
        // Refers to the global hooks and not to a member, so it can still be used after the
        // handler has dropped this state.
        const SkeletonInstanceHooks& hooks = g_skeleton.hooks;
        if (hooks.perform_other_event != nullptr) hooks.perform_other_event(instance, kEventPose);
        // The handler may have dropped this state (a new sprite): touch nothing of it then.
        if (hooks.held_by != nullptr && hooks.held_by(instance) != this) return;
    }
    // Comes after the event so that bones set by the handler are included, and before the bounds,
    // which are taken from the updated pose.
    pose_->update_world_transform();
    bounds_.update(*pose_);
}

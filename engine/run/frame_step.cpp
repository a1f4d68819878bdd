#include "engine/run/frame_step.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/object/object_counters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/current_event.h"
#include "engine/debug/debug_overlay.h"
#include "engine/debug/frame_profiler.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_run.h"
#include "engine/event/instance_run.h"
#include "engine/event/step_hooks.h"
#include "engine/object/box_from_position.h"
#include "engine/object/frame_fields.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/room/layer_update.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/run/game_save.h"
#include "engine/run/pass_walk.h"
#include "engine/run/run_loop_state.h"
#include "engine/script/script_table.h"
#include "engine/skeleton/skeleton_sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/timeline/timeline_table.h"

namespace {

// Apply the list changes; true when the step must stop.
bool check() {
    UpdateActiveLists();
    return pending_room() != ROOM_NONE;
}

struct ViewRect {
    float left, top, right, bottom;
};

// The room area of view j, when views are on and it is visible.
bool view_rect(const CRoom* room, size_t j, ViewRect* rect) {
    if ((room->flags & 1) == 0) return false;
    if (j < room->view_state.size()) {
        const CRoomView& v = room->view_state[j];
        if (!v.visible) return false;
        *rect = {std::round(v.xview), std::round(v.yview), std::round(v.xview + v.wview),
                 std::round(v.yview + v.hview)};
        return true;
    }
    if (j >= room->views.size() || !room->views[j].visible) return false;
    const RoomViewRecord& v = room->views[j];
    *rect = {std::round(v.x_view), std::round(v.y_view), std::round(v.x_view + v.w_view),
             std::round(v.y_view + v.h_view)};
    return true;
}

bool has_sprite_or_mask(const ResourceTable<CSprite>& sprites, const CInstance* i) {
    return sprites.Get(i->sprite_index()) != nullptr || sprites.Get(i->mask_index()) != nullptr;
}

void refresh_bbox(CInstance* i) {
    if (frame_step_hooks().update_bbox != nullptr) frame_step_hooks().update_bbox(i);
}

// The frame count of the sprite last met in an image advance, kept while no handler has run since
// (a handler may change the sprite). A skeleton's count comes from its instance state, so none is
// kept for a skeleton sprite.
struct FrameCount {
    // Wider than a sprite index: no instance's sprite is kNone.
    static constexpr int64_t kNone = INT64_MIN;
    // The count, and as the float the index is wrapped by.
    struct Frames {
        int32_t whole;
        float as_float;
    };
    int64_t sprite = kNone;
    Frames count{0, 0.0f};

    Frames of(const CInstance* instance, const frame_fields::Row& fields) {
        if (fields.sprites().sprite != sprite) [[unlikely]]
            look_up(instance);
        return count;
    }
    // Nothing kept: the next instance's sprite is looked up.
    void forget() { sprite = kNone; }

private:
    // The count of the instance's sprite, kept for the next instances unless it is a skeleton's.
    void look_up(const CInstance* instance) {
        const CSprite* s = Sprite_Get(instance->sprite_index());
        const bool skeleton = s != nullptr && s->kind == kSpriteKindSkeleton;
        const int32_t n = skeleton ? instance->get_image_number() : s == nullptr ? 0 : s->frame_count;
        sprite = skeleton ? kNone : instance->sprite_index();
        count = {n, float(n)};
    }
};

// The image advance of one instance, inline in the update pass's walk; without kHandlers no object
// has an animation-end handler, and none is asked for. True when a handler ran.
template <bool kHandlers, class Handlers>
[[gnu::always_inline]] inline bool advance_image(CInstance* instance, const frame_fields::Row& fields,
                                                 Handlers animation_end, FrameCount& frames) {
    // The frame count reads nothing of the index, so the index is written once.
    const FrameCount::Frames n = frames.of(instance, fields);
    frame_fields::Image& image = fields.image();
    const float index = image.index + image.speed;
    bool ran = false;
    if (int32_t(index) >= n.whole) {
        image.index = index - n.as_float;
        if constexpr (kHandlers) ran = animation_end->perform(instance);
    } else if (index < 0) {
        image.index = index + n.as_float;
        if constexpr (kHandlers) ran = animation_end->perform(instance);
    } else {
        image.index = index;
    }
    if (ran) frames.forget();
    return ran;
}

// Without animation-end handlers the update pass's visit keeps none; with them it holds the
// pass's cache by its address. Either way the visit is small enough for its frame count and flags
// to stay in registers through the walk.
struct NoAnimationEndHandlers {};

// The update pass's visit of one instance: the previous place and path position, the image
// advance, and whether any instance runs a time line or follows a path. Inline in the walk, which
// the animation-end handler's call would otherwise keep out of line. Without kPathPlaces every
// path position is its previous one (no path place is apart and no handler runs in the walk to
// write one), and none is copied. Without kTells no instance runs a time line or follows a path
// (the hot counters tell none may, and no handler runs in the walk to start one), and none is
// asked.
template <bool kAnimationEndHandlers, bool kPathPlaces, bool kTells>
struct UpdateVisit {
    [[gnu::always_inline]] bool operator()(CInstance* i, frame_fields::Row fields) {
        // Only the dense fields: the instance itself is not read.
        fields.previous() = fields.position();
        if constexpr (kPathPlaces) {
            fields.begin_path_step();
        }
        const bool ran = advance_image<kAnimationEndHandlers>(i, fields, animation_end, frames);
        if constexpr (kTells) {
            timelines_running |= uint8_t(fields.timeline_running());
            // An index of 0 or more is a path: the and of them all stays below zero while none is.
            path_indices &= fields.flags().path_index;
        }
        return ran;
    }
    [[no_unique_address]] std::conditional_t<kAnimationEndHandlers, HandlerCache*, NoAnimationEndHandlers>
        animation_end{};
    FrameCount frames;
    // Not 0 when any instance runs a time line: the flags or-ed as bytes, one instruction each.
    uint8_t timelines_running = 0;
    int32_t path_indices = -1;
};

// The update pass's walk of the active list.
template <bool kAnimationEndHandlers, bool kPathPlaces, bool kTells>
void update_instances(CRoom* room, bool& any_timeline_out, bool& any_path_out) {
    UpdateVisit<kAnimationEndHandlers, kPathPlaces, kTells> visit;
    // A start in a handler of the walk sets them again.
    if constexpr (kTells) object_clear_timeline_and_path_marks();
    if constexpr (kAnimationEndHandlers) {
        HandlerCache animation_end(EV_OTHER, EV_ANIMATION_END);
        visit.animation_end = &animation_end;
        room->active.for_each_taking_next(visit);
    } else {
        room->active.for_each_taking_next(visit);
    }
    any_timeline_out = visit.timelines_running != 0;
    any_path_out = visit.path_indices >= 0;
    if constexpr (kTells) object_add_timeline_and_path_marks(any_timeline_out, any_path_out);
}

// The walk without handlers, asking for time lines and paths only while an instance may have one.
template <bool kPathPlaces>
void update_instances_without_handlers(CRoom* room, bool& any_timeline_out, bool& any_path_out) {
    if (g_hot.object.timelines_may_run() || g_hot.object.paths_may_be_followed())
        update_instances<false, kPathPlaces, true>(room, any_timeline_out, any_path_out);
    else
        update_instances<false, kPathPlaces, false>(room, any_timeline_out, any_path_out);
}

}  // namespace

TimingMarkerScope::TimingMarkerScope(uint32_t colour, const char* name, int32_t section)
    : profiled_(section >= 0 && g_hot.base.profiled_frame()) {
    DebugTiming_Push(colour, name);
    if (profiled_) profiler_push(kProfileGroupSection, section);
}

TimingMarkerScope::~TimingMarkerScope() {
    if (profiled_ && g_hot.base.profiled_frame()) profiler_pop();
    DebugTiming_Pop();
}

void event_pass(int32_t type, int32_t subtype) {
    // The handler is looked up once per object, not per instance; an alarm's pass walks only the
    // lists in which a count may reach 0 (frame_fields.h).
    const uint64_t pass = object_begin_pass();
    const bool alarm = type == EV_ALARM && subtype >= 0 && subtype < kInstanceAlarms;
    for_each_object_list(type, subtype, [&](int32_t index, const InstancePlaces& list) {
        AlarmClocks* clocks = alarm ? &Object_Get(index)->alarm_clocks : nullptr;
        if (clocks != nullptr && !alarm_pass_reaches(*clocks, size_t(subtype), pass)) return;
        InstanceRun(resolve_event(index, type, subtype), list.place_vector(), pass, clocks).walk();
    });
}

void UpdateActiveLists() {
    ProfileScope profile(kProfileGroupSection, kProfileUpdateActiveLists);
    InstanceStore::apply_activations();
    if (!InstanceStore::object_changes().empty()) InstanceStore::apply_object_changes();
    if (InstanceStore::depth_changes_pending()) InstanceStore::apply_depth_changes();
}

void HandleAlarm() {
    ProfileScope profile(kProfileGroupSection, kProfileHandleAlarm);
    // Each object's handler of the alarm is looked up once per pass, not per firing; an alarm's
    // event pass counts the alarm down (InstanceRun, frame_fields.h).
    for (int32_t a = 0; a < kInstanceAlarms; ++a) event_pass(EV_ALARM, a);
}

void HandleStep(int32_t kind) {
    ProfileScope profile(kProfileGroupSection, kProfileHandleStep);
    event_pass(EV_STEP, kind);
}

// Whether a box lies wholly outside the room, and whether it crosses the room's edge: on whole
// numbers for a box found from a position (edges a float holds exactly, which compare as their
// floats would), on floats for a stored one.
template <class T>
bool box_outside(const SpriteBox& box, T w, T h) {
    return T(box.right) < 0 || T(box.left) > w || T(box.bottom) < 0 || T(box.top) > h;
}
template <class T>
bool box_crosses(const SpriteBox& box, T w, T h) {
    return T(box.left) < 0 || T(box.right) > w || T(box.top) < 0 || T(box.bottom) > h;
}

void HandleOther() {
    ProfileScope profile(kProfileGroupSection, kProfileHandleOther);
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    const float w = float(room->width), h = float(room->height);
    const int64_t whole_w = int64_t(w), whole_h = int64_t(h);
    const ResourceTable<CSprite>& sprites = Sprite_Table();
    // The box the tests take, when the instance has a sprite or a mask: found from the position
    // for a moved instance, which keeps its box to be computed, else the stored one, computed
    // first when due. A handler may change a sprite, so the mask's offsets are read again after
    // each.
    BoxFromPosition moved;
    const auto stored_box = [&sprites](CInstance* i, SpriteBox& box) {
        if (!has_sprite_or_mask(sprites, i)) return false;
        refresh_bbox(i);
        box = {i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom};
        return true;
    };
    const auto box_of = [&](CInstance* i, SpriteBox& box) {
        return moved.find(i, box) || stored_box(i, box);
    };
    const auto perform = [&moved](CInstance* i, int32_t subtype) {
        perform_event_on_instance(i, i, EV_OTHER, subtype);
        moved.forget();
        return true;
    };
    walk_pass(EV_OTHER, EV_OUTSIDE_ROOM, [&](CInstance* i) {
        bool outside;
        SpriteBox box;
        if (moved.find(i, box)) {
            outside = box_outside(box, whole_w, whole_h);
        } else if (stored_box(i, box)) {
            outside = box_outside(box, w, h);
        } else {
            outside = i->x() < 0 || i->x() > w || i->y() < 0 || i->y() > h;
        }
        if (outside && !i->outside_room) {
            perform(i, EV_OUTSIDE_ROOM);
            i->outside_room = true;
            return true;
        }
        i->outside_room = outside;
        return false;
    });
    walk_pass(EV_OTHER, EV_BOUNDARY, [&](CInstance* i) {
        bool crosses;
        SpriteBox box;
        if (moved.find(i, box)) {
            crosses = box_crosses(box, whole_w, whole_h);
        } else if (stored_box(i, box)) {
            crosses = box_crosses(box, w, h);
        } else {
            crosses = i->x() < 0 || i->x() > w || i->y() < 0 || i->y() > h;
        }
        return crosses && perform(i, EV_BOUNDARY);
    });
    uint64_t pass = object_begin_pass();
    ViewRect r;
    for (size_t j = 0; j < 8; ++j) {
        if (!view_rect(room, j, &r)) continue;
        const int32_t subtype = 40 + int32_t(j);
        walk_pass_as(pass, EV_OTHER, subtype, [&](CInstance* i) {
            bool outside;
            SpriteBox box;
            if (box_of(i, box)) {
                outside = float(box.right) < r.left || float(box.left) > r.right ||
                          float(box.bottom) < r.top || float(box.top) > r.bottom;
            } else {
                outside = i->x() < r.left || i->x() > r.right || i->y() < r.top || i->y() > r.bottom;
            }
            return outside && perform(i, subtype);
        });
    }
    pass = object_begin_pass();
    for (size_t j = 0; j < 8; ++j) {
        if (!view_rect(room, j, &r)) continue;
        const int32_t subtype = 50 + int32_t(j);
        walk_pass_as(pass, EV_OTHER, subtype, [&](CInstance* i) {
            SpriteBox box;
            if (!box_of(i, box)) return false;
            const float left = float(box.left), right = float(box.right), top = float(box.top),
                        bottom = float(box.bottom);
            const bool overlaps = !(right < r.left || left > r.right || bottom < r.top || top > r.bottom);
            return overlaps && (right >= r.right || left <= r.left || bottom >= r.bottom || top <= r.top) &&
                   perform(i, subtype);
        });
    }
}

bool HandleInstanceMovement(bool any_path) {
    ProfileScope profile(kProfileGroupSection, kProfileHandleInstanceMovement);
    // A room with a physics world moves its instances through the world; its collision events
    // come from the world's contacts.
    if (frame_step_hooks().physics != nullptr && frame_step_hooks().physics(any_path)) return true;
    if (frame_step_hooks().motion != nullptr) return frame_step_hooks().motion(any_path);
    if (Run_Room == nullptr) return false;
    object_begin_pass();
    Run_Room->active.for_each_taking_next([](CInstance* i) {
        i->set_position(float(double(i->x()) + double(i->hspeed())),
                        float(double(i->y()) + double(i->vspeed())));
        return false;
    });
    return false;
}

void perform_timeline_moment(CInstance* instance, CInstance* other, int32_t timeline, int32_t moment) {
    if (pending_room() != ROOM_NONE) return;
    const CTimeLine* t = TimeLine_Get(timeline);
    if (t == nullptr) return;
    const uintptr_t entry = t->event_at(moment);
    if (entry == 0) return;
    ScopedEvent event(EVENT_TYPE_TIMELINE, t->step_at(moment), timeline);
    if (CTimeLine::entry_is_script(entry)) {
        ScriptValue result;
        Script_Run(CTimeLine::entry_script(entry), instance, other, 0, &result, nullptr);
        value_release(&result);
    } else {
        CTimeLine::entry_event(entry)->execute(instance, other);
    }
}

void run_timelines() {
    if (Run_Room == nullptr) return;
    const uint64_t pass = object_begin_pass();
    for (CInstance* i : Run_Room->active.taking_next()) {
        const CTimeLine* t =
            i->due_in(pass) && i->timeline_running() ? TimeLine_Get(i->timeline_index()) : nullptr;
        if (t != nullptr && t->get_moment_count() > 0) {
            const int32_t index = i->timeline_index();
            const float p = i->timeline_position(), s = i->timeline_speed(), p2 = p + s;
            if (s >= 0) {
                // Moments in [p, p'), or from the previous position when standing still.
                const int32_t end = t->find_moment_at_or_after(p2);
                for (int32_t k = t->find_moment_at_or_after(s == 0 ? i->timeline_position_previous() : p);
                     k < end; ++k)
                    perform_timeline_moment(i, i, index, k);
            } else {
                // Moments in (p', p], latest first.
                const int32_t end = t->find_moment_at_or_before(p2);
                for (int32_t k = t->find_moment_at_or_before(p); k > end; --k)
                    perform_timeline_moment(i, i, index, k);
            }
            if (i->timeline_position() == p) i->set_timeline_position(p2);
            i->set_timeline_position_previous(p);
            if (i->timeline_loop()) {
                // A moment may have changed the time line: read the last step afresh.
                const CTimeLine* now = TimeLine_Get(index);
                const float last = now != nullptr ? float(now->step_at(now->get_moment_count() - 1)) : 0.0f;
                if (s >= 0 && i->timeline_position() > last) i->set_timeline_position(0);
                if (s < 0 && i->timeline_position() < 0) i->set_timeline_position(last);
            }
        }
    }
}

void run_async_event_pass(int32_t subtype) {
    const bool delivered =
        (subtype >= 60 && subtype <= 64) || subtype == 67 || (subtype >= 69 && subtype <= 75);
    if (!delivered) return;
    walk_pass(EV_OTHER, subtype,
              [subtype](CInstance* i) { PerformEvent(i, i, i->object_index, EV_OTHER, subtype); });
}

namespace {

// Whether the update walk may run an animation-end handler: an object with one has an instance, or
// an instance's object changed and its lists are still to follow. The per-event lists are built
// again whenever handlers are added, and without a handler none runs in the walk to add one or to
// make an instance.
bool animation_end_may_run() {
    if (!InstanceStore::object_changes().empty()) return true;
    bool any = false;
    for_each_object_list(EV_OTHER, EV_ANIMATION_END, [&any](int32_t, const InstancePlaces&) { any = true; });
    return any;
}

// The passes from the image animation to the particles; false when the step stops early.
bool update_passes() {
    TimingMarkerScope marker(0xFF0000FF, "Update");
    CRoom* room = Run_Room;
    bool any_timeline = false, any_path = false;
    if (animation_end_may_run())
        update_instances<true, true, true>(room, any_timeline, any_path);
    else if (g_hot.object.path_places_apart())
        update_instances_without_handlers<true>(room, any_timeline, any_path);
    else
        update_instances_without_handlers<false>(room, any_timeline, any_path);
    room_update_layers(room);
    HandleStep(1);
    if (check()) return false;
    if (frame_step_hooks().networking != nullptr) frame_step_hooks().networking();
    if (frame_step_hooks().steam != nullptr) frame_step_hooks().steam();
    if (check()) return false;
    if (any_timeline) {
        run_timelines();
        if (check()) return false;
    }
    HandleAlarm();
    if (check()) return false;
    if (frame_step_hooks().keyboard_events != nullptr) frame_step_hooks().keyboard_events();
    if (check()) return false;
    if (frame_step_hooks().joystick_events != nullptr) frame_step_hooks().joystick_events();
    if (check()) return false;
    if (frame_step_hooks().mouse_events != nullptr) frame_step_hooks().mouse_events();
    if (check()) return false;
    HandleStep(0);
    if (check()) return false;
    const bool physics_ran = HandleInstanceMovement(any_path);
    if (check()) return false;
    HandleOther();
    if (check()) return false;
    if (frame_step_hooks().http != nullptr) frame_step_hooks().http();
    if (check()) return false;
    if (!physics_ran && frame_step_hooks().collisions != nullptr) {
        ProfileScope profile(kProfileGroupSection, kProfileHandleCollision);
        frame_step_hooks().collisions();
    }
    if (check()) return false;
    HandleStep(2);
    if (check()) return false;
    if (frame_step_hooks().particles != nullptr) frame_step_hooks().particles();
    return true;
}

// The game's time of this step: the time since the last step began where the run waits for its
// frames, else (unpaced, or the pacing's wait turned off) one frame at the rate the pacing aims
// at, so that what the game times goes by its steps as it would at that rate.
int64_t step_time_us(std::chrono::steady_clock::time_point now) {
    if (!CommandLine_Options().unpaced && main_loop_pacing().sleep_enabled)
        return std::chrono::duration_cast<std::chrono::microseconds>(now - g_run_loop.step.step_start)
            .count();
    const int32_t rate = std::max(main_loop_pacing().target_rate, int32_t(1));
    return (2000000 / rate + 1) / 2;
}

}  // namespace

void DoAStep() {
    const auto now = std::chrono::steady_clock::now();
    frame_step_counters().delta_time = step_time_us(now);
    g_run_loop.step.step_start = now;
    game_load_apply_queued();
    {
        TimingMarkerScope marker(0xFF808080, "Garbage Collector");
        if (frame_step_hooks().gc != nullptr) frame_step_hooks().gc();
    }
    {
        TimingMarkerScope marker(0xFF00FF00, "IO&Quoxa");
        if (frame_step_hooks().input_state != nullptr) frame_step_hooks().input_state();
    }
    if (frame_step_hooks().frozen != nullptr && frame_step_hooks().frozen()) return;
    if (Run_Room == nullptr) return;
    if (!update_passes()) return;
    {
        TimingMarkerScope marker(0xFF00FFFF, "Draw", kProfileDrawRoom);
        purge_deleted_instances(Run_Room);
        if (draw_events_enabled() && frame_step_hooks().draw_room != nullptr) {
            frame_step_hooks().draw_room();
            UpdateActiveLists();
        }
    }
    TimingMarkerScope marker(0xFF008080, "Scroll");
    if (Run_Room != nullptr) Run_Room->scroll_backgrounds();
    UpdateActiveLists();
    ++frame_step_counters().frame_counter;
}

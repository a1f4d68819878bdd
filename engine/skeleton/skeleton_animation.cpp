/*
 * Plays skeleton animations on numbered tracks, blends from one to the next and reports event
 * keys. update moves the clocks, and apply then writes each track in index order into the pose
 * through animation_apply, so a higher track writes over a lower one. AnimationStateData supplies
 * the fade length when set_animation replaces a running animation. Timelines blend from whatever
 * the pose holds towards their own value by alpha, so the order of application matters.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Bounds the resize in set_animation, so a stray large index is ignored and does not allocate a
// huge track list.
constexpr int32_t kMaxTracks = 1024;

// An angle difference brought into -180 to 180.
float wrap180(float degrees) {
    // 350 gives ceil(0.47) = 1 turn and so -10; both 180 and -180 give 180.
    return degrees - float(std::ceil(double(degrees) / 360.0 - 0.5)) * 360.0f;
}

// The index of the last key at or before the time; -1 before the first.
int32_t key_at(const std::vector<TimelineKey>& keys, float time) {
    // Needs the keys sorted by time. Of several keys at the same time the last one wins.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const TimelineKey& k) { return t < k.time; });
    return int32_t(after - keys.begin()) - 1;
}

// The progress along a key's Bézier curve at the share f of the time to the next key: the curve's
// x (monotonic, its handles' x lying within 0 to 1) is solved for f by halving, then y is taken.
float bezier_progress(const float handles[4], float f) {
    const auto cubic = [](float p1, float p2, float t) {
        const float u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    float low = 0, high = 1, t = f;
    for (int i = 0; i < 24; ++i) {
        // Each round halves the interval, and 24 rounds bring it down to about the precision of a
        // float near 1.
        t = (low + high) / 2;
        if (cubic(handles[0], handles[2], t) < f)
            low = t;
        else
            high = t;
    }
    return cubic(handles[1], handles[3], (low + high) / 2);
}

// The timeline's values at the time, along the key's curve towards the next key.
void values_at(const Timeline& t, int32_t i, float time, float out[4], bool angle) {
    const TimelineKey& k = t.keys[size_t(i)];
    std::copy(k.value, k.value + 4, out);
    // The last key and stepped keys hold their value, so no next key is read past the end.
    if (size_t(i) + 1 >= t.keys.size() || k.curve == KeyCurve::Stepped) return;
    const TimelineKey& next = t.keys[size_t(i) + 1];
    const float span = next.time - k.time;
    if (span <= 0) return;
    float f = (time - k.time) / span;
    if (k.curve == KeyCurve::Bezier) f = bezier_progress(k.handles, f);
    for (int j = 0; j < 4; ++j) {
        // Angles take the short way round: from 350 to 10 the difference is 20, not -340. The
        // result may leave the 0 to 360 range, which apply_timeline evens out by wrapping again.
        const float delta = angle ? wrap180(next.value[j] - k.value[j]) : next.value[j] - k.value[j];
        out[j] = k.value[j] + delta * f;
    }
}

void apply_timeline(const Timeline& t, SkeletonPose& pose, float time, float alpha) {
    const int32_t i = key_at(t.keys, time);
    // Before its first key a timeline leaves the pose untouched.
    if (i < 0) return;
    float v[4];
    switch (t.kind) {
        case TimelineKind::Rotate: {
            SkeletonBone& bone = pose.bones[size_t(t.target)];
            values_at(t, i, time, v, true);
            const float target = bone.data->rotation + v[0];
            // The step is wrapped too: a bone at 170 with target -170 and alpha 0.5 turns by 10 to
            // 180 and not back through 0.
            bone.rotation += wrap180(target - bone.rotation) * alpha;
            break;
        }
        case TimelineKind::Translate: {
            SkeletonBone& bone = pose.bones[size_t(t.target)];
            values_at(t, i, time, v, false);
            // Translation keys are offsets from the bone's setup position, while scale keys
            // multiply the setup scale and colour keys replace the colour outright.
            bone.x += (bone.data->x + v[0] - bone.x) * alpha;
            bone.y += (bone.data->y + v[1] - bone.y) * alpha;
            break;
        }
        case TimelineKind::Scale: {
            SkeletonBone& bone = pose.bones[size_t(t.target)];
            values_at(t, i, time, v, false);
            bone.scale_x += (bone.data->scale_x * v[0] - bone.scale_x) * alpha;
            bone.scale_y += (bone.data->scale_y * v[1] - bone.scale_y) * alpha;
            break;
        }
        case TimelineKind::Colour: {
            SkeletonSlot& slot = pose.slots[size_t(t.target)];
            values_at(t, i, time, v, false);
            slot.r += (v[0] - slot.r) * alpha;
            slot.g += (v[1] - slot.g) * alpha;
            slot.b += (v[2] - slot.b) * alpha;
            slot.a += (v[3] - slot.a) * alpha;
            break;
        }
        case TimelineKind::Attachment: {
            // Attachments cannot be blended, so alpha is ignored and the switch is immediate. An
            // empty name clears the slot.
            const std::string& name = t.keys[size_t(i)].name;
            pose.slots[size_t(t.target)].attachment =
                name.empty() ? nullptr : pose.attachment_for(t.target, name);
            break;
        }
        case TimelineKind::Event:
            break;
    }
}

// Keys whose time, repeated every period when looping, lies in (last, time].
void collect_events(const Timeline& t, float duration, float last, float time, bool loop,
                    std::vector<const TimelineKey*>& out) {
    if (!(time > last)) return;
    int64_t first = 0, final = 0;
    if (loop && duration > 0) {
        final = int64_t(std::floor(double(time) / duration));
        // At most the last two repetitions are searched, which bounds the work after a long jump:
        // with duration 2, last 0.5 and time 9, final is 4 and first is 3.
        first = std::max(int64_t(std::floor(double(last) / duration)), final - 1);
    }
    for (int64_t n = first; n <= final; ++n)
        for (const TimelineKey& k : t.keys) {
            // The open lower end and closed upper end make consecutive calls meet without
            // reporting a key twice.
            const double at = double(k.time) + double(n) * duration;
            if (at > double(last) && at <= double(time)) out.push_back(&k);
        }
}

}  // namespace

void animation_apply(const SkeletonAnimation& animation, SkeletonPose& pose, float last_time, float time,
                     bool loop, float alpha, std::vector<const TimelineKey*>* events) {
    const float duration = animation.duration;
    float local = time;
    if (loop && duration > 0)
        local = float(double(time) - std::floor(double(time) / duration) * duration);
    else if (local > duration)
        local = duration;
    for (const Timeline& t : animation.timelines) {
        if (t.kind == TimelineKind::Event) {
            // Events get the unwrapped times, since collect_events counts the repetitions itself;
            // the other timelines use the local time.
            if (events != nullptr) collect_events(t, duration, last_time, time, loop, *events);
            continue;
        }
        apply_timeline(t, pose, local, alpha);
    }
}

void AnimationStateData::set_mix_by_name(const std::string& from, const std::string& to, float duration) {
    const SkeletonAnimation* a = data_->find_animation(from);
    const SkeletonAnimation* b = data_->find_animation(to);
    if (a != nullptr && b != nullptr) set_mix(a, b, duration);
}

void AnimationStateData::set_mix(const SkeletonAnimation* from, const SkeletonAnimation* to, float duration) {
    // A pair is stored once and its direction matters: from a to b is a different entry than from
    // b to a.
    for (Mix& m : mixes_)
        if (m.from == from && m.to == to) {
            m.duration = duration;
            return;
        }
    mixes_.push_back(Mix{from, to, duration});
}

float AnimationStateData::get_mix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
    for (const Mix& m : mixes_)
        if (m.from == from && m.to == to) return m.duration;
    // An unset pair has no fade, which makes set_animation switch at once.
    return 0;
}

// The pointer refers to the live entry, which set_animation and clear_track overwrite, so it
// should not be kept across them.
TrackEntry* AnimationState::track(int32_t index) {
    if (index < 0 || index >= track_count()) return nullptr;
    TrackEntry& e = tracks_[size_t(index)];
    return e.animation != nullptr ? &e : nullptr;
}

void AnimationState::set_animation(int32_t index, const SkeletonAnimation* animation, bool loop) {
    if (index < 0 || index >= kMaxTracks || animation == nullptr) return;
    if (index >= track_count()) tracks_.resize(size_t(index) + 1);
    TrackEntry& e = tracks_[size_t(index)];
    TrackEntry next;
    next.animation = animation;
    next.loop = loop;
    if (e.animation != nullptr) {
        const float mix = data_->get_mix(e.animation, animation);
        if (mix > 0) {
            // One outgoing animation is kept. If a fade was still running, its older animation is
            // dropped and the current one starts fading out from its present time.
            next.previous = e.animation;
            next.previous_time = e.time;
            next.previous_loop = e.loop;
            next.mix_duration = mix;
        }
    }
    e = next;
}

void AnimationState::clear_track(int32_t index) {
    if (index >= 0 && index < track_count()) tracks_[size_t(index)] = TrackEntry{};
}

void AnimationState::update(float delta) {
    for (TrackEntry& e : tracks_) {
        if (e.animation == nullptr) continue;
        e.time += delta;
        if (e.previous == nullptr) continue;
        e.previous_time += delta;
        e.mix_time += delta;
        // previous is set only with a mix_duration above 0, so apply can divide by it.
        if (e.mix_time >= e.mix_duration) e.previous = nullptr;
    }
}

void AnimationState::apply(SkeletonPose& pose) {
    struct Pending {
        int32_t track;
        const TimelineKey* key;
    };
    std::vector<Pending> pending;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry& e = tracks_[i];
        if (e.animation == nullptr) continue;
        events_.clear();
        float alpha = 1;
        if (e.previous != nullptr) {
            // The outgoing animation is written at full strength and the new one blended over it:
            // 0.1 into a fade of 0.4, alpha is 0.25. Equal times and null events keep the outgoing
            // one from reporting events.
            animation_apply(*e.previous, pose, e.previous_time, e.previous_time, e.previous_loop, 1, nullptr);
            alpha = std::clamp(e.mix_time / e.mix_duration, 0.0f, 1.0f);
        }
        // On the first application last lies just below 0, or below a negative time, so that a key
        // exactly at time 0 falls inside the range.
        const float last = e.applied ? e.last_time : std::nextafter(std::min(e.time, 0.0f), -1.0f);
        animation_apply(*e.animation, pose, last, e.time, e.loop, alpha, &events_);
        e.last_time = e.time;
        e.applied = true;
        // The track's index is copied instead of a reference to its entry, so it stays usable if a
        // listener changes the tracks.
        for (const TimelineKey* k : events_) pending.push_back(Pending{int32_t(i), k});
    }
    // Listeners may change the tracks; they hear the events after every track is applied.
    if (listener_ != nullptr)
        for (const Pending& p : pending) listener_(context_, p.track, *p.key);
}

#pragma once
// Animations on tracks: each track plays one animation (looping or held at its end) from a time
// in seconds, crossfading from the previous one when a mix duration is stored for the pair.
// Applying poses the bones and slots that the animations key; keyed events passed over since
// the last application go to the listener.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"

// Poses the skeleton at a time; alpha 1 sets the keyed values, less blends toward them. Events
// keyed in (last_time, time] (with the wrap seen when looping) are appended to events.
void animation_apply(const SkeletonAnimation& animation, SkeletonPose& pose, float last_time, float time,
                     bool loop, float alpha, std::vector<const TimelineKey*>* events);

class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& data) : data_(&data) {}
    const SkeletonData& data() const { return *data_; }
    // Stored when both animations exist.
    void set_mix_by_name(const std::string& from, const std::string& to, float duration);
    void set_mix(const SkeletonAnimation* from, const SkeletonAnimation* to, float duration);
    float get_mix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;

    struct Mix {
        const SkeletonAnimation* from;
        const SkeletonAnimation* to;
        float duration;
    };
    const std::vector<Mix>& mixes() const { return mixes_; }

private:
    const SkeletonData* data_;
    std::vector<Mix> mixes_;
};

struct TrackEntry {
    const SkeletonAnimation* animation = nullptr;
    float time = 0, last_time = 0;
    bool applied = false;  // events count from the start until the first application
    bool loop = true;
    // The animation faded out of, while the mix lasts.
    const SkeletonAnimation* previous = nullptr;
    float previous_time = 0;
    bool previous_loop = true;
    float mix_time = 0, mix_duration = 0;
};

class AnimationState {
public:
    // An animation event: the track and the key that holds the event's values.
    using Listener = void (*)(void* context, int32_t track, const TimelineKey& key);

    explicit AnimationState(const AnimationStateData& data) : data_(&data) {}
    void set_listener(Listener listener, void* context) { listener_ = listener, context_ = context; }

    void set_animation(int32_t track, const SkeletonAnimation* animation, bool loop);
    void clear_track(int32_t track);
    // Advances every track by delta seconds (a negative delta moves back).
    void update(float delta);
    void apply(SkeletonPose& pose);

    int32_t track_count() const { return int32_t(tracks_.size()); }
    // The entry of a track, or null for an empty or missing track.
    TrackEntry* track(int32_t index);
    const AnimationStateData& data() const { return *data_; }

private:
    const AnimationStateData* data_;
    std::vector<TrackEntry> tracks_;          // entries whose animation is null are empty
    std::vector<const TimelineKey*> events_;  // scratch for one track's keyed events
    Listener listener_ = nullptr;
    void* context_ = nullptr;
};

#pragma once
// The fields that the passes of every frame read of every instance, kept apart from the instance
// in dense arrays ahead of the instance pool's slots: one array for each group of fields read
// together, each element eight bytes, with a place for each slot. A pass over many instances
// reads a few bytes of each from lines that many instances share, where reading them in the
// instance would take a line of each. An instance's row (its place, the same in every array) is
// found from its address alone, with nothing read first, by the passes; the instance keeps its
// own for the rest of the code (instance.h). Below them, the alarms' counts as due frames, in
// columns no instance writes until one of its alarms is set: the pages of an instance that sets
// none stay unbacked. The path place and the time line's run are kept the same way, and so are the
// instance's fields that most instances hold at their defaults (Sparse, below).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/hot_counters.h"
#include "engine/object/instance_pool.h"

// The verbs of the hot counters' object marks that writes of an instance's fields set.

// An instance may have been given motion: a speed, friction, gravity or path index was written.
inline void object_note_motion() {
    g_hot.object.may_move_ = true;
}
// An instance's path position may now differ from its previous one.
inline void object_note_path_places_apart() {
    g_hot.object.path_places_apart_ = true;
}
// An instance of the room in play may run a time line, or follow a path: one started, an instance
// with one was put on a list, or the room in play changed.
inline void object_note_timeline_started() {
    g_hot.object.timelines_may_run_ = true;
}
inline void object_note_path_followed() {
    g_hot.object.paths_may_be_followed_ = true;
}

// A speed of an instance, read as its value; every write also tells the motion pass that an
// instance may move. Written whole only.
template <class T>
class MotionField {
public:
    constexpr MotionField(T value) : value_(value) {}
    MotionField(const MotionField&) = default;
    MotionField& operator=(const MotionField& other) { return *this = other.value_; }
    MotionField& operator=(T value) {
        value_ = value;
        object_note_motion();
        return *this;
    }
    operator T() const { return value_; }

private:
    T value_;
};
static_assert(sizeof(MotionField<float>) == sizeof(float) && alignof(MotionField<float>) == alignof(float));

struct AlarmClocks;
class CSkeletonInstance;

namespace frame_fields {

// A place in the room: the present one, or the one at the step's start.
struct Position {
    float x, y;
};
// The speeds, side by side: the motion pass tests the two as one number.
struct Speeds {
    MotionField<float> h, v;
};
// The image shown and how far it advances each step.
struct Image {
    float index, speed;
};
// The sprite and the mask, side by side: a box test compares the two as one number.
struct Sprites {
    int32_t sprite, mask;
};
// The place along the path, now and at the step's start.
struct PathPlace {
    float position, previous;
};
// The path followed (a negative index: none), and the flags the passes test: the box is to be
// computed again, and it comes from the mask's numbers alone (side by side, read as one number by
// a box test), the instance is drawn, and it moves by its speeds alone.
struct Flags {
    int32_t path_index;
    bool box_dirty, plain_box;
    bool visible;
    bool plain_motion;
};
// A time line runs.
struct Timeline {
    bool running;
};

namespace detail {

inline constexpr size_t kElementSize = 8;
// Each array's start in the fields' part of the pool's region, one after another and five lines
// apart, so that one instance's fields in different arrays lie at different places of a page: the
// processor would take a read and an earlier write a whole number of pages apart for the same
// place, and the cache would keep them in the same sets.
constexpr size_t after(size_t at) {
    return at + instance_pool::kMaxSlots * kElementSize + 5 * 64;
}
inline constexpr size_t kDueAt = 0;
inline constexpr size_t kPositionAt = after(kDueAt);
inline constexpr size_t kPreviousAt = after(kPositionAt);
inline constexpr size_t kSpeedsAt = after(kPreviousAt);
inline constexpr size_t kImageAt = after(kSpeedsAt);
inline constexpr size_t kSpritesAt = after(kImageAt);
inline constexpr size_t kPathPlaceAt = after(kSpritesAt);
inline constexpr size_t kFlagsAt = after(kPathPlaceAt);
inline constexpr size_t kTimelineAt = after(kFlagsAt);
// The alarms' due frames (below), one array an alarm.
inline constexpr size_t kAlarmsAt = after(kTimelineAt);
inline constexpr size_t kAlarmArrays = 12;
inline constexpr size_t kArraySpan = after(0);
// The instance's fields that most instances hold at their defaults (Sparse, below), an array for
// each pair read together.
inline constexpr size_t kSparseAt = kAlarmsAt + kAlarmArrays * kArraySpan;
inline constexpr size_t kSparseArrays = 13;
inline constexpr size_t kEnd = kSparseAt + kSparseArrays * kArraySpan;
// Every array's start, for the pool to back each one's rows of a new block of slots.
inline constexpr auto kArrayStarts = [] {
    std::array<size_t, 9 + kAlarmArrays + kSparseArrays> starts = {kDueAt,       kPositionAt, kPreviousAt,
                                                                   kSpeedsAt,    kImageAt,    kSpritesAt,
                                                                   kPathPlaceAt, kFlagsAt,    kTimelineAt};
    for (size_t a = 0; a < kAlarmArrays; ++a) starts[9 + a] = kAlarmsAt + a * kArraySpan;
    for (size_t a = 0; a < kSparseArrays; ++a) starts[9 + kAlarmArrays + a] = kSparseAt + a * kArraySpan;
    return starts;
}();
constexpr size_t sparse_array(size_t k) {
    return kSparseAt + k * kArraySpan;
}
static_assert(sizeof(uint64_t) == kElementSize && sizeof(Position) == kElementSize &&
              sizeof(Speeds) == kElementSize && sizeof(Image) == kElementSize &&
              sizeof(Sprites) == kElementSize && sizeof(PathPlace) == kElementSize &&
              sizeof(Flags) == kElementSize && sizeof(Timeline) <= kElementSize &&
              sizeof(int64_t) == kElementSize);

// The place at `at` moved by (dx, dy) (move_place): each sum taken in double and narrowed, the two
// compared with the place as one pair, and a coordinate that does not differ keeping its own
// bits; when either differs, `mark` set and true. The place tested against a box as one pair
// (may_leave_box).
#if defined(__SSE2__)
// The place's two floats as the low half of a register, and back.
[[gnu::always_inline]] inline __m128 load_place(const char* at) {
    double both;
    std::memcpy(&both, at, sizeof both);
    return _mm_castpd_ps(_mm_load_sd(&both));
}
[[gnu::always_inline]] inline void store_place(char* at, __m128 place) {
    const double both = _mm_cvtsd_f64(_mm_castps_pd(place));
    std::memcpy(at, &both, sizeof both);
}
[[gnu::always_inline]] inline bool move_place(char* at, bool& mark, double dx, double dy) {
    const __m128 old = load_place(at);
    const __m128 sums = _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(old), _mm_set_pd(dy, dx)));
    const __m128 differ = _mm_cmpneq_ps(sums, old);
    const int differing = _mm_movemask_ps(differ) & 3;
    if (differing == 0) return false;
    mark = true;
    // Most moves change both: only one that keeps a coordinate takes its bits.
    if (differing != 3) [[unlikely]] {
        store_place(at, _mm_or_ps(_mm_and_ps(differ, sums), _mm_andnot_ps(differ, old)));
        return true;
    }
    store_place(at, sums);
    return true;
}
// Whether the place at `at` may lie outside the box: a coordinate below its low bound, or not at
// or below its high one (a NaN). False only for a place whose coordinates lie within the bounds.
[[gnu::always_inline]] inline bool may_leave_box(const char* at, float left, float top, float right,
                                                 float bottom) {
    const __m128 place = load_place(at);
    const __m128 beyond = _mm_or_ps(_mm_cmplt_ps(place, _mm_setr_ps(left, top, 0, 0)),
                                    _mm_cmpnle_ps(place, _mm_setr_ps(right, bottom, 0, 0)));
    return (_mm_movemask_ps(beyond) & 3) != 0;
}
#else
inline bool may_leave_box(const char* at, float left, float top, float right, float bottom) {
    const Position& place = *reinterpret_cast<const Position*>(at);
    return place.x < left || !(place.x <= right) || place.y < top || !(place.y <= bottom);
}
inline bool move_place(char* at, bool& mark, double dx, double dy) {
    Position& place = *reinterpret_cast<Position*>(at);
    const Position sums = {float(double(place.x) + dx), float(double(place.y) + dy)};
    const bool x_same = sums.x == place.x, y_same = sums.y == place.y;
    if (!x_same) place.x = sums.x;
    if (!y_same) place.y = sums.y;
    if (x_same && y_same) return false;
    mark = true;
    return true;
}
#endif

}  // namespace detail

// The bytes each instance writes in the arrays: those of every array but the alarms', the path
// place's, the time line's and the sparse fields'.
inline constexpr size_t kBytesPerInstance =
    (detail::kAlarmsAt / detail::kArraySpan - 2) * detail::kElementSize;

// A field of the instance that most instances hold at its default, in an array of its own (or
// shared with one other such field): each element holds the field's bits xor-ed with its
// default's, so that an instance holding the default holds zero bits there. A page of the array
// whose instances all hold their defaults is never written and stays unbacked. Written only when
// the value differs from the one held; the instance clears the ones it holds when it goes
// (Row::clear_sparse), for the slot's next instance.
template <class T>
struct Sparse {
    uint32_t at;  // the field's place in a row
    T fallback;   // its default
};
namespace detail {
template <class T>
using SparseBits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
template <class T>
constexpr SparseBits<T> bits_of(T value) {
    return std::bit_cast<SparseBits<T>>(value);
}
}  // namespace detail
inline constexpr Sparse<float> kImageXScale{detail::sparse_array(0), 1.0f};
inline constexpr Sparse<float> kImageYScale{detail::sparse_array(0) + 4, 1.0f};
// Both scales, as one element.
inline constexpr Sparse<uint64_t> kImageScales{detail::sparse_array(0), 0x3F8000003F800000u};
inline constexpr Sparse<float> kImageAngle{detail::sparse_array(1), 0.0f};
inline constexpr Sparse<float> kImageAlpha{detail::sparse_array(1) + 4, 1.0f};
inline constexpr Sparse<uint32_t> kImageBlend{detail::sparse_array(2), 0xFFFFFFu};
inline constexpr Sparse<int32_t> kLayerId{detail::sparse_array(2) + 4, -1};
inline constexpr Sparse<float> kDepth{detail::sparse_array(3), 0.0f};
inline constexpr Sparse<float> kListDepth{detail::sparse_array(3) + 4, 0.0f};
inline constexpr Sparse<float> kXStart{detail::sparse_array(4), 0.0f};
inline constexpr Sparse<float> kYStart{detail::sparse_array(4) + 4, 0.0f};
inline constexpr Sparse<float> kDirection{detail::sparse_array(5), 0.0f};
inline constexpr Sparse<float> kSpeed{detail::sparse_array(5) + 4, 0.0f};
inline constexpr Sparse<uint64_t> kWithGathering{detail::sparse_array(6), 0};
inline constexpr Sparse<uint64_t> kListOrder{detail::sparse_array(7), 0};
inline constexpr Sparse<int32_t> kCollisionRound{detail::sparse_array(8), -1};
// Pointers: held by the instance (the skeleton state, which it owns) or not (alarm clocks).
inline constexpr Sparse<CSkeletonInstance*> kSkeleton{detail::sparse_array(9), nullptr};
inline constexpr Sparse<AlarmClocks*> kAlarmClocks{detail::sparse_array(10), nullptr};
inline constexpr Sparse<AlarmClocks*> kListClocks{detail::sparse_array(11), nullptr};
// The pass the instance was made in while it is not live (its due pass then stands for none);
// written on each change to not live before it is read, so never cleared.
inline constexpr Sparse<uint64_t> kParkedPass{detail::sparse_array(12), 0};

// Where a float among the dense fields lies in a row, as a number, so that code naming the field
// folds it to the load or the store.
struct FloatPlace {
    uint32_t at = 0;
    constexpr bool operator==(const FloatPlace&) const = default;
};
inline constexpr FloatPlace kX{detail::kPositionAt + offsetof(Position, x)};
inline constexpr FloatPlace kY{detail::kPositionAt + offsetof(Position, y)};
inline constexpr FloatPlace kXPrevious{detail::kPreviousAt + offsetof(Position, x)};
inline constexpr FloatPlace kYPrevious{detail::kPreviousAt + offsetof(Position, y)};
inline constexpr FloatPlace kHSpeed{detail::kSpeedsAt + offsetof(Speeds, h)};
inline constexpr FloatPlace kVSpeed{detail::kSpeedsAt + offsetof(Speeds, v)};
inline constexpr FloatPlace kImageIndex{detail::kImageAt + offsetof(Image, index)};
inline constexpr FloatPlace kImageSpeed{detail::kImageAt + offsetof(Image, speed)};
inline constexpr FloatPlace kPathPosition{detail::kPathPlaceAt + offsetof(PathPlace, position)};
inline constexpr FloatPlace kPathPrevious{detail::kPathPlaceAt + offsetof(PathPlace, previous)};

// One instance's fields: its element in each array.
class Row {
public:
    explicit Row(char* at) : at_(at) {}
    // The row of an instance made in a slot of the pool, from its address alone.
    [[gnu::always_inline]] static Row of(const void* instance) {
        return Row(instance_pool::row_of(instance));
    }
    // The row of the slot at a place among the pool's slots (instance_pool::place_of).
    [[gnu::always_inline]] static Row at_place(uint32_t place) { return Row(instance_pool::row_at(place)); }
    char* address() const { return at_; }

    // The first pass whose events the instance takes (the largest: none).
    uint64_t& due_from() const { return element<uint64_t, detail::kDueAt>(); }
    Position& position() const { return element<Position, detail::kPositionAt>(); }
    Position& previous() const { return element<Position, detail::kPreviousAt>(); }
    Speeds& speeds() const { return element<Speeds, detail::kSpeedsAt>(); }
    Image& image() const { return element<Image, detail::kImageAt>(); }
    Sprites& sprites() const { return element<Sprites, detail::kSpritesAt>(); }
    // The path place, the flags and the time line's run are read here and written only through
    // the calls below: those of the path place, the time line and the path index keep the hot
    // counters' object marks true.
    const PathPlace& path_place() const { return element<PathPlace, detail::kPathPlaceAt>(); }
    const Flags& flags() const { return element<Flags, detail::kFlagsAt>(); }
    bool timeline_running() const { return element<Timeline, detail::kTimelineAt>().running; }
    // Both path places at once: the update pass copies from now on unless they are the same.
    void set_path_place(const PathPlace& place) const {
        if (std::bit_cast<uint32_t>(place.position) != std::bit_cast<uint32_t>(place.previous))
            object_note_path_places_apart();
        element<PathPlace, detail::kPathPlaceAt>() = place;
    }
    // The path places, to be written: the update pass copies the one into the other from now on.
    PathPlace& path_place_to_change() const {
        object_note_path_places_apart();
        return element<PathPlace, detail::kPathPlaceAt>();
    }
    // The update pass's copy: the previous path position becomes the present one, written only
    // when the two differ, so that a column never written stays so.
    void begin_path_step() const {
        PathPlace& place = element<PathPlace, detail::kPathPlaceAt>();
        if (std::bit_cast<uint32_t>(place.previous) != std::bit_cast<uint32_t>(place.position))
            place.previous = place.position;
    }
    void set_timeline_running(bool running) const {
        element<Timeline, detail::kTimelineAt>().running = running;
        if (running) object_note_timeline_started();
    }
    // The path followed (a negative index: none).
    void set_path_index(int32_t index) const {
        flags_to_write().path_index = index;
        if (index >= 0) object_note_path_followed();
    }
    void set_plain_motion(bool plain) const { flags_to_write().plain_motion = plain; }
    void set_plain_box(bool plain) const { flags_to_write().plain_box = plain; }
    // The two flags no counter follows, written as themselves.
    bool& box_dirty() const { return flags_to_write().box_dirty; }
    bool& visible() const { return flags_to_write().visible; }
    // What alarm a, 0 to kAlarmArrays - 1, keeps of its count (below), and its place in a row; a
    // walk over many rows reads them through the alarm's column (PlaceScan). The column holds
    // the due frame plus one, so that one never written, 0, holds -1: no count.
    static constexpr size_t alarm_place(size_t a) { return detail::kAlarmsAt + a * detail::kArraySpan; }
    int64_t alarm_due(size_t a) const { return alarm_element(a) - 1; }
    void set_alarm_due(size_t a, int64_t due) const { alarm_element(a) = due + 1; }
    float& at(FloatPlace place) const { return *reinterpret_cast<float*>(at_ + place.at); }
    // A sparse field's value, and its write: nothing is written when the value is the one held.
    template <class T>
    [[gnu::always_inline]] T get(Sparse<T> field) const {
        using Bits = detail::SparseBits<T>;
        Bits held;
        std::memcpy(&held, at_ + field.at, sizeof held);
        return std::bit_cast<T>(Bits(held ^ detail::bits_of(field.fallback)));
    }
    template <class T>
    [[gnu::always_inline]] void set(Sparse<T> field, T value) const {
        using Bits = detail::SparseBits<T>;
        const Bits bits = detail::bits_of(value) ^ detail::bits_of(field.fallback);
        Bits held;
        std::memcpy(&held, at_ + field.at, sizeof held);
        if (held != bits) std::memcpy(at_ + field.at, &bits, sizeof bits);
    }
    // The field holds its default: its element is zero bits.
    template <class T>
    [[gnu::always_inline]] bool holds_default(Sparse<T> field) const {
        detail::SparseBits<T> held;
        std::memcpy(&held, at_ + field.at, sizeof held);
        return held == 0;
    }
    // Every sparse field but the parked pass back to its default, writing only those held
    // otherwise.
    void clear_sparse() const {
        for (size_t k = 0; k + 1 < detail::kSparseArrays; ++k) {
            uint64_t& held = *reinterpret_cast<uint64_t*>(at_ + detail::sparse_array(k));
            if (held != 0) held = 0;
        }
    }
    // A coordinate of the place written (kX or kY), the box marked when it changes, as a NaN always
    // does; true when it changed.
    bool move(FloatPlace coordinate, float value) const {
        float& place = at(coordinate);
        if (value == place) return false;
        place = value;
        box_dirty() = true;
        return true;
    }

    // Both coordinates of the place moved by (dx, dy), as a move of x to x + dx and then of y to
    // y + dy: the pair written once (detail::move_place), -0 kept where a coordinate does not
    // differ, the box marked when either does, as a NaN always does. True when it changed.
    [[gnu::always_inline]] bool move_by(double dx, double dy) const {
        return detail::move_place(at_ + detail::kPositionAt, box_dirty(), dx, dy);
    }

    // The place may lie outside the box from (left, top) to (right, bottom): false only when both
    // coordinates lie within it.
    [[gnu::always_inline]] bool may_leave_box(float left, float top, float right, float bottom) const {
        return detail::may_leave_box(at_ + detail::kPositionAt, left, top, right, bottom);
    }

    // Neither marked nor deactivated; live and made before the pass.
    bool is_live() const { return due_from() != UINT64_MAX; }
    bool due_in(uint64_t pass) const { return due_from() <= pass; }
    // Either speed is other than +0 or -0 (NaN included): one test of the two floats' bits, read
    // as one number.
    bool either_speed_nonzero() const {
        uint64_t both;
        std::memcpy(&both, &speeds(), sizeof both);
        return (both & 0x7FFFFFFF7FFFFFFFu) != 0;
    }
    // The box is still to be computed, from the mask's numbers alone: the two flags in one test of
    // their two bytes, read as one number.
    bool box_due_from_mask() const {
        uint16_t both;
        std::memcpy(&both, &flags().box_dirty, sizeof both);
        return both == 0x0101;
    }
    // The sprite and the mask as one number.
    uint64_t mask_key() const {
        uint64_t both;
        std::memcpy(&both, &sprites(), sizeof both);
        return both;
    }

private:
    friend void make(Row row, float x, float y);
    template <class T, size_t kAt>
    [[gnu::always_inline]] T& element() const {
        return *reinterpret_cast<T*>(at_ + kAt);
    }
    Flags& flags_to_write() const { return element<Flags, detail::kFlagsAt>(); }
    int64_t& alarm_element(size_t a) const { return *reinterpret_cast<int64_t*>(at_ + alarm_place(a)); }
    char* at_;
};

// Writes every field of a new instance at the place given, but the columns few instances write (the
// alarms', the path place's and the time line's, each default held as zero bits): the slot holds
// what its last instance left, which cleared those it wrote.
inline void make(Row row, float x, float y) {
    row.due_from() = 0;
    row.position() = row.previous() = {x, y};
    new (&row.speeds()) Speeds{0.0f, 0.0f};
    row.image() = {0.0f, 1.0f};
    row.sprites() = {-1, -1};
    row.flags_to_write() = {-1, true, true, true, true};
}

}  // namespace frame_fields

// The alarms' counts kept as the frames they fall due in. Each object keeps, per alarm, a clock:
// the alarm's passes that reached its instance list. An instance on the list, live, keeps for a
// running count the clock's value at which it reaches 0 (its due frame): the count reads as the
// due frame less the clock, down to -1, and an alarm's pass walks the list only when a due frame
// may be the clock's new value. A negative count, and every count of an instance off the lists or
// not live, is kept as itself and does not run. While an alarm's walk of a list is under way, its
// clock has stepped for the whole list, and an instance the walk has still to reach sees it one
// behind.

constexpr int kInstanceAlarms = 12;
static_assert(size_t(kInstanceAlarms) == frame_fields::detail::kAlarmArrays);

// One object's alarm clocks, and per alarm the nearest due frame its instances may have: below or
// at every running count's due frame ahead of the clock (each write lowers it, each walk finds it
// anew). The newest pass an instance on the list was made in: one made during a pass is not
// counted in it.
struct AlarmClocks {
    std::array<int64_t, kInstanceAlarms> clock{};
    std::array<int64_t, kInstanceAlarms> nearest = [] {
        std::array<int64_t, kInstanceAlarms> none;
        none.fill(INT64_MAX);
        return none;
    }();
    uint64_t newest_creation = 0;
};

// The clock of `alarm` as the instance at `order` in the clocks' list sees it.
inline int64_t alarm_clock_seen(const AlarmClocks& clocks, size_t alarm, uint64_t order) {
    const int64_t* clock = &clocks.clock[alarm];
    return *clock -
           int64_t(order > g_hot.object.alarm_walk_frontier() && clock == g_hot.object.alarm_walk_clock());
}

// The count kept as `due` by an instance whose alarms run by `clocks` (null: they stand still).
inline int32_t alarm_count(int64_t due, const AlarmClocks* clocks, size_t alarm, uint64_t order) {
    if (due < 0 || clocks == nullptr) return int32_t(due);
    const int64_t left = due - alarm_clock_seen(*clocks, alarm, order);
    return left < -1 ? -1 : int32_t(left);
}

// What a count written is kept as; a running one lowers the clocks' nearest due frame.
inline int64_t alarm_due(int32_t count, AlarmClocks* clocks, size_t alarm, uint64_t order) {
    if (count < 0 || clocks == nullptr) return count;
    const int64_t due = alarm_clock_seen(*clocks, alarm, order) + count;
    if (due < clocks->nearest[alarm]) clocks->nearest[alarm] = due;
    return due;
}

// An alarm's pass reaches an object's list: the clock steps. Whether the list is to be walked: a
// due frame may be the clock's new value, or an instance made during the pass is to keep its count
// as it is. A walk finds the nearest due frame anew.
inline bool alarm_pass_reaches(AlarmClocks& clocks, size_t alarm, uint64_t pass) {
    const int64_t now = ++clocks.clock[alarm];
    if (clocks.nearest[alarm] > now && clocks.newest_creation <= pass) return false;
    clocks.nearest[alarm] = INT64_MAX;
    return true;
}

// An alarm's walk of an object's list, from its start to its end: the instances after `order` in
// the list have still to be reached. Walks do not nest; the one before is kept all the same.
class AlarmWalkScope {
public:
    AlarmWalkScope(const AlarmClocks& clocks, size_t alarm)
        : clock_(g_hot.object.alarm_walk_clock()), frontier_(g_hot.object.alarm_walk_frontier()) {
        g_hot.object.alarm_walk_clock_ = &clocks.clock[alarm];
        g_hot.object.alarm_walk_frontier_ = 0;
    }
    ~AlarmWalkScope() {
        g_hot.object.alarm_walk_clock_ = clock_;
        g_hot.object.alarm_walk_frontier_ = frontier_;
    }
    AlarmWalkScope(const AlarmWalkScope&) = delete;
    AlarmWalkScope& operator=(const AlarmWalkScope&) = delete;

    // The walk takes the instance at `order`: it and those before it are counted.
    static void reached(uint64_t order) { g_hot.object.alarm_walk_frontier_ = order; }

private:
    const int64_t* clock_;
    uint64_t frontier_;
};

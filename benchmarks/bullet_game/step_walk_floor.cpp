// The bullet scene's step walk in plain code, to count under callgrind beside the engine's: the same
// model in the same layout, each step of it written out once. Every instance is taken in list order
// by its address, tested for being due from a dense column, given the frame record (self, other,
// line); dx and dy are found through the object's layout and bounds-tested against the instance's
// slots, and kind-tested as 16-byte values; x and y are floats in dense rows worked on in double,
// the box marked only when the float changes; the four outside tests take the comparison epsilon;
// the run stamp and the error flag are tested and cleared after each body; a bullet outside goes
// back to the emitter on the scene's generator. Two switches take a step of the model away: the
// variables at fixed slots (no layout, or only the layout's test), and the box marked on every
// write (no change test). The pair forms keep the box rule at its floor, at fixed slots (or with
// the layout's test): both variables kind-tested first, x and y added, narrowed and compared as one
// pair, a coordinate that does not differ keeping its own bits, and the outside test asked of the
// pair first.
// A frame form runs the walk among the frame's other passes over the same rows, each in plain code
// in a function of its own, in the engine's order: the update pass over the active list (previous
// place, image advance and wrap), the walk, the motion pass (skipped while every instance was still
// and none was given motion), the collision pass over the bullets' list against the lone ship
// (sure misses told from the position, the box left to be computed), and the drawing pass over the
// depth order (the visible test). Two switches add a step the engine does not take: every moved
// box computed in a pass of its own (eager-boxes), and the motion pass walked every frame
// (motion-walk).
//   step_walk_floor [engine | fixed-slots | guarded-slots | mark-always | both | guarded-both |
//                    pair | guarded-pair | frame[-<walk form>][-eager-boxes][-motion-walk]]
//                   [bullets] [frames] [warm-up frames]
// The warm-up frames run first; the frames counted then run inside counted_frames. Count it:
// valgrind --tool=callgrind --toggle-collect='*counted_frames*' step_walk_floor ... ; the
// instructions over bullets x frames are the walk's per bullet, respawns included. A frame form's
// passes: callgrind_annotate --inclusive=yes, each pass's function (*update_pass*, *motion_pass*,
// *box_pass*, *collision_pass*, *draw_pass*) with its callees.

#include <emmintrin.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Value {
    double real;
    uint32_t flags;
    uint32_t kind;  // 0: real
};
struct Layout {
    const uint32_t* by_id;
};
// The instance record's fields the passes read, at the engine's places, in a record of its size.
struct Instance {
    char header[0x40];
    Value* slots;
    Layout* layout;
    int32_t count;
    int32_t capacity;
    char* row;
    char before_marks[149 - 0x60];
    bool marked;
    bool deactivated;
    bool unused;
    bool destroyed;
    char before_box[216 - 153];
    // Left, top, right, bottom.
    int32_t box[4];
    char rest[802 - 232];
};
static_assert(offsetof(Instance, row) == 0x58 && offsetof(Instance, marked) == 149 &&
              offsetof(Instance, destroyed) == 152 && offsetof(Instance, box) == 216);
struct Frame {
    Instance* self;
    Instance* other;
    long line;
};

// The dense arrays as the engine lays them out, one after another with five lines between them: a
// row is an instance's place in the first, from its address alone.
constexpr size_t kMaxSlots = size_t(1) << 22;
constexpr size_t after(size_t at) {
    return at + kMaxSlots * 8 + 5 * 64;
}
constexpr size_t kDueAt = 0, kPositionAt = after(kDueAt), kPreviousAt = after(kPositionAt),
                 kSpeedsAt = after(kPreviousAt), kImageAt = after(kSpeedsAt), kSpritesAt = after(kImageAt),
                 kPathPlaceAt = after(kSpritesAt), kFlagsAt = after(kPathPlaceAt),
                 kFieldsEnd = after(kFlagsAt);
struct Position {
    float x, y;
};
struct Speeds {
    float h, v;
};
struct Image {
    float index, speed;
};
struct Sprites {
    int32_t sprite, mask;
};
struct Flags {
    int32_t path_index;
    bool box_dirty, plain_box;
    bool visible;
    bool plain_motion;
};
// The columns' distances from a row that the walk reads.
constexpr size_t kXAt = kPositionAt, kDirtyAt = kFlagsAt + offsetof(Flags, box_dirty);
constexpr double kPi = 3.14159265358979323846;

double g_seed = 2101988;
double g_epsilon = 1e-5;
volatile uint64_t g_stamp = 1;
volatile bool g_error = false;
Frame* volatile g_frame = nullptr;

double rnd() {
    constexpr double kModulus = 2147483648.0;
    const double value = g_seed * 1103515245.0 + 12345.0;
    const double next = value - std::floor(value / kModulus) * kModulus;
    g_seed = next;
    return next / kModulus;
}

float& coordinate(Instance* i, size_t which) {
    return *reinterpret_cast<float*>(i->row + kXAt + 4 * which);
}
bool& dirty(Instance* i) {
    return *reinterpret_cast<bool*>(i->row + kDirtyAt);
}

[[gnu::noinline]] void spawn(Instance* i) {
    const double angle = rnd() * 2 * kPi;
    const double speed = 0.5 + rnd() * 2.5;
    const double c = float(std::cos(double(float(angle))));
    const double s = float(std::sin(double(float(angle))));
    coordinate(i, 0) = float(120 + c * 4);
    coordinate(i, 1) = float(80 + s * 4);
    dirty(i) = true;
    i->slots[0].real = c * speed;
    i->slots[1].real = -s * speed;
}

[[noreturn, gnu::noinline]] void full_path() {
    std::abort();
}

bool less(double a, double b) {
    return a < b && !(b - a <= g_epsilon);
}
bool greater(double a, double b) {
    return !(a < b) && !(a - b <= g_epsilon);
}

template <bool kMarkAlways>
void add_to(Instance* i, size_t which, double d) {
    float& place = coordinate(i, which);
    const float value = float(double(place) + d);
    if (!kMarkAlways && value == place) return;
    place = value;
    dirty(i) = true;
}

// Where a variable is found: through the object's layout and bounds-tested against the
// instance's slots; at a slot fixed where the code is compiled; or at such a slot once the
// instance's layout is tested to be the one the slots were fixed in (an instance keeps its layout
// when it changes object, and a child's instances running the parent's event have their own).
enum class Slots { kByLayout, kFixed, kGuarded };
const Layout* g_planned_layout = nullptr;

template <Slots kSlots>
const Value& variable(Instance* i, uint32_t id) {
    if (kSlots == Slots::kGuarded && i->layout != g_planned_layout) full_path();
    const uint32_t at = kSlots == Slots::kByLayout ? i->layout->by_id[id] : id;
    if (kSlots == Slots::kByLayout && at >= uint32_t(i->capacity)) full_path();
    const Value& v = i->slots[at];
    if (v.kind != 0) full_path();
    return v;
}

// The box rule kept at its floor: both variables found and kind-tested first; x and y added,
// narrowed and compared as one pair, a coordinate that does not differ keeping its own bits (-0
// stays -0) and the box marked only when one does (a NaN always does); the outside test asked of
// the pair first, the comparisons with the epsilon made only for a place that may lie outside.
[[gnu::always_inline]] inline bool move_pair(Instance* i, double dx, double dy) {
    char* const at = i->row + kXAt;
    const __m128 old = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
    const __m128 sums = _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(old), _mm_set_pd(dy, dx)));
    const __m128 differ = _mm_cmpneq_ps(sums, old);
    if ((_mm_movemask_ps(differ) & 3) == 0) return false;
    const __m128 kept = _mm_or_ps(_mm_and_ps(differ, sums), _mm_andnot_ps(differ, old));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_castps_si128(kept));
    dirty(i) = true;
    return true;
}
[[gnu::always_inline]] inline bool outside_pair(Instance* i) {
    const __m128 place = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(i->row + kXAt)));
    const __m128 beyond = _mm_or_ps(_mm_cmplt_ps(place, _mm_setr_ps(-8, -8, 0, 0)),
                                    _mm_cmpnle_ps(place, _mm_setr_ps(248, 328, 0, 0)));
    if ((_mm_movemask_ps(beyond) & 3) == 0) return false;
    const double x = coordinate(i, 0), y = coordinate(i, 1);
    return less(x, -8) || greater(x, 248) || less(y, -8) || greater(y, 328);
}

template <Slots kSlots>
[[gnu::noinline]] void step_walk_pair(Instance* const* list, size_t n, uint64_t pass, uintptr_t due_base) {
    Frame frame{nullptr, nullptr, 0};
    Frame* const saved = g_frame;
    g_frame = &frame;
    const uint64_t stamp = g_stamp;
    g_error = false;
    for (size_t at = 0; at < n; ++at) {
        Instance* i = list[at];
        if (*reinterpret_cast<const uint64_t*>((uintptr_t(i) >> 6) + due_base) > pass) continue;
        frame.self = i;
        frame.other = i;
        frame.line = 0;
        const double dx = variable<kSlots>(i, 0).real, dy = variable<kSlots>(i, 1).real;
        move_pair(i, dx, dy);
        if (outside_pair(i)) spawn(i);
        if (stamp != g_stamp) full_path();
        g_error = false;
    }
    g_frame = saved;
}

template <Slots kSlots, bool kMarkAlways>
[[gnu::noinline]] void step_walk(Instance* const* list, size_t n, uint64_t pass, uintptr_t due_base) {
    Frame frame{nullptr, nullptr, 0};
    Frame* const saved = g_frame;
    g_frame = &frame;
    const uint64_t stamp = g_stamp;
    g_error = false;
    for (size_t at = 0; at < n; ++at) {
        Instance* i = list[at];
        if (*reinterpret_cast<const uint64_t*>((uintptr_t(i) >> 6) + due_base) > pass) continue;
        frame.self = i;
        frame.other = i;
        frame.line = 0;
        add_to<kMarkAlways>(i, 0, variable<kSlots>(i, 0).real);
        add_to<kMarkAlways>(i, 1, variable<kSlots>(i, 1).real);
        const double x = coordinate(i, 0), y = coordinate(i, 1);
        if (less(x, -8) || greater(x, 248) || less(y, -8) || greater(y, 328)) spawn(i);
        if (stamp != g_stamp) full_path();
        g_error = false;
    }
    g_frame = saved;
}

// The frame's other passes. Each finds an instance's row from its address, as the engine's passes
// do, with the arrays' start kept in a register through the walk.

template <class T>
T& field(uintptr_t rows, const Instance* i, size_t at) {
    return *reinterpret_cast<T*>((uintptr_t(i) >> 6) + rows + at);
}
Position& position(uintptr_t rows, const Instance* i) {
    return field<Position>(rows, i, kPositionAt);
}
Flags& flags(uintptr_t rows, const Instance* i) {
    return field<Flags>(rows, i, kFlagsAt);
}
// The box is to be computed, from the mask's numbers alone: the two flags as one number.
bool box_due_from_mask(uintptr_t rows, const Instance* i) {
    uint16_t both;
    std::memcpy(&both, &flags(rows, i).box_dirty, sizeof both);
    return both == 0x0101;
}
// The sprite and the mask as one number.
uint64_t mask_key(uintptr_t rows, const Instance* i) {
    uint64_t both;
    std::memcpy(&both, &field<Sprites>(rows, i, kSpritesAt), sizeof both);
    return both;
}

// The scene's sprites as the game packs them: spr_dot, spr_box, spr_point. A skeleton's frame
// count would come from its instance.
struct Sprite {
    int32_t frames;
    bool skeleton;
    int32_t left, top, right, bottom;
    int32_t x_origin, y_origin;
};
constexpr Sprite kSprites[] = {
    {1, false, 0, 0, 7, 7, 4, 4}, {1, false, 0, 0, 7, 7, 4, 4}, {1, false, 0, 0, 0, 0, 0, 0}};
constexpr int32_t kDot = 0, kBox = 1, kPoint = 2;
constexpr int64_t kNoSprite = INT64_MIN;
constexpr uint64_t kNoMask = 0x8000000080000000u;

const Sprite* sprite_of(int32_t index) {
    return index >= 0 && size_t(index) < std::size(kSprites) ? &kSprites[index] : nullptr;
}
const Sprite* mask_of(uintptr_t rows, const Instance* i) {
    const Sprites& s = field<Sprites>(rows, i, kSpritesAt);
    return sprite_of(s.mask >= 0 ? s.mask : s.sprite);
}

// The frame count of the sprite last met, kept while the instances come with the same one.
struct FrameCount {
    int64_t sprite = kNoSprite;
    int32_t whole = 0;
    float as_float = 0;
};
[[gnu::noinline]] FrameCount look_up(int32_t sprite) {
    const Sprite* s = sprite_of(sprite);
    if (s != nullptr && s->skeleton) full_path();
    const int32_t whole = s == nullptr ? 0 : s->frames;
    return {sprite, whole, float(whole)};
}

// The previous place, then the image advanced by its speed and wrapped at the sprite's frame
// count. No object has an animation-end handler, none follows a path or runs a time line: the
// engine asks those once a frame.
[[gnu::noinline]] void update_pass(Instance* const* active, size_t n, uintptr_t rows) {
    FrameCount count;
    for (size_t at = 0; at < n; ++at) {
        const Instance* i = active[at];
        field<Position>(rows, i, kPreviousAt) = position(rows, i);
        const int32_t sprite = field<Sprites>(rows, i, kSpritesAt).sprite;
        if (sprite != count.sprite) [[unlikely]]
            count = look_up(sprite);
        Image& image = field<Image>(rows, i, kImageAt);
        const float index = image.index + image.speed;
        if (int32_t(index) >= count.whole)
            image.index = index - count.as_float;
        else if (index < 0)
            image.index = index + count.as_float;
        else
            image.index = index;
    }
}

// Every speed write sets may_move; a pass that found every instance still keeps the list's stamp.
struct MotionState {
    bool may_move = false;
    uint64_t list_version = 1;
    uint64_t still_version = 1;
};
MotionState g_motion;

// Each instance moved by its speeds, its box marked; one with friction, gravity or a path leaves
// the model. With `still_test` the pass is skipped while the list is as the last pass found it,
// all still, and no speed was written since.
[[gnu::noinline]] void motion_pass(Instance* const* active, size_t n, uintptr_t rows, bool still_test) {
    const bool may_move = g_motion.may_move;
    g_motion.may_move = false;
    if (still_test && !may_move && g_motion.list_version == g_motion.still_version) return;
    size_t still = 0;
    for (size_t at = 0; at < n; ++at) {
        const Instance* i = active[at];
        Flags& f = flags(rows, i);
        if (!f.plain_motion) [[unlikely]]
            full_path();
        Position& p = position(rows, i);
        const Speeds& speeds = field<Speeds>(rows, i, kSpeedsAt);
        uint64_t both;
        std::memcpy(&both, &speeds, sizeof both);
        if ((both & 0x7FFFFFFF7FFFFFFFu) != 0 || std::isunordered(p.x, p.y)) {
            p.x = float(double(p.x) + double(speeds.h));
            p.y = float(double(p.y) + double(speeds.v));
            f.box_dirty = true;
        } else {
            ++still;
        }
    }
    g_motion.still_version = still == n ? g_motion.list_version : 0;
}

// To nearest, as the processor's conversion rounds: INT32_MIN out of range.
int32_t round_to_int32(double value) {
    return _mm_cvtsd_si32(_mm_set_sd(value));
}

// The box of an unturned mask at scale 1, as the engine computes it.
[[gnu::noinline]] void compute_box(Instance* i, uintptr_t rows) {
    const Sprite* mask = mask_of(rows, i);
    Flags& f = flags(rows, i);
    if (mask == nullptr || !f.plain_box) full_path();
    const Position p = position(rows, i);
    const int32_t left = round_to_int32(double(mask->left - mask->x_origin) + double(p.x));
    const int32_t top = round_to_int32(double(mask->top - mask->y_origin) + double(p.y));
    const int32_t right = round_to_int32(double(mask->right - mask->left + 1) + double(left));
    const int32_t bottom = round_to_int32(double(mask->bottom - mask->top + 1) + double(top));
    i->box[0] = left;
    i->box[1] = top;
    i->box[2] = right == INT32_MIN ? right : right - 1;
    i->box[3] = bottom == INT32_MIN ? bottom : bottom - 1;
    f.box_dirty = false;
}

// Every box marked computed at once: the mask's offsets are kept while the instances come with
// the same one, and a position below 2^22 in size keeps every edge a whole sum.
[[gnu::noinline]] void box_pass(Instance* const* active, size_t n, uintptr_t rows) {
    uint64_t key = kNoMask;
    double dx = 0, dy = 0;
    int32_t width = 0, height = 0;
    for (size_t at = 0; at < n; ++at) {
        Instance* i = active[at];
        if (!box_due_from_mask(rows, i)) {
            if (flags(rows, i).box_dirty) compute_box(i, rows);
            continue;
        }
        if (mask_key(rows, i) != key) [[unlikely]] {
            const Sprite* mask = mask_of(rows, i);
            if (mask == nullptr) full_path();
            key = mask_key(rows, i);
            dx = mask->left - mask->x_origin;
            dy = mask->top - mask->y_origin;
            width = mask->right - mask->left;
            height = mask->bottom - mask->top;
        }
        constexpr float kFar = 0x1p22f;
        const Position p = position(rows, i);
        if (!((std::fabs(p.x) < kFar) & (std::fabs(p.y) < kFar))) [[unlikely]] {
            compute_box(i, rows);
            continue;
        }
        const int32_t left = round_to_int32(dx + double(p.x)), top = round_to_int32(dy + double(p.y));
        i->box[0] = left;
        i->box[1] = top;
        i->box[2] = left + width;
        i->box[3] = top + height;
        flags(rows, i).box_dirty = false;
    }
}

// Whether two computed boxes miss, the vertical tests first.
[[gnu::always_inline]] inline bool boxes_miss(const int32_t* a, const int32_t* b) {
    return b[1] > a[3] || a[1] > b[3] || b[0] > a[2] || a[0] > b[2];
}

// The positions that surely miss the other's box for one mask (its key; kNoMask while none is
// usable): below the low or above the high bounds, found once for the mask and the other.
struct MissWindow {
    uint64_t key = kNoMask;
    float x_low = 0, x_high = 0, y_low = 0, y_high = 0;

    [[gnu::always_inline]] void read(const Instance* i, uintptr_t rows, const Instance* other) {
        key = kNoMask;
        const Sprite* mask = mask_of(rows, i);
        if (mask == nullptr) return;
        const int64_t width = int64_t(mask->right) - mask->left + 1,
                      height = int64_t(mask->bottom) - mask->top + 1;
        const int64_t dx = int64_t(mask->left) - mask->x_origin, dy = int64_t(mask->top) - mask->y_origin;
        x_low = float(other->box[0] - dx - width) + 0.5f;
        x_high = float(other->box[2] - dx) + 0.5f;
        y_low = float(other->box[1] - dy - height) + 0.5f;
        y_high = float(other->box[3] - dy) + 0.5f;
        key = mask_key(rows, i);
    }
    // The vertical tests first, as the engine takes them; far from the int32 range's ends only.
    [[gnu::always_inline]] bool outside(const Position& p) const {
        constexpr float kFar = 0x1p30f;
        return (p.y < y_low && p.y > -kFar) || (p.y > y_high && p.y < kFar) || (p.x < x_low && p.x > -kFar) ||
               (p.x > x_high && p.x < kFar);
    }
};

int64_t g_hits = 0;

// The collision event. A handler may change a sprite or a place: the other's box is computed
// again when marked.
[[gnu::noinline]] void collide(Instance* other, uintptr_t rows) {
    ++g_hits;
    if (flags(rows, other).box_dirty) compute_box(other, rows);
}

// The bullets' list against the lone other, its box computed first: a moved bullet whose box
// comes from its mask alone and whose position lies outside the window is passed over without its
// box or its due test. The rest take the due test, the window (a box still to be computed is
// computed only when it may meet the other's) and the boxes' test; both masks are whole
// rectangles, so boxes that meet are masks that meet. The window is found again after an event.
[[gnu::noinline]] void collision_pass(Instance* const* bullets, size_t n, Instance* other, uintptr_t rows,
                                      uint64_t pass) {
    if (field<uint64_t>(rows, other, kDueAt) > pass) return;
    if (flags(rows, other).box_dirty) compute_box(other, rows);
    MissWindow window;
    const auto sure_miss = [&](const Instance* i) {
        return box_due_from_mask(rows, i) && mask_key(rows, i) == window.key &&
               window.outside(position(rows, i));
    };
    for (size_t at = 0; at < n; ++at) {
        // The sure misses in a loop of their own, which keeps nothing else of them.
        while (at < n && sure_miss(bullets[at])) ++at;
        if (at == n) break;
        Instance* i = bullets[at];
        if (field<uint64_t>(rows, i, kDueAt) > pass) continue;
        if (flags(rows, i).box_dirty) {
            if (mask_key(rows, i) != window.key) window.read(i, rows, other);
            if (window.key != kNoMask && flags(rows, i).plain_box && window.outside(position(rows, i)))
                continue;
            compute_box(i, rows);
        }
        if (boxes_miss(i->box, other->box)) continue;
        collide(other, rows);
        window = MissWindow{};
    }
}

volatile int64_t g_drawn = 0;

[[gnu::noinline]] void draw_instance(Instance* i) {
    if (!i->marked && !i->destroyed && !i->deactivated) g_drawn = g_drawn + 1;
}

// The depth order's instances, the invisible ones turned away by their visible flag, two to a
// turn.
[[gnu::noinline]] void draw_pass(Instance* const* order, size_t n, uintptr_t rows) {
    const auto visible = [&](size_t at) { return flags(rows, order[at]).visible; };
    for (size_t at = 0;; ++at) {
        while (at + 1 < n && !visible(at) && !visible(at + 1)) at += 2;
        while (at < n && !visible(at)) ++at;
        if (at >= n) break;
        draw_instance(order[at]);
    }
}

// The frames counted, after the warm-up: callgrind collects inside this call alone.
template <class F>
[[gnu::noinline]] void counted_frames(int first, int end, const F& run_frame) {
    for (int f = first; f < end; ++f) run_frame(f);
}

}  // namespace

int main(int argc, char** argv) {
    const char* form = argc > 1 ? argv[1] : "engine";
    const size_t bullets = argc > 2 ? size_t(std::atol(argv[2])) : 10000;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 10;
    const int warmup = argc > 4 ? std::atoi(argv[4]) : 0;
    // A frame form: "frame", then the walk's form (the engine's when none), then the switches.
    std::string walk_form = form;
    const bool frame = walk_form.starts_with("frame");
    const auto take = [&walk_form](const char* suffix) {
        if (!walk_form.ends_with(suffix)) return false;
        walk_form.resize(walk_form.size() - std::strlen(suffix));
        return true;
    };
    const bool motion_walk = frame && take("-motion-walk");
    const bool eager_boxes = frame && take("-eager-boxes");
    if (frame)
        walk_form = walk_form == "frame"              ? "engine"
                    : walk_form.starts_with("frame-") ? walk_form.substr(6)
                                                      : "";
    void (*walk)(Instance* const*, size_t, uint64_t, uintptr_t) = nullptr;
    if (walk_form == "engine") walk = step_walk<Slots::kByLayout, false>;
    if (walk_form == "fixed-slots") walk = step_walk<Slots::kFixed, false>;
    if (walk_form == "guarded-slots") walk = step_walk<Slots::kGuarded, false>;
    if (walk_form == "mark-always") walk = step_walk<Slots::kByLayout, true>;
    if (walk_form == "both") walk = step_walk<Slots::kFixed, true>;
    if (walk_form == "guarded-both") walk = step_walk<Slots::kGuarded, true>;
    if (walk_form == "pair") walk = step_walk_pair<Slots::kFixed>;
    if (walk_form == "guarded-pair") walk = step_walk_pair<Slots::kGuarded>;
    if (walk == nullptr || bullets == 0 || frames <= 0 || warmup < 0) {
        std::fprintf(stderr,
                     "usage: step_walk_floor [engine | fixed-slots | guarded-slots | mark-always | both | "
                     "guarded-both | pair | guarded-pair | frame[-<walk form>][-eager-boxes][-motion-walk]] "
                     "[bullets] [frames] [warm-up frames]\n");
        return 2;
    }

    static const uint32_t by_id[] = {0, 1};
    Layout layout{by_id};
    g_planned_layout = &layout;
    std::vector<Instance*> list(bullets);
    const auto make = [] {
        return static_cast<Instance*>(std::aligned_alloc(64, (sizeof(Instance) + 63) / 64 * 64));
    };
    // The ship first, as the scene makes it.
    Instance* ship = make();
    for (Instance*& i : list) i = make();
    const auto [low, high] = std::minmax_element(list.begin(), list.end());
    const uintptr_t first = std::min(uintptr_t(*low), uintptr_t(ship)) >> 6,
                    last = std::max(uintptr_t(*high), uintptr_t(ship)) >> 6;
    if (last - first >= kMaxSlots * 8) {
        std::fprintf(stderr, "step_walk_floor: the instances lie too far apart for the rows\n");
        return 1;
    }
    // Every row zero at first: the due column's entries all due from the start.
    char* const fields = static_cast<char*>(std::calloc(kFieldsEnd, 1));
    const uintptr_t rows = uintptr_t(fields) - first;
    const auto place = [rows](Instance* i, int32_t sprite, int32_t mask) {
        std::memset(static_cast<void*>(i), 0, sizeof(Instance));
        i->row = reinterpret_cast<char*>((uintptr_t(i) >> 6) + rows);
        field<Image>(rows, i, kImageAt) = {0.0f, 1.0f};
        field<Sprites>(rows, i, kSpritesAt) = {sprite, mask};
        // Not drawn: the scene's bullets are made invisible, the ship is so by its object.
        flags(rows, i) = {-1, true, true, false, true};
    };
    place(ship, kBox, -1);
    position(rows, ship) = field<Position>(rows, ship, kPreviousAt) = {120, 280};
    for (size_t k = 0; k < bullets; ++k) {
        Instance* i = list[k];
        place(i, kDot, kPoint);
        i->layout = &layout;
        i->count = i->capacity = 2;
        i->slots = static_cast<Value*>(std::calloc(2, sizeof(Value)));
        spawn(i);
        for (int s = int(std::floor(rnd() * 120)); s > 0; --s) {
            coordinate(i, 0) = float(coordinate(i, 0) + i->slots[0].real);
            coordinate(i, 1) = float(coordinate(i, 1) + i->slots[1].real);
        }
        field<Position>(rows, i, kPreviousAt) = position(rows, i);
    }
    // The room's active list and its depth order (one depth: the order they were made in).
    std::vector<Instance*> active{ship};
    active.insert(active.end(), list.begin(), list.end());
    const auto run_frame = [&](int f) {
        const uint64_t pass = uint64_t(f) + 1;
        if (frame) update_pass(active.data(), active.size(), rows);
        walk(list.data(), list.size(), pass, rows + kDueAt);
        if (!frame) return;
        motion_pass(active.data(), active.size(), rows, !motion_walk);
        if (eager_boxes) box_pass(active.data(), active.size(), rows);
        collision_pass(list.data(), list.size(), ship, rows, pass);
        draw_pass(active.data(), active.size(), rows);
    };
    for (int f = 0; f < warmup; ++f) run_frame(f);
    counted_frames(warmup, warmup + frames, run_frame);
    double sum = 0;
    for (Instance* i : list) sum += coordinate(i, 0) + coordinate(i, 1);
    std::printf("%s: %zu bullets, %d frames after %d, positions sum %.3f", form, bullets, frames, warmup,
                sum);
    if (frame) std::printf(", hits %lld", static_cast<long long>(g_hits));
    std::printf("\n");
    for (Instance* i : list) {
        std::free(i->slots);
        std::free(i);
    }
    std::free(ship);
    std::free(fields);
}

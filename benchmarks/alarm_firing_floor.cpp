// The real game's bullet alarm in plain code, to count under callgrind beside the engine's: the
// same model in the same layout, each step of it written out once. The alarm's walk takes every
// instance of the object's list by its address, tests it from the dense due columns, notes how far
// the walk has reached, clears the error flag and begins the frame record. The body calls the
// view-band script in place, over a result made as real 0 and passed by reference, as the engine's
// bullet alarm calls it: the script tests that the
// result holds nothing to release, links its frame into the frame chain and the call records, finds
// the sprite through the sprite table (bounds and null tested) and scales its size, reads the
// position from the dense rows and the view's place from kind-tested global slots (bounds tested),
// compares as values do, within the epsilon, and unlinks its frame. Back in the body, the result is
// compared with 0 as a value and released if it holds a reference; the alarm is set again by the
// walk's clock, lowering the nearest due frame. Every bullet is on the screen, so each fires again
// ten frames later, as in the game's scene. The frames counted are those the engine's figure is
// counted over: COUNTED frames after WARMUP ones (20 after 12), two of which fire every alarm.
//   alarm_firing_floor [bullets] [counted] [warmup]
// Count it: valgrind --tool=callgrind --toggle-collect='*counted_frames*' alarm_firing_floor ...;
// the instructions over bullets x the firing frames among those counted are one firing's.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Value {
    union {
        double real;
        int64_t i64;
    };
    uint32_t flags;
    uint32_t kind;  // 0: real, 1 to 4 hold a reference
    bool holds_reference() const { return ((kind - 1) & 0xffffff) < 4; }
};
struct Sprite {
    char header[0x20];
    int32_t width, height;
};
struct Clocks {
    int64_t clock;
    int64_t nearest;
};
// The instance record's fields the alarm reads, at the engine's places, in a slot of its size.
struct Instance {
    char header[0x80];
    char* row;
    char flags[0x10];
    float xscale, yscale, angle;
    char middle[0x198 - 0x9c];
    uint16_t running_alarms;
    Clocks* clocks;
    uint64_t list_order;
    char rest[512 - 0x1b8];
};
struct CallRecord {
    CallRecord* previous;
    const char* routine;
    long where;
};
struct Frame {
    Instance* self;
    CallRecord record;
    Frame* outer;
    Instance* other;
};

// The dense columns' distances from a row, as the engine's rows keep them.
constexpr size_t kDueFromAt = 0, kAlarmAt = 0x12000b40, kXAt = 0x2000140, kSpriteAt = 0xa000640;
constexpr size_t kRowsSpan = kAlarmAt + 8;

double g_epsilon = 0;  // math_set_epsilon's, set at the start
volatile uint64_t g_stamp = 1;
volatile bool g_error = false;
// The frame chain and the call records, which an error report reads: kept as the engine keeps them.
Frame* volatile g_frame = nullptr;
CallRecord* volatile g_records = nullptr;
std::vector<std::unique_ptr<Sprite>> g_sprites;
Value* g_globals = nullptr;
uint32_t g_global_capacity = 0;
const int64_t* g_walk_clock = nullptr;
uint64_t g_walk_frontier = 0;
char* g_row_base = nullptr;
constexpr uint32_t kXView = 0x260, kYView = 0x261;
const char kRoutine[] = "pvl_Script_scr_isonscreen";

// Every path past the in-place ones (an error report, a value of another kind) is out of line,
// where it may read the frames.
[[noreturn, gnu::noinline]] void stop() {
    std::abort();
}
void (*volatile g_full_path)() = stop;
[[noreturn]] void full_path() {
    g_full_path();
    std::abort();
}

template <class T>
T& at(char* row, size_t place) {
    return *reinterpret_cast<T*>(row + place);
}
char* row_of(const void* instance) {
    return g_row_base + (uintptr_t(instance) >> 6);
}

bool greater(double a, double b) {
    return a - b > g_epsilon;
}
bool less(double a, double b) {
    return b - a > g_epsilon;
}

double global(uint32_t id) {
    if (id >= g_global_capacity) full_path();
    const Value& v = g_globals[id];
    if ((v.kind & 0xffffff) != 0) full_path();
    return v.real;
}

[[gnu::always_inline]] inline Value& scr_isonscreen(Instance* self, Instance* other, Value& result, int,
                                                    Value**) {
    if (result.holds_reference()) full_path();
    Frame frame{self, {g_records, kRoutine, 0}, g_frame, other};
    g_records = &frame.record;
    g_frame = &frame;
    double half_w = 0, half_h = 0, at_x = 0, at_y = 0;
    if (self != nullptr) {
        const int32_t index = at<int32_t>(self->row, kSpriteAt);
        const Sprite* sprite = size_t(index) < g_sprites.size() ? g_sprites[size_t(index)].get() : nullptr;
        if (sprite != nullptr) {
            half_w = double(sprite->width) * double(self->xscale) / 2;
            half_h = double(sprite->height) * double(self->yscale) / 2;
        }
        at_x = at<float>(self->row, kXAt);
        at_y = at<float>(self->row, kXAt + 4);
    }
    bool inside = false;
    const double view_x = global(kXView);
    if (greater(at_x, view_x - half_w) && less(at_x, view_x + 360 + half_w)) {
        const double view_y = global(kYView);
        inside = greater(at_y, view_y - half_h) && less(at_y, view_y + 480 + half_h);
    }
    result.real = inside ? 1 : 0;
    result.flags = 0;
    result.kind = 0;
    g_records = frame.record.previous;
    g_frame = frame.outer;
    return result;
}
[[gnu::always_inline]] inline void set_alarm(Instance* i, int32_t count) {
    i->running_alarms |= 1;
    int64_t due = count;
    if (Clocks* clocks = i->clocks) {
        due = clocks->clock - int64_t(i->list_order > g_walk_frontier && &clocks->clock == g_walk_clock) +
              count;
        if (due < clocks->nearest) clocks->nearest = due;
    }
    at<int64_t>(i->row, kAlarmAt) = due;
}

[[gnu::always_inline]] inline void alarm_walk(Instance* const* list, size_t n, uint64_t pass,
                                              Clocks& clocks) {
    // The pass reaches the list: the clock steps, and the list is walked when an alarm falls due.
    const int64_t now = ++clocks.clock;
    if (clocks.nearest > now) return;
    clocks.nearest = INT64_MAX;
    g_walk_clock = &clocks.clock;
    g_walk_frontier = 0;
    Frame frame{nullptr, {g_records, "pvl_Object_obj_bullettarget_Alarm_0", 0}, g_frame, nullptr};
    g_records = &frame.record;
    g_frame = &frame;
    const uint64_t stamp = g_stamp;
    int64_t nearest = INT64_MAX;
    for (size_t k = 0; k < n; ++k) {
        if (stamp != g_stamp) full_path();
        Instance* i = list[k];
        char* row = row_of(i);
        if (at<uint64_t>(row, kDueFromAt) > pass) continue;
        const int64_t due = at<int64_t>(row, kAlarmAt);
        if (due != now) {
            if (due > now && due < nearest) nearest = due;
            continue;
        }
        g_walk_frontier = i->list_order;
        g_error = false;
        frame.self = frame.other = i;
        frame.record.where = 0;
        // if (script(scr_isonscreen) == 0) instance_destroy(); else alarm[0] = 10;
        Frame* current = g_frame;
        current->record.where = __LINE__;
        Value result{{0.0}, 0, 0};
        scr_isonscreen(current->self, current->other, result, 0, nullptr);
        const bool zero =
            (result.kind & 0xffffff) == 0 && !(result.real - 0 > g_epsilon) && !(0 - result.real > g_epsilon);
        if (result.holds_reference()) full_path();
        if (zero) full_path();
        set_alarm(i, 10);
    }
    if (nearest < clocks.nearest) clocks.nearest = nearest;
    g_records = frame.record.previous;
    g_frame = frame.outer;
}

// The walk over the frames from first to last, one pass each; the firings each bullet made.
[[gnu::always_inline]] inline size_t walk_frames(const std::vector<Instance*>& list, int first, int last,
                                                 Clocks& clocks) {
    for (int f = first; f < last; ++f) alarm_walk(list.data(), list.size(), uint64_t(f) + 1, clocks);
    return size_t(last / 10 - first / 10);
}
// The frames before those counted, and those counted, each a function of its own to count.
[[gnu::noinline]] size_t warm_up_frames(const std::vector<Instance*>& list, int last, Clocks& clocks) {
    return walk_frames(list, 0, last, clocks);
}
[[gnu::noinline]] size_t counted_frames(const std::vector<Instance*>& list, int first, int last,
                                        Clocks& clocks) {
    return walk_frames(list, first, last, clocks);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t bullets = argc > 1 ? size_t(std::atol(argv[1])) : 5000;
    const int counted = argc > 2 ? std::atoi(argv[2]) : 20;
    const int warmup = argc > 3 ? std::atoi(argv[3]) : 12;
    if (bullets == 0 || counted <= 0 || warmup < 0) {
        std::fprintf(stderr, "usage: alarm_firing_floor [bullets] [counted] [warmup]\n");
        return 2;
    }
    g_epsilon = 1e-5;
    g_sprites.resize(40);
    g_sprites[31] = std::make_unique<Sprite>();
    g_sprites[31]->width = 8;
    g_sprites[31]->height = 8;
    std::vector<Value> globals(0x300, Value{{0.0}, 0, 0});
    g_globals = globals.data();
    g_global_capacity = uint32_t(globals.size());
    std::vector<Instance*> list(bullets);
    for (Instance*& i : list) {
        i = static_cast<Instance*>(std::aligned_alloc(64, sizeof(Instance)));
        std::memset(static_cast<void*>(i), 0, sizeof(Instance));
    }
    const auto [low, high] = std::minmax_element(list.begin(), list.end());
    // One row per 64 bytes of the instances' addresses, as the engine's dense columns are kept.
    const uintptr_t first = uintptr_t(*low) >> 6, last = uintptr_t(*high) >> 6;
    std::vector<char> rows(last - first + 8 + kRowsSpan);
    g_row_base = rows.data() - first;
    Clocks clocks{0, INT64_MAX};
    for (size_t k = 0; k < bullets; ++k) {
        Instance* i = list[k];
        i->row = row_of(i);
        i->xscale = i->yscale = 1;
        i->clocks = &clocks;
        i->list_order = k + 1;
        at<int32_t>(i->row, kSpriteAt) = 31;
        at<float>(i->row, kXAt) = float(20 + k % 300);
        at<float>(i->row, kXAt + 4) = float(40 + k % 400);
        set_alarm(i, 10);
    }
    warm_up_frames(list, warmup, clocks);
    const size_t fired = counted_frames(list, warmup, warmup + counted, clocks);
    std::printf("%zu bullets, %d frames counted after %d, %zu firings each, nearest due %lld\n", bullets,
                counted, warmup, fired, static_cast<long long>(clocks.nearest));
    for (Instance* i : list) std::free(i);
}

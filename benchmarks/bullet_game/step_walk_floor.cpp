// The bullet scene's step walk in plain code, to count under callgrind beside the engine's: the same
// model in the same layout, each step of it written out once. Every instance is taken in list order
// by its address, tested for being due from a dense column, given the frame record (self, other,
// line); dx and dy are found through the object's layout and bounds-tested against the instance's
// slots, and kind-tested as 16-byte values; x and y are floats in dense rows worked on in double,
// the box marked only when the float changes; the four outside tests take the comparison epsilon;
// the run stamp and the error flag are tested and cleared after each body; a bullet outside goes
// back to the emitter on the scene's generator. Two switches take a step of the model away: the
// variables at fixed slots (no layout, or only the layout's test), and the box marked on every
// write (no change test).
//   step_walk_floor [engine | fixed-slots | guarded-slots | mark-always | both | guarded-both]
//                   [bullets] [frames]
// Count it: valgrind --tool=callgrind --toggle-collect='*walk*' step_walk_floor ... ; the
// instructions over bullets x frames are the walk's per bullet, respawns included.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// The instance record's fields the walk reads, at the engine's places, in a record of its size.
struct Instance {
    char header[0x40];
    Value* slots;
    Layout* layout;
    int32_t count;
    int32_t capacity;
    char* row;
    char rest[802 - 0x60];
};
struct Frame {
    Instance* self;
    Instance* other;
    long line;
};

// The dense columns' distances from a row, as the engine's rows keep them.
constexpr size_t kXAt = 0x2000000, kDirtyAt = 0xe000000;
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

}  // namespace

int main(int argc, char** argv) {
    const char* form = argc > 1 ? argv[1] : "engine";
    const size_t bullets = argc > 2 ? size_t(std::atol(argv[2])) : 10000;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 10;
    void (*walk)(Instance* const*, size_t, uint64_t, uintptr_t) = nullptr;
    if (std::strcmp(form, "engine") == 0) walk = step_walk<Slots::kByLayout, false>;
    if (std::strcmp(form, "fixed-slots") == 0) walk = step_walk<Slots::kFixed, false>;
    if (std::strcmp(form, "guarded-slots") == 0) walk = step_walk<Slots::kGuarded, false>;
    if (std::strcmp(form, "mark-always") == 0) walk = step_walk<Slots::kByLayout, true>;
    if (std::strcmp(form, "both") == 0) walk = step_walk<Slots::kFixed, true>;
    if (std::strcmp(form, "guarded-both") == 0) walk = step_walk<Slots::kGuarded, true>;
    if (walk == nullptr || bullets == 0 || frames <= 0) {
        std::fprintf(stderr,
                     "usage: step_walk_floor [engine | fixed-slots | guarded-slots | mark-always | both | "
                     "guarded-both] "
                     "[bullets] [frames]\n");
        return 2;
    }

    static const uint32_t by_id[] = {0, 1};
    Layout layout{by_id};
    g_planned_layout = &layout;
    std::vector<Instance*> list(bullets);
    for (Instance*& i : list)
        i = static_cast<Instance*>(std::aligned_alloc(64, (sizeof(Instance) + 63) / 64 * 64));
    const auto [low, high] = std::minmax_element(list.begin(), list.end());
    // The due column, one entry per 64 bytes of the instances' addresses, all due from the start.
    const uintptr_t first = uintptr_t(*low) >> 6, last = uintptr_t(*high) >> 6;
    std::vector<uint64_t> due(last - first + 2, 0);
    const uintptr_t due_base = uintptr_t(due.data()) - first;
    std::vector<char> rows(kDirtyAt + bullets * 8);
    for (size_t k = 0; k < bullets; ++k) {
        Instance* i = list[k];
        i->layout = &layout;
        i->count = i->capacity = 2;
        i->slots = static_cast<Value*>(std::calloc(2, sizeof(Value)));
        i->row = rows.data() + k * 8;
        spawn(i);
        for (int s = int(std::floor(rnd() * 120)); s > 0; --s) {
            coordinate(i, 0) = float(coordinate(i, 0) + i->slots[0].real);
            coordinate(i, 1) = float(coordinate(i, 1) + i->slots[1].real);
        }
    }
    for (int f = 0; f < frames; ++f) walk(list.data(), list.size(), uint64_t(f) + 1, due_base);
    double sum = 0;
    for (Instance* i : list) sum += coordinate(i, 0) + coordinate(i, 1);
    std::printf("%s: %zu bullets, %d frames, positions sum %.3f\n", form, bullets, frames, sum);
    for (Instance* i : list) {
        std::free(i->slots);
        std::free(i);
    }
}

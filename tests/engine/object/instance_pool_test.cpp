#include "engine/object/instance_pool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/object/frame_fields.h"
#include "engine/object/instance.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

using InstancePoolTest = ExecTest;

// Enough slots to fill more than one block, each written whole: slots that overlapped, crossed a
// block's end or were handed out twice would show as a wrong pattern or a sanitizer report. The
// bytes in use count the slots taken and not given back.
TEST(InstancePool, SlotsAcrossBlocksAreAlignedApartAndWhole) {
    constexpr size_t kCount = 8000;
    const size_t in_use = instance_pool::bytes_in_use();
    std::vector<unsigned char*> slots;
    for (size_t k = 0; k < kCount; ++k) {
        auto* slot = static_cast<unsigned char*>(instance_pool::take());
        ASSERT_EQ(reinterpret_cast<uintptr_t>(slot) % instance_pool::kSlotAlignment, 0u) << k;
        std::memset(slot, int(k & 0xFF), instance_pool::kSlotSize);
        slots.push_back(slot);
    }
    for (size_t k = 0; k < kCount; ++k) {
        const unsigned char* slot = slots[k];
        EXPECT_EQ(slot[0], k & 0xFF) << k;
        EXPECT_EQ(slot[instance_pool::kSlotSize - 1], k & 0xFF) << k;
    }
    std::vector<unsigned char*> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 1; k < kCount; ++k)
        EXPECT_GE(size_t(sorted[k] - sorted[k - 1]), instance_pool::kSlotSize);
    EXPECT_EQ(instance_pool::bytes_in_use(),
              in_use + kCount * (instance_pool::kSlotSize + frame_fields::kBytesPerInstance));
    EXPECT_GE(instance_pool::bytes_mapped(), instance_pool::bytes_in_use());
    for (unsigned char* slot : slots) instance_pool::give_back(slot);
    EXPECT_EQ(instance_pool::bytes_in_use(), in_use);
}

// A freed slot is the next one taken, and an instance is made in one.
TEST_F(InstancePoolTest, InstancesReuseTheSlotFreedLast) {
    void* first = instance_pool::take();
    void* second = instance_pool::take();
    instance_pool::give_back(first);
    instance_pool::give_back(second);
    EXPECT_EQ(instance_pool::take(), second);
    EXPECT_EQ(instance_pool::take(), first);
    instance_pool::give_back(first);
    auto* instance = new CInstance(1.0f, 2.0f, 0, -1, false);
    EXPECT_EQ(static_cast<void*>(instance), first);
    EXPECT_EQ(instance->x(), 1.0f);
    delete instance;
    instance_pool::give_back(second);
}

// An instance's per-frame fields live in the pool's arrays, apart from it: the row a pass finds
// from the address is the one the instance reads through, for instances across blocks, and each
// alarm's count is its own, written over no other field of it or of its neighbours.
TEST_F(InstancePoolTest, TheRowFoundFromTheAddressIsTheInstancesOwn) {
    std::vector<std::unique_ptr<CInstance>> made;
    for (int k = 0; k < 5000; ++k)
        made.push_back(std::make_unique<CInstance>(float(k), -float(k), 0, -1, false));
    for (size_t k = 0; k < made.size(); ++k)
        for (int32_t a = 0; a < kInstanceAlarms; ++a) made[k]->set_alarm(a, int32_t(k) * kInstanceAlarms + a);
    for (size_t k = 0; k < made.size(); k += 499) {
        const CInstance& i = *made[k];
        const frame_fields::Row found = frame_fields::Row::of(&i);
        EXPECT_EQ(found.address(), i.fields().address()) << k;
        EXPECT_EQ(found.position().x, float(k)) << k;
        EXPECT_EQ(i.y(), -float(k)) << k;
        EXPECT_EQ(i.xprevious(), float(k)) << k;
        EXPECT_TRUE(i.is_live()) << k;
        for (int32_t a = 0; a < kInstanceAlarms; ++a)
            EXPECT_EQ(i.get_alarm(a), int32_t(k) * kInstanceAlarms + a) << k << " alarm " << a;
    }
}

// A slot's fields outlive its instance: the next instance made in it starts from the defaults,
// whatever the last one left, its alarms' columns, which an alarm's walk reads, among them.
TEST_F(InstancePoolTest, AnInstanceInAReusedSlotStartsFromTheDefaults) {
    auto* first = new CInstance(1.0f, 2.0f, 0, -1, false);
    first->xprevious() = 7;
    first->hspeed() = 3;
    first->image_index() = 4;
    first->image_speed() = 0.5f;
    first->sprite_index() = 9;
    first->mask_index() = 8;
    first->path_place_to_change().position = 0.25f;
    first->set_path_positionprevious(0.75f);
    first->set_path_index(2);
    first->bbox_dirty() = false;
    first->visible() = false;
    first->set_timeline_running(true);
    first->set_marked(true);
    first->set_alarm(0, 5);
    first->set_alarm(kInstanceAlarms - 1, 3);
    void* slot = first;
    delete first;
    auto* next = new CInstance(5.0f, 6.0f, 0, -1, false);
    ASSERT_EQ(static_cast<void*>(next), slot);
    EXPECT_EQ(next->x(), 5.0f);
    EXPECT_EQ(next->xprevious(), 5.0f);
    EXPECT_EQ(next->yprevious(), 6.0f);
    EXPECT_FALSE(next->either_speed_nonzero());
    EXPECT_EQ(next->image_index(), 0.0f);
    EXPECT_EQ(next->image_speed(), 1.0f);
    EXPECT_EQ(next->sprite_index(), -1);
    EXPECT_EQ(next->mask_index(), -1);
    EXPECT_EQ(next->path_position(), 0.0f);
    EXPECT_EQ(next->path_index(), -1);
    EXPECT_TRUE(next->plain_motion());
    EXPECT_TRUE(next->bbox_dirty());
    EXPECT_TRUE(next->plain_box());
    EXPECT_TRUE(next->visible());
    EXPECT_FALSE(next->timeline_running());
    EXPECT_TRUE(next->is_live());
    EXPECT_EQ(next->alarms(),
              (std::array<int32_t, kInstanceAlarms>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    for (size_t a = 0; a < size_t(kInstanceAlarms); ++a)
        EXPECT_EQ(frame_fields::Row::of(next).alarm_due(a), -1) << "alarm " << a;
    // The update pass reads the row itself, and a write of one path place keeps the other.
    EXPECT_FALSE(frame_fields::Row::of(next).timeline_running());
    EXPECT_EQ(frame_fields::Row::of(next).path_place().position, 0.0f);
    next->set_path_positionprevious(0.5f);
    EXPECT_EQ(next->path_position(), 0.0f);
    delete next;
}

// Whether the page holding the address is backed.
bool page_backed(const void* at) {
    const uintptr_t page = reinterpret_cast<uintptr_t>(at) & ~uintptr_t(4095);
    unsigned char backed = 0;
    EXPECT_EQ(mincore(reinterpret_cast<void*>(page), 4096, &backed), 0);
    return (backed & 1) != 0;
}

// Instances at (x, y) made in `count` slots that `fresh` finds untouched (slots whose pages no
// instance has written yet, past the ones the process has used); fewer when so many are not found.
template <class Fresh>
std::vector<CInstance*> make_in_fresh_slots(size_t count, Fresh fresh, float x, float y) {
    std::vector<void*> taken, found;
    while (found.size() < count && taken.size() < 200000) {
        taken.push_back(instance_pool::take());
        if (fresh(taken.back())) found.push_back(taken.back());
    }
    for (void* slot : taken)
        if (std::find(found.begin(), found.end(), slot) == found.end()) instance_pool::give_back(slot);
    std::vector<CInstance*> made;
    for (void* slot : found) {
        instance_pool::give_back(slot);
        if (found.size() == count) made.push_back(new CInstance(x, y, 0, -1, false));
    }
    return made;
}

// The columns of a row that an instance writes only when it must: each alarm's, the path place's
// and the time line's, at their places in a row, each with a write that backs its page.
struct SparseColumn {
    const char* name;
    size_t place;
    void (*write)(CInstance& i);
};
std::vector<SparseColumn> sparse_columns() {
    std::vector<SparseColumn> columns;
    for (size_t a = 0; a < size_t(kInstanceAlarms); ++a)
        columns.push_back({"alarm", frame_fields::Row::alarm_place(a), nullptr});
    columns[5].write = [](CInstance& i) { i.set_alarm(5, 2); };
    columns.push_back(
        {"path place", frame_fields::detail::kPathPlaceAt, [](CInstance& i) { i.set_path_position(0.5f); }});
    columns.push_back(
        {"time line", frame_fields::detail::kTimelineAt, [](CInstance& i) { i.set_timeline_running(true); }});
    return columns;
}

// An instance that sets no alarm, follows no path and runs no time line reads and writes none of
// those columns: made, read, copied and given their defaults, it leaves their pages as unbacked as
// it found them. A write of one backs its page.
TEST_F(InstancePoolTest, AnInstanceThatSetsNoAlarmPathOrTimeLineLeavesTheirPagesUnbacked) {
    const std::vector<SparseColumn> columns = sparse_columns();
    const auto unbacked = [&columns](void* slot) {
        const frame_fields::Row row = frame_fields::Row::of(slot);
        for (const SparseColumn& c : columns)
            if (page_backed(row.address() + c.place)) return false;
        return true;
    };
    const std::vector<CInstance*> made = make_in_fresh_slots(1024, unbacked, 1.0f, 2.0f);
    ASSERT_EQ(made.size(), 1024u);
    for (CInstance* i : made) {
        EXPECT_EQ(i->alarms()[0], -1);
        EXPECT_EQ(i->path_position(), 0.0f);
        EXPECT_EQ(i->path_positionprevious(), 0.0f);
        EXPECT_FALSE(i->timeline_running());
        i->set_alarm(3, -1);
        i->set_path_place({0.0f, 0.0f});
        i->set_timeline_running(false);
        if (i != made.front()) i->assign(*made.front(), false);
    }
    for (CInstance* i : made) EXPECT_TRUE(unbacked(i)) << i;
    // Each write backs its own column's page, and none of a column written after it.
    CInstance& last = *made.back();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].write == nullptr) continue;
        columns[c].write(last);
        EXPECT_TRUE(page_backed(last.fields().address() + columns[c].place)) << columns[c].name;
        for (size_t later = c + 1; later < columns.size(); ++later)
            EXPECT_FALSE(page_backed(last.fields().address() + columns[later].place))
                << columns[c].name << " then " << columns[later].name << " " << later;
    }
    for (CInstance* i : made) delete i;
}

// Whether the process wrote the page holding the address: present and its own. A page only read
// maps the kernel's shared page of zeros, which is neither, and counts in no process's memory.
bool page_written(const void* at) {
    const int fd = open("/proc/self/pagemap", O_RDONLY);
    uint64_t entry = 0;
    const off_t place = off_t(reinterpret_cast<uintptr_t>(at) / 4096 * sizeof entry);
    const bool read = fd >= 0 && pread(fd, &entry, sizeof entry, place) == ssize_t(sizeof entry);
    if (fd >= 0) close(fd);
    EXPECT_TRUE(read);
    constexpr uint64_t kPresent = uint64_t(1) << 63, kExclusive = uint64_t(1) << 56;
    return (entry & (kPresent | kExclusive)) == (kPresent | kExclusive);
}

// Each field kept in a sparse array, its default as read, and a write of another value.
struct SparseField {
    const char* name;
    uint32_t place;
    double (*read)(const CInstance& i);
    double fallback;
    void (*write_default)(CInstance& i);
    void (*write_other)(CInstance& i);
};
const std::vector<SparseField>& sparse_fields() {
    using I = CInstance;
    namespace ff = frame_fields;
    static const std::vector<SparseField> fields = {
        {"image_xscale", ff::kImageXScale.at, [](const I& i) { return double(i.image_xscale()); }, 1,
         [](I& i) { i.set_image_xscale(1); }, [](I& i) { i.set_image_xscale(2); }},
        {"image_yscale", ff::kImageYScale.at, [](const I& i) { return double(i.image_yscale()); }, 1,
         [](I& i) { i.set_image_yscale(1); }, [](I& i) { i.set_image_yscale(-1); }},
        {"image_angle", ff::kImageAngle.at, [](const I& i) { return double(i.image_angle()); }, 0,
         [](I& i) { i.set_image_angle(0); }, [](I& i) { i.set_image_angle(45); }},
        {"image_alpha", ff::kImageAlpha.at, [](const I& i) { return double(i.image_alpha()); }, 1,
         [](I& i) { i.set_image_alpha(1); }, [](I& i) { i.set_image_alpha(0.5f); }},
        {"image_blend", ff::kImageBlend.at, [](const I& i) { return double(i.image_blend()); }, 0xFFFFFF,
         [](I& i) { i.set_image_blend(0xFFFFFF); }, [](I& i) { i.set_image_blend(0); }},
        {"layer_id", ff::kLayerId.at, [](const I& i) { return double(i.layer_id()); }, -1,
         [](I& i) { i.set_layer_id(-1); }, [](I& i) { i.set_layer_id(0); }},
        {"depth", ff::kDepth.at, [](const I& i) { return double(i.depth()); }, 0,
         [](I& i) { i.set_depth(0); }, [](I& i) { i.set_depth(-100); }},
        {"list_depth", ff::kListDepth.at, [](const I& i) { return double(i.list_depth()); }, 0,
         [](I& i) { i.set_list_depth(0); }, [](I& i) { i.set_list_depth(5); }},
        {"xstart", ff::kXStart.at, [](const I& i) { return double(i.xstart()); }, 0,
         [](I& i) { i.set_xstart(0); }, [](I& i) { i.set_xstart(3); }},
        {"ystart", ff::kYStart.at, [](const I& i) { return double(i.ystart()); }, 0,
         [](I& i) { i.set_ystart(0); }, [](I& i) { i.set_ystart(4); }},
        {"direction", ff::kDirection.at, [](const I& i) { return double(i.direction()); }, 0,
         [](I& i) { i.keep_direction(0); }, [](I& i) { i.keep_direction(90); }},
        {"speed", ff::kSpeed.at, [](const I& i) { return double(i.speed()); }, 0,
         [](I& i) { i.keep_speed(0); }, [](I& i) { i.keep_speed(2); }},
        {"with_gathering", ff::kWithGathering.at, [](const I& i) { return double(i.with_gathering()); }, 0,
         [](I& i) { i.set_with_gathering(0); }, [](I& i) { i.set_with_gathering(7); }},
        {"collision_round", ff::kCollisionRound.at, [](const I& i) { return double(i.collision_round()); },
         -1, [](I& i) { i.set_collision_round(-1); }, [](I& i) { i.set_collision_round(0); }},
    };
    return fields;
}

// An instance holding its sparse fields at their defaults writes none of their pages: made, every
// field read, written with its default and copied from another such instance, it leaves them as
// unwritten as it found them. A write of another value writes the field's own page alone, and the
// slot's next instance reads every field at its default again.
TEST_F(InstancePoolTest, SparseFieldsAtTheirDefaultsWriteNoPage) {
    if (access("/proc/self/pagemap", R_OK) != 0) GTEST_SKIP() << "needs /proc/self/pagemap";
    const std::vector<SparseField>& fields = sparse_fields();
    const auto unwritten = [&fields](const void* slot) {
        const frame_fields::Row row = frame_fields::Row::of(slot);
        for (const SparseField& f : fields)
            if (page_written(row.address() + f.place)) return false;
        return true;
    };
    std::vector<CInstance*> made = make_in_fresh_slots(512, unwritten, 0.0f, 0.0f);
    ASSERT_EQ(made.size(), 512u);
    for (CInstance* i : made) {
        for (const SparseField& f : fields) {
            EXPECT_EQ(f.read(*i), f.fallback) << f.name;
            f.write_default(*i);
        }
        EXPECT_EQ(i->skeleton(), nullptr);
        EXPECT_EQ(i->creation_pass(), g_hot.object.pass_counter());
        if (i != made.front()) i->assign(*made.front(), false);
    }
    for (CInstance* i : made) EXPECT_TRUE(unwritten(i)) << i;
    CInstance* last = made.back();
    for (const SparseField& f : fields) {
        f.write_other(*last);
        EXPECT_NE(f.read(*last), f.fallback) << f.name;
        EXPECT_TRUE(page_written(last->fields().address() + f.place)) << f.name;
    }
    EXPECT_FALSE(last->plain_box());
    void* slot = last;
    delete last;
    made.pop_back();
    auto* next = new CInstance(0.0f, 0.0f, 0, -1, false);
    ASSERT_EQ(static_cast<void*>(next), slot);
    for (const SparseField& f : fields) EXPECT_EQ(f.read(*next), f.fallback) << f.name;
    EXPECT_TRUE(next->plain_box());
    delete next;
    for (CInstance* i : made) delete i;
}

// The pass an instance was made in is kept while it is marked or deactivated, and it takes the
// events of later passes again once it is live.
TEST_F(InstancePoolTest, AMarkedOrDeactivatedInstanceKeepsThePassItWasMadeIn) {
    auto* i = new CInstance(0.0f, 0.0f, 0, -1, false);
    const uint64_t made = i->creation_pass();
    i->set_marked(true);
    EXPECT_FALSE(i->is_live());
    EXPECT_EQ(i->creation_pass(), made);
    i->set_deactivated(true);
    i->set_marked(false);
    EXPECT_EQ(i->creation_pass(), made);
    i->set_deactivated(false);
    EXPECT_TRUE(i->is_live());
    EXPECT_EQ(i->creation_pass(), made);
    EXPECT_TRUE(i->due_in(made));
    delete i;
}

}  // namespace

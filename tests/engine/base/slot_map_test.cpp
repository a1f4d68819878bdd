/*
 * Checks the open hash map in three forms: text keys, integer keys, and integer keys whose entries
 * store no hash. Small tests pin down capacity, growth and colliding keys with exact numbers.
 * Larger ones run the same random inserts and removals on the map and on a std::map and then
 * compare every key, present or not. The random engines have fixed seeds, so a failing step comes
 * back on the next run.
 */
#include "engine/base/slot_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using IntegerSlotMap = SlotMapOf<int32_t, int32_t, SlotMapIntegerKey>;

TEST(SlotMapTest, StartsEmptyWithDerivedFields) {
    SlotMap map(8);
    EXPECT_EQ(map.capacity, 8u);
    EXPECT_EQ(map.mask, 7u);
    // The threshold is four fifths of the capacity, rounded down: 6.4 gives 6 here, and 102.4
    // gives 102 for the map of 128 below.
    EXPECT_EQ(map.threshold, 6u);
    EXPECT_EQ(map.count, 0u);
    EXPECT_EQ(map.find("anything"), -1);

    SlotMap rounded(100);
    // A capacity that is not a power of two is rounded up to one, because the mask (capacity - 1)
    // picks a position only then.
    EXPECT_EQ(rounded.capacity, 128u);
    EXPECT_EQ(rounded.threshold, 102u);
}

TEST(SlotMapTest, HoldsSevenEntriesBeforeDoublingOnTheEighth) {
    static const char* kKeys[] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7"};
    SlotMap map(8);
    // The threshold of 6 has to be exceeded before the map grows: the seventh insert finds 6
    // entries and goes in, the eighth finds 7 and doubles the capacity to 16.
    for (int i = 0; i < 7; ++i) map.insert(kKeys[i], i);
    EXPECT_EQ(map.capacity, 8u);
    map.insert(kKeys[7], 7);
    EXPECT_EQ(map.capacity, 16u);
    EXPECT_EQ(map.count, 8u);
    // Doubling changes the mask and with it the home positions, so each key is looked up again
    // after the growth.
    for (int i = 0; i < 8; ++i) {
        const int32_t* value = map.find_value(kKeys[i]);
        ASSERT_NE(value, nullptr) << kKeys[i];
        EXPECT_EQ(*value, i);
    }
}

TEST(SlotMapTest, ReplacingAValueKeepsTheCount) {
    SlotMap map(8);
    map.insert("x", 1);
    map.insert("x", 2);
    EXPECT_EQ(map.count, 1u);
    EXPECT_EQ(*map.find_value("x"), 2);
}

TEST(SlotMapTest, ComparesWholeKeys) {
    // A different text pointer with the same characters is the same key.
    std::string a = "sprite";
    std::string b = "sprite";
    SlotMap map(8);
    map.insert(a.c_str(), 5);
    EXPECT_EQ(*map.find_value(b.c_str()), 5);

    // Keys -1 and 0 share the stored hash 1; both are kept apart.
    IntegerSlotMap ints(8);
    // IntegerHash gives 0 for -1 and 1 for 0. As a hash of 0 is stored as 1, both keys start at
    // the same position, and only comparing the keys themselves separates them.
    ints.insert(-1, 10);
    ints.insert(0, 20);
    EXPECT_EQ(ints.count, 2u);
    EXPECT_EQ(*ints.find_value(-1), 10);
    EXPECT_EQ(*ints.find_value(0), 20);
    EXPECT_EQ(ints.find(1), -1);
}

TEST(SlotMapTest, StoresTheEmptyName) {
    SlotMap map(8);
    map.insert("", 42);
    // The empty name is an ordinary key: find must give its index and not the -1 that stands for a
    // missing key.
    ASSERT_NE(map.find(""), -1);
    EXPECT_EQ(*map.find_value(""), 42);
    EXPECT_EQ(map.count, 1u);
}

TEST(SlotMapTest, MissingKeyWithOccupiedHomeIsNotFound) {
    SlotMap map(8);
    // Find two names with the same home position.
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("name" + std::to_string(i));
    const std::string* first = &names[0];
    const std::string* same_home = nullptr;
    // The & 7 is the mask of a map of 8, so equal results mean the same home position. 200 names
    // over 8 positions make a match all but certain, and the assertion after the loop stops the
    // test should there be none.
    for (const std::string& name : names)
        if (&name != first &&
            (SlotMap::KeyHash(name.c_str()) & 7) == (SlotMap::KeyHash(first->c_str()) & 7)) {
            same_home = &name;
            break;
        }
    ASSERT_NE(same_home, nullptr);
    map.insert(first->c_str(), 1);
    // Only the first name was inserted, so the search meets an occupied home and must turn it down
    // by its key.
    EXPECT_EQ(map.find(same_home->c_str()), -1);
}

TEST(SlotMapTest, AgreesWithAReferenceMapUnderInsertsAndRemovals) {
    std::vector<std::string> keys;
    for (int i = 0; i < 600; ++i) keys.push_back("key_" + std::to_string(i * 7919));
    SlotMap map(8);
    std::map<std::string, int> reference;
    std::mt19937 random(1234);
    for (int step = 0; step < 5000; ++step) {
        const std::string& key = keys[random() % keys.size()];
        if (random() % 3 == 0) {
            // std::map::erase returns how many entries it removed, 0 or 1, so remove must report
            // whether the key was there.
            EXPECT_EQ(map.remove(key.c_str()), reference.erase(key) == 1);
        } else {
            // With 5000 steps over 600 keys, many inserts hit a key already present and replace
            // its value, and the map grows several times from 8.
            map.insert(key.c_str(), step);
            reference[key] = step;
        }
    }
    EXPECT_EQ(map.count, reference.size());
    for (const std::string& key : keys) {
        auto it = reference.find(key);
        const int32_t* value = map.find_value(key.c_str());
        if (it == reference.end()) {
            EXPECT_EQ(value, nullptr) << key;
        } else {
            ASSERT_NE(value, nullptr) << key;
            EXPECT_EQ(*value, it->second);
        }
    }
    // Enumeration visits every entry once.
    int visited = 0;
    while (map.entry_at(visited) != nullptr) ++visited;
    EXPECT_EQ(visited, int(reference.size()));
}

TEST(SlotMapTest, ClearKeepsCapacity) {
    SlotMap map(8);
    // The eighth key doubles the capacity to 16, which clear must leave as it is.
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h"}) map.insert(key, 1);
    map.clear();
    EXPECT_EQ(map.count, 0u);
    EXPECT_EQ(map.capacity, 16u);
    EXPECT_EQ(map.find("a"), -1);
}

TEST(SlotMapTest, RemoveIfDropsWhatTheTestHoldsForAndFindsTheRest) {
    // Dropping none, every third key (the rest placed again) and all of them (a clear).
    struct Case {
        int every;  // keys whose value is a multiple of it are dropped; 0: none
    };
    for (const Case c : {Case{0}, Case{3}, Case{1}}) {
        IntegerSlotMap map(8);
        // Each value is its own k, so the test by value below can be repeated from the loop
        // counter. The keys run from -7000 to 43399 and never equal 1, which is inserted at the
        // end as a new key.
        for (int32_t k = 0; k < 500; ++k) map.insert(k * 101 - 7000, k);
        const uint32_t capacity = map.capacity;
        // Testing every for 0 first avoids a modulo by zero. Of the 500 entries, every = 3 drops
        // 167 and keeps 333, and every = 1 drops all.
        map.remove_if([&](const IntegerSlotMap::Entry& e) { return c.every != 0 && e.value % c.every == 0; });
        EXPECT_EQ(map.capacity, capacity) << c.every;
        uint32_t kept = 0;
        for (int32_t k = 0; k < 500; ++k) {
            const bool dropped = c.every != 0 && k % c.every == 0;
            const int32_t* value = map.find_value(k * 101 - 7000);
            if (dropped) {
                EXPECT_EQ(value, nullptr) << c.every << " " << k;
            } else {
                ++kept;
                ASSERT_NE(value, nullptr) << c.every << " " << k;
                EXPECT_EQ(*value, k);
            }
        }
        EXPECT_EQ(map.count, kept) << c.every;
        // What is left takes removals and inserts as before.
        map.insert(1, -1);
        EXPECT_EQ(*map.find_value(1), -1);
        EXPECT_TRUE(map.remove(1));
        EXPECT_EQ(map.count, kept);
    }
}

// Integer keys whose traits name a value no entry holds, as the instance id map's do: the entries
// keep no hash, and the map agrees with a reference one through inserts, replacements, removals,
// a removal by test and a clear, with keys that share a hash among them.
struct KeyOnlyTraits : SlotMapIntegerKey {
    // With no hash to mark a free slot, this value does it, so it must never be inserted; the test
    // stores only step numbers below 6000 and a 7.
    static constexpr uint32_t kEmptyValue = UINT32_MAX;
};
using KeyOnlyMap = SlotMapOf<int32_t, uint32_t, KeyOnlyTraits>;

TEST(SlotMapTest, AMapWhoseEntriesKeepNoHashAgreesWithAReferenceMap) {
    // Four bytes of key and four of value leave no room for a stored hash.
    static_assert(sizeof(KeyOnlyMap::Entry) == 8);
    // -1, 0 and INT32_MAX share the hash 1; the rest are close together or far apart.
    std::vector<int32_t> keys = {-1, 0, INT32_MAX, INT32_MIN};
    for (int32_t k = 0; k < 400; ++k) keys.push_back(100000 + k * (k % 2 == 0 ? 1 : 4099));
    KeyOnlyMap map(8);
    std::map<int32_t, uint32_t> reference;
    // Goes through all keys, also those absent from the reference, so an entry that outlives its
    // removal shows up as well as a lost one.
    const auto agrees = [&](int step) {
        EXPECT_EQ(map.count, reference.size()) << step;
        for (const int32_t key : keys) {
            const auto it = reference.find(key);
            const uint32_t* value = map.find_value(key);
            if (it == reference.end()) {
                EXPECT_EQ(value, nullptr) << step << " " << key;
            } else {
                ASSERT_NE(value, nullptr) << step << " " << key;
                EXPECT_EQ(*value, it->second) << step << " " << key;
            }
        }
    };
    std::mt19937 random(4321);
    for (int step = 0; step < 6000; ++step) {
        const int32_t key = keys[random() % keys.size()];
        if (random() % 3 == 0) {
            EXPECT_EQ(map.remove(key), reference.erase(key) == 1) << step;
        } else {
            map.insert(key, uint32_t(step));
            reference[key] = uint32_t(step);
        }
        // Removes by test in the middle of the run, so that about 3000 further inserts and
        // removals work on the slots it rearranged.
        if (step == 3000) {
            map.remove_if([](const KeyOnlyMap::Entry& e) { return e.value % 3 == 0; });
            std::erase_if(reference, [](const auto& entry) { return entry.second % 3 == 0; });
        }
        if (step % 1000 == 0) agrees(step);
    }
    agrees(6000);
    const uint32_t capacity = map.capacity;
    map.clear();
    reference.clear();
    EXPECT_EQ(map.capacity, capacity);
    agrees(-1);
    map.insert(-1, 7);
    EXPECT_EQ(*map.find_value(-1), 7u);
    // Key 0 shares its hash with the -1 just inserted and went away with the clear, so it must not
    // be found.
    EXPECT_EQ(map.find(0), -1);
}

}  // namespace

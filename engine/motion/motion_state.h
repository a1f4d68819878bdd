#pragma once
// The motion area's mutable state in one record: the collision pass's lists, the motion grids with
// the path search's queue, and the potential-field settings.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/motion/motion_planning_types.h"

class CGrid;

class CInstance;

struct FoundPair {
    CInstance* searcher;
    CInstance* hit;
};

struct CollisionPassState {
    int pass = 0;
    std::vector<FoundPair> pairs;
    std::vector<CInstance*> animated_masks;
};

// The queue of cell indices of the path search: a ring whose capacity is a power of two.
struct CellQueue {
    std::vector<int32_t> ring;
    size_t head = 0, tail = 0, count = 0;

    void reset() { head = tail = count = 0; }
    void push(int32_t cell) {
        if (ring.empty()) ring.resize(4096);
        if (count == ring.size()) {
            std::vector<int32_t> bigger(ring.size() * 2);
            for (size_t k = 0; k < count; ++k) bigger[k] = ring[(head + k) & (ring.size() - 1)];
            ring.swap(bigger);
            head = 0;
            tail = count;
        }
        ring[tail] = cell;
        tail = (tail + 1) & (ring.size() - 1);
        ++count;
    }
    int32_t pop() {
        const int32_t cell = ring[head];
        head = (head + 1) & (ring.size() - 1);
        --count;
        return cell;
    }
};

struct MotionState {
    CollisionPassState collisions;
    // The active list's stamp when the last motion pass found every instance on it still, at a
    // place that is a number; 0 when it did not. While the list keeps it and no instance was given
    // motion since, the pass has nothing to move.
    uint64_t still_list_version = 0;
    std::vector<std::unique_ptr<CGrid>> grids;
    CellQueue grid_queue;
    PotentialSettings potential;
};
extern MotionState g_motion;

#pragma once

#include <cstdint>

class CObject;

// A pair of objects whose instances are tested for collision.
struct CollisionPair {
    int32_t a, b;
    CObject* object_a;
    CObject* object_b;
    // The pairs of one object a lie together: the index of the first pair past them.
    uint32_t group_end;
};

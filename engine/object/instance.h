#pragma once
// A placed or created instance of a game object. Interim form: identity, membership, the flags
// that queries and passes test, position and depth; geometry, motion and drawing state come later.

#include <cstdint>

#include "engine/object/script_object.h"

class CObject;

class CInstance : public VQObjectBase {
public:
    // Slots for every instance variable of the name registry, all unset. With add_to_lists the
    // instance joins its object's instance lists.
    CInstance(float x, float y, int32_t id, int32_t object_index, bool add_to_lists);
    ~CInstance() override;

    // Stores the index (-1 is stored as 0) and moves the instance to that object's lists.
    void set_object_index(int32_t index, bool add_to_lists);

    // Seen by queries, event passes and with-blocks.
    bool is_live() const { return !marked && !deactivated; }

    bool marked = false;
    bool deactivated = false;
    bool destroyed = false;
    uint64_t creation_pass = 0;
    int32_t id = 0;
    int32_t object_index = 0;
    CObject* object = nullptr;
    float x = 0, y = 0;
    float depth = 0;
    float list_depth = 0;
    CInstance* next = nullptr;
    CInstance* prev = nullptr;
};

// The engine's pass counter: every event pass over instances first increases it.
extern uint64_t g_passCounter;

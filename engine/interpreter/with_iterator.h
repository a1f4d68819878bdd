#pragma once
// With-iteration of compiled code: run a block once for each instance of a target, with that
// instance as self and the previous self as other.

#include <cstdint>

class CInstance;

struct WithIterator {
    CInstance* saved_self;
    CInstance* saved_other;
    CInstance** list;    // first entry null; null when there is no list
    CInstance** cursor;  // just past the current entry
};

// Returns how many instances will be visited (0 none; -1 for the targets -4, -5 and -7, which
// change nothing); self becomes the first to visit and other the previous self.
int32_t with_begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target);
// Moves self to the next instance; false at the end.
bool with_next(WithIterator* it, CInstance** self);
// Frees the list and restores self and other.
void with_end(WithIterator* it, CInstance** self, CInstance** other);
int32_t with_collect_object(WithIterator* it, CInstance** self, CInstance** other, int32_t object_index);

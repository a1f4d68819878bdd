#pragma once
// A time line: moments (step, entry) in ascending step order. An entry is either an owned event
// (a pointer) or an odd word 2 × s + 1 naming script s; 0 is no entry.

#include <cstdint>
#include <vector>

class ChunkReader;
class CEvent;

class CTimeLine {
public:
    CTimeLine() : self(this) {}
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    static bool entry_is_script(uintptr_t entry) { return (entry & 1) != 0; }
    static int32_t entry_script(uintptr_t entry) { return int32_t(entry >> 1); }
    static CEvent* entry_event(uintptr_t entry) {
        return entry != 0 && !entry_is_script(entry) ? reinterpret_cast<CEvent*>(entry) : nullptr;
    }

    int32_t get_moment_count() const { return int32_t(steps.size()); }
    // The step of moment i; 0 outside.
    int32_t step_at(int32_t i) const;
    // The entry word of moment i; 0 outside.
    uintptr_t event_at(int32_t i) const;
    // First moment whose step >= position (the count past the last; 0 without moments).
    int32_t find_moment_at_or_after(double position) const;
    // Last moment whose step <= position; -1 when none.
    int32_t find_moment_at_or_before(double position) const;
    // The moment with exactly that step; -1 when none.
    int32_t find_moment(int32_t step) const;
    // Inserts a script moment in step order; a step already present is left as it is.
    void add_moment_script(int32_t step, int32_t script);
    // The moment at that step runs the script instead; nothing when there is none.
    void set_moment_script(int32_t step, int32_t script);
    void delete_moment(int32_t step);
    void clear();
    // Reads a time-line record {name, moment count, (step, action list offset) × count}.
    bool load(ChunkReader& reader, uint32_t offset);

    CTimeLine* self;
    std::vector<uintptr_t> events;
    std::vector<int32_t> steps;

private:
    static void release(uintptr_t entry);
};

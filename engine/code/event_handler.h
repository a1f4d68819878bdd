#pragma once
// One event handler (of an object's event or a time-line moment): its code object (null counts as no
// handler) and name.

#include <cstdint>
#include <string>

class CCode;
class CInstance;

class CEvent {
public:
    CEvent() = default;
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // A new code object for the code index (none for -1).
    void load_code(int32_t code_index);
    // Runs the handler for (self, other).
    bool execute(CInstance* self, CInstance* other);

    CCode* code = nullptr;
    std::string name;
};

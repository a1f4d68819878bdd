#pragma once
// A script: its name, its code and, in compiled mode, its compiled function.

#include <cstdint>
#include <string>

#include "engine/code/game_descriptor.h"

class CCode;

class CScript {
public:
    explicit CScript(const char* name);
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Compiled mode: binds the compiled-function table entry of the code index (false when the
    // table has no such entry).
    bool link_code();
    CCode* get_code() const { return code_; }
    const char* get_text() const { return text_.c_str(); }

    std::string name;
    int32_t code_index = 0;
    const CompiledFunction* compiled = nullptr;

private:
    CCode* code_ = nullptr;
    std::string text_;
};

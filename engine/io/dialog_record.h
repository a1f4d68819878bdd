#pragma once
// What the dialogs share while one is shown.

#include <cstdint>
#include <string>

// Shared by all dialogs (one is shown at a time).
struct DialogState {
    const char* caption = nullptr;
    const char* prompt = nullptr;
    std::string text_buffer;    // default text on opening, answer on closing (user name for a login)
    std::string second_buffer;  // password for a login
    int mode = 0;               // 1 opening a login, 2 login closed outside the async path, 3 async
    int32_t request_id = -1;
};

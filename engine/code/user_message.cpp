/*
 * Prints the text to stderr without waiting for an answer.
 */
#include "engine/code/user_message.h"

#include <cstdio>

int ShowMessageBox(const char* text) {
    std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
    return 1;
}

/*
 * Routes every command to one replaceable handler, which is never null because the refusing
 * default takes the place of null.
 */
#include "platform/mci/mci.h"

#include <cstdio>

namespace {

int no_devices(const char*, char* answer, size_t size) {
    if (answer && size > 0) answer[0] = 0;
    return kMciErrorNoDevice;
}

MciCommandHandler g_handler = no_devices;

}  // namespace

MciCommandHandler Mci_SetHandler(MciCommandHandler handler) {
    MciCommandHandler previous = g_handler;
    g_handler = handler ? handler : no_devices;
    return previous;
}

int mciSendStringA(const char* command, char* answer, size_t size) {
    // Emptied before the handler runs, so a handler that writes nothing still leaves a terminated
    // answer.
    if (answer && size > 0) answer[0] = 0;
    return g_handler(command ? command : "", answer, answer ? size : 0);
}

void mciGetErrorStringA(int error, char* text, size_t size) {
    if (!text || size == 0) return;
    if (error == 0) {
        text[0] = 0;
    } else if (error == kMciErrorNoDevice) {
        std::snprintf(text, size, "The device is not installed on this machine.");
    } else {
        std::snprintf(text, size, "Media control error %d.", error);
    }
}

/*
 * Yields an identity text for the machine by trying two id files in turn and falling back to the
 * host name; a file that is absent or has an empty first line is skipped.
 */
#include "engine/support/machine_guid.h"

#include <unistd.h>

#include <fstream>

namespace {

std::string first_line(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

std::string get_machine_guid() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = first_line(path);
        if (!id.empty()) return id;
    }
    char host[256] = {};
    // The zeroed array and the length one short keep a terminator even when the name is cut.
    gethostname(host, sizeof host - 1);
    return std::string("host:") + host;
}

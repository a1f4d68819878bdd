#include "platform/gpu/gpu_driver_limits.h"

#include <cstdio>
#include <cstring>

namespace {

// Mesa's software rasteriser, measured on 22.3.6 (Debian 12): its scene holds 36 MiB, past which
// it ends the scene itself. Counted by its scenes, that is 575 draw calls of a quad each (with or
// without texture, blend or matrix changes between them, at any size of target), 82 of 1,000 small
// quads, or 9 of 10,000. The device ends one at half of that by an estimate above what the driver
// keeps: 64 KiB for every draw call and clear, and for a primitive its record and commands
// (primitive_scene_bytes in gpu_device.cpp).
constexpr DriverSceneLimits kDrivers[] = {
    {"llvmpipe", {22, 3, 6}, size_t(18) << 20, size_t(64) << 10},
};

// A number of up to six digits at text; false when none starts there.
bool read_number(const char*& text, int* value) {
    const char* start = text;
    int n = 0;
    while (*text >= '0' && *text <= '9' && text - start < 6) n = n * 10 + (*text++ - '0');
    *value = n;
    return text != start;
}

}  // namespace

bool mesa_version_of(const char* gl_version, MesaVersion* version) {
    const char* at = gl_version != nullptr ? std::strstr(gl_version, "Mesa ") : nullptr;
    if (at == nullptr) return false;
    at += 5;
    MesaVersion v;
    if (!read_number(at, &v.major) || *at++ != '.' || !read_number(at, &v.minor)) return false;
    if (*at == '.') {
        ++at;
        if (!read_number(at, &v.patch)) return false;
    }
    *version = v;
    return true;
}

DriverSceneGuard driver_scene_guard(const char* renderer, const char* gl_version) {
    DriverSceneGuard guard;
    if (renderer == nullptr) return guard;
    for (const DriverSceneLimits& driver : kDrivers)
        if (std::strstr(renderer, driver.renderer) != nullptr) {
            guard.limits = &driver;
            break;
        }
    if (guard.limits == nullptr) return guard;
    guard.version_known = mesa_version_of(gl_version, &guard.version);
    guard.measured = guard.version_known && guard.version == guard.limits->measured;
    return guard;
}

std::string driver_scene_note(const DriverSceneGuard& guard) {
    if (guard.limits == nullptr || guard.measured) return {};
    const MesaVersion& m = guard.limits->measured;
    char seen[48] = "this one names no Mesa version";
    if (guard.version_known)
        std::snprintf(seen, sizeof seen, "this is Mesa %d.%d.%d", guard.version.major, guard.version.minor,
                      guard.version.patch);
    char text[192];
    std::snprintf(text, sizeof text,
                  "The GL driver's scene limits were measured on %s (Mesa %d.%d.%d); %s: using them.",
                  guard.limits->renderer, m.major, m.minor, m.patch, seen);
    return text;
}

#pragma once
// The drivers whose scenes the device ends itself, each with the scene limits measured on one
// version of it: a table keyed by renderer name (GL_RENDERER) and Mesa version (GL_VERSION).
// Text only, no GL.

#include <cstddef>
#include <string>

struct MesaVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool operator==(const MesaVersion&) const = default;
};

struct DriverSceneLimits {
    const char* renderer;    // found in GL_RENDERER
    MesaVersion measured;    // the version the figures were measured on
    size_t scene_bytes;      // where the device ends a scene: half the driver's own
    size_t draw_call_bytes;  // what the driver keeps for each draw call and clear
};

// Mesa's version in a GL_VERSION text ("4.5 (Core Profile) Mesa 22.3.6"); false when it names none.
bool mesa_version_of(const char* gl_version, MesaVersion* version);

struct DriverSceneGuard {
    const DriverSceneLimits* limits = nullptr;  // null: no guard on this driver
    bool version_known = false;                 // GL_VERSION named a Mesa version
    MesaVersion version;
    // The version is the one measured on. On any other (or none named) the measured figures stand.
    bool measured = false;
};

DriverSceneGuard driver_scene_guard(const char* renderer, const char* gl_version);

// What to say once of a guarded driver whose version was not measured; empty otherwise.
std::string driver_scene_note(const DriverSceneGuard& guard);

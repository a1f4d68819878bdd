// The scene guard's drivers by GL_RENDERER and GL_VERSION: which are guarded, which version they
// name, and whether it is the one their limits were measured on.

#include <gtest/gtest.h>

#include <string>

#include "platform/gpu/gpu_driver_limits.h"

namespace {

// The number is read after "Mesa" and needs at least a major and a minor part: "24.0" gives
// 24.0.0, while "22" and "22.x" are refused. A suffix such as "-devel" or "-1+deb12u1" is ignored.
TEST(DriverLimits, MesaVersionIsReadFromTheVersionText) {
    const struct {
        const char* text;
        bool named;
        MesaVersion version;
    } kCases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", true, {22, 3, 6}},
        {"4.5 (Core Profile) Mesa 23.1.0-devel (git-1a2b3c4d)", true, {23, 1, 0}},
        {"4.5 (Core Profile) Mesa 24.0", true, {24, 0, 0}},
        {"3.3 (Core Profile) Mesa 22.3.6-1+deb12u1", true, {22, 3, 6}},
        {"4.6.0 NVIDIA 535.104.05", false, {}},
        {"4.5 (Core Profile) Mesa ", false, {}},
        {"4.5 (Core Profile) Mesa 22", false, {}},
        {"4.5 (Core Profile) Mesa 22.x", false, {}},
        {"", false, {}},
        {nullptr, false, {}},
    };
    for (const auto& c : kCases) {
        // A value that no case contains, so a failed read that still wrote to its output would
        // show.
        MesaVersion read{9, 9, 9};
        const char* shown = c.text != nullptr ? c.text : "(null)";
        EXPECT_EQ(mesa_version_of(c.text, &read), c.named) << shown;
        EXPECT_EQ(read, (c.named ? c.version : MesaVersion{9, 9, 9})) << shown;
    }
}

// The renderer decides whether there is a guard, and the version only whether its limits count as
// measured. One patch step is enough to lose that: 22.3.7 is guarded but not measured. The
// radeonsi case names LLVM and the measured Mesa version, yet gets no guard, since its renderer is
// not llvmpipe.
TEST(DriverLimits, TheGuardIsKeyedByRendererAndTheMeasuredVersion) {
    const struct {
        const char* renderer;
        const char* version;
        bool guarded;
        bool measured;
        const char* note;  // a part of the note; null: none
    } kCases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Core Profile) Mesa 22.3.6", true, true, nullptr},
        {"llvmpipe (LLVM 17.0.6, 256 bits)", "4.5 (Core Profile) Mesa 24.0.5", true, false,
         "measured on llvmpipe (Mesa 22.3.6); this is Mesa 24.0.5: using them."},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Core Profile) Mesa 22.3.7", true, false, "Mesa 22.3.7"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Core Profile)", true, false, "names no Mesa version"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, true, false, "names no Mesa version"},
        {"softpipe", "3.3 (Core Profile) Mesa 22.3.6", false, false, nullptr},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "4.6.0 NVIDIA 535.104.05", false, false, nullptr},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)",
         "4.6 (Core Profile) Mesa 22.3.6", false, false, nullptr},
        {nullptr, "4.5 (Core Profile) Mesa 22.3.6", false, false, nullptr},
    };
    for (const auto& c : kCases) {
        // A std::string cannot be built from a null pointer, so the null cases get a printable
        // name.
        const std::string label = std::string(c.renderer != nullptr ? c.renderer : "(null)") + " / " +
                                  (c.version != nullptr ? c.version : "(null)");
        const DriverSceneGuard guard = driver_scene_guard(c.renderer, c.version);
        // Stops the test on a mismatch, because the limits are dereferenced further down.
        ASSERT_EQ(guard.limits != nullptr, c.guarded) << label;
        EXPECT_EQ(guard.measured, c.measured) << label;
        const std::string note = driver_scene_note(guard);
        // The note is empty in two cases: no guard at all, or a guard on the very version
        // measured.
        if (c.note == nullptr)
            EXPECT_EQ(note, "") << label;
        else
            EXPECT_NE(note.find(c.note), std::string::npos) << label << ": " << note;
        // Without a guard the limits pointer is null and there is nothing more to compare.
        if (!c.guarded) continue;
        // Whatever the version, the guard ends scenes at the measured figures.
        EXPECT_EQ(guard.limits->scene_bytes, size_t(18) << 20) << label;
        // 64 << 10 is 65536 bytes for one draw call, against 18 << 20, or 18874368, for a whole
        // scene.
        EXPECT_EQ(guard.limits->draw_call_bytes, size_t(64) << 10) << label;
        // This names the version the figures come from, not the running one: under Mesa 24.0.5 it
        // is still 22.3.6, while guard.measured is false.
        EXPECT_EQ(guard.limits->measured, (MesaVersion{22, 3, 6})) << label;
    }
}

}  // namespace

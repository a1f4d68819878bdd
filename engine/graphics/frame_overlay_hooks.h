#pragma once
// What the display device calls of the overlay drawn over every frame (the debug area's), set at
// start-up; a null entry is skipped.

struct FrameOverlayHooks {
    // The device was made.
    void (*device_made)() = nullptr;
    // A frame's scene begins.
    void (*frame_begin)() = nullptr;
    // The frame's scene ends, before the present.
    void (*frame_end)() = nullptr;
    // The frame-rate statistics on the debug console (at the end of the run).
    void (*report)() = nullptr;
};
FrameOverlayHooks& frame_overlay_hooks();

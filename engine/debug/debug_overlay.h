#pragma once
// The debug overlay drawn at the end of every frame (timing bar, frame-rate line, information
// panel and its hidden menu), the frame timing markers other code opens and closes around its
// work, the frame-rate statistics with `fps_real`, and the begin/end pair of overlay drawing.

#include <cstdint>

#include "engine/debug/timing_frame.h"
#include "engine/graphics/frame_rate.h"

// Overlay flag bits (the command line's debug flags word).
constexpr uint32_t kOverlayInfoPanel = 1;
constexpr uint32_t kOverlayTiming = 2;
constexpr uint32_t kOverlayMenu = 8;
constexpr uint32_t kOverlayAudioSources = 16;
constexpr uint32_t kOverlayAudioStreams = 32;

uint32_t& DebugOverlay_Flags();

// Makes the display device init the overlay when made, begin and draw it with every frame and
// report the frame rate at the end (start-up).
void DebugOverlay_InstallHooks();
void DebugOverlay_Init();
void DebugOverlay_FrameBegin();
void DebugTiming_Push(uint32_t colour, const char* name);
void DebugTiming_Pop();
// Takes one frame's work time and the previous present's time (microseconds) into the statistics.
void DebugOverlay_RecordFrame(int64_t frame_us, int64_t present_us);
void DebugOverlay_Draw();
void DebugOverlay_ReportFps();
void DebugOverlay_Begin();
void DebugOverlay_End();
// Hidden controls: releases on a pattern of cells of a 10 × 10 grid over the window open the
// panel (7 cells) and, with it open, the menu (8 cells); a cell matches within its tolerance.
struct OverlayClickCell {
    int x, y, tolerance;
};
extern const OverlayClickCell kOverlayPanelPattern[7];
extern const OverlayClickCell kOverlayMenuPattern[8];
// One step of the controls, with the mouse in room coordinates.
void DebugOverlay_Clicks(int mx, int my, bool released);

int Platform_StubZero();

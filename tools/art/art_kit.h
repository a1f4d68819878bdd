#pragma once
// Shared pieces of the drawers: palettes, shape builders for craft parts, and finishing passes.

#include <string>

#include "tools/art/art.h"

// The palette of the stage a name belongs to (st1..st6 in the name, or the name's own seed).
struct StagePalette {
    uint32_t hull, trim, accent, glow;
};
StagePalette PaletteFor(const std::string& name);

// Picks one of a name's colour variants: "_blu", "_aqu", "_grn", "_pur", "_pnk", "_red"; the
// fallback for a name without one.
uint32_t ColourVariant(const std::string& name, uint32_t fallback);

// Craft parts, drawn nose up about the centre column cx (left half; callers mirror).
void DrawEngineFlame(Canvas& canvas, float cx, float y, float width, float length, float phase);
void DrawCockpit(Canvas& canvas, float cx, float cy, float rx, float ry);
void DrawRotor(Canvas& canvas, float cx, float cy, float radius, float phase);
void DrawTurret(Canvas& canvas, float cx, float cy, float radius, float angle, const Ramp& ramp);
void DrawTrack(Canvas& canvas, float x0, float y0, float x1, float y1, float phase);

// Burns a drawn craft into its wreck: charred colours, scorch marks, embers, broken edges.
void Char(Canvas& canvas, uint64_t seed);
// A soft additive-looking glow disc.
void Glow(Canvas& canvas, float cx, float cy, float radius, Rgba colour);
// Squeezes one side of a level craft to show it banking (bank in [-1, 1], 0: level).
Canvas Bank(const Canvas& level, float bank);
// Turns a nose-up picture to nose down.
Canvas FlipVertical(const Canvas& canvas);
// Turns a picture a quarter turn counter-clockwise (nose down to nose right); width and height swap.
Canvas TurnLeft(const Canvas& canvas);
// Resamples a picture to another size (nearest pixel).
Canvas Resize(const Canvas& canvas, int width, int height);

// Category drawers (return false when the name is not theirs).
bool DrawCraftArt(const ArtFrame& frame, Canvas& canvas);
bool DrawEffectArt(const ArtFrame& frame, Canvas& canvas);
bool DrawHudArt(const ArtFrame& frame, Canvas& canvas);
// The bosses' portraits, one speaker a frame.
void DrawBossPortrait(const ArtFrame& frame, Canvas& canvas);
// Pilot `pilot` (0 to 4, in ship order)'s face, head and collar filling the canvas.
void DrawPilotFace(Canvas& canvas, int pilot, const Ramp& skin, const Ramp& hair);
// The side wallpapers, composed for the strips beside the game image.
void DrawWallpaper(const ArtFrame& frame, Canvas& canvas);
// The land tiles of stages 2 and 3: sheets of cells by the water around them.
bool DrawShoreTiles(const ArtFrame& frame, Canvas& canvas);
// Stage 2's gang of bikers, their leader's bike, jet and head, the mid-boss, and their wrecks.
bool DrawStage2Art(const ArtFrame& frame, Canvas& canvas);
// Stage 3's own drawers (sprites and backgrounds).
bool DrawStageThreeArt(const ArtFrame& frame, Canvas& canvas);
// Stage 5's boss forms and their wrecks.
bool DrawStage5Art(const ArtFrame& frame, Canvas& canvas);
// The final boss's forms and wrecks, the warp tunnel's ring and backdrop.
bool DrawFinalBossArt(const ArtFrame& frame, Canvas& canvas);
// Stage 6's mid-boss, the boss's two forms, the afterimage and their wrecks.
bool DrawStage6Art(const ArtFrame& frame, Canvas& canvas);

#pragma once
// The drawers: every sprite frame and background image is drawn by code from its name, size and
// frame number. Named drawers cover the game's own art; any other name gets a fallback chosen by
// its name's category and its size.

#include "tools/art/art_catalog.h"
#include "tools/art/canvas.h"

// What a drawer gets: the request and which of its frames to draw.
struct ArtFrame {
    const ArtRequest& request;
    int frame = 0;
    int frames = 1;
    int Width() const { return request.width; }
    int Height() const { return request.height; }
    // Animation phase in [0, 1).
    float Phase() const { return frames > 0 ? float(frame) / float(frames) : 0.0f; }
    bool NameHas(const char* part) const;
    bool NameStarts(const char* prefix) const;
};

Canvas DrawArt(const ArtRequest& request, int frame);
// Whether the game draws the sprite turned to its heading, so that its art faces angle 0 (east).
bool FacesHeading(const ArtRequest& request);

// Drawers by area, each returning false when the name is not theirs.
bool DrawSpriteArt(const ArtFrame& frame, Canvas& canvas);
bool DrawBackgroundArt(const ArtFrame& frame, Canvas& canvas);
// The fallbacks, which draw anything.
void DrawFallbackSprite(const ArtFrame& frame, Canvas& canvas);
void DrawFallbackBackground(const ArtFrame& frame, Canvas& canvas);

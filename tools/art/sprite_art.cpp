// Named sprite drawers, by area.
#include "tools/art/art_kit.h"

// Asks one drawer after another until one returns true, which means the name was handled, not that
// pixels changed; false means every drawer declined it.
bool DrawSpriteArt(const ArtFrame& frame, Canvas& canvas) {
    if (frame.NameHas("reserved")) return true;  // placeholder slots stay empty
    if (DrawStageThreeArt(frame, canvas)) return true;
    if (DrawStage5Art(frame, canvas)) return true;
    if (DrawFinalBossArt(frame, canvas)) return true;
    if (DrawStage6Art(frame, canvas)) return true;
    // Short-circuiting keeps the same first-match rule, so DrawStage2Art runs only once the HUD
    // and effect drawers have declined.
    return DrawHudArt(frame, canvas) || DrawEffectArt(frame, canvas) || DrawStage2Art(frame, canvas) ||
           DrawCraftArt(frame, canvas);
}

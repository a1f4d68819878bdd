// Named sprite drawers.
#include "tools/art/art.h"

bool DrawSpriteArt(const ArtFrame&, Canvas&) {
    return false;
}

// Named background drawers.
#include "tools/art/art.h"

bool DrawBackgroundArt(const ArtFrame&, Canvas&) {
    return false;
}

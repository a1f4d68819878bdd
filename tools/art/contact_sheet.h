#pragma once
// One picture of all the generated art, labelled, for looking over it.

#include <vector>

#include "tools/art/art_catalog.h"
#include "tools/art/canvas.h"

Canvas DrawContactSheet(const std::vector<ArtRequest>& requests);

#include "tools/art/art.h"

#include <cstring>

bool ArtFrame::NameHas(const char* part) const {
    return request.name.find(part) != std::string::npos;
}

bool ArtFrame::NameStarts(const char* prefix) const {
    return request.name.compare(0, std::strlen(prefix), prefix) == 0;
}

Canvas DrawArt(const ArtRequest& request, int frame) {
    Canvas canvas(request.width, request.height);
    const ArtFrame art{request, frame, int(request.files.size())};
    if (request.kind == "backgrounds") {
        if (!DrawBackgroundArt(art, canvas)) DrawFallbackBackground(art, canvas);
    } else if (!DrawSpriteArt(art, canvas)) {
        DrawFallbackSprite(art, canvas);
    }
    return canvas;
}

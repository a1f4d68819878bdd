#include "tools/art/art.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "tools/art/art_kit.h"

namespace {

// Sprites that face their heading. The game draws them turned by image_angle = direction (or by
// scr_basicshot, which gives a shot or a launched wreck its direction as its angle; 270 for the
// craft that only ever move down), so they must face angle 0, east. Their drawers draw them as
// seen heading down the screen, at the turned size, and DrawArt turns that picture a quarter turn
// counter-clockwise. Every other sprite is drawn as it is seen: objects that keep image_angle 0,
// set it to direction + 90, or draw their sprite unturned with draw_sprite; and sprites without a
// facing (round bullets, stars, explosions, pickups).
constexpr std::string_view kFacesHeading[] = {
    // Stage 1: the fighters (and the tutorial drone), the otaku, the dragon, their wrecks.
    "spr_en1", "spr_en1b", "spr_en1fried", "spr_otaku", "spr_otakufried", "spr_en7", "spr_dragonfried",
    // Ground tanks of every stage, and the turrets that swivel to their barrel's heading.
    "spr_tank", "spr_tank2", "spr_bigtank", "spr_bigtank2", "spr_bigtank3", "spr_bigtank2b", "spr_airturret",
    // The stage-1 building and boss forms, kept at 270; the last form's wreck.
    "spr_bossbldg", "spr_bossbody", "spr_shigeru", "spr_shigerufried",
    // Stage 2's fighter; the wrecks of the later bosses, which take 270 in every step.
    "spr_en1c", "spr_friedbike", "spr_genbufried", "obj_batshipfried", "spr_beefried", "spr_st5boss1fried",
    "spr_st5boss2fried", "spr_st5boss3fried", "spr_brannicfired", "spr_onishinfried", "spr_onishin2fried",
    // Enemy needles and the player's shots, turned to their flight by scr_basicshot.
    "spr_bullet3", "spr_bullet3_aqu", "spr_bullet3_blu", "spr_bullet3_grn", "spr_bullet3_pnk",
    "spr_bullet3_pur", "spr_makotoshot", "spr_makotowave", "spr_axelshot", "spr_axelshot2", "spr_axelshot3",
    "spr_lance", "spr_weaklance", "spr_ameliashot", "spr_ameliashot2", "spr_dualizershot", "spr_arvshot",
    "spr_xopshot", "spr_g85shotnew", "spr_g85plasmanew", "spr_fashot1", "spr_fashot2", "spr_fashot3",
    "spr_fashot4", "spr_blshot1", "spr_blshot2", "spr_blshot3", "spr_blshot4"};

Canvas DrawAsSeen(const ArtRequest& request, int frame) {
    Canvas canvas(request.width, request.height);
    const ArtFrame art{request, frame, int(request.files.size())};
    if (request.kind == "backgrounds") {
        if (!DrawBackgroundArt(art, canvas)) DrawFallbackBackground(art, canvas);
    } else if (!DrawSpriteArt(art, canvas)) {
        DrawFallbackSprite(art, canvas);
    }
    return canvas;
}

}  // namespace

bool ArtFrame::NameHas(const char* part) const {
    return request.name.find(part) != std::string::npos;
}

bool ArtFrame::NameStarts(const char* prefix) const {
    return request.name.compare(0, std::strlen(prefix), prefix) == 0;
}

bool FacesHeading(const ArtRequest& request) {
    return request.kind == "sprites" && std::find(std::begin(kFacesHeading), std::end(kFacesHeading),
                                                  request.name) != std::end(kFacesHeading);
}

Canvas DrawArt(const ArtRequest& request, int frame) {
    if (!FacesHeading(request)) return DrawAsSeen(request, frame);
    // Heading down, the sprite's width runs down the screen; its origin stays the turning point.
    ArtRequest down = request;
    std::swap(down.width, down.height);
    down.xOrigin = request.height - request.yOrigin;
    down.yOrigin = request.xOrigin;
    return TurnLeft(DrawAsSeen(down, frame));
}

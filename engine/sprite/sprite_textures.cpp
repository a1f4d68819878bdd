// Frame textures of run-time sprites.
#include "engine/sprite/sprite.h"

void CSprite::free_textures() {
    for (int32_t& id : textures) id = -1;
}

void CSprite::create_textures() {
    free_textures();
    if (has_shared_page_entries()) return;
    textures.assign(size_t(frame_count), -1);
}

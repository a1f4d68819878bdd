#pragma once
// Pixels of what the running game drew, read back through its own built-ins: a surface (the
// application surface holds the room's last frame) or a sprite drawn alone onto a clear surface.
// Pixels are 0xAARRGGBB, the surface buffer's bytes (blue, green, red, alpha) read as one word; rows
// top to bottom.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "tests/game_code/game_fixture.h"

namespace game_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline Picture SurfacePicture(double surface) {
    Picture picture;
    picture.width = int(Call("surface_get_width", {surface}).real);
    picture.height = int(Call("surface_get_height", {surface}).real);
    const double bytes = double(picture.width) * picture.height * 4;
    const double buffer = Call("buffer_create", {bytes, 0.0 /* buffer_fixed */, 1.0}).real;
    Call("buffer_get_surface", {buffer, surface, 0.0, 0.0, 0.0});
    const IBuffer* data = buffer_get(int32_t(buffer));
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    if (data != nullptr && data->m_data != nullptr && data->m_size >= int32_t(bytes))
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            const uint8_t* p = data->m_data + i * 4;
            picture.pixels[i] =
                uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
    Call("buffer_delete", {buffer});
    return picture;
}

// The room's last frame as the application surface holds it.
inline Picture RoomPicture() {
    return SurfacePicture(Global("application_surface").real);
}

// A sprite's frame drawn at its origin onto a clear surface of its size.
inline Picture SpritePicture(double sprite, double frame = 0) {
    const double w = Call("sprite_get_width", {sprite}).real, h = Call("sprite_get_height", {sprite}).real;
    const double surface = Call("surface_create", {w, h}).real;
    Call("surface_set_target", {surface});
    Call("draw_clear_alpha", {0.0, 0.0});
    Call("draw_sprite",
         {sprite, frame, Call("sprite_get_xoffset", {sprite}), Call("sprite_get_yoffset", {sprite})});
    Call("surface_reset_target");
    Picture picture = SurfacePicture(surface);
    Call("surface_free", {surface});
    return picture;
}

// The mean difference of two pictures of one size, per colour channel (0 to 255).
inline double MeanDifference(const Picture& a, const Picture& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255));
    return sum / (3.0 * double(a.pixels.size()));
}

}  // namespace game_test

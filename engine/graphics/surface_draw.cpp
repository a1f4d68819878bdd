// Drawing workers of the surface built-ins: a surface's texture drawn by the whole-texture quads.

#include "engine/code/error_channel.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_page.h"

// The record is looked up on each call, so a re-created surface is drawn with its current texture.
// A missing id gives false without an error; reporting is left to the caller.
bool draw_surface_direct(int id, float x, float y) {
    const SurfaceRecord* r = surface_find(id);
    return r != nullptr && GR_Texture_Draw(r->texture, x, y);
}

bool draw_surface_ext_direct(int id, float x, float y, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha) {
    const SurfaceRecord* r = surface_find(id);
    // Converts degrees to the radians the texture call takes: 90 becomes about 1.5708.
    return r != nullptr &&
           GR_Texture_DrawExt(r->texture, 0, 0, x, y, xscale, yscale, angle * 0.017453292f, colour, alpha);
}

bool draw_surface_stretched_ext_direct(int id, float x, float y, float width, float height, uint32_t colour,
                                       float alpha) {
    const SurfaceRecord* r = surface_find(id);
    // The record's own sides are tested as well because they are the divisors below.
    if (r == nullptr || width <= 0 || height <= 0 || r->width <= 0 || r->height <= 0) return false;
    // Turns the wanted size into scales: a 100 wide surface drawn 200 wide gets an x scale of 2.
    return GR_Texture_DrawExt(r->texture, 0, 0, x, y, width / float(r->width), height / float(r->height), 0,
                              colour, alpha);
}

bool draw_surface_part_ext_direct(int id, float left, float top, float width, float height, float x, float y,
                                  float xscale, float yscale, uint32_t colour, float alpha) {
    const SurfaceRecord* r = surface_find(id);
    // The only worker here that reports a missing surface, since its built-ins call it without
    // checking first.
    if (r == nullptr) {
        ShowRuntimeError("Trying to use non-existing surface.", false);
        return false;
    }
    return GR_Texture_DrawPart(r->texture, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
}

bool draw_surface_general_direct(int id, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha) {
    // Missing ids give false silently, as in draw_surface_direct. The angle gets the same degree
    // conversion as in draw_surface_ext_direct, while the four colours pass through in argument
    // order.
    const SurfaceRecord* r = surface_find(id);
    return r != nullptr && GR_Texture_DrawGeneral(r->texture, left, top, width, height, x, y, xscale, yscale,
                                                  angle * 0.017453292f, c1, c2, c3, c4, alpha);
}

bool draw_surface_tiled_ext_direct(int id, float x, float y, float xscale, float yscale, bool tile_h,
                                   bool tile_v, float view_x, float view_y, float view_w, float view_h,
                                   uint32_t colour, float alpha) {
    // The view rectangle comes from the caller, so this worker does not depend on the display
    // device's state.
    const SurfaceRecord* r = surface_find(id);
    return r != nullptr && GR_Texture_DrawTiled(r->texture, 0, 0, x, y, xscale, yscale, tile_h, tile_v,
                                                view_x, view_y, view_w, view_h, colour, alpha);
}

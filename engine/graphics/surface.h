#pragma once
// Surfaces: script-visible render-target textures addressed by surface ids, the target push and
// pop with the saved viewport and view, and the copy of a surface rectangle into a bitmap.
// Surface ids count up from 0 and are not reused; the textures behind them are.

#include <cstdint>
#include <vector>

#include "engine/graphics/view_types.h"

class CBitmap32;

struct SurfaceRecord {
    int id;
    int texture;  // -1 while being re-created
    int width, height;
};

// With id below 0 a new surface; otherwise the existing record of that id is re-created (-1 when
// there is none). -1 also when the device cannot make a target of that size.
int surface_create_direct(int width, int height, int id);
int surface_create_special_direct(int width, int height, int id, int format_kind);
bool surface_exists_direct(int id);
int surface_get_width_direct(int id);
int surface_get_height_direct(int id);
int surface_get_texture_direct(int id);
SurfaceRecord* surface_find(int id);
// The ids of every surface, in the table's order.
std::vector<int> surface_ids();
// The application surface is freed only when forced.
void surface_free_direct(int id, bool force);
bool surface_resize_direct(int id, int width, int height);
SurfaceRecord* surface_release_texture(int id);
void surface_release_all();
// Deletes every record without touching textures (after the texture table is gone).
void surface_table_delete_records();

bool surface_target_push(int slot, int id);
// Pushes the back buffer as slot 0's target in the surface's place (saved and popped as a surface
// push), for a surface whose image the back buffer will hold.
bool surface_target_push_back_buffer(int id);
bool surface_target_pop();
// Copies the back buffer's top-left corner over the whole surface.
bool surface_copy_from_back_buffer(int id);
// Entries in use on the saved-state stack; the room drawing checks it is 0 after post-draw.
int surface_saved_state_depth();
// The surface bound in a target slot, -1 for none.
int surface_target_slot(int slot);

CBitmap32* surface_copy_to_bitmap(int id, int x, int y, int width, int height);

// Drawing workers; the angle is in degrees, colours are script colours.
bool draw_surface_direct(int id, float x, float y);
bool draw_surface_ext_direct(int id, float x, float y, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha);
bool draw_surface_stretched_ext_direct(int id, float x, float y, float width, float height, uint32_t colour,
                                       float alpha);
bool draw_surface_part_ext_direct(int id, float left, float top, float width, float height, float x, float y,
                                  float xscale, float yscale, uint32_t colour, float alpha);
bool draw_surface_general_direct(int id, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha);
bool draw_surface_tiled_ext_direct(int id, float x, float y, float xscale, float yscale, bool tile_h,
                                   bool tile_v, float view_x, float view_y, float view_w, float view_h,
                                   uint32_t colour, float alpha);

#pragma once
// A background: one image for room backgrounds, tiles and the background draws. A background of
// the game data lies on a shared texture page; one made at run time owns a bitmap, a texture made
// from it and a page entry covering the whole bitmap.

#include <cstddef>
#include <cstdint>
#include <memory>

class ChunkReader;
class CBitmap32;
class TBitmap;
struct TexturePageEntry;

class CBackground {
public:
    CBackground();
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    // Checks a BGND entry at the container offset and reads it; null when it is malformed.
    static std::unique_ptr<CBackground> Load(ChunkReader& reader, uint32_t offset);

    void destroy();
    void clear();
    // Reads a BGND entry in place; base is the start of the container its offsets refer to.
    bool load_from_chunk(const uint8_t* entry, const uint8_t* base, bool layer_mode = false);

    int32_t get_width() const { return width; }
    int32_t get_height() const { return height; }
    bool get_transparent() const { return transparent; }
    bool get_smooth() const { return smooth; }
    bool get_preload() const { return preload; }
    // The page entry's address when there is one, else the texture index.
    intptr_t get_texture_handle() const;
    TexturePageEntry* get_page_entry() const { return page_entry; }
    bool owns_page_entry() const { return page_entry_owned; }
    int32_t get_texture() const { return texture; }
    const CBitmap32* get_bitmap() const { return bitmap.get(); }

    void create_texture();
    void free_texture();
    void create_page_entry();

    void draw(float x, float y);
    void draw_ext(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void draw_stretched_ext(float x, float y, float w, float h, uint32_t colour, float alpha);
    void draw_part_ext(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                       uint32_t colour, float alpha);
    bool draw_general(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                      float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void draw_tiled_ext(float x, float y, float xscale, float yscale, bool tile_h, bool tile_v, float view_x,
                        float view_y, float view_w, float view_h, uint32_t colour, float alpha);

    void create_from_bitmap(TBitmap* image, bool transparent_arg, bool smooth_arg, bool preload_arg,
                            bool keep_alpha);
    // From pixels grabbed from the screen or a surface (kept as they are; with transparent_arg made
    // opaque and keyed like a loaded image).
    void create_from_pixels(std::unique_ptr<CBitmap32> pixels, bool transparent_arg, bool smooth_arg,
                            bool preload_arg);
    void create_colour(int32_t w, int32_t h, uint32_t colour, bool preload_arg);
    void create_gradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind,
                         bool preload_arg);
    void assign_from(const CBackground& other);
    bool extract_bitmap();
    void set_alpha_from_background(const CBackground& other);

    bool load_from_file(const char* path, bool transparent_arg, bool smooth_arg, bool preload_arg,
                        bool keep_alpha);
    // Decodes a JPEG, GIF or PNG by its first bytes; a failure is reported with the name.
    bool load_data(const char* name, const uint8_t* data, size_t length, bool transparent_arg,
                   bool smooth_arg, bool preload_arg, bool keep_alpha);
    // The same without the report.
    bool decode_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                     bool preload_arg, bool keep_alpha);
    bool load_png_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                       bool preload_arg, bool keep_alpha);
    bool load_jpeg_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                        bool preload_arg, bool keep_alpha);
    bool load_gif_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                       bool preload_arg, bool keep_alpha);
    bool load_pixels(const uint32_t* pixels, int32_t w, int32_t h, bool transparent_arg, bool smooth_arg,
                     bool preload_arg, bool keep_alpha);

    // Tile-set data of a newer entry, kept only in layer mode.
    int32_t tile_width = 0, tile_height = 0, tile_border_x = 0, tile_border_y = 0, tile_columns = 0;
    int32_t tile_frames = 0, tile_count = 0;
    uint32_t tile_extra1 = 0, tile_extra2 = 0;
    const uint8_t* tile_data = nullptr;

private:
    // Clears the background and takes the flags and an image's size; false when there is no image,
    // or when the size passes the device's limit (a red placeholder of the largest size is made).
    bool begin_image(bool present, int32_t w, int32_t h, bool transparent_arg, bool smooth_arg,
                     bool preload_arg);
    void set_owned_bitmap(std::unique_ptr<CBitmap32> owned);
    void release_page_entry();

    int32_t width = 0, height = 0;
    bool transparent = false, smooth = false, preload = false;
    int32_t texture = -1;
    std::unique_ptr<CBitmap32> bitmap;
    TexturePageEntry* page_entry = nullptr;
    bool page_entry_owned = false;
};

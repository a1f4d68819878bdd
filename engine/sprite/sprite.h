#pragma once
// A sprite resource: equally sized frames with one origin, one bounding box and optional collision
// masks. Sprites of the game data keep their frames on the shared texture pages and their masks
// packed in the game data; run-time sprites hold their frames as own 32-bit bitmaps with a texture
// and a page entry of their own per frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sprite/sprite_skeleton_hooks.h"

class CBitmap32;
class ChunkReader;
class TBitmap;
class IBitmapLoader;
struct TexturePageEntry;
struct VectorInstance;
struct VectorSprite;
struct VectorStyle;

constexpr int32_t kSpriteKindSkeleton = 2;
// The frame count of a skeleton sprite: its frames are poses, without end.
constexpr int32_t kSkeletonFrameCount = 2147483647;

// Inclusive box in frame or room pixels.
struct SpriteBox {
    int32_t left, top, right, bottom;
};

// One transformed frame of an instance, as the collision tests take it.
struct SpritePlacement {
    int32_t frame;
    SpriteBox box;                // the instance's box in the room
    int32_t x, y;                 // the instance position
    float xscale, yscale, angle;  // angle in degrees
};

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Reads the SPRT entry at the container offset after checking that everything it refers to lies
    // in the chunk or the container; null (the reader failed) otherwise.
    static std::unique_ptr<CSprite> Load(ChunkReader& reader, uint32_t offset);

    // Fills the sprite from one entry that lies at `entry` in the container starting at `base`, with
    // `length` bytes from the entry to the end of its chunk. False when vector data is refused.
    bool load_from_chunk(const uint8_t* entry, const uint8_t* base, bool layer_model = false,
                         size_t length = 0);
    // A skeleton entry: its lengths are checked against the container before the sprite is read.
    static std::unique_ptr<CSprite> LoadSkeleton(ChunkReader& reader, uint32_t offset, size_t data);
    // The skeleton data of an entry (checked); without a usable skeleton the sprite has no frames.
    bool load_skeleton_entry(const uint8_t* data);
    // A ".json" path (any case) names a skeleton with its atlas beside it; true when it loaded.
    bool load_skeleton_file(const char* path);
    void clear();
    // A texture id, or the address of the frame's page entry for a sprite of the game data (an
    // address is always above 16384); -1 for none.
    intptr_t get_texture_handle(int32_t frame) const;
    void create_textures();
    void free_textures();
    void create_page_entries();
    SpriteBox frame_region(int32_t frame) const;
    bool has_shared_page_entries() const { return !page_entries.empty() && !owns_page_entries; }

    // Bounding boxes and masks.
    void compute_bbox();
    void set_bbox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void set_bbox_mode(int32_t mode);
    void set_precise(bool on);
    void unpack_masks();
    void build_precise_masks();
    void collision_mask(bool separate, int32_t mode, SpriteBox box, int32_t kind, int32_t tolerance);
    void build_mask(const std::vector<uint8_t>* previous, std::vector<uint8_t>& mask, const CBitmap32* bitmap,
                    int32_t kind, int32_t tolerance) const;
    void free_masks();

    // Collision tests (the box of `at` is not used by collide_point).
    bool PreciseCollision(const SpritePlacement& at1, CSprite* sprite2, const SpritePlacement& at2);
    bool collide_point(const SpritePlacement& at, int32_t px, int32_t py);
    bool collide_rectangle(const SpritePlacement& at, SpriteBox rect);
    bool collide_ellipse(const SpritePlacement& at, SpriteBox rect);
    bool collide_line(const SpritePlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Whether frame pixel (px, py) is solid for a mask index m (already reduced).
    bool solid_pixel(int32_t m, int32_t px, int32_t py) const;

    // Run-time creation and editing.
    bool load_from_file(const char* path, int32_t frames, bool precise, bool transparent, bool smooth,
                        bool preload, int32_t xorigin, int32_t yorigin, int32_t keep_alpha);
    // Image bytes by their signature: JPEG and GIF when they start as such, else PNG.
    bool load_image_data(const uint8_t* data, size_t length, int32_t frames, bool precise, bool transparent,
                         bool smooth, int32_t xorigin, int32_t yorigin, int32_t keep_alpha);
    bool load_png_data(const uint8_t* data, size_t length, int32_t frames, bool precise, bool transparent,
                       bool smooth, int32_t xorigin, int32_t yorigin, int32_t keep_alpha);
    bool load_jpeg_data(const uint8_t* data, size_t length, int32_t frames, bool precise, bool transparent,
                        bool smooth, int32_t xorigin, int32_t yorigin, int32_t keep_alpha);
    bool load_gif_data(const uint8_t* data, size_t length, int32_t frames, bool precise, bool transparent,
                       bool smooth, int32_t xorigin, int32_t yorigin, int32_t keep_alpha);
    bool load_from_pixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                          bool transparent, bool smooth, int32_t xorigin, int32_t yorigin,
                          int32_t keep_alpha);
    void LoadStrip(const IBitmapLoader& loader, bool transparent, bool smooth, int32_t frames,
                   int32_t keep_alpha);
    void load_frames_from_loader(const IBitmapLoader& loader, bool transparent, bool smooth);
    void create_from_bitmap(TBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload,
                            int32_t xorigin, int32_t yorigin, int32_t keep_alpha);
    void add_frame_from_bitmap(TBitmap* bitmap, bool transparent, bool smooth, int32_t keep_alpha);
    // The same from a 32-bit pixel copy (screen and surface grabs).
    void create_from_bitmap32(const CBitmap32& bitmap, bool precise, bool transparent, bool smooth,
                              bool preload, int32_t xorigin, int32_t yorigin, int32_t keep_alpha);
    void add_frame_from_bitmap32(const CBitmap32& bitmap, bool transparent, bool smooth, int32_t keep_alpha);
    void merge(const CSprite& other);
    void set_alpha_from_sprite(const CSprite& other);
    void assign_from(const CSprite& other);
    bool extract_bitmaps();
    TBitmap* get_frame_bitmap(int32_t frame) const;

    // Drawing.
    void draw_pos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                  float y4, int32_t colour, float alpha) const;
    void draw_part_ext(int32_t frame, float left, float top, float width, float height, float x, float y,
                       float xscale, float yscale, int32_t colour, float alpha) const;
    void draw_general(int32_t frame, float left, float top, float width, float height, float x, float y,
                      float xscale, float yscale, float angle, int32_t colour1, int32_t colour2,
                      int32_t colour3, int32_t colour4, float alpha) const;
    void draw_stretched_ext(int32_t frame, float x, float y, float w, float h, int32_t colour,
                            float alpha) const;
    void draw_tiled_ext(int32_t frame, float x, float y, float xscale, float yscale, bool tile_h, bool tile_v,
                        float area_x, float area_y, float area_w, float area_h, int32_t colour,
                        float alpha) const;
    // The frame taken round the frame count (which is above zero).
    int32_t wrap_frame(int32_t frame) const {
        if (uint32_t(frame) < uint32_t(frame_count)) return frame;
        const int32_t wrapped = frame % frame_count;
        return wrapped < 0 ? wrapped + frame_count : wrapped;
    }

    // Vector sprites: data checked as it is read (refused with a message when it does not hold
    // together), drawing, shapes and the point-in-shape test.
    bool load_vector_data(const uint8_t* data, size_t length, int32_t xorigin, int32_t yorigin);
    bool load_vector_file(const char* path, int32_t xorigin, int32_t yorigin);
    void free_vector_data();
    void build_vector_masks();
    const VectorStyle* find_vector_style(int32_t id) const;
    bool collision_shape(int32_t id, float x, float y, float xscale, float yscale, float angle, float px,
                         float py) const;
    void draw_shape_string(const char* text) const;
    void draw_vector_frame(int32_t frame, float xorigin, float yorigin, float x, float y, float xscale,
                           float yscale, float angle, int32_t colour, float alpha) const;
    void draw_vector_tiled(int32_t frame, float x, float y, float xscale, float yscale, bool tile_h,
                           bool tile_v, float area_x, float area_y, float area_w, float area_h,
                           int32_t colour, float alpha) const;
    // Ids -1 and -2 begin and end a run of shapes whose clip shapes stay open between calls.
    void draw_shape(int32_t id, int32_t depth, int32_t clip_depth, float x, float y, float xscale,
                    float yscale, float angle, int32_t colour1, int32_t colour2, float alpha) const;
    int draw_vector_instance(const VectorInstance& instance, const float* frame_matrix, bool antialias,
                             uint32_t draw_colour) const;
    // The number of triangles queued.
    int draw_vector_shape(const VectorStyle& shape, const float* matrix, float fringe_width, bool antialias,
                          const int32_t* multiply, const int32_t* add, uint32_t draw_colour) const;

    int32_t bbox_mode = 0;
    int32_t bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;
    int32_t frame_count = 0;
    int32_t width = 0, height = 0;
    int32_t xorigin = 0, yorigin = 0;
    int32_t cull_radius = 0;
    bool precise = false;
    bool masks_built = false;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;
    bool owns_page_entries = false;
    int32_t owned_entry_count = 0;
    int32_t mask_count = 0;
    std::vector<std::vector<uint8_t>> masks;  // width × height bytes each, 1 solid
    // Frame bitmaps of a run-time sprite (their count is bitmap_count()).
    std::vector<std::unique_ptr<CBitmap32>> bitmaps;
    std::vector<int32_t> textures;  // texture id per frame, -1 none
    // One per frame; entries of the game data are never written through a sprite.
    std::vector<TexturePageEntry*> page_entries;
    const char* name = nullptr;  // the table's copy
    int32_t index = 0;
    int32_t packed_mask_count = 0;
    const uint8_t* packed_masks = nullptr;  // in the game data
    float speed = 30.0f;
    int32_t speed_type = 0;
    int32_t kind = 0;              // 0 bitmap, 1 vector, 2 skeleton
    SkeletonSpriteOwner skeleton;  // a skeleton sprite's atlas and data
    bool vector_from_data = false;
    std::unique_ptr<VectorSprite> vector_data;  // styles, frames and masks of a vector sprite

    int32_t bitmap_count() const { return int32_t(bitmaps.size()); }
    int32_t texture_count() const { return int32_t(textures.size()); }

private:
    void release_owned_entries();
    void allocate_masks(int32_t count);
    // Textures, page entries, box and masks of a sprite whose frame bitmaps just changed.
    void finish_bitmaps();
    void set_single_frame(std::unique_ptr<CBitmap32> frame, bool precise, bool transparent, bool smooth,
                          bool preload, int32_t xorigin, int32_t yorigin);
    void append_frame(std::unique_ptr<CBitmap32> frame);
    bool load_vector_entry(const uint8_t* at, const uint8_t* base, size_t length);
    void apply_vector_data(std::unique_ptr<VectorSprite> data, int32_t xorigin, int32_t yorigin);

    std::vector<std::unique_ptr<TexturePageEntry>> owned_entries_;
};

// The culling radius of a frame about its origin, rounded up.
int32_t sprite_cull_radius(int32_t width, int32_t height, int32_t xorigin, int32_t yorigin);

#pragma once
// Every mutable variable of the drawing area, in one record with one reset.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/batch_types.h"
#include "engine/graphics/device_types.h"
#include "engine/graphics/draw_state_types.h"
#include "engine/graphics/model_3d_types.h"
#include "engine/graphics/shader_record.h"
#include "engine/graphics/vertex_format_types.h"
#include "engine/graphics/view_types.h"
#include "platform/gpu/gpu_device.h"

class GraphicsRecorder;
struct DeviceTexture;
struct DynamicVertexBuffer;
struct TexturePageEntry;
struct TextureRecord;
struct VertexBuffer;

struct DrawColourState {
    // Device colour 0xAARRGGBB carrying the drawing alpha; opaque black at start.
    uint32_t colour = 0xFF000000u;
    // Drawing alpha byte 0..255.
    uint32_t alpha = 255;
    // The colour draw_clear uses when none is given.
    uint32_t default_colour = 0;
};

struct DrawFlags {
    // The primitive offset: two floats, both 1.0.
    float primitive_offset[2] = {1.0f, 1.0f};
    // While set, textured quads carry their corner number in the low bits of red and blue.
    bool shader_corner_ids = false;
    // The drawing pass and its events run (draw_enable_drawevent; off in tests without a device).
    bool draw_enabled = true;
    // Vector-sprite antialiasing: the switch (off at start) and the level 0..1 (1 at start).
    bool swf_aa_enabled = false;
    float swf_aa_level = 1.0f;
};

struct DeviceTextureList {
    DeviceTexture* head = nullptr;
    int texture_changes = 0;
    uint32_t last_bound = 0;
};

constexpr int kPrimitiveMaxVertices = 1001;

// The primitive begun by draw_primitive_begin.
struct PrimitiveBuilder {
    int32_t kind = 0;
    int texture = -1;
    const TexturePageEntry* entry = nullptr;
    float texture_w = 1.0f, texture_h = 1.0f;
    int count = 0;
    VertexTextured vertices[kPrimitiveMaxVertices] = {};
};

// The 3-D primitive begun by d3d_primitive_begin.
struct Primitive3DBuilder {
    int type = 0;
    int texture = -1;
    const TexturePageEntry* entry = nullptr;
    float texture_w = 1.0f, texture_h = 1.0f;
    int limit = 0;
    int count = 0;
    GraphicsRecorder* recorder = nullptr;
    VertexNormal vertices[kBuilderMaxVertices] = {};
};

// The circle points of the current precision.
struct ShapeTables {
    int precision = 24;
    float cos[65] = {};
    float sin[65] = {};
};

struct EmbeddedImage {
    std::string name;
    TexturePageEntry* entry = nullptr;
};

struct EmbeddedTextures {
    DeviceTexture* debug_font = nullptr;
    DeviceTexture* particle_shapes[kParticleShapeImages] = {};
};

struct GuiSpaceState {
    GuiSpaceSettings settings;
    // Set while the Draw GUI events run: a popped surface target then restores the GUI projection.
    bool drawing = false;
    float inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct MatrixStack {
    // Planes left, right, top, bottom, near, far as (a, b, c, d).
    float frustum[6][4] = {};
    float stack[kMatrixStackSize][16] = {};
    int top = 0;
};

struct RenderStateCacheData {
    uint64_t render_dirty = ~0ull;
    uint64_t sampler_dirty = ~0ull;
    uint32_t applied_render[kRenderStateCount] = {};
    uint32_t applied_sampler[kSamplerStateCount] = {};
    uint32_t pending_render[kRenderStateCount] = {};
    uint32_t pending_sampler[kSamplerStateCount] = {};
    uint64_t combined_dirty = ~0ull;
    uint32_t stack[kGpuStateStackSize][kRenderStateCount + kSamplerStateCount] = {};
    int stack_count = 0;
};

struct SavedTargets {
    GpuTexture* colour[kGpuRenderTargetSlots] = {};
    GpuDepthStencil* depth = nullptr;
    DeviceTexture* bound[kGpuRenderTargetSlots] = {};
};

struct RenderTargetStack {
    SavedTargets stack[kRenderTargetStackDepth] = {};
    int depth = 0;
    DeviceTexture* bound[kGpuRenderTargetSlots] = {};
};

struct ShaderSelection {
    ShaderRecord* pending = nullptr;
    ShaderRecord* current = nullptr;
    bool dirty = false;
};

struct SavedSurfaceState {
    ViewportRect viewport;
    float view_x = 0, view_y = 0, view_w = 0, view_h = 0, view_angle = 0;
    bool culling_off = false;
    int slots[4] = {};
};

struct SurfaceState {
    // The application surface's id and tracked size (the room drawing creates and resizes it).
    int application_surface = kApplicationSurfaceNone;
    int application_surface_w = -1, application_surface_h = -1;
    int next_id = 0;
    SavedSurfaceState saved[kSurfaceSavedStates] = {};
    int saved_count = 0;
    int slot_surface[4] = {-1, -1, -1, -1};
};

struct TextureTableState {
    TextureRecord** table = nullptr;
    int count = 0;
    int capacity = 0;
    int blank = -1;
};

constexpr int kWorldStackSize = 51;

struct TransformState {
    ThreeDState three_d;
    // The five slots, uploaded together to a shader's matrix uniform.
    float slots[5][16] = {};
    float world_stack[kWorldStackSize][16] = {};
    int world_stack_top = -1;
};

// Bytes of the batch's memory array until a larger request grows it.
constexpr uint32_t kBatchFirstMemoryBytes = 0x48000;

struct VertexBatchState {
    int primitive_type = -1;
    DeviceTexture* texture = nullptr;
    int kind = 0;
    // The depth of flat vertices (kVertexKindFlat, kVertexKindPoint), as bits; 0 for other kinds.
    uint32_t depth_bits = 0;
    // The smallest and largest sides the open point batch draws, in units of position.
    float point_side_least = 0.0f;
    float point_side_limit = 0.0f;
    // Squares the open quad batch has taken since it opened or took another sprite (kept below zero
    // once the device refused points for it).
    int squares_in_quads = 0;
    uint32_t fvf = 0;
    bool closed = true;
    DynamicVertexBuffer* current = nullptr;
    uint8_t* data = nullptr;
    int vertex_size = 0;
    uint8_t* memory = nullptr;
    size_t memory_size = kBatchFirstMemoryBytes;
    int memory_count = 0;
    DynamicVertexBuffer* shared = nullptr;
    uint32_t shared_size = kBatchRingFirstBytes;
    DynamicVertexBuffer* pool_head = nullptr;
    DynamicVertexBuffer* pool_tail = nullptr;
    uint32_t pool_min_capacity = 16384;
    bool manual_clear = false;
    // 0 one shared buffer, 1 a pool of buffers, 2 a memory array.
    int method = 0;
    int base_texture_stage = 0;
    BatchStatistics stats = {0, 10};
};

struct VertexFormatTable {
    std::vector<std::unique_ptr<VertexFormat>> formats;
    VertexFormat* cache = nullptr;
    std::unique_ptr<VertexFormat> building;
    uint32_t next_bit = 0;
    int32_t running_number = 0;
};

struct WindowViews {
    WindowViewState state;
    // The view being drawn (the built-in view_current); 0 outside the room drawing pass's view loop.
    int32_t current = 0;
    WindowViewSlot slots[kWindowViewSlots] = {};
    int active_count = 0;
};

// Device settings chosen before the graphics device is made.
struct GraphicsSettings {
    // Textures are created on the device when first used.
    bool texture_create_on_demand = false;
    // 0 the default method, 1 several vertex buffers, 2 vertex batches drawn from memory.
    int vertex_buffer_method = 0;
};

struct GraphicsState {
    ApplicationSurfaceState application_surface = {};
    GraphicsSettings settings;
    DisplayDevice display_device;
    DeviceTextureList device_textures;
    DrawColourState colour;
    DrawFlags draw_flags;
    DrawStateSettings draw_state = {};
    RenderStateCacheData render_cache;
    RenderTargetStack render_targets;
    PrimitiveBuilder primitive;
    Primitive3DBuilder primitive_3d;
    ShapeTables shapes;
    DynamicVertexBufferCounters dynamic_vb_counters = {};
    std::vector<EmbeddedImage> embedded_images;
    EmbeddedTextures embedded_textures;
    FrameRateStats frame_rate = {0, 2147483647, -2147483647 - 1, 30, 0, {}};
    // The rate the latest frame's work time would allow (the built-in fps_real).
    float fps_real = 0.0f;
    GuiSpaceState gui;
    LightTable light_table = {};
    MatrixStack matrices;
    std::vector<std::unique_ptr<Graphics3DModel>> models;
    std::vector<std::unique_ptr<ShaderRecord>> shaders;
    ShaderSelection shader_selection;
    StartOptions start_options = {};
    SurfaceState surfaces;
    // The divisor that image decoders apply to texture images (texture_global_scale; 1 by default).
    int texture_global_scale = 1;
    TextureTableState textures;
    TransformState transforms;
    VertexBatchState batch;
    std::vector<VertexBuffer*> vertex_buffers;
    VertexFormatTable vertex_formats;
    WindowViews window_views;
};
extern GraphicsState g_graphics;

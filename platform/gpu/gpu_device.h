#pragma once
// The drawing device: the operations the graphics code expects of a fixed-function device
// (render and sampler states, transforms, viewport, clear, primitive draws, textures, present),
// implemented on OpenGL 3.3 core. Fixed-function behaviour (alpha test, fog, texture stage
// combine, pixel centres at integer coordinates, depth range 0..1) is emulated in GLSL.
// State values use the classic fixed-function numbering (blend factors 1..17, compare
// functions 1..8, stencil operations 1..8, cull 1..3, fill 1..3, shade 1..2, fog modes 0..3).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/gpu_driver_limits.h"
#include "platform/gpu/gpu_shaders.h"

struct SDL_Window;
struct GpuProgram;

enum class GpuRenderState : int {
    ZEnable,
    FillMode,
    ShadeMode,
    ZWriteEnable,
    AlphaTestEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    ZFunc,
    AlphaRef,
    AlphaFunc,
    AlphaBlendEnable,
    FogEnable,
    FogColor,
    FogTableMode,
    FogStart,  // float bits
    FogEnd,    // float bits
    RangeFogEnable,
    Lighting,
    FogVertexMode,
    ColorWriteEnable,
    StencilEnable,
    StencilFail,
    StencilZFail,
    StencilPass,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilWriteMask,
    NormalizeNormals,
    Ambient,  // 0xAARRGGBB, the scene ambient light of the lighting
    SeparateAlphaBlendEnable,
    SrcBlendAlpha,
    DestBlendAlpha,
    Count
};

enum class GpuSamplerState : int { MagFilter, MinFilter, AddressU, AddressV, Count };

enum class GpuTransform : int { View, Projection, World };

// Vertex layout bits (the fixed-function vertex format codes).
constexpr uint32_t kGpuFvfXyz = 0x002;
constexpr uint32_t kGpuFvfNormal = 0x010;
constexpr uint32_t kGpuFvfDiffuse = 0x040;
constexpr uint32_t kGpuFvfTex1 = 0x100;
// A layout code with this bit names a declared layout (CreateVertexDeclaration).
constexpr uint32_t kGpuFvfDeclared = 0x1000000;
// In place of kGpuFvfXyz: the position is x and y only, at the depth last given to SetFlatDepth.
// The fixed-function programs place such vertices as if z were in each; a game's program reads
// z as 0.
constexpr uint32_t kGpuFvfXy = 0x2000000;
// GpuPointSprite records, which only DrawPointSprites draws.
constexpr uint32_t kGpuFvfPointSprite = 0x4000000;

// One element of a declared layout: byte offset in the vertex, type (1..4 floats, 5 colour
// bytes B, G, R, A, 6 four unsigned bytes), usage (1 position, 2 colour, 3 normal, 4 texture
// coordinate, 5..14 others) and its index among the elements of that usage.
struct GpuVertexElement {
    uint16_t offset;
    uint8_t type;
    uint8_t usage;
    uint8_t usage_index;
};

// Primitive types: 1 point list, 2 line list, 3 line strip, 4 triangle list, 5 strip, 6 fan.
constexpr int kGpuPrimitiveTypes = 7;

// Clear flags.
constexpr uint32_t kGpuClearTarget = 1;
constexpr uint32_t kGpuClearZBuffer = 2;
constexpr uint32_t kGpuClearStencil = 4;

constexpr int kGpuTextureStages = 8;

struct GpuTexture {
    uint32_t gl_name = 0;
    int width = 0;
    int height = 0;
    bool target = false;  // has been drawn into
};

// A depth-stencil buffer for a texture render target.
struct GpuDepthStencil {
    uint32_t gl_name = 0;
    int width = 0;
    int height = 0;
};

constexpr int kGpuRenderTargetSlots = 4;

// Lock flags of a vertex buffer.
constexpr uint32_t kGpuLockDiscard = 1;      // the old contents may be thrown away
constexpr uint32_t kGpuLockNoOverwrite = 2;  // nothing the device still reads is written

struct GpuVertexBuffer {
    uint32_t gl_name = 0;
    size_t bytes = 0;
    bool dynamic = false;
    bool mapped = false;
};

// Device objects made and not yet released, by kind.
struct GpuObjectCounts {
    int textures = 0;
    int depth_stencils = 0;
    int vertex_buffers = 0;
};

struct GpuCaps {
    bool table_fog = true;
    bool vertex_fog = true;
    int simultaneous_render_targets = 1;
    uint32_t vertex_shader_version = 0x0300;
    uint32_t pixel_shader_version = 0x0300;
    int max_texture_size = 4096;
    int max_samples = 0;  // largest multisample count of the back buffer
    // The point sizes the rasteriser draws as given, in pixels (it clamps others to them).
    float min_point_size = 1.0f;
    float max_point_size = 1.0f;
    int max_viewport[2] = {4096, 4096};
};

// The sides of the squares the device draws as point sprites, smallest and largest.
struct GpuPointSides {
    float smallest = 0.0f, largest = 0.0f;
};

// A square drawn as a point sprite: its centre, side, colour and texture rectangle.
struct GpuPointSprite {
    float x, y, side;
    uint32_t colour;  // 0xAARRGGBB
    float u0, v0, u1, v1;
};

class GpuDevice {
public:
    // Takes the window whose OpenGL context is current. Returns false (with Error()) when the
    // context lacks what is needed.
    bool Create(SDL_Window* window);
    void Release();
    bool IsCreated() const { return created_; }
    // Draws, off screen and once a texture filter (1 nearest, 2 linear), each program under each set
    // of states the graphics area draws with, so that the driver compiles their code here rather
    // than in a frame of play: Create for nearest sampling, the first setting of linear sampling on
    // stage 0 for it (a player's setting, mostly off), nothing with the raster off. Every state it
    // changes is given back.
    void WarmUp(uint32_t filter);
    // Draws a program of the game's the same way, under the blends and textures a game's drawing
    // takes it with, for each filter warmed so far.
    void WarmUpProgram(const GpuProgram& program);
    const GpuObjectCounts& LiveObjects() const { return live_; }
    const char* Error() const { return error_; }
    const GpuCaps& Caps() const { return caps_; }
    const char* RendererName() const;
    // Said once, by the first Create on a guarded driver of a version its scene limits were not
    // measured on; empty otherwise.
    const std::string& DriverNote() const { return driver_note_; }
    // How many fences the device has ended the driver's scenes with since it was made (none where
    // the driver needs no guard).
    uint64_t FencesTaken() const { return fences_taken_; }
    // With raster off (headless runs) the device keeps its targets, textures and states, but
    // clears, draws, copies between targets and presents do nothing; reads give what the targets
    // last held.
    void SetRasterOff(bool off) { raster_off_ = off; }
    bool RasterOff() const { return raster_off_; }

    void SetRenderState(GpuRenderState state, uint32_t value);
    uint32_t GetRenderState(GpuRenderState state) const { return render_[int(state)]; }
    void SetSamplerState(int stage, GpuSamplerState state, uint32_t value);
    uint32_t GetSamplerState(int stage, GpuSamplerState state) const { return sampler_[stage][int(state)]; }
    // Stage 0 colour and alpha: texture x vertex colour (true) or texture alone (false).
    void SetTextureModulate(bool modulate);
    // A program of the game's own in place of the fixed-function emulation; null restores it.
    void SetProgram(const GpuProgram* program) { program_ = program; }
    const GpuProgram* Program() const { return program_; }

    void SetTransform(GpuTransform which, const float* m);
    // Lights 0..7, applied while the Lighting state is on.
    void SetLight(int index, const GpuLight& light);
    void LightEnable(int index, bool on);
    const GpuLight& Light(int index) const { return lights_[index & 7]; }
    bool LightEnabled(int index) const { return light_enabled_[index & 7]; }
    // The fixed-function program the last draw used (None after a draw with a program of the game).
    GpuFixedVariant LastFixedVariant() const { return last_variant_; }
    void SetViewport(int x, int y, int w, int h, float min_z, float max_z);
    // Size of the bound target; a texture target is flipped so that its row 0 is v = 0.
    void SetTargetInfo(int width, int height, bool flipped);

    void Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);
    // The z of the vertices of kGpuFvfXy layouts drawn from now on.
    void SetFlatDepth(float z) { flat_depth_ = z; }
    // Draws primitive_count primitives from vertices in memory laid out by fvf with the stride.
    void DrawPrimitiveUP(int type, int primitive_count, const void* vertices, uint32_t fvf, int stride);

    bool CreateVertexBuffer(GpuVertexBuffer& buffer, size_t bytes, bool dynamic);
    // Maps bytes from offset for writing; null on failure.
    void* LockVertexBuffer(GpuVertexBuffer& buffer, size_t offset, size_t bytes, uint32_t flags);
    bool UnlockVertexBuffer(GpuVertexBuffer& buffer);
    void ReleaseVertexBuffer(GpuVertexBuffer& buffer);
    // Draws from a buffer whose vertices start at byte_offset.
    void DrawPrimitive(int type, int primitive_count, const GpuVertexBuffer& buffer, size_t byte_offset,
                       uint32_t fvf, int stride);
    // Quads of four vertices each, drawn as the triangles 0-1-2 and 2-3-0 through a shared index
    // buffer: from a buffer at byte_offset, or from memory.
    void DrawQuads(int quad_count, const GpuVertexBuffer& buffer, size_t byte_offset, uint32_t fvf,
                   int stride);
    void DrawQuadsUP(int quad_count, const void* vertices, uint32_t fvf, int stride);
    // Squares whose positions are x, y at the flat depth, drawn as point sprites on the pixels and
    // with the texels the quads they stand for would take: only while the transforms keep squares
    // square and upright, the states are those the lean fixed-function program draws and the target
    // is not multisampled. The sides drawable now, in units of position: a side below the smallest
    // point or above the largest is drawn as a quad, and both are 0 when every square must be.
    GpuPointSides PointSpriteSides(float depth) const;
    void DrawPointSprites(int count, const GpuVertexBuffer& buffer, size_t byte_offset);
    void DrawPointSpritesUP(int count, const GpuPointSprite* sprites);

    // Pixels may be null (contents undefined until written or drawn). Red first, they are in red,
    // green, blue, alpha order: the order the driver keeps the texels in, taken without converting.
    bool CreateTexture(GpuTexture& texture, int width, int height, const void* bgra_pixels,
                       bool red_first = false);
    void UpdateTexture(GpuTexture& texture, const void* bgra_pixels);
    void ReleaseTexture(GpuTexture& texture);
    void SetTexture(int stage, const GpuTexture* texture);
    // Declares the layout drawn under a code with kGpuFvfDeclared set. Position, normal, the
    // first colour and the first texture coordinate feed the programs; other usages are not read.
    // False for a code without the bit or an element of unknown type.
    bool CreateVertexDeclaration(uint32_t code, const GpuVertexElement* elements, int count);
    void ReleaseVertexDeclaration(uint32_t code);

    // Reads a rectangle of the current target as 0xAARRGGBB pixels, top row first.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out);

    // Render targets. Textures keep their top row first, so drawing into one is flipped.
    // Slot 0 null is the window's back buffer (with its own depth buffer); other slots null are
    // unbound and take part only while slot 0 is a texture. Setting slot 0 resets the viewport
    // to the whole target, as the fixed-function device does.
    bool CreateDepthStencil(GpuDepthStencil& depth, int width, int height);
    void ReleaseDepthStencil(GpuDepthStencil& depth);
    bool SetRenderTarget(int slot, GpuTexture* colour);
    bool SetDepthStencil(GpuDepthStencil* depth);
    GpuTexture* GetRenderTarget(int slot) const;
    GpuDepthStencil* GetDepthStencil() const { return depth_target_; }
    // Pixel transfers with a texture (rows pitch pixels apart, 0xAARRGGBB, top row first); the
    // rectangle must lie inside the texture.
    bool ReadTexturePixels(const GpuTexture& texture, int x, int y, int w, int h, uint32_t* out, int pitch);
    bool WriteTexturePixels(GpuTexture& texture, int x, int y, int w, int h, const uint32_t* pixels,
                            int pitch);
    // Copies the back buffer's top-left w x h (resolved when multisampled) into the texture's.
    bool CopyBackBufferToTexture(GpuTexture& destination, int w, int h);
    // Whether a white quad of the texture's top-left w x h at one pixel per unit, its top-left
    // corner at (x, y, z), would draw exactly the texels, so that a copy can stand for it: upright
    // on whole pixels, nearest sampling, the fixed-function program without lighting, fog or alpha
    // test, no depth or stencil test, no culling, every channel written, blending off or keeping the
    // source, and one single-sampled target that is not the texture. `at` takes the target pixel of
    // the corner.
    bool TextureCopyPlace(const GpuTexture& source, int w, int h, float x, float y, float z, int at[2]) const;
    // Copies the texture's top-left w x h onto the target with its corner at that pixel, cut to the
    // viewport.
    void DrawTextureCopy(const GpuTexture& source, int w, int h, const int at[2]);
    // Copies a rectangle between two textures (both rectangles inside their textures).
    bool CopyTextureRect(GpuTexture& destination, int dx, int dy, const GpuTexture& source, int sx, int sy,
                         int w, int h);

    // The back buffer is an off-screen framebuffer stored top row first (as texture targets are),
    // presented by a blit to the window (none on the offscreen video driver, whose window no one
    // sees): a window's own buffers need not follow a resize (a fixed-size surface, or one resized
    // only later by the desktop), and rows counting upward would put lines on other pixels than in
    // a texture. Samples 0 or 1: no multisampling; other counts above the device's maximum are
    // lowered to it. Follows the window's drawable size.
    bool SetBackBufferSamples(int samples);
    int BackBufferSamples() const { return back_samples_; }
    // Follows the window's drawable size while the back buffer is the target.
    void SyncWindowTarget();
    void BeginScene();
    void EndScene();
    void Present();
    void SetSwapInterval(int interval);
    void GetTargetSize(int& w, int& h) const;

private:
    // The warm-up's draws with a filter: of the fixed-function programs, or of a game's program.
    void WarmDraws(uint32_t filter, const GpuProgram* game);
    void ApplyTargets();
    void ApplyBlend();
    // The blend factors as OpenGL names them: source, destination, then those of alpha.
    void BlendFactors(uint32_t out[4]) const;
    // Whether what is drawn is written as it is: no blending, or factors that keep the source only.
    bool BlendWritesSource() const;
    void RestoreFramebuffers();
    bool CreateBackBuffer(int width, int height, int samples);
    // Blits source (x0, y0, x1, y1 of the framebuffer's read buffer) onto target in the texture,
    // nearest, whatever the scissor and colour write states; binds the current targets again.
    bool BlitIntoTexture(GpuTexture& destination, uint32_t source_framebuffer, const int source[4],
                         const int target[4]);
    void ReleaseBackBuffer();
    // The back buffer's pixels in a single-sampled framebuffer (resolved when multisampled).
    uint32_t ResolvedBackBuffer();
    void ApplyPendingGl();
    GpuFixedInputs FixedInputs() const;
    // How point sprites at the depth reach the target; false while they cannot stand for quads.
    bool PointSpriteMapping(float depth, GpuPointSpriteInputs* out) const;
    // The point sizes of the context into the caps.
    void QueryPointSizes();
    // Half the largest point's side, in pixels: how far the viewport is widened for points.
    int PointGuardPixels() const;
    void DrawPointRun(int count, size_t byte_offset);
    int VertexCount(int type, int primitive_count) const;
    // The y of the shift from integer pixel centres to OpenGL's, for the bound target.
    float ClipShiftY() const;
    void BindVertexLayout(size_t offset, uint32_t fvf, int stride);
    // Room for bytes in the stream buffer (bound), orphaning it when full; returns its offset.
    size_t StreamRoom(size_t bytes);
    // Copies bytes into the stream buffer; returns their offset.
    size_t StreamVertices(const void* vertices, size_t bytes);
    // Binds the quad index buffer (16-bit indices), made on first use.
    void BindQuadIndices();
    // Draws quad_count quads whose vertices start at byte_offset of the bound vertex buffer.
    void DrawQuadRun(int quad_count, size_t byte_offset, uint32_t fvf, int stride);
    // Before the driver may end the work given since the last fence (a change of target, a copy,
    // a pixel transfer, the end of a frame): flushes it under a fence of the device's own.
    void FenceWork();
    // Counts a draw call's own record in the scene, which is ended first when it has no room for the
    // record and `first_bytes` more.
    void SceneDrawCall(size_t first_bytes);
    // How many of `wanted` primitives, each `parts` of the driver's (a quad is two triangles), the
    // scene takes in one draw call before the device ends it, a multiple of `granule` or all of
    // them; a scene with no room for the call and a granule is ended first.
    int SceneRoom(int wanted, int parts, int granule);
    // Where the vertices of a draw are: in memory, or at an offset of a vertex buffer.
    struct VertexSource {
        const void* vertices;
        uint32_t buffer;
        size_t offset;
        uint32_t fvf;
        int stride;
    };
    // Draws primitive_count primitives of the type from the bound layout's first vertex (the
    // source's), in parts the scene has room for.
    void DrawArrayRun(int type, int primitive_count, const VertexSource& source);
    // Draws `count` triangles of the source's fan from its triangle `first` on, their vertices
    // after its first one copied to the stream buffer.
    void DrawFanPart(const VertexSource& source, int first, int count);
    // Drops the fences whose work the driver's threads are provably done with.
    void ReleasePassedFences();
    void ReleaseFences();

    bool created_ = false;
    unsigned warmed_filters_ = 0;  // bit n: WarmUp(n) done
    bool warming_ = false;
    GpuObjectCounts live_;
    bool raster_off_ = false;
    bool window_shown_ = true;  // false on the offscreen video driver
    // Mesa's llvmpipe with rasteriser threads: a thread that signals the end of a scene's work still
    // holds the fence's lock when the main thread, starting another scene, may see the fence
    // signalled and free it. While the device holds a reference to every fence the driver ends a
    // scene with, the driver never frees one; the device lets one go only once a later fence is
    // signalled, which the threads reach only after they let go of every earlier one. A sync object
    // drops its fence once it is seen signalled, so each fence is taken twice: one sync to ask, one
    // to hold.
    struct HeldFence {
        void* probe;  // GLsync
        void* hold;   // GLsync
    };
    bool fence_guard_ = false;
    bool work_since_fence_ = false;
    // The driver also ends a scene of its own when the scene fills, which the device would not hold:
    // it ends one itself first, by what it estimates it has sent since the last fence.
    size_t scene_bytes_ = 0;
    DriverSceneLimits scene_limits_{};
    std::string driver_note_;
    bool driver_noted_ = false;  // kept across Release: the note is said once
    uint64_t fences_taken_ = 0;
    int program_inputs_ = 32;        // the fragment inputs a game's program may have
    std::vector<HeldFence> fences_;  // oldest first
    const char* error_ = "";
    SDL_Window* window_ = nullptr;
    GpuCaps caps_;

    uint32_t render_[int(GpuRenderState::Count)] = {};
    uint32_t sampler_[kGpuTextureStages][int(GpuSamplerState::Count)] = {};
    bool modulate_ = true;
    const GpuProgram* program_ = nullptr;
    bool flipped_ = false;
    float view_[16] = {}, projection_[16] = {}, world_[16] = {};
    int target_w_ = 1, target_h_ = 1;
    int viewport_[4] = {0, 0, 1, 1};
    bool viewport_given_ = false;
    const GpuTexture* stage_texture_[kGpuTextureStages] = {};
    GpuTexture* colour_target_[kGpuRenderTargetSlots] = {};
    GpuDepthStencil* depth_target_ = nullptr;
    uint32_t target_fbo_ = 0, read_fbo_ = 0, draw_fbo_ = 0;
    uint32_t back_fbo_ = 0, back_colour_ = 0, back_depth_ = 0;
    uint32_t resolve_fbo_ = 0, resolve_colour_ = 0;
    int back_w_ = 0, back_h_ = 0, back_samples_ = 0;

    GpuFixedPrograms fixed_;
    GpuFixedVariant last_variant_ = GpuFixedVariant::None;
    GpuLight lights_[kGpuLights];
    bool light_enabled_[kGpuLights] = {};
    uint32_t vao_ = 0, vbo_ = 0, samplers_[kGpuTextureStages] = {};
    size_t vbo_size_ = 0, vbo_pos_ = 0;
    uint32_t quad_ibo_ = 0;
    float flat_depth_ = 0.0f;
    // What the bound layout adds to each position's z: the flat depth of an x, y layout, else 0.
    float layout_depth_ = 0.0f;
};

// The one device of the process.
extern GpuDevice g_gpu_device;

/*
 * Offers a fixed-function style of drawing on top of OpenGL 3.3 in the window's current context.
 * Setters store their values and pass on those that OpenGL keeps itself; the rest are gathered at
 * draw time. A draw binds its vertex layout, then picks the program, then issues the calls, and
 * that order matters because each step leaves values for the next. Frames go to an off-screen back
 * buffer or to texture targets, and Present copies the back buffer to the window. For a guarded
 * driver the work is also cut into scenes of limited size with fences between them.
 */
#include "platform/gpu/gpu_device.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gpu/gpu_driver_limits.h"
#include "platform/gpu/gpu_program.h"
#include "platform/gpu/gpu_shaders.h"

GpuDevice g_gpu_device;

namespace {

// The starting size of the stream buffer; StreamRoom doubles it for a run that does not fit. At 24
// bytes a vertex, 4 MiB hold 174,762 vertices.
constexpr size_t kStreamBufferBytes = 4 * 1024 * 1024;

// Render states are stored as 32-bit integers, so the fog distances arrive as the bits of a float:
// 0x3f800000 reads as 1.0. The memcpy reinterprets them without breaking the aliasing rules.
float float_from_bits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Value 1 and values not listed give GL_ZERO. For 12 and 13 this gives only the source side;
// BlendFactors sets the matching destination factor itself.
GLenum blend_factor(uint32_t v) {
    switch (v) {
        case 2:
            return GL_ONE;
        case 3:
            return GL_SRC_COLOR;
        case 4:
            return GL_ONE_MINUS_SRC_COLOR;
        case 5:
            return GL_SRC_ALPHA;
        case 6:
            return GL_ONE_MINUS_SRC_ALPHA;
        case 7:
            return GL_DST_ALPHA;
        case 8:
            return GL_ONE_MINUS_DST_ALPHA;
        case 9:
            return GL_DST_COLOR;
        case 10:
            return GL_ONE_MINUS_DST_COLOR;
        case 11:
            return GL_SRC_ALPHA_SATURATE;
        case 12:
            return GL_SRC_ALPHA;
        case 13:
            return GL_ONE_MINUS_SRC_ALPHA;
        case 14:
            return GL_CONSTANT_COLOR;
        case 15:
            return GL_ONE_MINUS_CONSTANT_COLOR;
        case 16:
            return GL_SRC_COLOR;
        case 17:
            return GL_ONE_MINUS_SRC_COLOR;
        default:
            return GL_ZERO;
    }
}

// Values 0 and 8 and those past the table give GL_ALWAYS, so an unset function lets the test pass;
// 4 gives GL_LEQUAL.
GLenum compare_func(uint32_t v) {
    static const GLenum kFuncs[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return v < 9 ? kFuncs[v] : GL_ALWAYS;
}

// Values 0 and 1 and those past the table keep the stencil value.
GLenum stencil_op(uint32_t v) {
    static const GLenum kOps[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                  GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return v < 9 ? kOps[v] : GL_KEEP;
}

// The primitive types the device is given.
constexpr int kPointList = 1, kLineList = 2, kLineStrip = 3, kTriangleList = 4, kTriangleStrip = 5,
              kTriangleFan = 6;

// Point lists and unknown types both fall to GL_POINTS. VertexCount has the same default, so an
// unknown type is drawn as one point per primitive.
GLenum primitive_mode(int type) {
    switch (type) {
        case kLineList:
            return GL_LINES;
        case kLineStrip:
            return GL_LINE_STRIP;
        case kTriangleList:
            return GL_TRIANGLES;
        case kTriangleStrip:
            return GL_TRIANGLE_STRIP;
        case kTriangleFan:
            return GL_TRIANGLE_FAN;
        default:
            return GL_POINTS;
    }
}

const char* gl_text(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : nullptr;
}

// Mesa's software rasteriser runs rasteriser threads unless LP_NUM_THREADS reads as 0 (the driver
// takes a text that is no number as unset).
bool rasteriser_threads() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (threads == nullptr) return true;
    char* end = nullptr;
    const long count = std::strtol(threads, &end, 0);
    // Base 0 also reads hexadecimal and octal, so "0x0" counts as zero. "0" gives false; "abc"
    // leaves end at the start of the text and gives true, as does "4".
    return end == threads || count != 0;
}

// The most fences kept while none of the later ones is signalled: past it the device waits.
constexpr size_t kFencesInFlight = 64;

// What a draw adds to the guarded driver's scene by the device's estimate, counted against the
// limits of gpu_driver_limits.cpp: the driver's share of a draw call (or clear), the uniforms of a
// game's program (the driver keeps a copy of those a draw changed), and for a primitive its record
// (four edge planes; the start and both slopes of the position and of each fragment input, 48 bytes
// an input) and its commands in a bin or two.
size_t primitive_scene_bytes(int inputs) {
    // With three inputs this is 16 + 128 + 192 + 32 = 368 bytes, with six it is 512. The + 1 is
    // the position, which has a record of its own beside the inputs.
    return 16 + 4 * 32 + 48 * size_t(inputs + 1) + 32;
}

// A timeout of 0 only asks and does not wait. A failed wait counts as not signalled, so the fence
// is kept.
bool Signalled(void* fence) {
    const GLenum state = glClientWaitSync(static_cast<GLsync>(fence), 0, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

}  // namespace

// The caller must have made an OpenGL 3.3 context current. On failure error_ holds the reason. The
// objects come first, then the limits, then the default states, and the back buffer and its
// viewport after those, since applying targets and culling reads the stored states.
bool GpuDevice::Create(SDL_Window* window) {
    window_ = window;
    // The offscreen video driver's window is seen by no one.
    const char* driver = SDL_GetCurrentVideoDriver();
    window_shown_ = driver == nullptr || std::strcmp(driver, "offscreen") != 0;
    if (SDL_GL_GetCurrentContext() == nullptr) {
        error_ = "no OpenGL context";
        return false;
    }
    if (epoxy_gl_version() < 33) {
        error_ = "OpenGL 3.3 is needed";
        return false;
    }
    if (!fixed_.Build()) {
        error_ = "the fixed-function shaders did not compile";
        return false;
    }
    glGenVertexArrays(1, &vao_);
    // A core context refuses to draw with no vertex array bound. The device keeps all its
    // attribute bindings in this one.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    vbo_size_ = kStreamBufferBytes;
    vbo_pos_ = 0;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbo_size_), nullptr, GL_STREAM_DRAW);
    glGenSamplers(kGpuTextureStages, samplers_);
    // A bound sampler object overrides the filter and wrap modes of the texture on its unit. Those
    // modes therefore belong to the stage and stay the same when another texture is set on it.
    for (int i = 0; i < kGpuTextureStages; ++i) glBindSampler(GLuint(i), samplers_[i]);
    // Flat shading then takes its values from the first vertex of each primitive; OpenGL's own
    // default is the last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glGenFramebuffers(1, &target_fbo_);
    glGenFramebuffers(1, &read_fbo_);
    glGenFramebuffers(1, &draw_fbo_);
    std::memset(colour_target_, 0, sizeof colour_target_);
    depth_target_ = nullptr;

    // The starting values stay in force when a query fails and writes nothing.
    GLint max_buffers = 1, max_size = 4096, max_samples = 0;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &max_buffers);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    caps_.simultaneous_render_targets = max_buffers;
    caps_.max_texture_size = max_size;
    caps_.max_samples = max_samples;
    GLint fragment_inputs = 128;
    glGetIntegerv(GL_MAX_FRAGMENT_INPUT_COMPONENTS, &fragment_inputs);
    // The limit counts single components and an input takes four of them, so 128 components make
    // 32 inputs. SceneRoom uses this as the highest cost of a primitive under a game's program.
    program_inputs_ = std::max(1, int(fragment_inputs) / 4);
    QueryPointSizes();
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, caps_.max_viewport);

    // The fixed-function defaults.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(view_, identity, sizeof identity);
    std::memcpy(projection_, identity, sizeof identity);
    std::memcpy(world_, identity, sizeof identity);
    // Set before the defaults below, because SetRenderState and SetSamplerState only store their
    // value while this is false.
    created_ = true;
    const DriverSceneGuard guard = driver_scene_guard(gl_text(GL_RENDERER), gl_text(GL_VERSION));
    // The guard is needed only where the driver has known limits and rasterises on threads.
    // Without it FenceWork does nothing and SceneRoom grants each run whole.
    fence_guard_ = guard.limits != nullptr && rasteriser_threads();
    scene_limits_ = fence_guard_ ? *guard.limits : DriverSceneLimits{};
    driver_note_.clear();
    // driver_noted_ outlives this call, so a later Create on the same device does not give the
    // note again.
    if (fence_guard_ && !driver_noted_) {
        driver_note_ = driver_scene_note(guard);
        driver_noted_ = !driver_note_.empty();
    }
    work_since_fence_ = false;
    scene_bytes_ = 0;
    // Room for every fence in flight, so that no frame grows the list.
    if (fence_guard_) fences_.reserve(kFencesInFlight + 2);
    const struct {
        GpuRenderState state;
        uint32_t value;
    } defaults[] = {{GpuRenderState::ZEnable, 1},
                    {GpuRenderState::FillMode, 3},
                    {GpuRenderState::ShadeMode, 2},
                    {GpuRenderState::ZWriteEnable, 1},
                    {GpuRenderState::AlphaTestEnable, 0},
                    {GpuRenderState::SrcBlend, 2},
                    {GpuRenderState::DestBlend, 1},
                    {GpuRenderState::CullMode, 3},
                    {GpuRenderState::ZFunc, 4},
                    {GpuRenderState::AlphaRef, 0},
                    {GpuRenderState::AlphaFunc, 8},
                    {GpuRenderState::AlphaBlendEnable, 0},
                    {GpuRenderState::FogEnable, 0},
                    {GpuRenderState::FogColor, 0},
                    {GpuRenderState::FogTableMode, 0},
                    {GpuRenderState::FogStart, 0},
                    {GpuRenderState::FogEnd, 0x3f800000},
                    {GpuRenderState::RangeFogEnable, 0},
                    {GpuRenderState::Lighting, 1},
                    {GpuRenderState::FogVertexMode, 0},
                    {GpuRenderState::ColorWriteEnable, 15},
                    {GpuRenderState::StencilEnable, 0},
                    {GpuRenderState::StencilFail, 1},
                    {GpuRenderState::StencilZFail, 1},
                    {GpuRenderState::StencilPass, 1},
                    {GpuRenderState::StencilFunc, 8},
                    {GpuRenderState::StencilRef, 0},
                    {GpuRenderState::StencilMask, 0xFFFFFFFF},
                    {GpuRenderState::StencilWriteMask, 0xFFFFFFFF},
                    {GpuRenderState::NormalizeNormals, 0},
                    {GpuRenderState::Ambient, 0},
                    {GpuRenderState::SeparateAlphaBlendEnable, 0},
                    {GpuRenderState::SrcBlendAlpha, 2},
                    {GpuRenderState::DestBlendAlpha, 1}};
    // Going through the setter brings both the stored value and OpenGL to the same state, whatever
    // the context held before.
    for (const auto& d : defaults) SetRenderState(d.state, d.value);
    for (int stage = 0; stage < kGpuTextureStages; ++stage) {
        SetSamplerState(stage, GpuSamplerState::MagFilter, 1);
        SetSamplerState(stage, GpuSamplerState::MinFilter, 1);
        SetSamplerState(stage, GpuSamplerState::AddressU, 1);
        SetSamplerState(stage, GpuSamplerState::AddressV, 1);
    }
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // created_ is already true, so Release does free the objects made above. error_ is set after
    // it.
    if (!CreateBackBuffer(w, h, 0)) {
        Release();
        error_ = "the back buffer could not be created";
        return false;
    }
    ApplyTargets();
    SetViewport(0, 0, back_w_, back_h_, 0.0f, 1.0f);
    if (fence_guard_) {
        // The driver ends a scene of its own within the first draw of the context: drawn here, the
        // scene it ends holds nothing to rasterise.
        const float nothing[9] = {};
        // Nine zero floats are three vertices of 12 bytes at one point: a triangle without area.
        // The fence taken after it closes that scene.
        DrawPrimitiveUP(kTriangleList, 1, nothing, kGpuFvfXyz, 12);
        FenceWork();
    }
    warmed_filters_ = 0;
    WarmUp(1);
    return true;
}

// Replaces the back buffer and loses its contents. Sizes below 1 become 1. Sample counts below 2
// mean no multisampling, and larger ones are cut to the context's limit: a request for 8 with a
// limit of 4 gives 4. The caller follows with ApplyTargets when the back buffer is the current
// target, because the framebuffer name and the size have changed.
bool GpuDevice::CreateBackBuffer(int width, int height, int samples) {
    FenceWork();
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (samples < 2) samples = 0;
    if (samples > caps_.max_samples) samples = caps_.max_samples < 2 ? 0 : caps_.max_samples;
    ReleaseBackBuffer();
    glGenFramebuffers(1, &back_fbo_);
    glGenRenderbuffers(1, &back_colour_);
    glGenRenderbuffers(1, &back_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, back_colour_);
    // With 0 samples this call makes ordinary single-sampled storage, so both cases share it.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, back_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, back_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, back_colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, back_depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // glReadPixels cannot read a multisampled framebuffer, so a single-sampled copy is set up for
    // ResolvedBackBuffer to fill. It needs colour only, as depth is not read back.
    if (ok && samples > 0) {
        glGenFramebuffers(1, &resolve_fbo_);
        glGenRenderbuffers(1, &resolve_colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolve_colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_colour_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        ReleaseBackBuffer();
        // A multisampled buffer that fails is tried once more without samples. That second call
        // passes 0 and cannot recurse again. If it fails too, back_fbo_ stays 0 and the result is
        // false.
        return samples > 0 && CreateBackBuffer(width, height, 0);
    }
    back_w_ = width;
    back_h_ = height;
    back_samples_ = samples;
    RestoreFramebuffers();
    return true;
}

// Deleting the name 0 is ignored by OpenGL, so this also clears away a buffer that was only partly
// made, or one without a resolve copy.
void GpuDevice::ReleaseBackBuffer() {
    const GLuint framebuffers[2] = {back_fbo_, resolve_fbo_};
    const GLuint renderbuffers[3] = {back_colour_, back_depth_, resolve_colour_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    back_fbo_ = back_colour_ = back_depth_ = resolve_fbo_ = resolve_colour_ = 0;
    back_w_ = back_h_ = back_samples_ = 0;
}

// Also takes up the window's present size. The targets are applied even when the creation failed,
// because the old framebuffer is gone either way.
bool GpuDevice::SetBackBufferSamples(int samples) {
    if (!created_) return false;
    int w = back_w_, h = back_h_;
    if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &w, &h);
    const bool ok = CreateBackBuffer(w, h, samples);
    ApplyTargets();
    return ok;
}

// Returns the framebuffer that the back buffer's pixels can be read from. A single-sampled buffer
// is its own answer and no binding changes. Otherwise the blit changes the read and draw bindings,
// so RestoreFramebuffers has to follow, and it obeys the scissor test, which cuts the copy if left
// on.
uint32_t GpuDevice::ResolvedBackBuffer() {
    if (back_samples_ == 0) return back_fbo_;
    FenceWork();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    glBlitFramebuffer(0, 0, back_w_, back_h_, 0, 0, back_w_, back_h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    work_since_fence_ = true;
    FenceWork();
    return resolve_fbo_;
}

// Closes the work drawn since the last fence, so that the device and not the driver chooses where
// a scene ends. It is called before changes of target, uploads, reads and blits, and by
// SceneDrawCall when the estimate reaches the limit. Without the guard, or with nothing drawn
// since, it does nothing. If no fence can be made, glFinish waits for all work instead, which
// leaves nothing in flight to hold a fence for.
void GpuDevice::FenceWork() {
    if (!fence_guard_ || !work_since_fence_) return;
    work_since_fence_ = false;
    scene_bytes_ = 0;
    // The first flushes the work; the second takes the same fence.
    GLsync probe = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    GLsync hold = probe != nullptr ? glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
    if (hold == nullptr) {
        if (probe != nullptr) glDeleteSync(probe);
        glFinish();
        return;
    }
    fences_.push_back({probe, hold});
    ++fences_taken_;
    ReleasePassedFences();
}

// Counts a draw call or clear against the current scene and closes that scene first if the call
// and its first primitives would not fit. With 900 of 1,000 bytes used, a call of 50 with 100 for
// its first primitives takes a fence, and the new scene starts at 50. The primitives themselves
// are added by SceneRoom.
void GpuDevice::SceneDrawCall(size_t first_bytes) {
    // A game's program may have changed every uniform since the last draw.
    const size_t call = scene_limits_.draw_call_bytes + (program_ != nullptr ? program_->uniform_bytes : 0);
    if (scene_bytes_ + call + first_bytes > scene_limits_.scene_bytes) FenceWork();
    scene_bytes_ += call;
}

// Returns how many of the wanted primitives the next draw call may take and counts them in the
// scene. parts is the number of triangles in one primitive, 2 for a quad; granule is the step in
// which a run may be cut. It reads last_variant_, so ApplyPendingGl must have picked the program
// first.
int GpuDevice::SceneRoom(int wanted, int parts, int granule) {
    if (!fence_guard_) return wanted;
    // The fixed-function programs pass three inputs to their fragments, the full one six.
    const int inputs = program_ != nullptr ? program_inputs_ : last_variant_ == GpuFixedVariant::Full ? 6 : 3;
    const size_t each = primitive_scene_bytes(inputs) * size_t(parts);
    SceneDrawCall(each * size_t(std::min(wanted, granule)));
    const size_t limit = scene_limits_.scene_bytes;
    // The min keeps the unsigned subtraction from wrapping when the scene is already past its
    // limit; the room is then 0.
    const size_t room = (limit - std::min(scene_bytes_, limit)) / each;
    // Rounds the room down to whole granules: room for 5 triangles of a strip with granule 2
    // grants 4. At least one granule is granted even when it does not fit, or fewer if fewer are
    // wanted, so the loops that call this always move on.
    const int taken =
        room >= size_t(wanted) ? wanted : std::min(wanted, std::max(granule, int(room) / granule * granule));
    scene_bytes_ += each * size_t(taken);
    return taken;
}

// Draws a run in as many calls as the scene limit asks for, one when there is no guard. The layout
// must be bound and the program applied already. source is read only by the later parts of a fan,
// so other types may pass an empty one.
void GpuDevice::DrawArrayRun(int type, int primitive_count, const VertexSource& source) {
    const GLenum mode = primitive_mode(type);
    // A strip's parts begin on even triangles, which keeps their winding.
    const int granule = type == kTriangleStrip ? 2 : 1;
    const bool listed = type == kPointList || type == kLineList || type == kTriangleList;
    for (int first = 0; first < primitive_count;) {
        const int count = SceneRoom(primitive_count - first, 1, granule);
        // The first part of a fan can be drawn from the bound vertices as they lie. Later parts
        // need the fan's first vertex next to their own, which the original order does not give.
        if (type == kTriangleFan && first > 0) {
            DrawFanPart(source, first, count);
        } else {
            // A part starting at triangle 4 begins at vertex 12 in a list, where no vertices are
            // shared. In a strip it begins at vertex 4 and uses two vertices of the part before
            // again.
            const int first_vertex = listed ? VertexCount(type, first) : first;
            glDrawArrays(mode, first_vertex, VertexCount(type, count));
        }
        work_since_fence_ = true;
        first += count;
    }
}

// Triangle i of a fan uses vertices 0, i + 1 and i + 2. For first = 4 and count = 3 this copies
// vertex 0 and vertices 5 to 8: five vertices, which make a fan of three triangles. The source is
// the caller's memory or buffer and not the stream, so StreamRoom may replace the stream's storage
// meanwhile.
void GpuDevice::DrawFanPart(const VertexSource& source, int first, int count) {
    // The fan's first vertex, then those of the part's triangles, copied together into the stream.
    const size_t stride = size_t(source.stride);
    const size_t at = StreamRoom(size_t(count + 2) * stride);
    const size_t from = size_t(first + 1) * stride;
    if (source.vertices != nullptr) {
        const auto* vertices = static_cast<const uint8_t*>(source.vertices);
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(stride), vertices);
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at + stride), GLsizeiptr(size_t(count + 1) * stride),
                        vertices + from);
    } else {
        // StreamRoom left the stream bound to GL_ARRAY_BUFFER; the source goes to the copy target
        // so that both are bound at once. The copy stays within OpenGL and the vertices need not
        // be mapped.
        glBindBuffer(GL_COPY_READ_BUFFER, source.buffer);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_ARRAY_BUFFER, GLintptr(source.offset), GLintptr(at),
                            GLsizeiptr(stride));
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_ARRAY_BUFFER, GLintptr(source.offset + from),
                            GLintptr(at + stride), GLsizeiptr(size_t(count + 1) * stride));
    }
    // The attributes still point at the source buffer or at the start of the run, so they are set
    // to the copied part.
    BindVertexLayout(at, source.fvf, source.stride);
    glDrawArrays(GL_TRIANGLE_FAN, 0, count + 2);
}

void GpuDevice::ReleasePassedFences() {
    // The threads take one scene after another and let go of a scene's fence before they begin the
    // next: once a fence is signalled, no thread still holds an earlier one. The fences signal in
    // order, so the signalled ones come first.
    size_t signalled = 0;
    while (signalled < fences_.size() && Signalled(fences_[signalled].probe)) ++signalled;
    // Fewer than two signalled fences leave nothing to delete, since the newest signalled one is
    // kept. Past the limit the device waits for the second fence, and by their order the first has
    // then passed too, so at least one pair can go.
    if (signalled < 2 && fences_.size() > kFencesInFlight) {
        glClientWaitSync(static_cast<GLsync>(fences_[1].probe), GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64(0));
        signalled = 2;
    }
    if (signalled < 2) return;
    // Drops the signalled fences except the last. With three of five signalled, entries 0 and 1
    // are deleted and 2 to 4 stay.
    for (size_t i = 0; i + 1 < signalled; ++i) {
        glDeleteSync(static_cast<GLsync>(fences_[i].probe));
        glDeleteSync(static_cast<GLsync>(fences_[i].hold));
    }
    fences_.erase(fences_.begin(), fences_.begin() + std::ptrdiff_t(signalled - 1));
}

// Closes the open work and waits for the newest fence. As the fences signal in order, all earlier
// ones have passed by then and the whole list can go.
void GpuDevice::ReleaseFences() {
    FenceWork();
    if (fences_.empty()) return;
    // The newest stays the driver's own last fence until the context goes, which ends its work.
    glClientWaitSync(static_cast<GLsync>(fences_.back().probe), GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64(0));
    for (const HeldFence& fence : fences_) {
        glDeleteSync(static_cast<GLsync>(fence.probe));
        glDeleteSync(static_cast<GLsync>(fence.hold));
    }
    fences_.clear();
}

// Frees what the device made; a second call does nothing. Fences go first, so the wait for work in
// flight comes before its objects are deleted. The texture, depth and program pointers belong to
// the caller and are only forgotten. Buffers and textures released after this find created_ false,
// and their release then resets the record and the count without calling OpenGL.
void GpuDevice::Release() {
    if (!created_) return;
    ReleaseFences();
    fixed_.Release();
    glDeleteSamplers(kGpuTextureStages, samplers_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ReleaseBackBuffer();
    const GLuint framebuffers[3] = {target_fbo_, read_fbo_, draw_fbo_};
    glDeleteFramebuffers(3, framebuffers);
    target_fbo_ = read_fbo_ = draw_fbo_ = 0;
    std::memset(colour_target_, 0, sizeof colour_target_);
    depth_target_ = nullptr;
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &quad_ibo_);
    quad_ibo_ = 0;
    glDeleteVertexArrays(1, &vao_);
    program_ = nullptr;
    std::memset(samplers_, 0, sizeof samplers_);
    std::memset(stage_texture_, 0, sizeof stage_texture_);
    vao_ = vbo_ = 0;
    created_ = false;
}

// Gives an empty string, not null, before Create and after Release.
const char* GpuDevice::RendererName() const {
    const GLubyte* name = created_ ? glGetString(GL_RENDERER) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// The value is stored first, because the code below and the draws read it back from render_.
// States that share one OpenGL call, such as the three stencil operations, send the whole group
// whenever one of them changes.
void GpuDevice::SetRenderState(GpuRenderState state, uint32_t value) {
    render_[int(state)] = value;
    if (!created_) return;
    switch (state) {
        case GpuRenderState::ZEnable:
            value != 0 ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            break;
        case GpuRenderState::FillMode:
            glPolygonMode(GL_FRONT_AND_BACK, value == 1 ? GL_POINT : value == 2 ? GL_LINE : GL_FILL);
            break;
        case GpuRenderState::ZWriteEnable:
            glDepthMask(value != 0 ? GL_TRUE : GL_FALSE);
            break;
        case GpuRenderState::SrcBlend:
        case GpuRenderState::DestBlend:
        case GpuRenderState::SeparateAlphaBlendEnable:
        case GpuRenderState::SrcBlendAlpha:
        case GpuRenderState::DestBlendAlpha:
            ApplyBlend();
            break;
        case GpuRenderState::CullMode:
            // The winding to cull depends on whether the target is flipped, which SetTargetInfo
            // works out. Given the present size and flip, it leaves the viewport alone.
            SetTargetInfo(target_w_, target_h_, flipped_);
            break;
        case GpuRenderState::ZFunc:
            glDepthFunc(compare_func(value));
            break;
        case GpuRenderState::AlphaBlendEnable:
            ApplyBlend();
            break;
        case GpuRenderState::ColorWriteEnable:
            // Bits 0 to 3 are red, green, blue and alpha: 7 writes colour and keeps the target's
            // alpha, 15 writes all four.
            glColorMask((value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0);
            break;
        case GpuRenderState::StencilEnable:
            value != 0 ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
            break;
        case GpuRenderState::StencilFail:
        case GpuRenderState::StencilZFail:
        case GpuRenderState::StencilPass:
            glStencilOp(stencil_op(render_[int(GpuRenderState::StencilFail)]),
                        stencil_op(render_[int(GpuRenderState::StencilZFail)]),
                        stencil_op(render_[int(GpuRenderState::StencilPass)]));
            break;
        case GpuRenderState::StencilFunc:
        case GpuRenderState::StencilRef:
        case GpuRenderState::StencilMask:
            glStencilFunc(compare_func(render_[int(GpuRenderState::StencilFunc)]),
                          GLint(render_[int(GpuRenderState::StencilRef)]),
                          render_[int(GpuRenderState::StencilMask)]);
            break;
        case GpuRenderState::StencilWriteMask:
            glStencilMask(value);
            break;
        default:
            break;  // read by the shaders at draw time
    }
}

// Fills the four factors in the order glBlendFuncSeparate takes: source and destination for
// colour, then both for alpha. Without separate alpha blending the alpha pair repeats the colour
// pair. A source of 12 gives source alpha and one minus source alpha whatever the destination
// state says.
void GpuDevice::BlendFactors(uint32_t out[4]) const {
    // Factors 12 and 13 stand for a source and destination pair of their own.
    const auto pair = [](uint32_t src, uint32_t dest, uint32_t& gl_src, uint32_t& gl_dest) {
        gl_src = blend_factor(src);
        gl_dest = src == 12 ? GL_ONE_MINUS_SRC_ALPHA : src == 13 ? GL_SRC_ALPHA : blend_factor(dest);
    };
    pair(render_[int(GpuRenderState::SrcBlend)], render_[int(GpuRenderState::DestBlend)], out[0], out[1]);
    if (render_[int(GpuRenderState::SeparateAlphaBlendEnable)] != 0)
        pair(render_[int(GpuRenderState::SrcBlendAlpha)], render_[int(GpuRenderState::DestBlendAlpha)],
             out[2], out[3]);
    else
        out[2] = out[0], out[3] = out[1];
}

// True when a drawn pixel replaces the target's. Besides blending being off, that is the case for
// source 2 and destination 1, which become one and zero. ApplyBlend uses it to switch blending
// off, TextureCopyPlace to tell whether a quad is a plain copy.
bool GpuDevice::BlendWritesSource() const {
    if (render_[int(GpuRenderState::AlphaBlendEnable)] == 0) return true;
    uint32_t f[4];
    BlendFactors(f);
    return f[0] == GL_ONE && f[1] == GL_ZERO && f[2] == GL_ONE && f[3] == GL_ZERO;
}

void GpuDevice::ApplyBlend() {
    uint32_t f[4];
    BlendFactors(f);
    glBlendFuncSeparate(f[0], f[1], f[2], f[3]);
    // Factors that keep the source and drop the destination write what no blending writes, and the
    // rasteriser then skips reading the target.
    BlendWritesSource() ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
}

// Stages out of range are ignored. A filter value of 2 is linear and others nearest; an address
// value of 1 repeats, 2 mirrors and the rest clamp to the edge. States without a case are stored
// only.
void GpuDevice::SetSamplerState(int stage, GpuSamplerState state, uint32_t value) {
    if (stage < 0 || stage >= kGpuTextureStages) return;
    sampler_[stage][int(state)] = value;
    if (!created_) return;
    const GLuint sampler = samplers_[stage];
    switch (state) {
        case GpuSamplerState::MagFilter:
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, value == 2 ? GL_LINEAR : GL_NEAREST);
            break;
        case GpuSamplerState::MinFilter:
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, value == 2 ? GL_LINEAR : GL_NEAREST);
            break;
        case GpuSamplerState::AddressU:
        case GpuSamplerState::AddressV: {
            const GLint mode = value == 2 ? GL_MIRRORED_REPEAT : value == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glSamplerParameteri(
                sampler, state == GpuSamplerState::AddressU ? GL_TEXTURE_WRAP_S : GL_TEXTURE_WRAP_T, mode);
            break;
        }
        default:
            break;
    }
    if (stage == 0 && value == 2 &&
        (state == GpuSamplerState::MagFilter || state == GpuSamplerState::MinFilter))
        WarmUp(2);
}

void GpuDevice::SetTextureModulate(bool modulate) {
    modulate_ = modulate;
}

// Copies the 16 floats, so the caller's array may change afterwards. The draws see the new matrix
// through FixedInputs. A value that names neither view nor projection sets the world matrix.
void GpuDevice::SetTransform(GpuTransform which, const float* m) {
    float* slot = which == GpuTransform::View         ? view_
                  : which == GpuTransform::Projection ? projection_
                                                      : world_;
    std::memcpy(slot, m, 16 * sizeof(float));
}

void GpuDevice::SetLight(int index, const GpuLight& light) {
    // The mask keeps the index within eight lights by wrapping: index 9 writes light 1.
    // LightEnable wraps the same way, so both reach the same light.
    lights_[index & 7] = light;
}

void GpuDevice::LightEnable(int index, bool on) {
    light_enabled_[index & 7] = on;
}

// The stored width and height are at least 1, because the half-pixel shifts handed to the shaders
// divide by them.
void GpuDevice::SetViewport(int x, int y, int w, int h, float min_z, float max_z) {
    viewport_[0] = x, viewport_[1] = y, viewport_[2] = w > 0 ? w : 1, viewport_[3] = h > 0 ? h : 1;
    viewport_given_ = true;
    if (!created_) return;
    // Viewport rows count from the top of the target unless the target is flipped.
    const int gl_y = flipped_ ? y : target_h_ - (y + h);
    // On an unflipped target 480 rows high, a viewport of 100 rows at the top, y = 0, starts at
    // OpenGL row 380. On a flipped target it starts at row 0.
    glViewport(x, gl_y, w, h);
    glDepthRange(min_z, max_z);
}

// Takes up the size and row order of a new target and derives what depends on them: the viewport's
// place and the winding to cull. It also serves a change of the cull mode alone, in which case the
// viewport is not sent again.
void GpuDevice::SetTargetInfo(int width, int height, bool flipped) {
    const bool moved = width != target_w_ || height != target_h_ || flipped != flipped_;
    target_w_ = width;
    target_h_ = height;
    flipped_ = flipped;
    if (!created_) return;
    // Viewport rows are counted from the top, so a new target height moves the viewport.
    if (moved)
        glViewport(viewport_[0], flipped_ ? viewport_[1] : target_h_ - (viewport_[1] + viewport_[3]),
                   viewport_[2], viewport_[3]);
    // Culling names the winding seen on screen; a flipped target mirrors it.
    const uint32_t cull = render_[int(GpuRenderState::CullMode)];
    if (cull == 2 || cull == 3) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Cull mode 2 on an unflipped target drops clockwise faces, so counter-clockwise ones are
        // the front. A flipped target or cull mode 3 turns this round, and both together cancel
        // out. Other modes cull nothing.
        const bool cull_clockwise = (cull == 2) != flipped;
        glFrontFace(cull_clockwise ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// Clears the buffers named by the low three flag bits, whatever the write masks say. glClear obeys
// those masks, so each one needed is opened first, and all three are set back from render_ at the
// end.
void GpuDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    if (!created_ || (flags & 7) == 0 || raster_off_) return;
    GLbitfield mask = 0;
    if (flags & kGpuClearTarget) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGpuClearZBuffer) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGpuClearStencil) {
        glStencilMask(0xFFFFFFFF);
        glClearStencil(GLint(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Like the device it stands in for, a clear covers the viewport only (the whole target until a
    // viewport is set).
    const bool part =
        viewport_given_ && (viewport_[0] > 0 || viewport_[1] > 0 || viewport_[0] + viewport_[2] < target_w_ ||
                            viewport_[1] + viewport_[3] < target_h_);
    // glClear takes no notice of the viewport but obeys the scissor, so the scissor is laid over
    // the viewport for the length of the clear. A viewport that covers the target needs none.
    if (part) {
        const int gl_y = flipped_ ? viewport_[1] : target_h_ - (viewport_[1] + viewport_[3]);
        glScissor(viewport_[0], gl_y, viewport_[2], viewport_[3]);
        glEnable(GL_SCISSOR_TEST);
    }
    // A clear counts as a draw call without primitives.
    if (fence_guard_) SceneDrawCall(0);
    glClear(mask);
    work_since_fence_ = true;
    if (part) glDisable(GL_SCISSOR_TEST);
    const uint32_t cw = render_[int(GpuRenderState::ColorWriteEnable)];
    glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);
    glDepthMask(render_[int(GpuRenderState::ZWriteEnable)] != 0 ? GL_TRUE : GL_FALSE);
    glStencilMask(render_[int(GpuRenderState::StencilWriteMask)]);
}

float GpuDevice::ClipShiftY() const {
    // Half a pixel, in clip units, toward the row under an integer coordinate. The window's rows
    // count upward, which puts the rasteriser's tie rule on the other side of a pixel edge; 1/128
    // pixel more toward the top keeps points and lines on the rows they take in a texture.
    constexpr float kWindowTieShift = 1.0f / 64.0f;
    // A pixel is 2 / h in clip units, so 1 / h is half a pixel and a 64th of that is the 1/128
    // pixel. For a viewport 480 high the shift is 1/480 when flipped, otherwise -(63/64)/480.
    return flipped_ ? 1.0f / float(viewport_[3]) : (kWindowTieShift - 1.0f) / float(viewport_[3]);
}

// Four triangles take 12 vertices as a list and 6 as a strip or fan. Types not named here take one
// vertex per primitive, to match the points that primitive_mode gives them.
int GpuDevice::VertexCount(int type, int primitive_count) const {
    switch (type) {
        case kLineList:
            return primitive_count * 2;
        case kLineStrip:
            return primitive_count + 1;
        case kTriangleList:
            return primitive_count * 3;
        case kTriangleStrip:
        case kTriangleFan:
            return primitive_count + 2;
        default:
            return primitive_count;
    }
}

// Makes the program current and sends it the present state. It runs after BindVertexLayout, which
// sets the layout_depth_ that FixedInputs reads, and before SceneRoom, which reads last_variant_.
// A game's program with a name of 0 is passed over in favour of the fixed-function one.
void GpuDevice::ApplyPendingGl() {
    if (program_ != nullptr && program_->gl_name != 0) {
        glUseProgram(program_->gl_name);
        // Half a pixel in clip units across, the shift down from ClipShiftY, and a factor of -1
        // where the target keeps its top row first. FixedInputs gives the fixed-function programs
        // the same three values.
        glUniform3f(program_->clip_adjust, 1.0f / float(viewport_[2]), ClipShiftY(), flipped_ ? -1.0f : 1.0f);
        last_variant_ = GpuFixedVariant::None;
        return;
    }
    last_variant_ = fixed_.Use(FixedInputs());
}

// Gathers the stored state for the fixed-function programs. The matrices and lights are passed as
// pointers to the device's own arrays, so the result is for use at once and does not keep an
// earlier state.
GpuFixedInputs GpuDevice::FixedInputs() const {
    GpuFixedInputs in;
    in.world = world_, in.view = view_, in.projection = projection_;
    in.clip_adjust[0] = 1.0f / float(viewport_[2]);
    in.clip_adjust[1] = ClipShiftY();
    in.clip_adjust[2] = flipped_ ? -1.0f : 1.0f;
    in.flat = render_[int(GpuRenderState::ShadeMode)] == 1;
    in.has_texture = stage_texture_[0] != nullptr;
    in.modulate = modulate_;
    in.alpha_test = render_[int(GpuRenderState::AlphaTestEnable)] != 0;
    in.alpha_func = render_[int(GpuRenderState::AlphaFunc)];
    in.alpha_ref = render_[int(GpuRenderState::AlphaRef)];
    in.fog_mode = 0;
    // Table fog gives mode 1 and goes before vertex fog, which gives 2, or 3 when measured by
    // range. With fog enabled but both modes at 0, there is none.
    if (render_[int(GpuRenderState::FogEnable)] != 0) {
        if (render_[int(GpuRenderState::FogTableMode)] != 0)
            in.fog_mode = 1;
        else if (render_[int(GpuRenderState::FogVertexMode)] != 0)
            in.fog_mode = render_[int(GpuRenderState::RangeFogEnable)] != 0 ? 3 : 2;
    }
    in.fog_colour = render_[int(GpuRenderState::FogColor)];
    in.fog_start = float_from_bits(render_[int(GpuRenderState::FogStart)]);
    in.fog_end = float_from_bits(render_[int(GpuRenderState::FogEnd)]);
    in.lighting = render_[int(GpuRenderState::Lighting)] != 0;
    in.ambient = render_[int(GpuRenderState::Ambient)];
    in.lights = lights_;
    in.light_enabled = light_enabled_;
    in.depth = layout_depth_;
    return in;
}

// Draws from the caller's memory. The vertices are copied into the stream buffer, so the memory is
// needed only during the call. The pointer is still passed on, as a fan drawn in parts copies from
// it again.
void GpuDevice::DrawPrimitiveUP(int type, int primitive_count, const void* vertices, uint32_t fvf,
                                int stride) {
    if (!created_ || primitive_count < 1 || vertices == nullptr || raster_off_) return;
    const int count = VertexCount(type, primitive_count);
    BindVertexLayout(StreamVertices(vertices, size_t(count) * size_t(stride)), fvf, stride);
    ApplyPendingGl();
    DrawArrayRun(type, primitive_count, {vertices, 0, 0, fvf, stride});
}

// Reserves a range of the stream buffer and returns its offset. Ranges do not overlap within one
// storage; when the end is reached, glBufferData gives the buffer new storage, and draws under way
// keep the old one, so nothing waits. A run of 5 MiB doubles a 4 MiB buffer to 8. It leaves the
// vertex array and the stream buffer bound, which StreamVertices, DrawFanPart and the layout calls
// after it rely on.
size_t GpuDevice::StreamRoom(size_t bytes) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > vbo_size_) {
        while (vbo_size_ < bytes) vbo_size_ *= 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbo_size_), nullptr, GL_STREAM_DRAW);
        vbo_pos_ = 0;
    } else if (vbo_pos_ + bytes > vbo_size_) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbo_size_), nullptr, GL_STREAM_DRAW);  // orphan
        vbo_pos_ = 0;
    }
    const size_t offset = vbo_pos_;
    // Rounds up to 16 bytes so that the next range starts aligned: 100 bytes move the position by
    // 112.
    vbo_pos_ += (bytes + 15) & ~size_t(15);
    return offset;
}

size_t GpuDevice::StreamVertices(const void* vertices, size_t bytes) {
    const size_t offset = StreamRoom(bytes);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), vertices);
    return offset;
}

namespace {
// Quads take 16-bit indices: the one index buffer numbers the most quads they can reach, and a longer
// run is drawn in parts of that many, each with its vertices bound where the part begins.
constexpr int kQuadsPerIndexBuffer = 65536 / 4;
}  // namespace

// Builds the shared index buffer on first use and binds it from then on. The vertex array stores
// this binding, so vao_ must be bound before the call.
void GpuDevice::BindQuadIndices() {
    if (quad_ibo_ != 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo_);
        return;
    }
    glGenBuffers(1, &quad_ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo_);
    std::vector<uint16_t> indices(size_t(kQuadsPerIndexBuffer) * 6);
    // Quad q has the vertices 4q to 4q + 3 and becomes two triangles along one diagonal; quad 1
    // gives 4, 5, 6 and 6, 7, 4. The last quad, 16383, ends at vertex 65535, the largest 16-bit
    // index.
    for (uint32_t q = 0; q < uint32_t(kQuadsPerIndexBuffer); ++q) {
        uint16_t* i = &indices[size_t(q) * 6];
        const uint16_t v = uint16_t(q * 4);
        i[0] = v, i[1] = uint16_t(v + 1), i[2] = uint16_t(v + 2), i[3] = uint16_t(v + 2),
        i[4] = uint16_t(v + 3), i[5] = v;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
}

// Draws from a vertex buffer; a locked one is passed over, because OpenGL may not draw from a
// mapped buffer. The stream buffer is bound again at the end, as in the other calls that bind a
// buffer of the caller's.
void GpuDevice::DrawQuads(int quad_count, const GpuVertexBuffer& buffer, size_t byte_offset, uint32_t fvf,
                          int stride) {
    if (!created_ || quad_count < 1 || buffer.gl_name == 0 || buffer.mapped || raster_off_) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.gl_name);
    DrawQuadRun(quad_count, byte_offset, fvf, stride);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GpuDevice::DrawQuadsUP(int quad_count, const void* vertices, uint32_t fvf, int stride) {
    if (!created_ || quad_count < 1 || vertices == nullptr || raster_off_) return;
    DrawQuadRun(quad_count, StreamVertices(vertices, size_t(quad_count) * 4 * size_t(stride)), fvf, stride);
}

// Expects the vertices in the buffer bound to GL_ARRAY_BUFFER. Without a guard, 20,000 quads are
// drawn as 16,384 and then 3,616. Each quad counts as two triangles in the scene estimate.
void GpuDevice::DrawQuadRun(int quad_count, size_t byte_offset, uint32_t fvf, int stride) {
    BindVertexLayout(byte_offset, fvf, stride);
    BindQuadIndices();
    ApplyPendingGl();
    for (int first = 0; first < quad_count;) {
        // The indices start at 0 in each part, so the attributes are moved to the part's first
        // vertex instead.
        if (first > 0) BindVertexLayout(byte_offset + size_t(first) * 4 * size_t(stride), fvf, stride);
        const int quads = SceneRoom(std::min(kQuadsPerIndexBuffer, quad_count - first), 2, 1);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        work_since_fence_ = true;
        first += quads;
    }
}

// Half the largest point plus one pixel: a largest size of 64 gives 33. OpenGL drops a point whose
// centre lies outside the clip volume, even where part of it would show, so the viewport is
// widened by this much on each side.
int GpuDevice::PointGuardPixels() const {
    return int(std::ceil(caps_.max_point_size * 0.5f)) + 1;
}

// Tells whether sprites drawn as points would cover the pixels that quads would, and fills the
// values the point program needs. It accepts only plain state: no game program, filled, unculled,
// single-sampled and the lean variant. On false, out is left as it was.
bool GpuDevice::PointSpriteMapping(float depth, GpuPointSpriteInputs* out) const {
    if (!created_ || raster_off_ || program_ != nullptr) return false;
    // Points are neither culled nor drawn as lines, and are covered otherwise when multisampled.
    if (render_[int(GpuRenderState::FillMode)] != 3 || render_[int(GpuRenderState::CullMode)] != 1)
        return false;
    if (colour_target_[0] == nullptr && back_samples_ > 1) return false;
    GpuFixedInputs in = FixedInputs();
    if (GpuFixedPrograms::VariantFor(in) != GpuFixedVariant::Lean) return false;
    const int guard = PointGuardPixels();
    // A viewport larger than the context's limit would be cut down by OpenGL and the points would
    // move, so the widened one has to fit.
    if (viewport_[2] + 2 * guard > caps_.max_viewport[0] || viewport_[3] + 2 * guard > caps_.max_viewport[1])
        return false;
    // Upright and affine: x reaches only the window's x, y only its y, and w is one for the depth.
    float m[16];
    GpuFixedPrograms::WorldViewProjection(in, m);
    // m[1] and m[4] would turn or shear the square; m[3] and m[7] would make w depend on x or y
    // and so give each point a scale of its own. With these at zero, one w serves all points at
    // this depth.
    if (m[1] != 0.0f || m[4] != 0.0f || m[3] != 0.0f || m[7] != 0.0f) return false;
    const float w = depth * m[11] + m[15];
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(w > 0.0f)) return false;
    // Clip space is 2 wide, hence the half: with an identity matrix a viewport 640 wide has 320
    // pixels to the unit. Row order decides the sign of sy.
    const float sx = m[0] / w * float(viewport_[2]) * 0.5f;
    const float sy = (flipped_ ? -1.0f : 1.0f) * m[5] / w * float(viewport_[3]) * 0.5f;
    const float side = std::fabs(sx);
    // Square: the same pixels per unit across as down (a rounding's worth apart).
    if (!(side > 0.0f) || !std::isfinite(side) || !(std::fabs(side - std::fabs(sy)) <= side * 1e-5f))
        return false;
    out->pixels_per_unit = side;
    // The point's own coordinate runs right and down the window; window rows count upward.
    out->coord_flip[0] = sx < 0.0f ? 1.0f : 0.0f;
    out->coord_flip[1] = sy > 0.0f ? 1.0f : 0.0f;
    // The share of the widened viewport that the real one takes, 640 / 706 for a guard of 33.
    // Positions scaled by it land on the same pixels as before.
    out->guard[0] = float(viewport_[2]) / float(viewport_[2] + 2 * guard);
    out->guard[1] = float(viewport_[3]) / float(viewport_[3] + 2 * guard);
    // A 4096th of a pixel: above any rounding of the point's coordinate, which takes a texel edge on
    // a pixel centre to the texel after it as the quads do, and close enough to the centre that an
    // edge further off keeps the texel the quads take.
    const bool nearest = sampler_[0][int(GpuSamplerState::MagFilter)] != 2 &&
                         sampler_[0][int(GpuSamplerState::MinFilter)] != 2;
    out->tie_shift = nearest ? 1.0f / 4096.0f : 0.0f;
    return true;
}

// Intersects the two ranges: 1 to 255 and 1 to 64 would give 1 to 64. Old errors are read off
// first, in at most eight tries, so that the check after each query speaks of that query. The NaN
// starting values fail the comparisons if a query writes nothing, and that range is then skipped.
void GpuDevice::QueryPointSizes() {
    // Both ranges where the context knows them (a core context may refuse the aliased one): the
    // sizes within both. Neither known leaves one pixel.
    float smallest = 0.0f, largest = INFINITY;
    bool known = false;
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    for (GLenum range : {GLenum(GL_POINT_SIZE_RANGE), GLenum(GL_ALIASED_POINT_SIZE_RANGE)}) {
        GLfloat sizes[2] = {NAN, NAN};
        glGetFloatv(range, sizes);
        if (glGetError() != GL_NO_ERROR || !(sizes[0] > 0.0f) || !(sizes[1] >= sizes[0])) continue;
        smallest = std::max(smallest, sizes[0]);
        largest = std::min(largest, sizes[1]);
        known = true;
    }
    if (!known || !(largest >= smallest)) smallest = largest = 1.0f;
    caps_.min_point_size = smallest;
    caps_.max_point_size = largest;
}

// Turns the point size limits from pixels into sprite units: at 2 pixels per unit a largest size
// of 64 gives a side of 32. An empty result says that points cannot be used in the present state.
GpuPointSides GpuDevice::PointSpriteSides(float depth) const {
    GpuPointSpriteInputs points;
    if (!PointSpriteMapping(depth, &points)) return {};
    return {caps_.min_point_size / points.pixels_per_unit, caps_.max_point_size / points.pixels_per_unit};
}

void GpuDevice::DrawPointSprites(int count, const GpuVertexBuffer& buffer, size_t byte_offset) {
    if (!created_ || count < 1 || buffer.gl_name == 0 || buffer.mapped || raster_off_) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.gl_name);
    DrawPointRun(count, byte_offset);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GpuDevice::DrawPointSpritesUP(int count, const GpuPointSprite* sprites) {
    if (!created_ || count < 1 || sprites == nullptr || raster_off_) return;
    DrawPointRun(count, StreamVertices(sprites, size_t(count) * sizeof(GpuPointSprite)));
}

// Expects GpuPointSprite records in the bound array buffer. The mapping is worked out again for
// the flat depth, and nothing is drawn if the state no longer allows points. Viewport, scissor and
// point size mode are changed around the draw and set back after it.
void GpuDevice::DrawPointRun(int count, size_t byte_offset) {
    GpuPointSpriteInputs points;
    // The batch asked before it wrote them, and every change since would have drawn them.
    if (!PointSpriteMapping(flat_depth_, &points)) return;
    // This sets up the position and layout_depth_. The three attributes after it are then pointed
    // at the record's own fields: the side in location 1, where a normal would be, the colour in 2
    // and four texture values in 3.
    BindVertexLayout(byte_offset, kGpuFvfXy | kGpuFvfDiffuse | kGpuFvfTex1, int(sizeof(GpuPointSprite)));
    constexpr GLsizei kStride = sizeof(GpuPointSprite);
    const auto at = [byte_offset](size_t field) {
        return reinterpret_cast<const void*>(byte_offset + field);
    };
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GpuPointSprite, side)));
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          at(offsetof(GpuPointSprite, colour)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GpuPointSprite, u0)));
    GpuFixedInputs in = FixedInputs();
    // Left before the viewport is touched, so there is nothing to set back.
    if (!fixed_.UsePointSprites(in, points)) return;
    last_variant_ = GpuFixedVariant::Lean;
    const int guard = PointGuardPixels();
    const int x = viewport_[0], y = flipped_ ? viewport_[1] : target_h_ - (viewport_[1] + viewport_[3]);
    const int w = viewport_[2], h = viewport_[3];
    // The widened viewport lets in points centred just outside the real one; the scissor, laid
    // over the real one, cuts away what they cover beyond it.
    glViewport(x - guard, y - guard, w + 2 * guard, h + 2 * guard);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Points need no source, since only the parts of a fan read it.
    DrawArrayRun(kPointList, count, {});
    glDisable(GL_PROGRAM_POINT_SIZE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(x, y, w, h);
}

namespace {

// The declared layouts by code (the device is one per process).
std::unordered_map<uint32_t, std::vector<GpuVertexElement>>& Declarations() {
    // Made on first use and shared by the process, so declarations stay when the device is
    // released and created again.
    static std::unordered_map<uint32_t, std::vector<GpuVertexElement>> declarations;
    return declarations;
}

// Locations past the fixed-function four that a declared layout left enabled.
bool g_extra_attributes_enabled = false;

// Finds the shader location of each element by its usage and usage index. Elements without a
// location are skipped, and of two for the same location the first wins. Locations left over, or
// all of them for an unknown code, read their fallback value.
void bind_declared_layout(size_t offset, uint32_t code, int stride) {
    bool bound[kGpuAttributeCount] = {};
    const auto found = Declarations().find(code);
    if (found != Declarations().end()) {
        for (const GpuVertexElement& e : found->second) {
            int location = 0;
            while (location < kGpuAttributeCount && (kGpuAttributes[location].usage != e.usage ||
                                                     kGpuAttributes[location].usage_index != e.usage_index))
                ++location;
            if (location == kGpuAttributeCount || bound[location]) continue;
            bound[location] = true;
            const void* at = reinterpret_cast<const void*>(offset + e.offset);
            glEnableVertexAttribArray(GLuint(location));
            // Type 5 is four bytes scaled to 0..1 in BGRA order, type 6 four bytes taken as 0 to
            // 255, and 1 to 4 that many floats. CreateVertexDeclaration lets no other type in.
            if (e.type == 5)
                glVertexAttribPointer(GLuint(location), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at);
            else if (e.type == 6)
                glVertexAttribPointer(GLuint(location), 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at);
            else
                glVertexAttribPointer(GLuint(location), e.type, GL_FLOAT, GL_FALSE, stride, at);
        }
    }
    g_extra_attributes_enabled = false;
    for (int location = 0; location < kGpuAttributeCount; ++location) {
        if (bound[location]) {
            g_extra_attributes_enabled |= location >= 4;
            continue;
        }
        // With its array off, an attribute reads one constant for all vertices, which is set here
        // so that no value from an earlier draw remains.
        glDisableVertexAttribArray(GLuint(location));
        glVertexAttrib4fv(GLuint(location), kGpuAttributes[location].fallback);
    }
}

}  // namespace

// Points the attributes into the buffer that is bound to GL_ARRAY_BUFFER at this moment, so the
// buffer must be bound first. Fields follow each other in a fixed order: position, normal, colour,
// texture. With x, y, z, colour and texture the offsets are 0, 12 and 16, for a vertex of 24
// bytes. It also sets layout_depth_ for the program picked afterwards.
void GpuDevice::BindVertexLayout(size_t offset, uint32_t fvf, int stride) {
    if (fvf & kGpuFvfDeclared) {
        layout_depth_ = 0.0f;
        return bind_declared_layout(offset, fvf, stride);
    }
    // Only a declared layout enables locations from 4 on. The flag spares the usual draws this
    // loop.
    if (g_extra_attributes_enabled) {
        for (int location = 4; location < kGpuAttributeCount; ++location) {
            glDisableVertexAttribArray(GLuint(location));
            glVertexAttrib4fv(GLuint(location), kGpuAttributes[location].fallback);
        }
        g_extra_attributes_enabled = false;
    }
    // An x, y position leaves z at 0; the fixed-function programs add the flat depth.
    const bool flat = (fvf & kGpuFvfXy) != 0;
    layout_depth_ = flat ? flat_depth_ : 0.0f;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, flat ? 2 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += flat ? 8 : 12;
    if (fvf & kGpuFvfNormal) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += 12;
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
    }
    if (fvf & kGpuFvfDiffuse) {
        glEnableVertexAttribArray(2);
        // A 32-bit ARGB colour lies in memory as blue, green, red, alpha on a little-endian
        // machine. GL_BGRA puts the channels back in order for the shader.
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += 4;
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (fvf & kGpuFvfTex1) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(3);
        glVertexAttrib2f(3, 0.0f, 0.0f);
    }
}

// The code must carry the declared bit, as BindVertexLayout looks up only such codes. All types
// are checked before anything is stored, so a refused call leaves an earlier declaration in place;
// an accepted one replaces it. The elements are copied.
bool GpuDevice::CreateVertexDeclaration(uint32_t code, const GpuVertexElement* elements, int count) {
    if ((code & kGpuFvfDeclared) == 0 || count < 0 || (count > 0 && elements == nullptr)) return false;
    for (int i = 0; i < count; ++i)
        if (elements[i].type < 1 || elements[i].type > 6) return false;
    Declarations()[code].assign(elements, elements + count);
    return true;
}

void GpuDevice::ReleaseVertexDeclaration(uint32_t code) {
    Declarations().erase(code);
}

// Makes a buffer of undefined contents. The caller's record is written only on success. dynamic is
// a usage hint for buffers that are filled often.
bool GpuDevice::CreateVertexBuffer(GpuVertexBuffer& buffer, size_t bytes, bool dynamic) {
    if (!created_ || bytes == 0) return false;
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (!ok) {
        glDeleteBuffers(1, &name);
        return false;
    }
    buffer = {name, bytes, dynamic, false};
    ++live_.vertex_buffers;
    return true;
}

// Maps part of the buffer for writing, or returns null. One lock at a time is allowed, and until
// UnlockVertexBuffer the draw calls pass the buffer over. The range has to lie within the buffer
// and must not be empty.
void* GpuDevice::LockVertexBuffer(GpuVertexBuffer& buffer, size_t offset, size_t bytes, uint32_t flags) {
    if (!created_ || buffer.gl_name == 0 || buffer.mapped || offset + bytes > buffer.bytes || bytes == 0)
        return nullptr;
    GLbitfield access = GL_MAP_WRITE_BIT;
    // A discard at offset 0 gives up the contents of the whole buffer, even when fewer bytes are
    // locked; elsewhere it gives up the locked range only. Without overwriting, OpenGL does not
    // wait for draws in flight, so the caller must keep off the bytes they read.
    if (flags & kGpuLockDiscard)
        access |= offset == 0 ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT;
    if (flags & kGpuLockNoOverwrite) access |= GL_MAP_UNSYNCHRONIZED_BIT;
    glBindBuffer(GL_ARRAY_BUFFER, buffer.gl_name);
    void* data = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), access);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    buffer.mapped = data != nullptr;
    return data;
}

// False from a locked buffer means that its contents were lost while mapped and have to be written
// again. The buffer counts as unlocked in either case.
bool GpuDevice::UnlockVertexBuffer(GpuVertexBuffer& buffer) {
    if (!created_ || !buffer.mapped) return false;
    glBindBuffer(GL_ARRAY_BUFFER, buffer.gl_name);
    const bool ok = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    buffer.mapped = false;
    return ok;
}

// After the device's Release only the count and the record are reset, without a call to OpenGL.
// The cleared record makes a second release harmless to the count.
void GpuDevice::ReleaseVertexBuffer(GpuVertexBuffer& buffer) {
    if (created_ && buffer.gl_name != 0) {
        if (buffer.mapped) UnlockVertexBuffer(buffer);
        glDeleteBuffers(1, &buffer.gl_name);
    }
    if (buffer.gl_name != 0) --live_.vertex_buffers;
    buffer = GpuVertexBuffer{};
}

// As DrawPrimitiveUP, but the vertices stay where they are. The buffer's name and offset go along
// so that a fan drawn in parts can copy its vertices from there.
void GpuDevice::DrawPrimitive(int type, int primitive_count, const GpuVertexBuffer& buffer,
                              size_t byte_offset, uint32_t fvf, int stride) {
    if (!created_ || primitive_count < 1 || buffer.gl_name == 0 || buffer.mapped || raster_off_) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.gl_name);
    BindVertexLayout(byte_offset, fvf, stride);
    ApplyPendingGl();
    DrawArrayRun(type, primitive_count, {nullptr, buffer.gl_name, byte_offset, fvf, stride});
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

// Null pixels make a texture of undefined contents, for use as a target. red_first says that the
// bytes come as RGBA and not BGRA. Rows are tightly packed.
bool GpuDevice::CreateTexture(GpuTexture& texture, int width, int height, const void* bgra_pixels,
                              bool red_first) {
    if (!created_ || width < 1 || height < 1 || width > caps_.max_texture_size ||
        height > caps_.max_texture_size)
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0 + kGpuTextureStages - 1);
    glBindTexture(GL_TEXTURE_2D, name);
    // There is one level only; without this limit a mipmap filter would find the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, red_first ? GL_RGBA : GL_BGRA,
                 GL_UNSIGNED_BYTE, bgra_pixels);
    // The last stage's unit served for the upload, so that stage gets its own texture back.
    // UpdateTexture and WriteTexturePixels do the same.
    const GpuTexture* last = stage_texture_[kGpuTextureStages - 1];
    glBindTexture(GL_TEXTURE_2D, last != nullptr ? last->gl_name : 0);
    texture.gl_name = name;
    texture.width = width;
    texture.height = height;
    ++live_.textures;
    return true;
}

// Replaces the whole texture from tightly packed BGRA rows. Unlike CreateTexture it has no choice
// of byte order.
void GpuDevice::UpdateTexture(GpuTexture& texture, const void* bgra_pixels) {
    if (!created_ || texture.gl_name == 0 || bgra_pixels == nullptr) return;
    FenceWork();
    glActiveTexture(GL_TEXTURE0 + kGpuTextureStages - 1);
    glBindTexture(GL_TEXTURE_2D, texture.gl_name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_BGRA, GL_UNSIGNED_BYTE,
                    bgra_pixels);
    const GpuTexture* last = stage_texture_[kGpuTextureStages - 1];
    glBindTexture(GL_TEXTURE_2D, last != nullptr ? last->gl_name : 0);
}

// The stages and targets hold pointers to the caller's record, so they are cleared before it is
// reset. Losing the texture in slot 0 sends drawing back to the back buffer.
void GpuDevice::ReleaseTexture(GpuTexture& texture) {
    for (auto& bound : stage_texture_)
        if (bound == &texture) bound = nullptr;
    bool was_target = false;
    for (auto& target : colour_target_)
        if (target == &texture) target = nullptr, was_target = true;
    if (was_target && created_) ApplyTargets();
    if (created_ && texture.gl_name != 0) glDeleteTextures(1, &texture.gl_name);
    if (texture.gl_name != 0) --live_.textures;
    texture = GpuTexture{};
}

// Keeps the pointer, not a copy: the record has to stay in place until another is set or
// ReleaseTexture clears it. Null leaves the stage without a texture.
void GpuDevice::SetTexture(int stage, const GpuTexture* texture) {
    if (stage < 0 || stage >= kGpuTextureStages) return;
    stage_texture_[stage] = texture;
    if (!created_) return;
    // Sampling a texture that work in flight draws into makes the driver end the work it is given.
    if (texture != nullptr && texture->target) FenceWork();
    glActiveTexture(GL_TEXTURE0 + GLenum(stage));
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->gl_name : 0);
}

// Reads from the current target with x and y counted from its top left, and gives the top row
// first. out must hold w * h pixels. A multisampled back buffer is resolved first and read from
// the copy.
bool GpuDevice::ReadPixels(int x, int y, int w, int h, uint32_t* out) {
    if (!created_ || w < 1 || h < 1 || out == nullptr) return false;
    FenceWork();
    const bool resolve = colour_target_[0] == nullptr && back_samples_ > 0;
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (resolve) {
        // The scissor would cut the resolving blit, so it is off for its length and set back
        // below.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ResolvedBackBuffer());
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const int gl_y = flipped_ ? y : target_h_ - (y + h);
    glReadPixels(x, gl_y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, out);
    const bool ok = glGetError() == GL_NO_ERROR;
    if (resolve) {
        if (scissor) glEnable(GL_SCISSOR_TEST);
        RestoreFramebuffers();
    }
    if (!ok) return false;
    if (!flipped_) {
        // OpenGL gave the bottom row first, so rows are swapped from both ends inward. The middle
        // row of an odd height stays in place.
        for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
            for (int i = 0; i < w; ++i) std::swap(out[size_t(top) * w + i], out[size_t(bottom) * w + i]);
    }
    return true;
}

void GpuDevice::BeginScene() {
    SyncWindowTarget();
}

// Follows a change of the window's size by making a new back buffer with the same samples, whose
// contents start undefined. While a texture is the target, the targets are left as they are;
// SetRenderTarget applies the new size when it returns to the back buffer.
void GpuDevice::SyncWindowTarget() {
    if (!created_ || window_ == nullptr) return;
    int w = back_w_, h = back_h_;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w == back_w_ && h == back_h_) return;
    CreateBackBuffer(w, h, back_samples_);
    if (colour_target_[0] == nullptr) ApplyTargets();
}

// Hands the frame's work to the driver; with the guard, the fence flushes it.
void GpuDevice::EndScene() {
    if (!created_) return;
    if (fence_guard_)
        FenceWork();
    else
        glFlush();
}

// Copies the back buffer to the window and swaps. The colour mask, scissor and framebuffers are
// set back afterwards, so drawing can go on with the state it had.
void GpuDevice::Present() {
    if (!created_ || window_ == nullptr || raster_off_) return;
    FenceWork();
    // A window no one sees takes no copy of the frame: the copy would wait for the rasteriser to
    // finish the frame, where the swap alone lets it go on beside the next step.
    if (back_fbo_ == 0 || !window_shown_) {
        SDL_GL_SwapWindow(window_);
        return;
    }
    // The back buffer keeps its top row first; the window's rows count from the bottom.
    int w = back_w_, h = back_h_;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ResolvedBackBuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The destination runs from h down to 0, which puts the back buffer's first row at the top of
    // the window. If the window has changed size since the scene began, the blit scales.
    glBlitFramebuffer(0, 0, back_w_, back_h_, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    work_since_fence_ = true;
    FenceWork();
    SDL_GL_SwapWindow(window_);
    const uint32_t cw = render_[int(GpuRenderState::ColorWriteEnable)];
    glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    RestoreFramebuffers();
}

void GpuDevice::SetSwapInterval(int interval) {
    if (created_) SDL_GL_SetSwapInterval(interval);
}

void GpuDevice::GetTargetSize(int& w, int& h) const {
    w = target_w_;
    h = target_h_;
}

// Makes a depth and stencil buffer with undefined contents until the first clear. The record is
// written only on success.
bool GpuDevice::CreateDepthStencil(GpuDepthStencil& depth, int width, int height) {
    if (!created_ || width < 1 || height < 1 || width > caps_.max_texture_size ||
        height > caps_.max_texture_size)
        return false;
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &name);
        return false;
    }
    depth = {name, width, height};
    ++live_.depth_stencils;
    return true;
}

// Taken off the target first, so that the framebuffer no longer refers to the deleted name.
void GpuDevice::ReleaseDepthStencil(GpuDepthStencil& depth) {
    if (depth_target_ == &depth) {
        depth_target_ = nullptr;
        if (created_) ApplyTargets();
    }
    if (created_ && depth.gl_name != 0) glDeleteRenderbuffers(1, &depth.gl_name);
    if (depth.gl_name != 0) --live_.depth_stencils;
    depth = GpuDepthStencil{};
}

// Null in slot 0 means the back buffer. Slots the context does not offer accept only null. Setting
// slot 0 also resets the viewport to the whole new target, so a viewport must be set after the
// target. The target mark stays on the texture and makes SetTexture take a fence before sampling
// it.
bool GpuDevice::SetRenderTarget(int slot, GpuTexture* colour) {
    if (!created_ || slot < 0 || slot >= kGpuRenderTargetSlots) return false;
    if (colour != nullptr && colour->gl_name == 0) return false;
    if (slot > 0 && colour != nullptr && slot >= caps_.simultaneous_render_targets) return false;
    colour_target_[slot] = colour;
    if (colour != nullptr) colour->target = true;
    ApplyTargets();
    if (slot == 0) SetViewport(0, 0, target_w_, target_h_, 0.0f, 1.0f);
    return true;
}

// Used only while a texture is in slot 0: the back buffer has a depth buffer of its own. The
// pointer is kept, and ReleaseDepthStencil clears it.
bool GpuDevice::SetDepthStencil(GpuDepthStencil* depth) {
    if (!created_) return false;
    if (depth != nullptr && depth->gl_name == 0) return false;
    depth_target_ = depth;
    ApplyTargets();
    return true;
}

GpuTexture* GpuDevice::GetRenderTarget(int slot) const {
    return slot >= 0 && slot < kGpuRenderTargetSlots ? colour_target_[slot] : nullptr;
}

// Binds the framebuffer that matches the stored targets. With slot 0 empty that is the back
// buffer, and the other slots and the depth target are not used. The size and row order of slot 0
// then go to SetTargetInfo.
void GpuDevice::ApplyTargets() {
    FenceWork();
    GpuTexture* first = colour_target_[0];
    if (first == nullptr) {
        // The window's rows count from the bottom; an off-screen back buffer keeps its top row first.
        const bool window = back_fbo_ == 0;
        glBindFramebuffer(GL_FRAMEBUFFER, back_fbo_);
        glDrawBuffer(window ? GL_BACK : GL_COLOR_ATTACHMENT0);
        glReadBuffer(window ? GL_BACK : GL_COLOR_ATTACHMENT0);
        SetTargetInfo(back_w_, back_h_, !window);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_fbo_);
    GLenum buffers[kGpuRenderTargetSlots];
    for (int slot = 0; slot < kGpuRenderTargetSlots; ++slot) {
        const GpuTexture* t = colour_target_[slot];
        if (slot >= caps_.simultaneous_render_targets) break;
        // An empty slot attaches name 0, which takes off what an earlier call left there. It also
        // gets GL_NONE, so shader outputs for it go nowhere.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(slot), GL_TEXTURE_2D,
                               t != nullptr ? t->gl_name : 0, 0);
        buffers[slot] = t != nullptr ? GL_COLOR_ATTACHMENT0 + GLenum(slot) : GL_NONE;
    }
    const int slots = caps_.simultaneous_render_targets < kGpuRenderTargetSlots
                          ? caps_.simultaneous_render_targets
                          : kGpuRenderTargetSlots;
    glDrawBuffers(slots, buffers);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth_target_ != nullptr ? depth_target_->gl_name : 0);
    SetTargetInfo(first->width, first->height, true);
}

// Binds the current target again for both reading and drawing, after code that used another
// framebuffer. Attachments, viewport and culling are not touched; those are for ApplyTargets.
void GpuDevice::RestoreFramebuffers() {
    glBindFramebuffer(GL_FRAMEBUFFER, colour_target_[0] != nullptr ? target_fbo_ : back_fbo_);
}

// Reads a rectangle in the texture's own row order. pitch is in pixels, not bytes: with w = 10 and
// pitch = 16, six pixels of out are left alone after each row. A rectangle that reaches outside
// the texture is refused.
bool GpuDevice::ReadTexturePixels(const GpuTexture& texture, int x, int y, int w, int h, uint32_t* out,
                                  int pitch) {
    if (!created_ || texture.gl_name == 0 || out == nullptr || w < 1 || h < 1 || x < 0 || y < 0 ||
        x + w > texture.width || y + h > texture.height || pitch < w)
        return false;
    // Drawing into the texture through another framebuffer may still be under way in a threaded
    // software rasteriser, which a read through this one does not wait for.
    FenceWork();
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.gl_name, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch);
    glReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, out);
    // The row length is context state and would otherwise spread the rows of the next ReadPixels.
    // WriteTexturePixels resets the upload one for the same reason.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    const bool ok = glGetError() == GL_NO_ERROR;
    // A texture that stays attached to a framebuffer which is not bound keeps its storage after it
    // is deleted, so it is taken off at once.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    RestoreFramebuffers();
    return ok;
}

// The counterpart of ReadTexturePixels, with the same checks and a pitch in pixels. The rest of
// the texture is kept.
bool GpuDevice::WriteTexturePixels(GpuTexture& texture, int x, int y, int w, int h, const uint32_t* pixels,
                                   int pitch) {
    if (!created_ || texture.gl_name == 0 || pixels == nullptr || w < 1 || h < 1 || x < 0 || y < 0 ||
        x + w > texture.width || y + h > texture.height || pitch < w)
        return false;
    FenceWork();
    glActiveTexture(GL_TEXTURE0 + kGpuTextureStages - 1);
    glBindTexture(GL_TEXTURE_2D, texture.gl_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const bool ok = glGetError() == GL_NO_ERROR;
    const GpuTexture* last = stage_texture_[kGpuTextureStages - 1];
    glBindTexture(GL_TEXTURE_2D, last != nullptr ? last->gl_name : 0);
    return ok;
}

// Copies the colour of a framebuffer into a texture. Both rectangles are x0, y0, x1, y1; swapped y
// values in one of them mirror the rows. The blit stands between two fences as a scene of its own.
// The rectangles are not checked here, which is left to the two callers.
bool GpuDevice::BlitIntoTexture(GpuTexture& destination, uint32_t source_framebuffer, const int source[4],
                                const int target[4]) {
    FenceWork();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_fbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination.gl_name, 0);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor belongs to the drawing state and would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(source[0], source[1], source[2], source[3], target[0], target[1], target[2], target[3],
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    work_since_fence_ = true;
    FenceWork();
    const uint32_t cw = render_[int(GpuRenderState::ColorWriteEnable)];
    glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    const bool ok = glGetError() == GL_NO_ERROR;
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    RestoreFramebuffers();
    return ok;
}

// Copies the top left w by h pixels of the back buffer without scaling, also while a texture is
// the target. With rasterising off it reports success and copies nothing.
bool GpuDevice::CopyBackBufferToTexture(GpuTexture& destination, int w, int h) {
    if (!created_ || destination.gl_name == 0 || w < 1 || h < 1 || w > destination.width ||
        h > destination.height || w > back_w_ || h > back_h_)
        return false;
    if (raster_off_) return true;
    // Textures keep their top row first; the window's top row is its last.
    const int target[4] = {0, 0, w, h};
    if (back_fbo_ == 0) {
        // For a window 480 rows high and h = 100 the source is rows 380 to 480, its top part. The
        // swapped target rows then put the topmost one first.
        const int source[4] = {0, back_h_ - h, w, back_h_};
        const int flipped[4] = {0, h, w, 0};
        return BlitIntoTexture(destination, 0, source, flipped);
    }
    return BlitIntoTexture(destination, ResolvedBackBuffer(), target, target);
}

// Tells whether a quad showing the top left w by h texels with its corner at x, y, z would come
// out as an exact copy, so that DrawTextureCopy can blit it instead. at receives the target pixel
// of the corner and is written only on true. All state that could change a pixel on the way leads
// to false.
bool GpuDevice::TextureCopyPlace(const GpuTexture& source, int w, int h, float x, float y, float z,
                                 int at[2]) const {
    if (!created_ || source.gl_name == 0 || w < 1 || h < 1 || w > source.width || h > source.height)
        return false;
    // One target, stored top row first, single-sampled, and not the texture itself.
    const GpuTexture* target = colour_target_[0];
    if (!flipped_ || target == &source || (target == nullptr && back_samples_ > 0)) return false;
    for (int slot = 1; slot < kGpuRenderTargetSlots; ++slot)
        if (colour_target_[slot] != nullptr) return false;
    // Each pixel of the quad takes its texel as it is, and only the colour is written.
    const auto state = [this](GpuRenderState s) { return render_[int(s)]; };
    // A blit knows no program, depth or stencil test, line mode, culling or colour mask, so each
    // of these has to be in the setting where it has no effect. Filtering must be nearest, as the
    // blit is.
    if (program_ != nullptr || state(GpuRenderState::ZEnable) != 0 ||
        state(GpuRenderState::StencilEnable) != 0 || state(GpuRenderState::FillMode) != 3 ||
        state(GpuRenderState::CullMode) != 1 || state(GpuRenderState::ColorWriteEnable) != 0xF ||
        !BlendWritesSource() || sampler_[0][int(GpuSamplerState::MagFilter)] == 2 ||
        sampler_[0][int(GpuSamplerState::MinFilter)] == 2)
        return false;
    const GpuFixedInputs in = FixedInputs();
    if (GpuFixedPrograms::VariantFor(in) != GpuFixedVariant::Lean) return false;
    // Upright and affine at one pixel per unit (near enough that across 4096 pixels the far edge
    // moves by a 25th of one), the corner half a pixel before a pixel's centre: each pixel centre
    // then falls on a texel's centre, far from any edge, whatever the rounding.
    float m[16];
    GpuFixedPrograms::WorldViewProjection(in, m);
    if (m[1] != 0.0f || m[4] != 0.0f || m[3] != 0.0f || m[7] != 0.0f) return false;
    const float cw = z * m[11] + m[15];
    const float half_w = float(viewport_[2]) * 0.5f, half_h = float(viewport_[3]) * 0.5f;
    if (!(cw > 0.0f) || !(std::fabs(m[0] / cw * half_w - 1.0f) <= 1e-5f) ||
        !(std::fabs(-m[5] / cw * half_h - 1.0f) <= 1e-5f) || std::max(w, h) > 4096)
        return false;
    // The corner in target pixels; the added half makes up for corners that lie half a pixel
    // early. Under a matrix with one unit per pixel and its origin at the viewport's corner, x =
    // 9.5 gives pixel 10 and x = -0.5 gives pixel 0.
    const float px = float(viewport_[0]) + (1.0f + (x * m[0] + z * m[8] + m[12]) / cw) * half_w + 0.5f;
    const float py = float(viewport_[1]) + (1.0f - (y * m[5] + z * m[9] + m[13]) / cw) * half_h + 0.5f;
    // Checked before rounding so that the conversion to int cannot overflow; a NaN fails the
    // comparison too.
    if (!(std::fabs(px) < 1e6f && std::fabs(py) < 1e6f)) return false;
    const float kx = std::round(px), ky = std::round(py);
    // A corner more than a 64th of a pixel off the grid is left to the quad path.
    if (!(std::fabs(px - kx) <= 1.0f / 64.0f && std::fabs(py - ky) <= 1.0f / 64.0f)) return false;
    // Within the depth range at every corner, as the quad would not be clipped.
    for (const float cx : {x, x + float(w)})
        for (const float cy : {y, y + float(h)}) {
            const float cz = cx * m[2] + cy * m[6] + z * m[10] + m[14];
            if (!(cz >= 0.0f && cz <= cw)) return false;
        }
    at[0] = int(kx), at[1] = int(ky);
    return true;
}

// Takes the place that TextureCopyPlace gave. A blit does not obey the viewport, so the rectangle
// is cut by hand to the viewport and the target. If nothing is left, nothing is drawn.
void GpuDevice::DrawTextureCopy(const GpuTexture& source, int w, int h, const int at[2]) {
    // The viewport's part of it.
    const int left = std::max(viewport_[0], 0), top = std::max(viewport_[1], 0);
    const int right = std::min(viewport_[0] + viewport_[2], target_w_);
    const int bottom = std::min(viewport_[1] + viewport_[3], target_h_);
    const int x0 = std::max(at[0], left), y0 = std::max(at[1], top);
    const int x1 = std::min(at[0] + w, right), y1 = std::min(at[1] + h, bottom);
    if (!created_ || raster_off_ || x0 >= x1 || y0 >= y1) return;
    // What was cut at the left and top is skipped in the source too: a copy placed at -5 and cut
    // at 0 starts at texel 5. Source and destination keep one size, so no texel is scaled.
    const int sx = x0 - at[0], sy = y0 - at[1];
    FenceWork();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.gl_name, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, colour_target_[0] != nullptr ? target_fbo_ : back_fbo_);
    glBlitFramebuffer(sx, sy, sx + (x1 - x0), sy + (y1 - y0), x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    work_since_fence_ = true;
    FenceWork();
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    RestoreFramebuffers();
}

// Copies between two textures without scaling or turning the rows. Both rectangles must lie wholly
// inside their texture, otherwise nothing is copied and the result is false.
bool GpuDevice::CopyTextureRect(GpuTexture& destination, int dx, int dy, const GpuTexture& source, int sx,
                                int sy, int w, int h) {
    if (!created_ || destination.gl_name == 0 || source.gl_name == 0 || w < 1 || h < 1 || sx < 0 || sy < 0 ||
        dx < 0 || dy < 0 || sx + w > source.width || sy + h > source.height || dx + w > destination.width ||
        dy + h > destination.height)
        return false;
    if (raster_off_) return true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.gl_name, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const int from[4] = {sx, sy, sx + w, sy + h}, to[4] = {dx, dy, dx + w, dy + h};
    const bool ok = BlitIntoTexture(destination, read_fbo_, from, to);
    // BlitIntoTexture has bound the current target again, so read_fbo_ must be bound once more to
    // take the source off it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    RestoreFramebuffers();
    return ok;
}

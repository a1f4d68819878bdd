/*
 * Creates the SDL windows of dialogs, paints them in software with FreeType glyphs and feeds them
 * events. A modal dialog pulls events from the SDL queue in its own loop, while one beside the
 * game sits in g_open and gets them from dialog_windows_take_event(). Both ways lead through
 * take(), which calls the subclass's handler and repaints until the dialog is answered. Creating,
 * repainting and destroying a window each put the previously current OpenGL context back. The
 * hooks kept in globals are consulted while a modal dialog or a blocking call waits.
 */
#include "platform/dialog/dialog_window.h"

#include <SDL2/SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

bool g_allowOffscreen = false;
void (*g_modalWait)() = nullptr;
bool (*g_stopQuery)() = nullptr;

bool stop_requested() {
    return g_stopQuery != nullptr && g_stopQuery();
}

constexpr int kFontPixels = 13;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Decodes one UTF-8 character at p (an invalid byte reads as itself); advances p.
uint32_t next_code_point(const char*& p) {
    const auto* s = reinterpret_cast<const uint8_t*>(p);
    uint32_t c = s[0];
    // The lead byte gives the number of continuation bytes. For E2 82 AC that is 2: the mask 0x3F
    // >> 2 leaves 2 of the lead byte, and two six-bit steps make 0x20AC.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra > 0) c &= 0x3Fu >> extra;
    int i = 1;
    // Stops at the first byte that is no continuation, the terminating null included, so a cut-off
    // sequence is not read past its end. i is at least 1, so loops over a string always advance.
    for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) c = c << 6 | (s[i] & 0x3Fu);
    p += i;
    return c;
}

// Restores the game's OpenGL context, which making or drawing a dialog window may replace.
class GlContextKeeper {
public:
    GlContextKeeper() : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {}
    ~GlContextKeeper() {
        // With no context current beforehand there is nothing to restore.
        if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
    }
    GlContextKeeper(const GlContextKeeper&) = delete;
    GlContextKeeper& operator=(const GlContextKeeper&) = delete;

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

// Owns the dialogs open beside the game; erasing an entry destroys its window.
std::vector<std::unique_ptr<DialogWindow>> g_open;

}  // namespace

DialogPainter::DialogPainter(SDL_Surface* surface) : surface_(surface) {
    FT_Library library = nullptr;
    // If either FreeType step fails, face_ stays null: text then draws nothing and measures 0,
    // while fills and frames still work.
    if (FT_Init_FreeType(&library) != 0) return;
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) return;
    face_ = face;
    FT_Set_Pixel_Sizes(face, 0, kFontPixels);
}

DialogPainter::~DialogPainter() {
    // The face belongs to the library, so it is released first.
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

void DialogPainter::fill(const DialogRect& r, DialogRgb c) {
    if (surface_ == nullptr) return;
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_FillRect(surface_, &rect, SDL_MapRGB(surface_->format, c.r, c.g, c.b));
}

void DialogPainter::frame(const DialogRect& r, DialogRgb c) {
    fill({r.x, r.y, r.w, 1}, c);
    // The far edges sit at h - 1 and w - 1, which keeps the frame inside the rectangle.
    fill({r.x, r.y + r.h - 1, r.w, 1}, c);
    fill({r.x, r.y, 1, r.h}, c);
    fill({r.x + r.w - 1, r.y, 1, r.h}, c);
}

int DialogPainter::text(int x, int y, const std::string& text, const DialogRect& clip) {
    if (face_ == nullptr || surface_ == nullptr) return x;
    // FreeType metrics are in 1/64 pixel, hence the shift by 6. The ascender turns the top of the
    // line into the baseline that glyphs are placed on.
    const int baseline = y + int(face_->size->metrics.ascender >> 6);
    // blend() writes pixels directly, which needs the surface locked.
    SDL_LockSurface(surface_);
    for (const char* p = text.c_str(); *p != '\0';) {
        const uint32_t c = next_code_point(p);
        // A character that cannot be loaded is skipped without advancing the pen; p has already
        // moved on, so the loop still ends.
        if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face_->glyph;
        // The slot is reused by the next load, so the bitmap is blended at once.
        blend(x + g->bitmap_left, baseline - g->bitmap_top, &g->bitmap, clip);
        x += int(g->advance.x >> 6);
    }
    SDL_UnlockSurface(surface_);
    return x;
}

int DialogPainter::width(const std::string& text) {
    if (face_ == nullptr) return 0;
    int w = 0;
    for (const char* p = text.c_str(); *p != '\0';) {
        const uint32_t c = next_code_point(p);
        // Sums the same whole-pixel advances as text(), so a measured width agrees with where the
        // pen ends up.
        if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) == 0) w += int(face_->glyph->advance.x >> 6);
    }
    return w;
}

void DialogPainter::button(const DialogRect& r, const char* label) {
    fill(r, kDialogButtonFill);
    frame(r, kDialogFrame);
    // A 30 pixel label in a 90 pixel button starts 30 pixels in. A label wider than the button
    // gets a negative offset and is clipped on both sides.
    text(r.x + (r.w - width(label)) / 2, r.y + 6, label, r);
}

void DialogPainter::blend(int left, int top, const void* glyph, const DialogRect& clip) {
    const FT_Bitmap& bitmap = *static_cast<const FT_Bitmap*>(glyph);
    // The pixels are addressed as 32-bit values below, so a surface of another depth gets no text.
    if (surface_->format->BytesPerPixel != 4) return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + int(row);
        // The surface's bounds are tested besides the clip rectangle, which may reach beyond the
        // surface.
        if (y < clip.y || y >= clip.y + clip.h || y < 0 || y >= surface_->h) continue;
        // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
        auto* line =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch);
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = left + int(col);
            if (x < clip.x || x >= clip.x + clip.w || x < 0 || x >= surface_->w) continue;
            const unsigned a = bitmap.buffer[row * unsigned(bitmap.pitch) + col];
            if (a == 0) continue;
            uint8_t r, g, b;
            SDL_GetRGB(line[x], surface_->format, &r, &g, &b);
            const auto mix = [a](uint8_t from, uint8_t to) {
                // Coverage a weighs the text colour against what is there: 128 over a background
                // of 236 gives (236 * 127 + 16 * 128) / 255 = 125.
                return uint8_t((from * (255 - a) + to * a) / 255);
            };
            line[x] = SDL_MapRGB(surface_->format, mix(r, kDialogText.r), mix(g, kDialogText.g),
                                 mix(b, kDialogText.b));
        }
    }
}

int dialog_text_width(const std::string& text) {
    // The surface merely satisfies the painter, as measuring does not draw. Each call opens and
    // closes the font, and a font that cannot be opened gives 0.
    SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    int w = 0;
    {
        DialogPainter measure(scratch);
        w = measure.width(text);
    }
    SDL_FreeSurface(scratch);
    return w;
}

void dialog_drop_last_character(std::string& text) {
    if (text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so the three bytes of E2 82 AC go
    // together.
    size_t end = text.size() - 1;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
}

bool dialog_window_available() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy driver is refused even when offscreen dialogs are allowed.
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0) return false;
    return g_allowOffscreen || std::strcmp(driver, "offscreen") != 0;
}

void dialog_window_allow_offscreen(bool allow) {
    g_allowOffscreen = allow;
}

uint32_t dialog_event_window(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_TEXTEDITING:
            return e.edit.windowID;
        case SDL_TEXTINPUT:
            return e.text.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_MOUSEWHEEL:
            return e.wheel.windowID;
        default:
            return 0;
    }
}

DialogWindow::~DialogWindow() {
    if (window_ == nullptr) return;
    // Text input is switched off only if create() found it off, so typing that was already active
    // goes on.
    if (!was_typing_) SDL_StopTextInput();
    GlContextKeeper keeper;
    SDL_DestroyWindow(window_);
}

bool DialogWindow::create(const char* caption, int width, int height) {
    if (!dialog_window_available()) return false;
    GlContextKeeper keeper;
    window_ =
        SDL_CreateWindow(caption != nullptr ? caption : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    if (window_ == nullptr) return false;
    // The id stays 0 when no window was made, and dialog_window_open() refuses a dialog by that.
    id_ = SDL_GetWindowID(window_);
    // Must be read before text input is started, or the destructor could not tell what to restore.
    was_typing_ = SDL_IsTextInputActive();
    SDL_StartTextInput();
    return true;
}

void DialogWindow::redraw() {
    if (window_ == nullptr) return;
    GlContextKeeper keeper;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    {
        DialogPainter paint(surface);
        const DialogRect all{0, 0, surface->w, surface->h};
        paint.fill(all, kDialogBackground);
        draw(paint, all);
    }
    SDL_UpdateWindowSurface(window_);
}

bool DialogWindow::take(const SDL_Event& event) {
    // A close request bypasses handle(), so the subclass keeps its state for "no answer".
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        answer();
        return true;
    }
    handle(event);
    if (!answered_) redraw();
    return answered_;
}

void DialogWindow::run_modal() {
    redraw();
    while (!answered_) {
        if (stop_requested()) {
            answer();
            break;
        }
        if (g_modalWait != nullptr) g_modalWait();
        SDL_PumpEvents();
        SDL_Event e;
        // Peeking leaves the quit event queued for the game. The test comes before the fetch
        // below, which would take the event off the queue.
        if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) {
            answer();
            break;
        }
        // Takes one event per pass, so the hooks run between events; an empty queue costs a 10 ms
        // sleep.
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
            SDL_Delay(10);
            continue;
        }
        const uint32_t window = dialog_event_window(e);
        // Keyboard input without a window is the dialog's while it waits; other windows' events go.
        const bool keyboard = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
        if (window == id_ || (window == 0 && keyboard)) take(e);
    }
}

void dialog_set_modal_wait(void (*wait)()) {
    g_modalWait = wait;
}

void dialog_set_stop_query(bool (*stopping)()) {
    g_stopQuery = stopping;
}

bool dialog_wait_while(std::function<void()> blocking, const std::function<void()>& meanwhile) {
    void (*const wait)() = g_modalWait;
    // When a stop is already requested, the blocking call is not even started.
    if (stop_requested()) return false;
    if (wait == nullptr && g_stopQuery == nullptr && !meanwhile) {
        blocking();
        return true;
    }
    // Shared by both threads: a detached call may finish and set the flag long after this function
    // has returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread call([blocking = std::move(blocking), done] {
        blocking();
        // Release here and acquire in the loop make the call's writes visible once the flag is
        // seen.
        done->store(true, std::memory_order_release);
    });
    while (!done->load(std::memory_order_acquire)) {
        if (stop_requested()) {
            // The call keeps running after this, so whatever it captured by reference must outlive
            // it.
            call.detach();
            return false;
        }
        if (wait != nullptr) wait();
        if (meanwhile) meanwhile();
        SDL_Delay(10);
    }
    call.join();
    return true;
}

void dialog_window_open(std::unique_ptr<DialogWindow> dialog) {
    if (dialog == nullptr || dialog->window_id() == 0) return;
    // No loop draws a dialog beside the game, so it gets its first picture here.
    dialog->redraw();
    g_open.push_back(std::move(dialog));
}

bool dialog_windows_take_event(const SDL_Event& event) {
    const uint32_t window = dialog_event_window(event);
    if (window == 0) return false;
    for (size_t i = 0; i < g_open.size(); ++i) {
        if (g_open[i]->window_id() != window) continue;
        if (g_open[i]->take(event)) {
            // Off the list first: the dialog's answer may open the next dialog.
            std::unique_ptr<DialogWindow> finished = std::move(g_open[i]);
            g_open.erase(g_open.begin() + std::ptrdiff_t(i));
            finished->answered_beside_game();
        }
        // The search ends at the matching window; after the callback, which may change the list, i
        // is no longer valid to go on with.
        return true;
    }
    return false;
}

int dialog_windows_open_count() {
    return int(g_open.size());
}

void dialog_windows_close_all() {
    g_open.clear();
}

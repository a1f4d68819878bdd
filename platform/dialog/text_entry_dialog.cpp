#include "platform/dialog/text_entry_dialog.h"

#include <SDL2/SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool g_allowOffscreen = false;

constexpr int kWidth = 480;
constexpr int kMargin = 14;
constexpr int kLineHeight = 18;
constexpr int kFieldHeight = 24;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;
constexpr int kFontPixels = 13;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kBackground{236, 236, 236}, kText{16, 16, 16}, kFieldFill{255, 255, 255}, kFrame{120, 120, 120},
    kFocus{40, 100, 200}, kButtonFill{220, 220, 220};

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Decodes one UTF-8 character at p (an invalid byte reads as itself); advances p.
uint32_t next_code_point(const char*& p) {
    const auto* s = reinterpret_cast<const uint8_t*>(p);
    uint32_t c = s[0];
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra > 0) c &= 0x3Fu >> extra;
    int i = 1;
    for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) c = c << 6 | (s[i] & 0x3Fu);
    p += i;
    return c;
}

void drop_last_character(std::string& text) {
    if (text.empty()) return;
    size_t end = text.size() - 1;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
}

// Glyphs from a Debian font through FreeType, blended into the window's surface.
class Painter {
public:
    explicit Painter(SDL_Surface* surface) : surface_(surface) {
        if (FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Face(library_, kFontFile, 0, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(face_, 0, kFontPixels);
    }
    ~Painter() {
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void fill(const Rect& r, Rgb c) {
        SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_FillRect(surface_, &rect, SDL_MapRGB(surface_->format, c.r, c.g, c.b));
    }
    void frame(const Rect& r, Rgb c) {
        fill({r.x, r.y, r.w, 1}, c);
        fill({r.x, r.y + r.h - 1, r.w, 1}, c);
        fill({r.x, r.y, 1, r.h}, c);
        fill({r.x + r.w - 1, r.y, 1, r.h}, c);
    }
    // Draws the text with its baseline at y + the ascent, clipped to the clip rectangle; the pen x
    // after it.
    int text(int x, int y, const std::string& text, const Rect& clip) {
        if (face_ == nullptr) return x;
        const int baseline = y + int(face_->size->metrics.ascender >> 6);
        SDL_LockSurface(surface_);
        for (const char* p = text.c_str(); *p != '\0';) {
            const uint32_t c = next_code_point(p);
            if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face_->glyph;
            blend(x + g->bitmap_left, baseline - g->bitmap_top, g->bitmap, clip);
            x += int(g->advance.x >> 6);
        }
        SDL_UnlockSurface(surface_);
        return x;
    }
    int width(const std::string& text) {
        if (face_ == nullptr) return 0;
        int w = 0;
        for (const char* p = text.c_str(); *p != '\0';) {
            const uint32_t c = next_code_point(p);
            if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) == 0) w += int(face_->glyph->advance.x >> 6);
        }
        return w;
    }

private:
    void blend(int left, int top, const FT_Bitmap& bitmap, const Rect& clip) {
        if (surface_->format->BytesPerPixel != 4) return;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + int(row);
            if (y < clip.y || y >= clip.y + clip.h || y < 0 || y >= surface_->h) continue;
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
                    return uint8_t((from * (255 - a) + to * a) / 255);
                };
                line[x] = SDL_MapRGB(surface_->format, mix(r, kText.r), mix(g, kText.g), mix(b, kText.b));
            }
        }
    }

    SDL_Surface* surface_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Prompt lines: split at line breaks (CR, LF or CR LF).
std::vector<std::string> prompt_lines(const char* prompt) {
    std::vector<std::string> lines(1);
    for (const char* p = prompt != nullptr ? prompt : ""; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p[1] == '\n') ++p;
            lines.emplace_back();
        } else {
            lines.back().push_back(*p);
        }
    }
    return lines;
}

struct Layout {
    std::vector<std::string> prompt;
    std::vector<Rect> fields;
    Rect ok{}, cancel{};
    int labelWidth = 0;
    int height = 0;
};

Layout lay_out(const char* prompt, const std::vector<TextEntryField>& fields, Painter* measure) {
    Layout layout;
    layout.prompt = prompt_lines(prompt);
    int y = kMargin + int(layout.prompt.size()) * kLineHeight + 6;
    for (const TextEntryField& f : fields)
        if (!f.label.empty() && measure != nullptr)
            layout.labelWidth = std::max(layout.labelWidth, measure->width(f.label) + 8);
    for (size_t i = 0; i < fields.size(); ++i) {
        layout.fields.push_back(
            {kMargin + layout.labelWidth, y, kWidth - 2 * kMargin - layout.labelWidth, kFieldHeight});
        y += kFieldHeight + 6;
    }
    y += 6;
    layout.cancel = {kWidth - kMargin - kButtonWidth, y, kButtonWidth, kButtonHeight};
    layout.ok = {layout.cancel.x - 8 - kButtonWidth, y, kButtonWidth, kButtonHeight};
    layout.height = y + kButtonHeight + kMargin;
    return layout;
}

void draw(SDL_Window* window, const Layout& layout, const std::vector<TextEntryField>& fields, size_t focus) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    Painter paint(surface);
    const Rect all{0, 0, surface->w, surface->h};
    paint.fill(all, kBackground);
    for (size_t i = 0; i < layout.prompt.size(); ++i)
        paint.text(kMargin, kMargin + int(i) * kLineHeight, layout.prompt[i], all);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Rect& r = layout.fields[i];
        if (!fields[i].label.empty()) paint.text(kMargin, r.y + 4, fields[i].label, all);
        paint.fill(r, kFieldFill);
        paint.frame(r, i == focus ? kFocus : kFrame);
        const std::string shown =
            fields[i].hidden ? std::string(SDL_utf8strlen(fields[i].text.c_str()), '*') : fields[i].text;
        const Rect inner{r.x + 3, r.y + 1, r.w - 6, r.h - 2};
        // Long texts show their end, where the caret is.
        const int overflow = std::max(0, paint.width(shown) + 2 - inner.w);
        const int caret = paint.text(inner.x - overflow, r.y + 4, shown, inner);
        if (i == focus)
            paint.fill({std::min(caret, inner.x + inner.w - 1), r.y + 4, 1, kFieldHeight - 8}, kText);
    }
    for (const auto& [rect, label] : {std::pair{layout.ok, "OK"}, std::pair{layout.cancel, "Cancel"}}) {
        paint.fill(rect, kButtonFill);
        paint.frame(rect, kFrame);
        paint.text(rect.x + (rect.w - paint.width(label)) / 2, rect.y + 6, label, all);
    }
    SDL_UpdateWindowSurface(window);
}

}  // namespace

bool text_entry_dialog_available() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0) return false;
    return g_allowOffscreen || std::strcmp(driver, "offscreen") != 0;
}

void text_entry_dialog_allow_offscreen(bool allow) {
    g_allowOffscreen = allow;
}

TextEntryAnswer text_entry_dialog_run(const char* caption, const char* prompt,
                                      std::vector<TextEntryField>& fields) {
    if (!text_entry_dialog_available() || fields.empty()) return kTextEntryRefused;
    const Layout layout = [&] {
        SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        Painter measure(scratch);
        Layout l = lay_out(prompt, fields, &measure);
        SDL_FreeSurface(scratch);
        return l;
    }();
    // Drawing the dialog may bind a context of its own: the game's stays current afterwards.
    SDL_Window* glWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext glContext = SDL_GL_GetCurrentContext();
    SDL_Window* window =
        SDL_CreateWindow(caption != nullptr ? caption : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kWidth, layout.height, SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    if (window == nullptr) {
        if (glContext != nullptr) SDL_GL_MakeCurrent(glWindow, glContext);
        return kTextEntryRefused;
    }
    const Uint32 id = SDL_GetWindowID(window);
    std::vector<TextEntryField> edited = fields;
    size_t focus = 0;
    const bool wasTyping = SDL_IsTextInputActive();
    SDL_StartTextInput();
    TextEntryAnswer answer = kTextEntryCancel;
    bool done = false, dirty = true;
    while (!done) {
        if (dirty) draw(window, layout, edited, focus);
        dirty = true;
        // A quit request stays queued for the game and cancels the dialog.
        SDL_PumpEvents();
        SDL_Event e;
        if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) break;
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
            SDL_Delay(10);
            dirty = false;
            continue;
        }
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) done = true;
                break;
            case SDL_TEXTINPUT:
                if (e.text.windowID == id || e.text.windowID == 0) edited[focus].text += e.text.text;
                break;
            case SDL_KEYDOWN:
                if (e.key.windowID != id && e.key.windowID != 0) break;
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    answer = kTextEntryOk;
                    done = true;
                } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                    done = true;
                } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    drop_last_character(edited[focus].text);
                } else if (e.key.keysym.sym == SDLK_TAB) {
                    focus =
                        (focus + ((e.key.keysym.mod & KMOD_SHIFT) ? edited.size() - 1 : 1)) % edited.size();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
                if (layout.ok.contains(e.button.x, e.button.y)) {
                    answer = kTextEntryOk;
                    done = true;
                } else if (layout.cancel.contains(e.button.x, e.button.y)) {
                    done = true;
                }
                for (size_t i = 0; i < layout.fields.size(); ++i)
                    if (layout.fields[i].contains(e.button.x, e.button.y)) focus = i;
                break;
            default:
                dirty = false;
                break;
        }
    }
    if (!wasTyping) SDL_StopTextInput();
    SDL_DestroyWindow(window);
    if (glContext != nullptr) SDL_GL_MakeCurrent(glWindow, glContext);
    if (answer == kTextEntryOk) fields = std::move(edited);
    return answer;
}

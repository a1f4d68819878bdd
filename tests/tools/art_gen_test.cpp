// The art generator, run as the build runs it, over a small data folder of its own; the PNG files
// it writes are read back with the packer's reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/harness/bounded_wait.h"
#include "tools/packer/png_image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kArtGen = fs::path(GAME_FORM_PATH).parent_path().parent_path() / "tools" / "art_gen";
// A run takes seconds; one that goes on is stopped.
constexpr std::chrono::seconds kToolTimeLimit{300};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ArtFolder {
public:
    ArtFolder()
        : root_(fs::temp_directory_path() /
                ("art_gen_test_" + std::to_string(getpid()) + "_" + std::to_string(counter_++))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~ArtFolder() { fs::remove_all(root_); }
    void Write(const std::string& name, const std::string& text) const {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    fs::path operator/(const std::string& name) const { return root_ / name; }
    // Runs art_gen --data <root>/data --content <root>/<content>; answers the exit code, keeps stderr.
    int Run(const std::string& content) {
        const std::string command = "'" + kArtGen.string() + "' --data '" + (root_ / "data").string() +
                                    "' --content '" + (root_ / content).string() + "' 2> '" +
                                    (root_ / "stderr.txt").string() + "'";
        const int status = std::system(harness::WithTimeLimit(command, kToolTimeLimit).c_str());
        harness::StoppedAtTimeLimit(status, "art_gen", kToolTimeLimit);
        errors = ReadFile(root_ / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors;

private:
    static inline int counter_ = 0;
    fs::path root_;
};

// Backgrounds of every drawer family, and a name no drawer knows.
const char* const kTiledBackgrounds[] = {"bkg_sky",       "bkg_clouds", "bkg_nightcitynew", "bkg_ST1citybkg",
                                         "bkg_st2water",  "bkg_st4",    "bkg_st6",          "bkg_pipes",
                                         "bkg_brickwall", "bkg_back45", "bkg_unknown_place"};

std::string Frames(const std::string& name, int count) {
    std::string list;
    for (int k = 0; k < count; ++k) list += (k ? ", \"" : "\"") + name + "_" + std::to_string(k) + ".png\"";
    return "[" + list + "]";
}

// A sample of every kind of art: a named craft, the LED cells, a font, an unknown name (the
// fallback), a sprite whose frame is committed, backgrounds with and without an image.
void WriteSampleArt(const ArtFolder& folder) {
    struct Sprite {
        const char* name;
        int w, h, frames;
    };
    const Sprite sprites[] = {{"spr_en1", 48, 48, 3},
                              {"spr_led_back", 23, 50, 1},
                              {"spr_led_num", 19, 48, 10},
                              {"spr_led_gameover", 19, 48, 8},
                              {"spr_led_clear", 19, 48, 10},
                              {"spr_fnt_little", 8, 10, 95},
                              {"spr_never_seen_before", 37, 29, 2},
                              {"spr_bullet2_grn", 19, 19, 6}};
    std::string index;
    for (const Sprite& s : sprites) {
        index += std::string(s.name) + "\n";
        folder.Write(std::string("data/sprites/") + s.name + ".json",
                     "{\"frames\": " + Frames(s.name, s.frames) + ", \"size\": [" + std::to_string(s.w) +
                         ", " + std::to_string(s.h) + "]}");
    }
    folder.Write("data/sprites/index.txt", index + "spr_committed  # drawn by hand\n");
    folder.Write("data/sprites/spr_committed.json", R"({"frames": ["hand.png"]})");
    Image hand;
    hand.width = hand.height = 1;
    hand.rgba = {1, 2, 3, 4};
    const std::vector<uint8_t> png = EncodePng(hand);
    folder.Write("data/sprites/hand.png", std::string(png.begin(), png.end()));
    std::string backgrounds;
    for (const char* name : kTiledBackgrounds) {
        backgrounds += std::string(name) + "\n";
        folder.Write(std::string("data/backgrounds/") + name + ".json",
                     std::string("{\"image\": \"") + name + ".png\", \"size\": [240, 320]}");
    }
    folder.Write("data/backgrounds/index.txt", backgrounds + "bkg_none\n");
    folder.Write("data/backgrounds/bkg_none.json", "{}");
}

Image Frame(const ArtFolder& folder, const std::string& file) {
    return ReadPngFile((folder / file).string());
}

struct Pixel {
    uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
};
Pixel At(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(ArtGen, WritesEveryFileTheDescriptionsNameAtTheirSize) {
    ArtFolder folder;
    WriteSampleArt(folder);
    ASSERT_EQ(folder.Run("content"), 0) << folder.errors;
    const std::pair<const char*, std::pair<int, int>> expected[] = {
        {"sprites/spr_en1_2.png", {48, 48}},
        {"sprites/spr_led_back_0.png", {23, 50}},
        {"sprites/spr_led_num_9.png", {19, 48}},
        {"sprites/spr_fnt_little_94.png", {8, 10}},
        {"sprites/spr_never_seen_before_1.png", {37, 29}},
        {"sprites/spr_bullet2_grn_5.png", {19, 19}},
        {"backgrounds/bkg_sky.png", {240, 320}},
        {"backgrounds/bkg_unknown_place.png", {240, 320}},
    };
    for (const auto& [file, size] : expected) {
        const Image image = Frame(folder, std::string("content/") + file);
        EXPECT_EQ(image.width, size.first) << file;
        EXPECT_EQ(image.height, size.second) << file;
    }
    // Art data/ holds is not drawn; a background without an image has none.
    EXPECT_FALSE(fs::exists(folder / "content/sprites/hand.png"));
    EXPECT_FALSE(fs::exists(folder / "content/backgrounds/bkg_none.png"));
    // Known and unknown names alike get visible art, and animation frames differ.
    for (const char* file :
         {"sprites/spr_en1_0.png", "sprites/spr_never_seen_before_0.png", "sprites/spr_fnt_little_33.png"}) {
        const Image image = Frame(folder, std::string("content/") + file);
        int opaque = 0;
        for (size_t i = 3; i < image.rgba.size(); i += 4) opaque += image.rgba[i] != 0;
        EXPECT_GT(opaque, 4) << file;
    }
    EXPECT_NE(Frame(folder, "content/sprites/spr_bullet2_grn_0.png").rgba,
              Frame(folder, "content/sprites/spr_bullet2_grn_3.png").rgba);
}

TEST(ArtGen, TwoRunsWriteTheSameBytes) {
    ArtFolder folder;
    WriteSampleArt(folder);
    ASSERT_EQ(folder.Run("first"), 0) << folder.errors;
    ASSERT_EQ(folder.Run("second"), 0) << folder.errors;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "first")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path other = folder / "second" / fs::relative(entry.path(), folder / "first");
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(other)) << entry.path();
    }
    EXPECT_EQ(files, 135u + std::size(kTiledBackgrounds));  // every frame and image of the sample
}

TEST(ArtGen, BackgroundsTileSeamlessly) {
    ArtFolder folder;
    WriteSampleArt(folder);
    ASSERT_EQ(folder.Run("content"), 0) << folder.errors;
    // Across the wrap, neighbouring rows (and columns) differ no more than neighbours inside do.
    for (const char* name : kTiledBackgrounds) {
        const Image image = Frame(folder, std::string("content/backgrounds/") + name + ".png");
        auto step = [&](bool rows, int a, int b) {
            long sum = 0;
            for (int i = 0; i < (rows ? image.width : image.height); ++i) {
                const Pixel p = rows ? At(image, i, a) : At(image, a, i),
                            q = rows ? At(image, i, b) : At(image, b, i);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
            }
            return sum;
        };
        for (const bool rows : {true, false}) {
            const int n = rows ? image.height : image.width;
            long inside = 0;
            for (int i = 0; i + 1 < n; ++i) inside = std::max(inside, step(rows, i, i + 1));
            EXPECT_LE(step(rows, n - 1, 0), inside) << name << (rows ? " top and bottom" : " left and right");
        }
    }
}

TEST(ArtGen, AnUndrawableDescriptionIsAnErrorNamingIt) {
    ArtFolder folder;
    WriteSampleArt(folder);
    folder.Write("data/sprites/spr_en1.json", R"({"frames": ["spr_en1_0.png"]})");
    EXPECT_NE(folder.Run("content"), 0);
    EXPECT_NE(folder.errors.find("spr_en1.json"), std::string::npos) << folder.errors;
    EXPECT_NE(folder.errors.find("size"), std::string::npos) << folder.errors;
}

// The LED cells: sixteen segments split by transparent gaps, lit in the sprite's colour, unlit
// opaque black; the back panel is opaque, black segments on grey (38, 41, 47).
TEST(ArtGen, LedCellsLightTheirGlyphsSegments) {
    ArtFolder folder;
    WriteSampleArt(folder);
    ASSERT_EQ(folder.Run("content"), 0) << folder.errors;
    // Probe points inside each segment: corners, top/middle/bottom halves, outer and centre
    // verticals (upper, lower).
    struct Probe {
        const char* segment;
        int x, y;
    };
    const Probe probes[] = {
        {"corner-tl", 1, 1},  {"corner-tr", 17, 1},  {"corner-bl", 1, 46}, {"corner-br", 17, 46},
        {"top-l", 6, 1},      {"top-r", 12, 1},      {"mid-l", 6, 23},     {"mid-r", 12, 23},
        {"bottom-l", 6, 46},  {"bottom-r", 12, 46},  {"left-up", 1, 12},   {"left-low", 1, 35},
        {"right-up", 17, 12}, {"right-low", 17, 35}, {"centre-up", 9, 12}, {"centre-low", 9, 35}};
    struct Case {
        const char* file;
        char glyph;
        std::set<std::string> lit;
    };
    const std::set<std::string> ring = {"top-l",   "top-r",    "bottom-l", "bottom-r",
                                        "left-up", "left-low", "right-up", "right-low"};
    std::set<std::string> eight = ring;
    eight.insert({"mid-l", "mid-r", "corner-tl", "corner-tr", "corner-bl", "corner-br"});
    const Case cases[] = {
        {"spr_led_num_8.png", '8', eight},
        {"spr_led_num_1.png", '1', {"corner-tr", "corner-br", "right-up", "right-low"}},
        {"spr_led_clear_1.png", 'T', {"corner-tl", "corner-tr", "top-l", "top-r", "centre-up", "centre-low"}},
        {"spr_led_gameover_4.png", 'O', ring},
        {"spr_led_gameover_2.png", 'M',
         [&] {
             std::set<std::string> m = ring;
             m.erase("bottom-l"), m.erase("bottom-r");
             m.insert({"centre-up", "corner-tl", "corner-tr", "corner-bl", "corner-br"});
             return m;
         }()},
    };
    for (const Case& c : cases) {
        const Image image = Frame(folder, std::string("content/sprites/") + c.file);
        const bool red = std::string(c.file).find("clear") == std::string::npos;
        const Pixel lit = red ? Pixel{255, 0, 0, 255} : Pixel{0, 222, 255, 255};
        for (const Probe& p : probes)
            EXPECT_EQ(At(image, p.x, p.y), c.lit.count(p.segment) ? lit : (Pixel{0, 0, 0, 255}))
                << c.file << " '" << c.glyph << "' " << p.segment;
        // Gaps between segments are see-through.
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{3, 1}, {9, 1}, {15, 1}, {1, 3}, {1, 21}, {9, 44}})
            EXPECT_EQ(At(image, x, y).a, 0) << c.file << " gap " << x << "," << y;
    }
    const Image back = Frame(folder, "content/sprites/spr_led_back_0.png");
    for (size_t i = 3; i < back.rgba.size(); i += 4) ASSERT_EQ(back.rgba[i], 255) << "pixel " << i / 4;
    // The glyph cell sits 2 pixels in from the sides and 1 from the top.
    for (const Probe& p : probes) EXPECT_EQ(At(back, p.x + 2, p.y + 1), (Pixel{0, 0, 0, 255})) << p.segment;
    EXPECT_EQ(At(back, 0, 0), (Pixel{38, 41, 47, 255}));
    EXPECT_EQ(At(back, 2 + 9, 1 + 44), (Pixel{38, 41, 47, 255}));
}

// Sprites the game turns to their heading face angle 0 (east), turning about their origin; others
// are drawn as they are seen, heading down the screen. The craft below are mirror images of
// themselves across their heading, so their outline is symmetric about the line through the
// origin along it; the exhaust that flickers from frame to frame lies behind the origin.
TEST(ArtGen, CraftTurnedToTheirHeadingFaceEastAboutTheirOrigin) {
    struct Case {
        const char* name;
        int w, h, ox, oy, frames;
        bool turned;
    };
    const Case cases[] = {
        {"spr_en1", 48, 48, 24, 24, 3, true},       // fighter: image_angle = direction
        {"spr_en7", 59, 76, 54, 38, 1, true},       // dragon: longer across its heading than along
        {"spr_airturret", 33, 20, 8, 10, 1, true},  // gun turning about the back of the sprite
    };
    ArtFolder folder;
    std::string index;
    for (const Case& c : cases) {
        index += std::string(c.name) + "\n";
        folder.Write(std::string("data/sprites/") + c.name + ".json",
                     "{\"frames\": " + Frames(c.name, c.frames) + ", \"size\": [" + std::to_string(c.w) +
                         ", " + std::to_string(c.h) + "], \"origin\": [" + std::to_string(c.ox) + ", " +
                         std::to_string(c.oy) + "]}");
    }
    folder.Write("data/sprites/index.txt", index);
    folder.Write("data/backgrounds/index.txt", "");
    ASSERT_EQ(folder.Run("content"), 0) << folder.errors;
    for (const Case& c : cases) {
        const Image image = Frame(folder, std::string("content/sprites/") + c.name + "_0.png");
        // Mirrored across the heading: rows about the origin's row (turned), columns about the
        // origin's column (as seen).
        int across = 0, opaque = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool solid = At(image, x, y).a != 0;
                opaque += solid;
                const int mx = c.turned ? x : 2 * c.ox - 1 - x, my = c.turned ? 2 * c.oy - 1 - y : y;
                if (mx >= 0 && my >= 0 && mx < c.w && my < c.h) across += solid != (At(image, mx, my).a != 0);
            }
        EXPECT_GT(opaque, c.w * c.h / 8) << c.name;
        EXPECT_EQ(across, 0) << c.name;
        EXPECT_NE(At(image, c.ox, c.oy).a, 0) << c.name << ": the turning point lies on the craft";
        if (c.frames < 2) continue;
        // The flicker between frames: behind is west of the origin when turned, north when not.
        const Image other = Frame(folder, std::string("content/sprites/") + c.name + "_1.png");
        int behind = 0, ahead = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (!(At(image, x, y) == At(other, x, y)))
                    ((c.turned ? x < c.ox : y < c.oy) ? behind : ahead) += 1;
        EXPECT_GT(behind, 0) << c.name;
        EXPECT_GT(behind, 3 * ahead) << c.name;
    }
    // The gun's barrel reaches from the origin to the muzzle, half the sprite's length ahead.
    const Image gun = Frame(folder, "content/sprites/spr_airturret_0.png");
    for (int x = 8; x <= 8 + 33 / 2; ++x) EXPECT_NE(At(gun, x, 10).a, 0) << "barrel at x " << x;
}

}  // namespace

namespace {

// The game's own art as the build drew it: every frame shows something, but for the bomb meter's
// frame of no bombs and the reserved slots, which are blank on purpose.
TEST(ArtGen, EveryFrameOfTheGamesSpritesShowsSomething) {
    const fs::path sprites = fs::path(GAME_FORM_PATH).parent_path().parent_path() / "content" / "sprites";
    ASSERT_TRUE(fs::is_directory(sprites)) << sprites;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(sprites)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png" || name == "spr_bombmeter_0.png" ||
            name.rfind("spr_reserved_", 0) == 0)
            continue;
        const Image image = ReadPngFile(entry.path().string());
        bool visible = false;
        for (size_t i = 3; i < image.rgba.size() && !visible; i += 4) visible = image.rgba[i] != 0;
        EXPECT_TRUE(visible) << name;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

// The aura the ship keeps while SHOT is held lies under the ship as a glow, not a solid capsule: its
// middle faint, hardly any pixel near opaque, and each of its eight frames moving on from the last.
TEST(ArtGen, TheShipsAuraIsATranslucentGlowThatMovesFrameToFrame) {
    const fs::path sprites = fs::path(GAME_FORM_PATH).parent_path().parent_path() / "content" / "sprites";
    std::vector<Image> frames;
    for (int f = 0; f < 8; ++f)
        frames.push_back(ReadPngFile((sprites / ("spr_aurashot_" + std::to_string(f) + ".png")).string()));
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Image& image = frames[size_t(f)];
        ASSERT_EQ(image.width, 27);
        ASSERT_EQ(image.height, 44);
        int shown = 0, solid = 0, moved = 0;
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 27; ++x) {
                const uint8_t alpha = At(image, x, y).a, next = At(frames[size_t(f + 1) % 8], x, y).a;
                shown += alpha > 0;
                solid += alpha >= 200;
                moved += std::abs(alpha - next) > 24;
                // Where the ship lies.
                if (x >= 8 && x < 19 && y >= 14 && y < 30) {
                    EXPECT_LE(alpha, 80) << x << ", " << y;
                }
            }
        EXPECT_GT(shown, 27 * 44 / 2);
        EXPECT_LT(solid, 27 * 44 / 50);
        EXPECT_GT(moved, 27 * 44 / 20);
    }
}

}  // namespace

namespace {

const fs::path kContent = fs::path(GAME_FORM_PATH).parent_path().parent_path() / "content";

int Luminance(Pixel p) {
    return (p.r * 2126 + p.g * 7152 + p.b * 722) / 10000;
}

// The share of pixels, 0 to 1, in which two pictures of one size differ by more than a faint tint.
double ShareDiffering(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Pixel p = At(a, x, y), q = At(b, x, y);
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    return double(differing) / (a.width * a.height);
}

// A player tells the speakers apart by their faces: no two portraits share most of their pixels.
TEST(ArtGen, EachBossPortraitShowsSomeoneElse) {
    std::vector<Image> faces;
    for (int k = 0; k <= 10; ++k)
        faces.push_back(ReadPngFile(
            (kContent / "sprites" / ("spr_boss_portrait_" + std::to_string(k) + ".png")).string()));
    for (size_t a = 0; a < faces.size(); ++a)
        for (size_t b = a + 1; b < faces.size(); ++b)
            EXPECT_GT(ShareDiffering(faces[a], faces[b]), 0.2) << "frames " << a << " and " << b;
}

// Whether the colour steps from (x, y) to its right or lower neighbour by more than a shade of a
// gradient: the edges of a picture's shapes, wherever colour meets colour, whatever the colours.
bool ColourStep(const Image& image, int x, int y) {
    auto step = [](Pixel p, Pixel q) {
        return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 16;
    };
    return step(At(image, x, y), At(image, x + 1, y)) || step(At(image, x, y), At(image, x, y + 1));
}

// The share of the edges of either of two masks that both have.
double ShareOfEdgesShared(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return double(both) / std::max(1, either);
}

std::string PortraitFile(int frame) {
    return (kContent / "sprites" / ("spr_player_portrait_" + std::to_string(frame) + ".png")).string();
}

// A pilot is known by their face, not by its colours: the edges of the heads in the pilots' dialogue
// portraits (the rows above the shoulders), where colour meets colour, are not one face's edges.
TEST(ArtGen, EachPilotHasAFaceOfTheirOwn) {
    std::vector<std::vector<bool>> heads;
    for (int frame = 1; frame <= 5; ++frame) {
        const Image portrait = ReadPngFile(PortraitFile(frame));
        std::vector<bool> edges;
        for (int y = 3; y < portrait.height * 3 / 4; ++y)
            for (int x = 3; x + 3 < portrait.width; ++x) edges.push_back(ColourStep(portrait, x, y));
        heads.push_back(std::move(edges));
    }
    for (size_t a = 0; a < heads.size(); ++a)
        for (size_t b = a + 1; b < heads.size(); ++b)
            EXPECT_LT(ShareOfEdgesShared(heads[a], heads[b]), 0.6) << "pilots " << a + 1 << " and " << b + 1;
}

// The two colours most of the pilot's head shows at ship select: the upper part of the picture
// holds the hair and the face above the collar.
std::vector<Pixel> HairAndSkin(const Image& select) {
    std::map<uint32_t, int> counts;
    for (int y = 0; y < select.height * 3 / 10; ++y)
        for (int x = 0; x < select.width; ++x) {
            const Pixel p = At(select, x, y);
            if (p.a == 255) ++counts[uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b];
        }
    std::vector<std::pair<int, uint32_t>> ranked;
    for (const auto& [rgb, n] : counts) ranked.push_back({n, rgb});
    std::sort(ranked.rbegin(), ranked.rend());
    std::vector<Pixel> two;
    for (size_t k = 0; k < 2 && k < ranked.size(); ++k) {
        const uint32_t rgb = ranked[k].second;
        two.push_back({uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255});
    }
    return two;
}

// How many pixels of a picture are near a colour.
int CountNear(const Image& image, Pixel colour) {
    int near = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = At(image, x, y);
            near += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) <= 12;
        }
    return near;
}

// Each pilot's ship-select art and the colour of the mark only they wear.
struct PilotMark {
    const char* select;
    const char* mark;
    Pixel colour;
};
const PilotMark kPilotMarks[] = {{"spr_makotochar", "headband", {0xD8, 0x28, 0x28, 255}},
                                 {"spr_axelchar", "glasses", {0x38, 0x3C, 0x48, 255}},
                                 {"spr_arashichar", "lightning bolt", {0xF8, 0xD8, 0x30, 255}},
                                 {"spr_karinchar", "star clip", {0x48, 0xE0, 0xE8, 255}},
                                 {"spr_ameliachar", "scar", {0xB0, 0x48, 0x48, 255}}};

// The dialogue shows frame `shipselect` of the pilots' portrait (frame 0 when none is chosen):
// each frame is that ship's pilot with the hair and skin of their ship-select picture, over large
// areas of the face, not a tint of one shared face, and the mark they wear at ship select, which no
// other pilot's portrait shows.
TEST(ArtGen, EachPilotsPortraitShowsTheirShipSelectHairSkinAndMark) {
    std::vector<Image> portraits, select;
    for (int frame = 0; frame < 6; ++frame) portraits.push_back(ReadPngFile(PortraitFile(frame)));
    for (const PilotMark& pilot : kPilotMarks)
        select.push_back(
            ReadPngFile((kContent / "sprites" / (std::string(pilot.select) + "_0.png")).string()));
    for (int frame = 0; frame < 6; ++frame) {
        const int own = std::max(frame, 1) - 1;
        const PilotMark& pilot = kPilotMarks[own];
        const std::vector<Pixel> colours = HairAndSkin(select[own]);
        ASSERT_EQ(colours.size(), 2u) << pilot.select;
        for (const Pixel& colour : colours)
            EXPECT_GT(CountNear(portraits[frame], colour), 40)
                << "frame " << frame << " lacks " << pilot.select << "'s colour " << int(colour.r) << ", "
                << int(colour.g) << ", " << int(colour.b);
        EXPECT_GE(CountNear(portraits[frame], pilot.colour), 6)
            << "frame " << frame << " lacks the " << pilot.mark;
        for (int other = 0; other < 5; ++other) {
            if (other == own) {
                EXPECT_GE(CountNear(select[other], pilot.colour), 20)
                    << pilot.select << " lacks the " << pilot.mark;
            } else {
                EXPECT_EQ(CountNear(portraits[other + 1], pilot.colour), 0)
                    << "frame " << other + 1 << " shows " << pilot.select << "'s " << pilot.mark;
                EXPECT_EQ(CountNear(select[other], pilot.colour), 0)
                    << kPilotMarks[other].select << " shows " << pilot.select << "'s " << pilot.mark;
            }
        }
    }
}

// The speaker's name is written in red at (64, 4) of the boss's dialogue panel, on a plate pale
// enough that the red letters (luminance 54) stand out from it.
TEST(ArtGen, TheSpeakersNameStandsOnAPalePlate) {
    const Image box = ReadPngFile((kContent / "sprites" / "spr_dialoguebox_0.png").string());
    for (int y = 4; y < 13; ++y)
        for (int x = 62; x < 147; ++x) EXPECT_GT(Luminance(At(box, x, y)), 150) << x << ", " << y;
}

// The strips beside the game image (the 96 columns at either side) show each wallpaper's own
// picture: full of detail, and not another wallpaper's picture in another tint.
TEST(ArtGen, WallpapersShowTheirOwnPicturesBesideTheGame) {
    const char* const names[] = {"bkg_newmakoto",  "bkg_newaxel",    "bkg_newarashi",      "bkg_newkarin",
                                 "bkg_newamelia",  "bkg_wallpaper1", "bkg_wallpaper2",     "bkg_wallpaper3",
                                 "bkg_wallpaper4", "bkg_wallpaper5", "bkg_wallpapersecret"};
    // Where the brightness steps sharply between neighbours in the strips.
    std::vector<std::vector<bool>> edges;
    for (const char* name : names) {
        const Image image = ReadPngFile((kContent / "backgrounds" / (std::string(name) + ".png")).string());
        ASSERT_EQ(image.width, 480) << name;
        ASSERT_EQ(image.height, 270) << name;
        std::vector<bool> edge;
        int count = 0;
        for (int y = 0; y + 1 < image.height; ++y)
            for (int x = 0; x + 1 < image.width; ++x) {
                if (x >= 96 && x < 384) continue;
                const int l = Luminance(At(image, x, y));
                const bool sharp = std::abs(l - Luminance(At(image, x + 1, y))) > 24 ||
                                   std::abs(l - Luminance(At(image, x, y + 1))) > 24;
                edge.push_back(sharp);
                count += sharp;
            }
        EXPECT_GT(count, int(edge.size()) / 25) << name << " shows little beside the game";
        edges.push_back(std::move(edge));
    }
    for (size_t a = 0; a < edges.size(); ++a)
        for (size_t b = a + 1; b < edges.size(); ++b)
            EXPECT_LT(ShareOfEdgesShared(edges[a], edges[b]), 0.6) << names[a] << " and " << names[b];
}

const fs::path kRooms = fs::path(TEST_FIXTURES_DIR).parent_path().parent_path() / "data" / "rooms";

// A land tile of a room: where it lies and the square cell of the land image it shows.
struct LandTile {
    int x, y, left, top, side;
};

// The tiles of a room as its file lists them, and the land image they are cut from.
std::vector<LandTile> ReadLandTiles(const char* room, std::string* background) {
    std::ifstream in(kRooms / (std::string(room) + ".json"));
    EXPECT_TRUE(in) << room;
    std::vector<LandTile> tiles;
    std::string line;
    char name[64];
    while (std::getline(in, line)) {
        LandTile t{};
        int height = 0;
        if (std::sscanf(line.c_str(),
                        " {\"background\": \"%63[^\"]\", \"x\": %d, \"y\": %d, \"source\": [%d, %d, %d, %d",
                        name, &t.x, &t.y, &t.left, &t.top, &t.side, &height) != 7)
            continue;
        EXPECT_EQ(t.side, height) << room << " tile at " << t.x << ", " << t.y;
        *background = name;
        tiles.push_back(t);
    }
    return tiles;
}

// The land tiles of stages 2 and 3 as the rooms lay them: each tile's cell meets the water (is not
// fully opaque at the middle of that edge) where its neighbour is water, and is solid where the
// neighbour is land or beyond the room's sides.
TEST(ArtGen, LandTilesMeetTheWaterWhereTheirNeighboursAre) {
    for (const char* room : {"rm_stage2", "rm_stage3"}) {
        std::string background;
        const std::vector<LandTile> tiles = ReadLandTiles(room, &background);
        ASSERT_FALSE(tiles.empty()) << room;
        const int side = tiles.front().side;
        std::set<std::pair<int, int>> land;
        for (const LandTile& t : tiles) {
            EXPECT_EQ(t.side, side) << room;
            land.insert({t.x / side, t.y / side});
        }
        const Image sheet = ReadPngFile((kContent / "backgrounds" / (background + ".png")).string());
        int shores = 0;
        for (const LandTile& t : tiles) {
            const int cx = t.x / side, cy = t.y / side, mid = side / 2, end = side - 1;
            const struct {
                int dx, dy, px, py;
            } sides[] = {{0, -1, mid, 0}, {1, 0, end, mid}, {0, 1, mid, end}, {-1, 0, 0, mid}};
            for (const auto& s : sides) {
                const int nx = cx + s.dx;
                const bool water = nx >= 0 && nx < 240 / side && !land.count({nx, cy + s.dy});
                const uint8_t alpha = At(sheet, t.left + s.px, t.top + s.py).a;
                if (water) {
                    ++shores;
                    EXPECT_LT(alpha, 255)
                        << room << " tile at " << t.x << ", " << t.y << " toward " << s.dx << ", " << s.dy;
                } else {
                    EXPECT_EQ(alpha, 255)
                        << room << " tile at " << t.x << ", " << t.y << " toward " << s.dx << ", " << s.dy;
                }
            }
        }
        EXPECT_GT(shores, 100) << room;
    }
}

// Stage 3's ground objects (crates, turrets, small and large tanks) stand on its quays: under every
// pixel of each one's footprint but the outermost two lies opaque land, not the sea and clouds.
TEST(ArtGen, EveryGroundObjectOfStageThreeStandsOnLand) {
    std::string background;
    const std::vector<LandTile> tiles = ReadLandTiles("rm_stage3", &background);
    ASSERT_FALSE(tiles.empty());
    const Image sheet = ReadPngFile((kContent / "backgrounds" / (background + ".png")).string());
    // Each room pixel a tile covers: the alpha of the land image there.
    std::map<std::pair<int, int>, uint8_t> ground;
    for (const LandTile& t : tiles)
        for (int y = 0; y < t.side; ++y)
            for (int x = 0; x < t.side; ++x) ground[{t.x + x, t.y + y}] = At(sheet, t.left + x, t.top + y).a;
    const std::map<std::string, std::pair<int, int>> footprints = {{"obj_box1", {24, 24}},
                                                                   {"obj_tank2", {24, 24}},
                                                                   {"obj_turret", {36, 24}},
                                                                   {"obj_bigtank2", {48, 48}}};
    std::ifstream in(kRooms / "rm_stage3.json");
    std::string line;
    char name[64];
    std::map<std::string, int> standing;
    while (std::getline(in, line)) {
        int x = 0, y = 0;
        if (std::sscanf(line.c_str(), " {\"object\": \"%63[^\"]\", \"x\": %d, \"y\": %d", name, &x, &y) != 3)
            continue;
        const auto found = footprints.find(name);
        if (found == footprints.end()) continue;
        const auto [w, h] = found->second;
        int bare = 0;
        for (int py = y - h / 2 + 2; py < y + h / 2 - 2; ++py)
            for (int px = std::max(0, x - w / 2 + 2); px < std::min(240, x + w / 2 - 2); ++px) {
                const auto under = ground.find({px, py});
                bare += under == ground.end() || under->second != 255;
            }
        EXPECT_EQ(bare, 0) << name << " at " << x << ", " << y;
        ++standing[name];
    }
    EXPECT_EQ(standing["obj_box1"], 305);
    EXPECT_EQ(standing["obj_tank2"], 102);
    EXPECT_EQ(standing["obj_turret"], 64);
    EXPECT_EQ(standing["obj_bigtank2"], 17);
}

}  // namespace

/*
 * Turns the JSON descriptions under a data folder into the resource structs of a GameProject.
 * ReadResources drives it: it reads the index lists that fix the resource order, then
 * ForEachDescription opens one JSON document per name and hands its root to the reader of that
 * kind. References between resources are written as names and stored as positions in those lists,
 * so the lists must be complete before the descriptions that use them are read. Unknown keys,
 * unknown names and inconsistent values end the read with an exception.
 */
#include "tools/packer/resource_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/code/builtin_constant_list.h"
#include "tools/packer/json_reader.h"
#include "tools/packer/png_image.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so no line-end translation changes the bytes. An empty file
// gives an empty vector; a file that cannot be opened throws with its path in the message.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Removing the carriage return as well lets an index file with Windows line ends give the same
// names as one without. Text of nothing but blanks must be caught first, since substr throws when
// it starts at npos.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

// A name's position in the result is the resource's index, the number Resolve returns, so
// reordering index.txt renumbers the resources. A kind without an index file simply has no
// resources.
std::vector<std::string> ReadResourceIndex(const fs::path& dataDir, const char* kind) {
    const fs::path index = dataDir / kind / "index.txt";
    if (!fs::exists(index)) return {};
    const std::vector<uint8_t> bytes = ReadBytes(index);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> names;
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. "spr_hero  # player"
        // becomes "spr_hero", and a line that is all comment becomes empty and is skipped.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // Names become parts of the compiled functions' C++ names.
        const bool identifier =
            line.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
                std::string::npos &&
            !std::isdigit(uint8_t(line.front()));
        if (!identifier)
            throw std::runtime_error(index.string() + ": \"" + line + "\" is not a resource name");
        // A second copy could never be referred to, because Resolve stops at the first match, and
        // the kind's description would be read twice.
        if (!seen.insert(line).second)
            throw std::runtime_error(index.string() + ": \"" + line + "\" is listed twice");
        names.push_back(line);
    }
    return names;
}

namespace {

// Index of a named resource, -1 for an absent or null key; fails for an unknown name.
int32_t Resolve(const JsonNode& node, const char* key, const std::vector<std::string>& names,
                const char* kind, int32_t none = -1) {
    // An empty string counts as no reference, like an absent key. The caller picks what that
    // yields: ReadObject passes -100 for a missing parent, the other callers keep -1.
    const std::string name = node.Text(key, "");
    if (name.empty()) return none;
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        node.Fail("\"" + std::string(key) + "\" names unknown " + kind + " \"" + name + "\"");
    return int32_t(found - names.begin());
}

// A list of exactly n numbers, or the defaults when the key is absent.
template <typename T, size_t N>
void Numbers(const JsonNode& node, const char* key, std::array<T*, N> out) {
    const std::vector<JsonNode> items = node.Items(key);
    // With the key absent the targets stay untouched, so the defaults are whatever values the
    // caller's variables already hold.
    if (!node.Has(key)) return;
    // A shorter or longer list is refused before anything is written, so a target group is never
    // half filled by a wrong count.
    if (items.size() != N) node.Fail("\"" + std::string(key) + "\" needs " + std::to_string(N) + " numbers");
    // The numbers are read as reals and then converted, so an integer target drops the fraction:
    // 2.7 is stored as 2.
    for (size_t i = 0; i < N; ++i) *out[i] = T(items[i].AsReal());
}

// The index lists that references are checked against. They hold all names of their kind before
// the first object or room is read, so an object may name a parent that comes later in the index.
struct Names {
    std::vector<std::string> sprites, backgrounds, objects;
};

// Where the files a description names are looked for: beside it, then in the generated content.
struct FileSource {
    fs::path folder;   // data/<kind>
    fs::path content;  // <content>/<kind>, empty when there is no generated content
};

// Finds a file named by a description. The name may contain a subfolder, as in "hero/walk.png",
// but not start with a slash or contain two dots in a row, which also rules out a name such as
// "a..b.png". The last step relies on Fail not returning, as there is no path to give back.
fs::path Locate(const FileSource& source, const JsonNode& node, const std::string& file) {
    if (file.empty() || file.find("..") != std::string::npos || file.front() == '/')
        node.Fail("\"" + file + "\" is not a file beside the description");
    // The description's own folder is tried first, so a file there takes the place of a generated
    // one of the same name.
    if (fs::exists(source.folder / file)) return source.folder / file;
    if (!source.content.empty() && fs::exists(source.content / file)) return source.content / file;
    node.Fail("\"" + file + "\" is neither in " + source.folder.string() +
              (source.content.empty() ? std::string() : " nor in " + source.content.string()));
}

// Locate stays outside the try block because it already reports through the node. An error from
// the PNG reader knows the image but not the description, so it is raised again through the node
// that named the image.
Image ReadArt(const FileSource& source, const JsonNode& node, const std::string& file) {
    const fs::path path = Locate(source, node, file);
    try {
        return ReadPngFile(path.string());
    } catch (const std::runtime_error& error) {
        node.Fail(error.what());
    }
}

// Checks the optional "size": [w, h] against an image.
void CheckSize(const JsonNode& root, const Image& image) {
    // The size in a description is a cross-check and never resizes or crops anything. The
    // dimensions used later come from the image itself.
    if (!root.Has("size")) return;
    int32_t width = 0, height = 0;
    Numbers<int32_t, 2>(root, "size", {&width, &height});
    if (image.width != width || image.height != height)
        root.Fail(image.source + " is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                  ", not the \"size\" " + std::to_string(width) + "x" + std::to_string(height));
}

// Builds a sprite in one of two ways: from a vector file kept as raw bytes, or from a list of PNG
// frames that must share one size. The vector way returns early, so width, height, frames and the
// flags other than precise keep the defaults of SpriteResource.
SpriteResource ReadSprite(const FileSource& source, const JsonNode& root, const std::string& name) {
    root.AllowOnly({"frames", "vector", "size", "origin", "bbox_mode", "bbox", "transparent", "smooth",
                    "preload", "precise"});
    SpriteResource sprite;
    sprite.name = name;
    if (root.Has("vector")) {
        // Its size and frames are in the data; the entry's box is given or the data's bounds.
        sprite.vectorData = ReadBytes(Locate(source, root, root.Text("vector", "")));
        Numbers<int32_t, 2>(root, "origin", {&sprite.xOrigin, &sprite.yOrigin});
        sprite.precise = root.Bool("precise", false);
        if (root.Has("bbox")) {
            // Giving a box is enough to select mode 2, the same number the "manual" mode of framed
            // sprites uses. Without one the mode and the box keep their defaults.
            sprite.bboxMode = 2;
            Numbers<int32_t, 4>(root, "bbox",
                                {&sprite.bboxLeft, &sprite.bboxTop, &sprite.bboxRight, &sprite.bboxBottom});
        }
        return sprite;
    }
    for (const JsonNode& frame : root.Items("frames")) {
        sprite.frames.push_back(ReadArt(source, root, frame.AsText()));
        // Checked per frame, right after loading, so the message names the first image that does
        // not fit the stated size.
        CheckSize(root, sprite.frames.back());
    }
    // This must come before the size is taken, since frames[0] does not exist in an empty list.
    if (sprite.frames.empty()) root.Fail("\"frames\" lists no image");
    sprite.width = sprite.frames[0].width;
    sprite.height = sprite.frames[0].height;
    for (const Image& frame : sprite.frames)
        if (frame.width != sprite.width || frame.height != sprite.height)
            root.Fail(frame.source + " differs in size from the first frame");
    Numbers<int32_t, 2>(root, "origin", {&sprite.xOrigin, &sprite.yOrigin});
    sprite.transparent = root.Bool("transparent", true);
    sprite.smooth = root.Bool("smooth", false);
    sprite.preload = root.Bool("preload", false);
    sprite.precise = root.Bool("precise", false);
    const std::string mode = root.Text("bbox_mode", "automatic");
    if (mode == "automatic") {
        sprite.bboxMode = 0;
        // The box starts inside out, with left and top past the far edges and right and bottom at
        // -1, so the first pixel found sets all four sides. It grows over all frames, so one box
        // covers the whole animation.
        int left = sprite.width, top = sprite.height, right = -1, bottom = -1;
        for (const Image& frame : sprite.frames)
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                    if (frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4 + 3] != 0) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
        // Right can only be negative here if no pixel was found. The starting values would
        // otherwise leave left at the width and right at -1; the box becomes the single pixel (0,
        // 0) instead.
        if (right < 0) left = top = right = bottom = 0;  // no solid pixel
        sprite.bboxLeft = left, sprite.bboxTop = top, sprite.bboxRight = right, sprite.bboxBottom = bottom;
    } else if (mode == "full") {
        sprite.bboxMode = 1;
        // The right and bottom sides are inclusive, as in the automatic box, so a 32 pixel wide
        // sprite ends at 31. Left and top keep their defaults.
        sprite.bboxRight = sprite.width - 1;
        sprite.bboxBottom = sprite.height - 1;
    } else if (mode == "manual") {
        sprite.bboxMode = 2;
        // Numbers accepts an absent key in silence, so without this check a manual box could be
        // forgotten and the defaults used.
        if (!root.Has("bbox")) root.Fail("\"bbox_mode\" manual needs \"bbox\": [left, top, right, bottom]");
        Numbers<int32_t, 4>(root, "bbox",
                            {&sprite.bboxLeft, &sprite.bboxTop, &sprite.bboxRight, &sprite.bboxBottom});
    } else {
        root.Fail("\"bbox_mode\" must be automatic, full or manual");
    }
    return sprite;
}

// Reads a background, whose image is optional. A tile set is described separately from the image
// and may be present with or without one.
BackgroundResource ReadBackground(const FileSource& source, const JsonNode& root, const std::string& name) {
    root.AllowOnly({"image", "size", "transparent", "smooth", "preload", "tile_set"});
    BackgroundResource background;
    background.name = name;
    if (root.Has("image")) {
        background.image = ReadArt(source, root, root.Text("image", ""));
        CheckSize(root, background.image);
    } else if (root.Has("size")) {
        // There would be nothing to compare the size with, so it is refused rather than ignored.
        root.Fail("\"size\" needs \"image\"");
    }
    background.transparent = root.Bool("transparent", false);
    background.smooth = root.Bool("smooth", false);
    background.preload = root.Bool("preload", false);
    if (root.Has("tile_set")) {
        const JsonNode set = root.Object("tile_set");
        set.AllowOnly(
            {"tile_width", "tile_height", "border_x", "border_y", "columns", "frames", "frame_time", "ids"});
        background.tileSet = true;
        background.tileWidth = set.Int32("tile_width", 0);
        background.tileHeight = set.Int32("tile_height", 0);
        background.borderX = set.Int32("border_x", 0);
        background.borderY = set.Int32("border_y", 0);
        background.columns = set.Int32("columns", 1);
        background.framesPerTile = set.Int32("frames", 1);
        background.frameTime = uint64_t(set.Int("frame_time", 0));
        for (const JsonNode& id : set.Items("ids")) background.ids.push_back(uint32_t(id.AsInt()));
        // The order of the tests matters: a frame count of 0 or less ends the condition before the
        // remainder is taken, which would otherwise divide by zero.
        if (background.tileWidth <= 0 || background.tileHeight <= 0 || background.columns <= 0 ||
            background.framesPerTile <= 0 || background.ids.size() % size_t(background.framesPerTile) != 0)
            set.Fail("needs tile sizes, columns and frames above 0, and whole frames of ids");
        // The ids hold one entry per frame of every tile, so 12 ids at 3 frames per tile make 4
        // tiles. An empty list passes the check above and gives 0 tiles.
        background.tileCount = int32_t(background.ids.size() / size_t(background.framesPerTile));
    }
    return background;
}

// Reads a font's settings, its optional page image and its glyphs. The numeric glyph fields are
// narrowed to 16 bits, so values in a description have to fit that range to be kept unchanged.
FontResource ReadFont(const FileSource& source, const JsonNode& root, const std::string& name) {
    root.AllowOnly({"face", "size", "bold", "italic", "first", "last", "charset", "antialias", "scale",
                    "image", "glyphs"});
    FontResource font;
    font.name = name;
    font.face = root.Text("face", "");
    font.size = root.Int32("size", 12);
    font.bold = root.Bool("bold", false);
    font.italic = root.Bool("italic", false);
    font.first = root.Int32("first", 32);
    font.last = root.Int32("last", 127);
    font.charset = root.Int32("charset", 0);
    font.antialias = root.Int32("antialias", 0);
    Numbers<float, 2>(root, "scale", {&font.xScale, &font.yScale});
    if (root.Has("image")) font.page = ReadArt(source, root, root.Text("image", ""));
    for (const JsonNode& item : root.Items("glyphs")) {
        item.AllowOnly({"char", "x", "y", "width", "height", "shift", "offset", "kerning"});
        FontGlyphSource glyph;
        glyph.character = uint16_t(item.Int("char", 0));
        glyph.x = int16_t(item.Int("x", 0));
        glyph.y = int16_t(item.Int("y", 0));
        glyph.width = int16_t(item.Int("width", 0));
        glyph.height = int16_t(item.Int("height", 0));
        // The shift falls back to the glyph's width, which is why the width has to be read before
        // it.
        glyph.shift = int16_t(item.Int("shift", glyph.width));
        glyph.offset = int16_t(item.Int("offset", 0));
        for (const JsonNode& pair : item.Items("kerning")) {
            // Passing through a signed 16 bit value does not change the stored character: 40000
            // becomes -25536 and then 40000 again.
            const int16_t other = int16_t(pair.Int("char", 0));
            glyph.kerning.push_back({uint16_t(other), int16_t(pair.Int("amount", 0))});
        }
        // Using >= makes the order strict, so a repeated character is refused as well as a
        // misplaced one. The comparison uses the narrowed 16 bit value, not the number as written.
        if (!font.glyphs.empty() && font.glyphs.back().character >= glyph.character)
            item.Fail("glyphs must be in ascending character order");
        font.glyphs.push_back(std::move(glyph));
    }
    return font;
}

PathResource ReadPath(const JsonNode& root, const std::string& name) {
    root.AllowOnly({"smooth", "closed", "precision", "points"});
    PathResource path;
    path.name = name;
    // The flag is stored as a number: 1 for a smooth path, 0 for one that is not.
    path.kind = root.Bool("smooth", false) ? 1 : 0;
    path.closed = root.Bool("closed", false);
    path.precision = root.Int32("precision", 4);
    for (const JsonNode& item : root.Items("points")) {
        item.AllowOnly({"x", "y", "speed"});
        // The points keep the order of the file. A point may leave out any of its fields; x and y
        // then become 0 and the speed 100.
        path.points.push_back(
            {float(item.Real("x", 0)), float(item.Real("y", 0)), float(item.Real("speed", 100))});
    }
    return path;
}

// Collects up to six source texts, a vertex and a fragment stage for each of three languages.
// Files are read from the description's folder alone, so the generated content is not searched
// here as it is for art and sounds.
ShaderResource ReadShader(const fs::path& folder, const JsonNode& root, const std::string& name) {
    root.AllowOnly({"kind", "attributes", "glsl_es", "glsl", "hlsl"});
    ShaderResource shader;
    shader.name = name;
    shader.kind = root.Int32("kind", 1);
    for (const JsonNode& attribute : root.Items("attributes"))
        shader.attributes.push_back(attribute.AsText());
    // The order of this array decides the slot each text goes to, so it must not change without
    // the code that reads the sources.
    const char* languages[] = {"glsl_es", "glsl", "hlsl"};
    for (int pair = 0; pair < 3; ++pair) {
        // A language may be missing altogether, which leaves its two slots untouched. Once it is
        // present, both stages are required.
        if (!root.Has(languages[pair])) continue;
        const JsonNode language = root.Object(languages[pair]);
        language.AllowOnly({"vertex", "fragment"});
        for (int stage = 0; stage < 2; ++stage) {
            const std::string file = language.Text(stage == 0 ? "vertex" : "fragment", "");
            if (file.empty())
                language.Fail(std::string("needs \"") + (stage == 0 ? "vertex" : "fragment") + "\"");
            // The same rule for names as in Locate, repeated because this reader does not go
            // through that function.
            if (file.find("..") != std::string::npos || file.front() == '/')
                language.Fail("\"" + file + "\" is not a file beside the description");
            const std::vector<uint8_t> text = ReadBytes(folder / file);
            // Each language takes two neighbouring slots, vertex first. The fragment stage of
            // "hlsl" is pair 2, stage 1, and goes to slot 2 * 2 + 1 = 5.
            shader.sources[size_t(2 * pair + stage)] = std::string(text.begin(), text.end());
        }
    }
    return shader;
}

TimelineResource ReadTimeline(const JsonNode& root, const std::string& name) {
    root.AllowOnly({"moments"});
    TimelineResource timeline;
    timeline.name = name;
    for (const JsonNode& step : root.Items("moments")) {
        const int32_t value = int32_t(step.AsInt());
        if (value < 0) step.Fail("a moment's step must not be negative");
        // Steps must rise strictly: 0, 10, 20 is accepted, while 0, 10, 10 fails at the third
        // entry. The moments can therefore be stored as read, with no sorting and no duplicates.
        if (!timeline.moments.empty() && timeline.moments.back().step >= value)
            step.Fail("moments must be in ascending step order");
        timeline.moments.push_back({value, -1});
    }
    return timeline;
}

// Turns one description into an object, with sprite, mask and parent stored as indices. Events may
// be listed in any order, since they are sorted at the end.
ObjectResource ReadObject(const JsonNode& root, const std::string& name, const Names& names) {
    root.AllowOnly(
        {"sprite", "visible", "solid", "depth", "persistent", "parent", "mask", "physics", "events"});
    ObjectResource object;
    object.name = name;
    object.sprite = Resolve(root, "sprite", names.sprites, "sprite");
    object.visible = root.Bool("visible", true);
    object.solid = root.Bool("solid", false);
    object.depth = root.Int32("depth", 0);
    object.persistent = root.Bool("persistent", false);
    // A missing parent is stored as -100, not the -1 used for a missing sprite or mask, so code
    // that tests for a parent must not compare with -1.
    object.parent = Resolve(root, "parent", names.objects, "object", -100);
    object.mask = Resolve(root, "mask", names.sprites, "sprite");
    if (root.Has("physics")) {
        const JsonNode p = root.Object("physics");
        p.AllowOnly({"sensor", "shape", "density", "restitution", "group", "linear_damping",
                     "angular_damping", "friction", "awake", "kinematic", "vertices"});
        ObjectPhysics& physics = object.physics;
        // The presence of the "physics" key switches physics on, even if the object under it is
        // empty and every setting takes its default.
        physics.enabled = true;
        physics.sensor = p.Bool("sensor", false);
        physics.shape = p.Int32("shape", 1);
        physics.density = float(p.Real("density", 0.5));
        physics.restitution = float(p.Real("restitution", 0.1));
        physics.group = p.Int32("group", 0);
        physics.linearDamping = float(p.Real("linear_damping", 0.1));
        physics.angularDamping = float(p.Real("angular_damping", 0.1));
        physics.friction = float(p.Real("friction", 0.2));
        physics.awake = p.Bool("awake", true);
        physics.kinematic = p.Bool("kinematic", false);
        for (const JsonNode& vertex : p.Items("vertices")) {
            vertex.AllowOnly({"x", "y"});
            physics.vertices.push_back({float(vertex.Real("x", 0)), float(vertex.Real("y", 0))});
        }
    }
    for (const JsonNode& item : root.Items("events")) {
        // The object list goes along because some events have another object as their subtype and
        // give it by name.
        ObjectEvent event = ParseEventName(item.AsText(), names.objects, root.File());
        // Compares the parsed numbers and not the texts, so one event written once with a number
        // and once with a constant's name is still found to be listed twice.
        for (const ObjectEvent& other : object.events)
            if (other.type == event.type && other.subtype == event.subtype)
                item.Fail("event \"" + item.AsText() + "\" is listed twice");
        object.events.push_back(event);
    }
    // Orders by type and then by subtype, so (3, 0) comes before (3, 2) and both before (5, 0). No
    // two entries can be equal after the check above, so the result does not depend on the order
    // in the file.
    std::stable_sort(object.events.begin(), object.events.end(),
                     [](const ObjectEvent& a, const ObjectEvent& b) {
                         return a.type != b.type ? a.type < b.type : a.subtype < b.subtype;
                     });
    return object;
}

// Reads a colour with red in the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue. The
// range is tested on the 64 bit value, because a negative or larger number would no longer be
// recognisable after the conversion to 32 bits.
uint32_t Colour(const JsonNode& node, const char* key, uint32_t fallback) {
    const int64_t value = node.Int(key, fallback);
    if (value < 0 || value > 0xFFFFFF) node.Fail("\"" + std::string(key) + "\" must be a colour 0xBBGGRR");
    return uint32_t(value);
}

// Reads a room with its backgrounds, views, instances and tiles. Backgrounds and views go into
// fixed slots of the room, while instances and tiles are appended in file order without a limit
// here.
RoomResource ReadRoom(const JsonNode& root, const std::string& name, const Names& names) {
    root.AllowOnly({"caption", "width", "height", "speed", "persistent", "colour", "show_colour",
                    "creation_code", "views_enabled", "clear_views", "clear_display", "physics",
                    "backgrounds", "views", "instances", "tiles"});
    RoomResource room;
    room.name = name;
    room.caption = root.Text("caption", "");
    room.width = root.Int32("width", 640);
    room.height = root.Int32("height", 480);
    room.speed = root.Int32("speed", 30);
    room.persistent = root.Bool("persistent", false);
    room.colour = Colour(root, "colour", 0xC0C0C0);
    room.showColour = root.Bool("show_colour", true);
    room.hasCreationCode = root.Bool("creation_code", false);
    room.viewsEnabled = root.Bool("views_enabled", false);
    room.clearViews = root.Bool("clear_views", false);
    room.clearDisplay = root.Bool("clear_display", true);
    if (root.Has("physics")) {
        const JsonNode p = root.Object("physics");
        p.AllowOnly({"gravity", "pixels_to_metres"});
        room.physics = true;
        // Without "gravity" the room keeps the default gravity of RoomResource, as Numbers then
        // writes nothing.
        Numbers<float, 2>(p, "gravity", {&room.gravityX, &room.gravityY});
        room.pixelsToMetres = float(p.Real("pixels_to_metres", 0.1));
    }
    const std::vector<JsonNode> backgrounds = root.Items("backgrounds");
    // Must stay ahead of the loop, which uses the position in the list as the slot number without
    // checking it again.
    if (backgrounds.size() > 8) root.Fail("a room has at most 8 backgrounds");
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        const JsonNode& item = backgrounds[i];
        item.AllowOnly({"visible", "foreground", "background", "x", "y", "tile_h", "tile_v", "hspeed",
                        "vspeed", "stretch"});
        // The third entry fills slot 2, and slots beyond the end of the list keep their defaults.
        // An entry that is listed is visible unless it says otherwise.
        RoomBackground& b = room.backgrounds[i];
        b.visible = item.Bool("visible", true);
        b.foreground = item.Bool("foreground", false);
        b.background = Resolve(item, "background", names.backgrounds, "background");
        b.x = item.Int32("x", 0);
        b.y = item.Int32("y", 0);
        b.tileH = item.Bool("tile_h", true);
        b.tileV = item.Bool("tile_v", true);
        b.hSpeed = item.Int32("hspeed", 0);
        b.vSpeed = item.Int32("vspeed", 0);
        b.stretch = item.Bool("stretch", false);
    }
    const std::vector<JsonNode> views = root.Items("views");
    if (views.size() > 8) root.Fail("a room has at most 8 views");
    for (size_t i = 0; i < views.size(); ++i) {
        const JsonNode& item = views[i];
        item.AllowOnly({"visible", "view", "port", "border", "speed", "follow"});
        // As with the backgrounds, the position in the list is the view's number. The rectangles,
        // border and speed that an entry leaves out keep the defaults of RoomView.
        RoomView& v = room.views[i];
        v.visible = item.Bool("visible", true);
        Numbers<int32_t, 4>(item, "view", {&v.xView, &v.yView, &v.wView, &v.hView});
        Numbers<int32_t, 4>(item, "port", {&v.xPort, &v.yPort, &v.wPort, &v.hPort});
        Numbers<int32_t, 2>(item, "border", {&v.hBorder, &v.vBorder});
        Numbers<int32_t, 2>(item, "speed", {&v.hSpeed, &v.vSpeed});
        v.object = Resolve(item, "follow", names.objects, "object");
    }
    for (const JsonNode& item : root.Items("instances")) {
        item.AllowOnly({"object", "x", "y", "creation_code", "scale", "colour", "alpha", "angle"});
        RoomInstance instance;
        instance.object = Resolve(item, "object", names.objects, "object");
        // Resolve has already refused unknown names, so a negative index here means that the key
        // is absent or empty.
        if (instance.object < 0) item.Fail("needs \"object\"");
        instance.x = item.Int32("x", 0);
        instance.y = item.Int32("y", 0);
        instance.hasCreationCode = item.Bool("creation_code", false);
        Numbers<float, 2>(item, "scale", {&instance.xScale, &instance.yScale});
        instance.colour = Colour(item, "colour", 0xFFFFFF);
        instance.alpha = float(item.Real("alpha", 1.0));
        instance.angle = float(item.Real("angle", 0.0));
        room.instances.push_back(instance);
    }
    for (const JsonNode& item : root.Items("tiles")) {
        item.AllowOnly({"background", "x", "y", "source", "depth", "scale", "colour", "alpha"});
        RoomTile tile;
        tile.background = Resolve(item, "background", names.backgrounds, "background");
        if (tile.background < 0) item.Fail("needs \"background\"");
        tile.x = item.Int32("x", 0);
        tile.y = item.Int32("y", 0);
        // The source rectangle has no sensible default, and Numbers would pass over a missing key
        // without complaint.
        if (!item.Has("source")) item.Fail("needs \"source\": [left, top, width, height]");
        Numbers<int32_t, 4>(item, "source", {&tile.left, &tile.top, &tile.width, &tile.height});
        tile.depth = item.Int32("depth", 1000000);
        Numbers<float, 2>(item, "scale", {&tile.xScale, &tile.yScale});
        tile.colour = Colour(item, "colour", 0xFFFFFF);
        tile.alpha = float(item.Real("alpha", 1.0));
        room.tiles.push_back(tile);
    }
    return room;
}

// Reads a sound and, unless it is streamed, also loads its file into the audio list of its group.
// It therefore changes the project as well as returning the sound, and the order of the calls
// decides the audio indices.
SoundResource ReadSound(const FileSource& source, const JsonNode& root, const std::string& name,
                        const std::vector<std::string>& groups, GameProject& project) {
    root.AllowOnly({"file", "kind", "type", "effects", "volume", "pitch", "group"});
    SoundResource sound;
    sound.name = name;
    sound.fileName = root.Text("file", "");
    if (sound.fileName.empty()) root.Fail("needs \"file\"");
    sound.kind = root.Int32("kind", 101);
    const auto dot = sound.fileName.rfind('.');
    // The type defaults to the file's extension with its dot, so "jump.wav" gives ".wav". A name
    // without a dot gives an empty type.
    sound.typeText = root.Text("type", dot == std::string::npos ? "" : sound.fileName.substr(dot));
    sound.effects = uint32_t(root.Int("effects", 0));
    sound.volume = float(root.Real("volume", 1.0));
    sound.pitch = float(root.Real("pitch", 1.0));
    const std::string group = root.Text("group", "");
    sound.audioGroup = 0;
    // Resolve runs only for a given group, since its -1 for a missing one would replace the
    // default group 0.
    if (!group.empty()) sound.audioGroup = Resolve(root, "group", groups, "audio group");
    // Streamed kinds play from their file at run time; the others travel in the audio chunk.
    const bool streamed = sound.kind >= 1 && sound.kind <= 100;
    // A sound of a group other than 0 travels in that group's own file.
    if (!streamed) {
        // For a streamed sound this block is skipped: its file is neither looked for nor read
        // here, and audioIndex keeps its default.
        const size_t group = size_t(sound.audioGroup > 0 ? sound.audioGroup : 0);
        // The list is indexed by group number, so it grows to one more than the group: the first
        // sound of group 2 makes it 3 long. Entry 0 stays empty, because group 0 uses
        // project.audio.
        if (group > 0 && project.groupAudio.size() <= group) project.groupAudio.resize(group + 1);
        std::vector<std::vector<uint8_t>>& entries = group > 0 ? project.groupAudio[group] : project.audio;
        // Taken before the file is added, so the first sound of a list gets index 0. The numbering
        // runs separately for each group, which means the index identifies a sound only together
        // with its audioGroup.
        sound.audioIndex = int32_t(entries.size());
        entries.push_back(ReadBytes(Locate(source, root, sound.fileName)));
    }
    return sound;
}

// Reads one extension package. nextId is passed in and out, so the automatic function ids continue
// across the files of a package and on into the next package.
ExtensionPackage ReadExtension(const JsonNode& root, const std::string& name, int32_t& nextId) {
    root.AllowOnly({"tag", "third", "files"});
    ExtensionPackage package;
    package.name = name;
    package.tag = root.Text("tag", name);
    package.thirdText = root.Text("third", "");
    for (const JsonNode& f : root.Items("files")) {
        f.AllowOnly({"name", "kind", "init", "final", "functions"});
        ExtensionFile file;
        file.fileName = f.Text("name", "");
        const std::string kind = f.Text("kind", "library");
        if (kind != "library" && kind != "script") f.Fail("\"kind\" must be library or script");
        // Only the two accepted words reach this line, so anything that is not a library is a
        // script and gets 2.
        file.kind = kind == "library" ? 1 : 2;
        file.initFunction = f.Text("init", "");
        file.finalFunction = f.Text("final", "");
        for (const JsonNode& fn : f.Items("functions")) {
            fn.AllowOnly({"name", "external", "id", "convention", "result", "args"});
            ExtensionFunction function;
            function.name = fn.Text("name", "");
            if (function.name.empty()) fn.Fail("needs \"name\"");
            function.externalName = fn.Text("external", function.name);
            function.id = fn.Int32("id", nextId);
            // Keeps the counter above every id used so far. If it stands at 4 and a function asks
            // for id 10, the next automatic id is 11; a later function asking for 3 leaves the
            // counter at 11.
            nextId = std::max(nextId, function.id + 1);
            function.convention = fn.Int32("convention", 11);
            // Maps a type word to its code, 1 for text and 2 for real. It serves both the result
            // and the arguments, and any other word fails.
            auto typeCode = [&fn](const std::string& type) {
                if (type == "text") return 1;
                if (type != "real") fn.Fail("a type must be real or text");
                return 2;
            };
            function.resultType = typeCode(fn.Text("result", "real"));
            for (const JsonNode& arg : fn.Items("args"))
                function.argumentTypes.push_back(typeCode(arg.AsText()));
            file.functions.push_back(std::move(function));
        }
        package.files.push_back(std::move(file));
    }
    return package;
}

// Runs read(folder, root, name) for every name of a kind's index.
template <typename Read>
void ForEachDescription(const fs::path& dataDir, const char* kind, const std::vector<std::string>& names,
                        Read read) {
    // Follows the index order, so the resources appended by the callback end up at the positions
    // that Resolve gives for their names.
    for (const std::string& name : names) {
        const fs::path file = dataDir / kind / (name + ".json");
        // The message points to index.txt, because that is where the name without a description is
        // listed.
        if (!fs::exists(file))
            throw std::runtime_error((dataDir / kind / "index.txt").string() + ": \"" + name + "\" has no " +
                                     file.filename().string());
        // The document lives for one round of the loop, so the callback has to finish with the
        // root before it returns.
        const JsonDocument document(file.string());
        read(dataDir / kind, document.Root(), name);
    }
}

// Each key falls back to the value already in options, so the file needs to state just what
// differs from the defaults.
void ReadOptions(const fs::path& path, GameOptions& options) {
    const JsonDocument document(path.string());
    const JsonNode root = document.Root();
    root.AllowOnly({"flags", "scale", "window_colour", "colour_depth", "resolution", "frequency", "word9",
                    "word10", "word13_text", "word14", "constants"});
    options.flags = uint64_t(root.Int("flags", int64_t(options.flags)));
    options.scale = root.Int32("scale", options.scale);
    options.windowColour = uint32_t(root.Int("window_colour", options.windowColour));
    options.colourDepth = root.Int32("colour_depth", options.colourDepth);
    options.resolution = root.Int32("resolution", options.resolution);
    options.frequency = root.Int32("frequency", options.frequency);
    options.word9 = uint32_t(root.Int("word9", options.word9));
    options.word10 = root.Int32("word10", options.word10);
    options.word13Text = root.Text("word13_text", options.word13Text);
    options.word14 = root.Int32("word14", options.word14);
    if (root.Has("constants")) {
        // The list of constants is replaced as a whole, not merged. Writing an empty list removes
        // the existing ones, while leaving the key out keeps them.
        options.constants.clear();
        for (const JsonNode& pair : root.Items("constants")) {
            pair.AllowOnly({"name", "value"});
            const std::string constant = pair.Text("name", "");
            if (constant.empty()) pair.Fail("needs \"name\"");
            options.constants.push_back({constant, pair.Text("value", "")});
        }
    }
}

// Texts belong to keys by position, so the third text of a language is the one for the third key.
void ReadLanguages(const fs::path& path, LanguageTables& tables) {
    const JsonDocument document(path.string());
    const JsonNode root = document.Root();
    root.AllowOnly({"keys", "languages"});
    for (const JsonNode& key : root.Items("keys")) tables.keys.push_back(key.AsText());
    for (const JsonNode& item : root.Items("languages")) {
        item.AllowOnly({"name", "region", "texts"});
        Language language;
        language.name = item.Text("name", "");
        language.region = item.Text("region", "");
        for (const JsonNode& text : item.Items("texts")) language.texts.push_back(text.AsText());
        // The keys have been read by now, wherever they stand in the file, so the count can be
        // compared. A language with a text missing would shift the texts after it onto the wrong
        // keys.
        if (language.texts.size() != tables.keys.size()) item.Fail("needs one text per key");
        tables.languages.push_back(std::move(language));
    }
}

// The keyboard's event kinds: Keyboard, KeyPress and KeyRelease.
bool KeyEvent(int type) {
    return type == 5 || type == 9 || type == 10;
}

// An event subtype named by the engine's constant for it: a key's (vk_space) for the keyboard's
// kinds, an event number's (ev_user0, ev_step_end) for the others.
bool ConstantSubtype(const std::string& name, int type, int32_t* subtype) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The event kind decides which prefix is allowed, so a vk_ name is refused for an event
    // that is not a keyboard one.
    if (name.rfind(KeyEvent(type) ? "vk_" : "ev_", 0) != 0) return false;
    for (const EngineConstant& constant : kEngineBuiltinConstants) {
        if (name != constant.name) continue;
        *subtype = int32_t(constant.value);
        // The subtype is written only on this path; for an unknown name the caller's value stays
        // as it was.
        return true;
    }
    return false;
}

}  // namespace

// Parses an event name such as "KeyPress_vk_space" into a type and a subtype number. The subtype
// is tried as a number first, then as an object name for type 4 or as an engine constant for the
// other types.
ObjectEvent ParseEventName(const std::string& text, const std::vector<std::string>& objects,
                           const std::string& file) {
    // It always throws; the declared return type is there so that callers can write "return
    // fail(...)" and end their path in one statement.
    const auto fail = [&](const std::string& problem) -> ObjectEvent {
        throw std::runtime_error(file + ": event \"" + text + "\": " + problem);
    };
    // Splits at the first underscore, so the subtype may contain more of them: "KeyPress_vk_space"
    // gives "KeyPress" and "vk_space". An underscore at the very end leaves no subtype and is
    // refused.
    const auto split = text.find('_');
    if (split == std::string::npos || split + 1 == text.size()) return fail("expected Kind_subtype");
    const std::string kind = text.substr(0, split);
    const std::string subtype = text.substr(split + 1);
    ObjectEvent event;
    event.type = -1;
    // The position of the name is the event's type, from 0 to 14. Empty kind names are skipped,
    // since a text such as "_5" has an empty kind and would match them.
    for (int type = 0; type < 15; ++type)
        if (kind == EventKindName(type) && *EventKindName(type) != '\0') event.type = type;
    if (event.type < 0) return fail("unknown event kind \"" + kind + "\"");
    // At most six digits are accepted, so the largest value is 999999 and stoi cannot overflow.
    // Digits cannot be mistaken for an object either, because ReadResourceIndex refuses names that
    // begin with a digit.
    if (subtype.find_first_not_of("0123456789") == std::string::npos && subtype.size() <= 6) {
        event.subtype = std::stoi(subtype);
    } else if (event.type == 4) {
        // Type 4 takes an object as its subtype, stored as the object's position in the index.
        const auto found = std::find(objects.begin(), objects.end(), subtype);
        if (found == objects.end()) return fail("unknown object \"" + subtype + "\"");
        event.subtype = int32_t(found - objects.begin());
    } else if (ConstantSubtype(subtype, event.type, &event.subtype)) {
        // The constant's name is kept beside its number only when the event was written with one;
        // for numbers and objects it keeps its default.
        event.subtypeName = subtype;
    } else {
        return fail(KeyEvent(event.type) ? "the subtype must be a number or a key's vk_ name"
                                         : "the subtype must be a number or an ev_ name");
    }
    return event;
}

// Fills the project from dataDir, with contentDir as an optional second place for art and sound
// files. Resources are appended to the project's lists, so those lists have to be empty at the
// start for the positions to agree with the indices.
void ReadResources(const fs::path& dataDir, GameProject& project, const fs::path& contentDir) {
    const auto source = [&](const char* kind) {
        // An empty content path must stay empty and not become just the kind's name, since Locate
        // tests for emptiness to know whether there is a second place to search.
        return FileSource{dataDir / kind, contentDir.empty() ? fs::path() : contentDir / kind};
    };
    // Both files are optional; without them the project keeps the options and languages it came
    // with.
    if (fs::exists(dataDir / "options.json")) ReadOptions(dataDir / "options.json", project.options);
    if (fs::exists(dataDir / "languages.json")) ReadLanguages(dataDir / "languages.json", project.languages);

    // These lists are read ahead of all descriptions because objects and rooms refer to them by
    // name. The descriptions of sprites, backgrounds and objects below use the same lists, which
    // keeps positions and indices in step.
    Names names;
    names.sprites = ReadResourceIndex(dataDir, "sprites");
    names.backgrounds = ReadResourceIndex(dataDir, "backgrounds");
    names.objects = ReadResourceIndex(dataDir, "objects");
    // Has to be filled before the sounds, which look up their group in it.
    project.audioGroups = ReadResourceIndex(dataDir, "audiogroups");

    // The id counter lives inside the callback, which is why it is mutable. ForEachDescription
    // uses one copy of the callback for the whole loop, so the count carries on from package to
    // package.
    ForEachDescription(dataDir, "extensions", ReadResourceIndex(dataDir, "extensions"),
                       [&project, nextId = int32_t(0)](const fs::path&, const JsonNode& root,
                                                       const std::string& name) mutable {
                           project.extensions.push_back(ReadExtension(root, name, nextId));
                       });
    ForEachDescription(
        dataDir, "sounds", ReadResourceIndex(dataDir, "sounds"),
        [&](const fs::path&, const JsonNode& root, const std::string& name) {
            project.sounds.push_back(ReadSound(source("sounds"), root, name, project.audioGroups, project));
        });
    ForEachDescription(dataDir, "sprites", names.sprites,
                       [&](const fs::path&, const JsonNode& root, const std::string& name) {
                           project.sprites.push_back(ReadSprite(source("sprites"), root, name));
                       });
    ForEachDescription(dataDir, "backgrounds", names.backgrounds,
                       [&](const fs::path&, const JsonNode& root, const std::string& name) {
                           project.backgrounds.push_back(ReadBackground(source("backgrounds"), root, name));
                       });
    ForEachDescription(dataDir, "paths", ReadResourceIndex(dataDir, "paths"),
                       [&project](const fs::path&, const JsonNode& root, const std::string& name) {
                           project.paths.push_back(ReadPath(root, name));
                       });
    // A script has no JSON description, so its entry is made from the index alone.
    for (const std::string& name : ReadResourceIndex(dataDir, "scripts"))
        project.scripts.push_back({name, -1});
    // Shaders use the folder handed to the callback, while the kinds with art or sound files go
    // through source().
    ForEachDescription(dataDir, "shaders", ReadResourceIndex(dataDir, "shaders"),
                       [&project](const fs::path& folder, const JsonNode& root, const std::string& name) {
                           project.shaders.push_back(ReadShader(folder, root, name));
                       });
    ForEachDescription(dataDir, "fonts", ReadResourceIndex(dataDir, "fonts"),
                       [&](const fs::path&, const JsonNode& root, const std::string& name) {
                           project.fonts.push_back(ReadFont(source("fonts"), root, name));
                       });
    ForEachDescription(dataDir, "timelines", ReadResourceIndex(dataDir, "timelines"),
                       [&project](const fs::path&, const JsonNode& root, const std::string& name) {
                           project.timelines.push_back(ReadTimeline(root, name));
                       });
    ForEachDescription(dataDir, "objects", names.objects,
                       [&](const fs::path&, const JsonNode& root, const std::string& name) {
                           project.objects.push_back(ReadObject(root, name, names));
                       });
    // The room names are taken from project.rooms, which is not filled in this function, so the
    // caller must have set it in the wanted order beforehand. With an empty list no room is read.
    ForEachDescription(dataDir, "rooms", project.rooms,
                       [&](const fs::path&, const JsonNode& root, const std::string& name) {
                           project.roomResources.push_back(ReadRoom(root, name, names));
                       });
}

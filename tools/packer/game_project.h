#pragma once
// The game as described in data/: header settings, the shared variable list, every resource and
// the code entries that the compiled game provides.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct GameHeaderSettings {
    std::string fileName;
    std::string configName = "Default";
    std::string projectName;
    std::string displayName;
    int32_t gameId = 0;
    int version = 16;
    int majorVersion = 1;  // 2 and more: the layer room format's records
    float gameSpeed = 60;  // frames per second of the layer room format
    int debuggerOff = 1;
    int32_t lastInstanceId = 100000;
    int32_t lastTileId = 10000000;
    int32_t windowWidth = 0;   // 0: the first room's width (LoadGameProject fills it in)
    int32_t windowHeight = 0;  // 0: the first room's height
    uint32_t infoFlags = 0;
    uint64_t featureMask = ~uint64_t(0);
    std::vector<std::string> roomOrder;
    bool roomOrderGiven = false;          // without a room order, every room in index order
    std::vector<std::string> globalInit;  // scripts whose code runs as global initialisation
};

// Event: an (instance, other) routine of a room, a placed instance or a time-line moment;
// ObjectEvent: an object's event, which also has an entry for a run of the object's instances.
enum class CodeKind { Event, ObjectEvent, Script };

// One compiled function; its position in GameProject::code is its code index.
struct CodeEntry {
    std::string name;
    CodeKind kind;
};

// Decoded art: rows from the top, 4 bytes per pixel in the order red, green, blue, alpha.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    std::string source;  // file it came from, for messages
};

// Options chunk in the flag layout.
struct GameOptions {
    uint64_t flags = 0xCC7A04;
    int32_t scale = -1;
    uint32_t windowColour = 0;
    int32_t colourDepth = 0;
    int32_t resolution = 0;
    int32_t frequency = 0;
    uint32_t word9 = 0x80000000u;
    int32_t word10 = 0;
    std::string word13Text;  // empty: offset 0
    int32_t word14 = 255;
    std::vector<std::pair<std::string, std::string>> constants = {{"@@SleepMargin", "10"},
                                                                  {"@@DrawColour", "4294967295"}};
};

struct Language {
    std::string name;
    std::string region;
    std::vector<std::string> texts;  // one per key
};

struct LanguageTables {
    std::vector<std::string> keys;
    std::vector<Language> languages;
};

struct ExtensionFunction {
    std::string name;
    std::string externalName;
    int32_t id = 0;
    int32_t convention = 11;
    int32_t resultType = 2;  // 1 text, 2 real
    std::vector<int32_t> argumentTypes;
};

struct ExtensionFile {
    std::string fileName;
    std::string initFunction;
    std::string finalFunction;
    int32_t kind = 1;  // 1 library, 2 script file
    std::vector<ExtensionFunction> functions;
};

struct ExtensionPackage {
    std::string name;
    std::string tag;
    std::string thirdText;
    std::vector<ExtensionFile> files;
};

struct SoundResource {
    std::string name;
    int32_t kind = 101;
    std::string typeText = ".wav";
    std::string fileName;
    uint32_t effects = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    int32_t audioGroup = 0;
    int32_t audioIndex = -1;  // entry of the audio chunk, -1 none
};

struct SpriteResource {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    int32_t bboxMode = 0;  // 0 automatic, 1 full image, 2 manual
    bool transparent = true;
    bool smooth = false;
    bool preload = false;
    bool precise = false;
    int32_t xOrigin = 0;
    int32_t yOrigin = 0;
    std::vector<Image> frames;
    // A vector sprite: the bytes of a ".vqs" file, written in place of frames.
    std::vector<uint8_t> vectorData;
};

struct BackgroundResource {
    std::string name;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;
    Image image;  // empty: no page entry
    // A tile set of the layer room format: tiles of the size in columns, each with a margin of
    // the border around it; ids lists, tile by tile, the tile shown at each of the frames.
    bool tileSet = false;
    int32_t tileWidth = 0, tileHeight = 0, borderX = 0, borderY = 0, columns = 1;
    int32_t framesPerTile = 1, tileCount = 0;
    uint64_t frameTime = 0;  // microseconds per animation frame
    std::vector<uint32_t> ids;
};

struct PathPoint {
    float x = 0, y = 0, speed = 100;
};

struct PathResource {
    std::string name;
    int32_t kind = 0;  // 0 straight, 1 smooth
    bool closed = false;
    int32_t precision = 4;
    std::vector<PathPoint> points;
};

struct ScriptResource {
    std::string name;
    int32_t code = -1;
};

struct ShaderResource {
    std::string name;
    int32_t kind = 1;
    // Vertex and fragment texts of the four language pairs: OpenGL ES, OpenGL, HLSL, spare.
    std::array<std::string, 8> sources;
    std::vector<std::string> attributes;
};

struct FontGlyphSource {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;
};

struct FontResource {
    std::string name;
    std::string face;
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    int32_t first = 32;
    int32_t last = 127;
    int32_t charset = 0;
    int32_t antialias = 0;  // 0 not given, else level + 1
    float xScale = 1.0f;
    float yScale = 1.0f;
    Image page;
    std::vector<FontGlyphSource> glyphs;  // ascending character order
};

struct TimelineMoment {
    int32_t step = 0;
    int32_t code = -1;
};

struct TimelineResource {
    std::string name;
    std::vector<TimelineMoment> moments;
};

struct ObjectEvent {
    int32_t type = 0;
    int32_t subtype = 0;
    int32_t code = -1;
    // The engine's constant the data names the subtype by (vk_space), which names the routine too;
    // empty for a number or an object.
    std::string subtypeName = {};
};

struct ObjectPhysics {
    bool enabled = false;
    bool sensor = false;
    int32_t shape = 1;
    float density = 0.5f;
    float restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f;
    float angularDamping = 0.1f;
    float friction = 0.2f;
    bool awake = true;
    bool kinematic = false;
    std::vector<std::pair<float, float>> vertices;
};

struct ObjectResource {
    std::string name;
    int32_t sprite = -1;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -100;
    int32_t mask = -1;
    ObjectPhysics physics;
    std::vector<ObjectEvent> events;  // in type, then subtype order
};

struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t background = -1;
    int32_t x = 0, y = 0;
    bool tileH = true, tileV = true;
    int32_t hSpeed = 0, vSpeed = 0;
    bool stretch = false;
};

struct RoomView {
    bool visible = false;
    int32_t xView = 0, yView = 0, wView = 640, hView = 480;
    int32_t xPort = 0, yPort = 0, wPort = 640, hPort = 480;
    int32_t hBorder = 32, vBorder = 32, hSpeed = -1, vSpeed = -1;
    int32_t object = -1;
};

struct RoomInstance {
    int32_t x = 0, y = 0;
    int32_t object = -1;
    int32_t id = 0;
    bool hasCreationCode = false;
    int32_t code = -1;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
    float angle = 0.0f;
};

struct RoomTile {
    int32_t x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
};

// Layers of the newer room format. Only the fields of the layer's type are written.
struct RoomLayerTile {
    int32_t x = 0, y = 0, sprite = -1, left = 0, top = 0, width = 0, height = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
};

struct RoomLayerSprite {
    std::string name;
    int32_t sprite = -1, x = 0, y = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
    float imageIndex = 0.0f, angle = 0.0f;
};

struct RoomLayer {
    std::string name;
    int32_t id = 0;
    int32_t type = 0;  // 1 background, 2 instances, 3 assets, 4 tilemap
    int32_t depth = 0;
    float x = 0, y = 0, hSpeed = 0, vSpeed = 0;
    bool visible = true;
    // Background layers.
    bool backgroundVisible = true, foreground = false;
    int32_t sprite = -1;
    bool tileH = false, tileV = false, stretch = false;
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f, imageIndex = 0.0f, imageSpeed = 1.0f;
    int32_t speedType = 0;
    // Instance layers: ids of placed instances.
    std::vector<int32_t> instances;
    // Asset layers.
    std::vector<RoomLayerTile> tiles;
    std::vector<RoomLayerSprite> sprites;
    // Tilemap layers: the size is written as given, then the cells that are there.
    int32_t tileset = -1, width = 0, height = 0;
    std::vector<uint32_t> cells;
};

struct RoomResource {
    std::string name;
    std::string caption;
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    bool hasCreationCode = false;
    int32_t code = -1;
    bool viewsEnabled = false;
    bool clearViews = false;
    bool clearDisplay = true;
    bool physics = false;
    float gravityX = 0.0f, gravityY = 10.0f, pixelsToMetres = 0.1f;
    std::array<RoomBackground, 8> backgrounds;
    std::array<RoomView, 8> views;
    std::vector<RoomInstance> instances;
    std::vector<RoomTile> tiles;
    std::vector<RoomLayer> layers;  // any: the room is written in the layer format (version 2)
};

struct GameProject {
    GameHeaderSettings header;
    std::vector<std::string> instanceVariables;  // slots 0.. in order
    std::vector<std::string> globalVariables;    // slots after the instance variables
    std::vector<std::string> builtinVariables;   // built-ins the compiled code names
    // Per object, the user variables (by their names in the code) its own events name on self,
    // from the game's code: they take the first slots of its instances' layout.
    std::map<std::string, std::vector<std::string>> eventSelfVariables;
    std::vector<std::string> functions;  // built-ins called through the function table
    // The list file that first names each variable and each function, for messages.
    std::map<std::string, std::string> variableSources, functionSources;
    std::vector<std::string> rooms;  // room resources in index order
    std::vector<CodeEntry> code;

    GameOptions options;
    LanguageTables languages;
    std::vector<ExtensionPackage> extensions;
    std::vector<SoundResource> sounds;
    std::vector<std::vector<uint8_t>> audio;  // audio chunk entries: whole sound files
    // By audio group (0 unused): the entries of its own file "audiogroup<n>.dat".
    std::vector<std::vector<std::vector<uint8_t>>> groupAudio;
    std::vector<std::string> audioGroups;
    std::vector<SpriteResource> sprites;
    std::vector<BackgroundResource> backgrounds;
    std::vector<PathResource> paths;
    std::vector<ScriptResource> scripts;
    std::vector<ShaderResource> shaders;
    std::vector<FontResource> fonts;
    std::vector<TimelineResource> timelines;
    std::vector<ObjectResource> objects;
    std::vector<RoomResource> roomResources;  // same order as rooms
    std::array<uint16_t, 256> fontCodeTable = DefaultFontCodeTable();

    static std::array<uint16_t, 256> DefaultFontCodeTable() {
        std::array<uint16_t, 256> table{};
        for (int i = 0; i < 256; ++i) table[i] = uint16_t(i < 128 ? i : '?');
        return table;
    }
};

// Reads data/; art and sound files missing there are looked for in contentDir/<kind>/ (the
// generated content; empty: none). Throws std::runtime_error naming the file and the problem.
GameProject LoadGameProject(const std::string& dataDir, const std::string& contentDir = "");

// Parses the variable list text of the file `source`: sections [instance], [global] and [builtin],
// one name per line, '#' starts a comment. Throws on a duplicate name or an unknown section.
void ParseVariableList(const std::string& text, GameProject& project,
                       const std::string& source = "variables");

// Event kind names of the compiled-function names, by event type ("" where a type has none).
const char* EventKindName(int type);

// Numbers placed instances from 100000 and tiles from 10000000, in room and entry order, and
// sets the header's last instance and tile ids to the last numbers given.
void NumberPlacedIds(GameProject& project);

// Gives every script, object event, room creation code, instance creation code and time-line
// moment its code index, in that order, and fills project.code to match. Needs the instance ids.
void AssignCodeIndices(GameProject& project);

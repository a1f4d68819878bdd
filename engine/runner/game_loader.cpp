/*
 * Takes the embedded game data from the descriptor into the engine's resource tables and releases
 * it again. RunnerLoadGame records the data and reads the files beside the executable;
 * chunk_first_pass then reads what the second pass depends on, such as the header's mode switches.
 * LoadGameData hands the data to chunk_dispatch, which empties the tables and sends each chunk to
 * its loader, and prepare_game_steps works on the filled tables. The state in between lives in
 * g_runner.game_loader until GameData_Unload clears it.
 */
#include "engine/runner/game_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/base/command_line.h"
#include "engine/base/decimal_text.h"
#include "engine/base/hot_counters.h"
#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/constants.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/gc_collect.h"
#include "engine/code/user_message.h"
#include "engine/code/variable_names.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/form_container.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/extension/extension_package.h"
#include "engine/font/font_table.h"
#include "engine/graphics/embedded_image_list.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/io/ini_load.h"
#include "engine/io/load_save.h"
#include "engine/object/object_table.h"
#include "engine/object/slot_layout.h"
#include "engine/particle/particle_draw.h"
#include "engine/path/path_table.h"
#include "engine/room/camera.h"
#include "engine/room/room_table.h"
#include "engine/runner/builtin_registration.h"
#include "engine/runner/code_chunks.h"
#include "engine/runner/game_header_reader.h"
#include "engine/runner/game_options_load.h"
#include "engine/runner/languages.h"
#include "engine/runner/runner_options.h"
#include "engine/runner/runner_state.h"
#include "engine/runner/texture_chunk.h"
#include "engine/runner/unflatten.h"
#include "engine/script/global_init.h"
#include "engine/script/script_table.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_chunks.h"
#include "engine/sound/sound_hardware.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/runner_paths.h"
#include "engine/timeline/timeline_table.h"
#include "engine/variable/global_variables.h"

namespace {

constexpr const char* kSource = "Files/Runner/Runner_Form";

using gamedata::MakeTag;

// A missing path, a folder or a failed stat gives false; a symbolic link counts as what it points
// to.
bool is_plain_file(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The path with everything from its last "/" (else "\") replaced by the name; "" without either.
std::string Beside(const std::string& path, const char* name) {
    // "/opt/game/run" with "options.ini" gives "/opt/game/options.ini". A backslash is looked for
    // only when there is no "/", and the new separator is "/" even then.
    size_t separator = path.rfind('/');
    if (separator == std::string::npos) separator = path.rfind('\\');
    if (separator == std::string::npos) return {};
    return path.substr(0, separator) + "/" + name;
}

// "True", "False" or a leading decimal number.
bool ini_switch(const char* value) {
    // The two words are compared with their case, so "true" is not matched here and falls through
    // to the number test.
    if (std::strcmp(value, "True") == 0) return true;
    if (std::strcmp(value, "False") == 0) return false;
    return DecimalText_ToInt(value) != 0;
}

// Loads one chunk through its reader; a failed read is reported and fails the pass.
template <class Load>
bool load_chunk(const FormContainer& form, const FormChunk& chunk, Load load) {
    // Two things can go wrong: the loader may return false, or it may return true while the reader
    // has recorded an error. Both count as failure, and the reader's own error text is preferred
    // in the message because it is more precise than the tag alone.
    ChunkReader reader(form, chunk);
    const bool loaded = load(reader);
    if (reader.Ok() && loaded) return true;
    DebugConsole.Output(
        "Error on load: %s\n",
        reader.Ok() ? (gamedata::TagText(chunk.tag) + ": cannot be read").c_str() : reader.Error().c_str());
    return false;
}

// The chunk-reader forms of the sound loaders (the sound area also has byte-range forms).
using ChunkLoad = bool (*)(ChunkReader&);

// Sends one chunk to the loader for its tag and returns whether that worked. The order of the
// chunks in the container matters, since the sound chunks choose their loader by options that an
// earlier chunk has set.
bool Dispatch(const FormContainer& form, const FormChunk& chunk) {
    const uint32_t tag = chunk.tag;
    const auto with = [&](auto load) { return load_chunk(form, chunk, load); };
    if (tag == MakeTag("GEN8")) return with(GameHeader_Apply);
    if (tag == MakeTag("GEN7") || tag == MakeTag("GENL")) {
        // The first pass sets generation 800 for every header tag, so the older tags have to
        // correct it here.
        GameHeader().generation = 700;
        return with(GameHeader_Apply);
    }
    if (tag == MakeTag("OPTN")) {
        with(Options_LoadChunk);  // an unknown layout keeps the defaults
        // The sound chunks after this one are read for the system the options select.
        Audio_SetNoAudio(!CommandLine_Options().audio);
        // The setting just read is passed on to the audio system as well, so that it and the
        // loader choice below agree.
        Audio_SetNewAudioSelected(GameOptions_Get().new_audio);
        return true;
    }
    // Looked up again for each chunk. A sound chunk that precedes the options chunk gets the value
    // left from before, because Options_Reset keeps new_audio.
    const bool newAudio = GameOptions_Get().new_audio;
    if (tag == MakeTag("LANG")) return with(Language_LoadChunk);
    if (tag == MakeTag("EXTN")) return with(Extension_LoadChunk);
    if (tag == MakeTag("SOND")) return with(newAudio ? ChunkLoad(Audio_Load) : ChunkLoad(Sound_Init));
    // With the old sound system the audio groups are passed over, and that counts as success.
    if (tag == MakeTag("AGRP")) return newAudio ? with(AudioGroup_Load) : true;
    if (tag == MakeTag("AUDO")) return with(newAudio ? ChunkLoad(Audio_WAVs) : ChunkLoad(Wave_Init));
    if (tag == MakeTag("SPRT")) return with(Sprite_LoadChunk);
    if (tag == MakeTag("BGND")) return with(Background_LoadChunk);
    if (tag == MakeTag("PATH")) return with(Path_LoadChunk);
    // Script_LoadChunk is overloaded, so the cast is needed to name the version that takes a
    // reader; the generic lambda could not deduce it from the bare name.
    if (tag == MakeTag("SCPT")) return with(static_cast<bool (*)(ChunkReader&)>(Script_LoadChunk));
    if (tag == MakeTag("GLOB")) return with(GlobalInit_LoadChunk);
    if (tag == MakeTag("SHDR")) return with(Shader_LoadChunk);
    if (tag == MakeTag("FONT")) return with(Font_LoadChunk);
    if (tag == MakeTag("TMLN")) return with(TimeLine_LoadChunk);
    if (tag == MakeTag("OBJT")) return with(Object_LoadChunk);
    if (tag == MakeTag("ROOM")) return with(Room_LoadChunk);
    if (tag == MakeTag("TPAG")) return with(TexturePages_LoadChunk);
    if (tag == MakeTag("TXTR")) return with(Texture_LoadChunk);
    if (tag == MakeTag("EMBI")) {
        const bool loaded = with(EmbeddedImages_LoadChunk);
        // Has to follow the image load, since it binds to the images. It runs even when that load
        // failed, and the load's result is still the one returned.
        Particle_BindShapeImages();
        return loaded;
    }
    if (tag == MakeTag("CODE")) return with(CODE_Remap);
    if (tag == MakeTag("FUNC")) return with(FUNC_Load);
    // Nothing is read from these here, yet they must be listed or they would fail the load as
    // unknown. STRG and VARI were already used by the first pass.
    for (const char* ignored : {"STRG", "VARI", "DAFL", "HELP", "RASP", "PSPS", "STAT"})
        if (tag == MakeTag(ignored)) return true;
    DebugConsole.Output("unknown Chunk %s:%u\n", gamedata::TagText(tag).c_str(), tag);
    return false;
}

// The descriptor's user variables: the first instance-count names are the instance variables in
// slots 0, 1, 2 ..., the first global-count names the global variables in the same slots; then
// the global-variables object.
void set_up_variable_names() {
    // Without a descriptor there are no names to set, and the global object is not created here
    // either.
    const GameDescriptor* descriptor = g_runner.game_loader.descriptor;
    if (descriptor == nullptr) return;
    // Negative counts are treated as 0, so the limits below cannot go under zero.
    const int32_t globals = std::max(descriptor->global_variable_count, 0);
    const int32_t instances = std::max(descriptor->instance_variable_count, 0);
    Variable_NamesInit(globals, instances);
    const NameRecord* names = descriptor->variable_names;
    // One name list serves both scopes. With 2 globals and 3 instance variables, names 0 and 1 are
    // set in both scopes and name 2 only for instances; the loop ends after 3 names, or sooner at
    // the null name.
    for (int32_t i = 0; names != nullptr && names[i].name != nullptr && i < std::max(globals, instances);
         ++i) {
        if (i < instances) Variable_SetName(names[i].name, SCOPE_INSTANCE, i);
        if (i < globals) Variable_SetName(names[i].name, SCOPE_GLOBAL, i);
    }
    // Created only when there is none, so a global object that already exists is kept.
    if (g_hot.code.global_object() == nullptr) global_object_create();
}

// Gives the compiled code's name records their run-time ids.
void resolve_descriptor_names() {
    const GameDescriptor* descriptor = g_runner.game_loader.descriptor;
    if (descriptor == nullptr) return;
    // Both scopes share the same name records, so the number to bind is the larger count and not
    // the sum: 2 globals and 3 instance variables make 3.
    const int32_t users =
        std::max({descriptor->global_variable_count, descriptor->instance_variable_count, int32_t(0)});
    code::bind_names(descriptor->variable_names, users, descriptor->function_names);
    slot_layouts_fix(descriptor->fixed_slot_layouts, descriptor->object_count, descriptor->fixed_slot_lists);
}

}  // namespace

const uint8_t* GameData_Data() {
    return g_runner.game_loader.data;
}

size_t GameData_Size() {
    return g_runner.game_loader.size;
}

const GameDescriptor* GameData_Descriptor() {
    return g_runner.game_loader.descriptor;
}

const IniFile* RunnerOptions_Ini() {
    return g_runner.game_loader.options_ini;
}

OrientationSettings& Orientation_Settings() {
    return g_runner.game_loader.orientation;
}

const DebugSideFile& DebugFile_Get() {
    return g_runner.game_loader.debug_side;
}

bool RunnerLoadGame(const GameDescriptor& descriptor) {
    GameLoaderState& loader = g_runner.game_loader;
    const char* commandLinePath = GameFilePath_Get();
    VerboseConsole.Output("RunnerLoadGame: %s\n", commandLinePath != nullptr ? commandLinePath : "(null)");
    // Only the structure is copied. The data and the name tables it points to still belong to the
    // caller's side and must stay valid for as long as the game is loaded.
    loader.descriptor =
        static_cast<GameDescriptor*>(MemAlloc(sizeof(GameDescriptor), kSource, __LINE__, true));
    *loader.descriptor = descriptor;
    Code_SetCompiledFunctions(descriptor.compiled_functions, descriptor.compiled_function_count);

    // The game is always the embedded one: its files are those beside the executable.
    const std::string gamePath = ExecutablePath_Get();
    // The path from the command line has only been logged up to here; from now on the executable's
    // path takes its place.
    GameFilePath_Set(gamePath.c_str());
    WorkingDirectory_Set(GameDirectory_Get());
    // Keeps the path of the first load; later calls leave it as it is.
    if (loader.first_game_path.empty()) loader.first_game_path = gamePath;

    const std::string iniPath = Beside(gamePath, "options.ini");
    if (!iniPath.empty() && is_plain_file(iniPath)) {
        VerboseConsole.Output("INIFile %s Exists, loading....\n", iniPath.c_str());
        // An options file from an earlier load is dropped first; deleting null does nothing, so
        // the first load needs no special case.
        delete loader.options_ini;
        loader.options_ini = new IniFile();
        IniFile_Load(*loader.options_ini, iniPath.c_str());
        Options_ReadIni(loader.options_ini);
    }

    // The debug side file: the executable's name with its extension replaced by ".vqdebug".
    std::string debugPath = gamePath;
    // The dot counts only when it comes after the last "/". "/opt/game.exe" becomes
    // "/opt/game.vqdebug", while "/opt/my.app/game" has its dot in a folder name, so nothing is
    // cut and the result is "/opt/my.app/game.vqdebug".
    const size_t dot = debugPath.rfind('.');
    const size_t slash = debugPath.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) debugPath.resize(dot);
    debugPath += ".vqdebug";
    if (is_plain_file(debugPath)) {
        if (FILE* file = std::fopen(debugPath.c_str(), "rb")) {
            std::fseek(file, 0, SEEK_END);
            const long length = std::ftell(file);
            std::fseek(file, 0, SEEK_SET);
            // An empty file gives 0 and a failed ftell gives -1; both are skipped, which also
            // keeps a negative length from turning into a huge size below.
            if (length > 0) {
                MemFree(loader.debug_file);
                // DebugFile_Load keeps pointers into this buffer instead of copying the chunks, so
                // it must stay allocated after the file is closed.
                loader.debug_file = static_cast<uint8_t*>(MemAlloc(size_t(length), kSource, __LINE__, false));
                // Only a file read to its full length is parsed; after a short read the buffer is
                // kept but not looked at.
                if (std::fread(loader.debug_file, 1, size_t(length), file) == size_t(length))
                    DebugFile_Load(loader.debug_file, size_t(length));
            }
            std::fclose(file);
        }
    }

    VerboseConsole.Output("Reading File %s\n", gamePath.c_str());
    loader.data = descriptor.data;
    loader.size = descriptor.data_length;
    // Four bytes must be there before the first word is read. The second constant is the first
    // with its bytes reversed, so either byte order is recognised; the outcome affects nothing but
    // the log.
    if (loader.data != nullptr && loader.size >= 4) {
        const uint32_t first = read_le32(loader.data);
        if (first == 0x4D524F46u || first == 0x464F524Du) VerboseConsole.Output("IFF wad found\n");
    }
    return false;
}

// Reports problems to the console only, as it returns nothing. A container that cannot be opened
// ends the pass with the code already reset; a chunk that cannot be read does not stop the ones
// after it.
void chunk_first_pass(const uint8_t* data, size_t size) {
    Code_Reset();
    FormContainer form;
    if (!form.Open(data, size)) {
        DebugConsole.Output("Error on load: %s\n", form.Error().c_str());
        return;
    }
    for (const FormChunk& chunk : form.Chunks()) {
        if (chunk.length == 0) continue;
        ChunkReader reader(form, chunk);
        if (chunk.tag == MakeTag("GEN7") || chunk.tag == MakeTag("GEN8") || chunk.tag == MakeTag("GENL")) {
            VerboseConsole.Output("Get Header Information\n");
            if (!GameHeader_ReadFirstPass(reader))
                DebugConsole.Output("Error on load: %s\n", reader.Error().c_str());
            VerboseConsole.Output("InitPVLFunctions\n");
            // Comes after the header because the registrations depend on its values, and runs even
            // when reading the header failed.
            InitPVLFunctions();
        } else if (chunk.tag == MakeTag("CODE")) {
            VerboseConsole.Output("Code_Load()\n");
            Code_FirstPass(reader);
        } else if (chunk.tag == MakeTag("STRG")) {
            VerboseConsole.Output("ID_STRG\n");
            // Only the chunk's first word, the number of strings, is kept here.
            g_runner.game_loader.string_count = reader.U32(reader.Start());
        } else if (chunk.tag == MakeTag("VARI")) {
            VerboseConsole.Output("VARI_Load()\n");
            VARI_Load(reader);
        }
        if (!reader.Ok()) DebugConsole.Output("Error on load: %s\n", reader.Error().c_str());
    }
}

bool LoadGameData() {
    VerboseConsole.Output("LoadGameData()\n");
    return chunk_dispatch(g_runner.game_loader.data, g_runner.game_loader.size);
}

// The resets come before the check for null data, so even a call that fails at once leaves emptied
// tables and not those of an earlier game.
bool chunk_dispatch(const uint8_t* data, size_t size) {
    VerboseConsole.Output("initialise everything!\n");
    Sound_Reset();
    Sprite_Reset();
    Background_Reset();
    Path_Reset();
    Script_Reset();
    GlobalInit_Reset();
    Font_Reset();
    TimeLine_Reset();
    Object_Reset();
    Room_Reset();
    Options_Reset();
    // No chunk of this pass has been read yet, so layer_mode is the value from the first pass.
    if (GameHeader().layer_mode) {
        camera_manager_reset();
        camera_create_default();
    }
    Shader_Reset();
    Texture_Reset();
    Language_Reset();
    Extension_Reset();
    // Set up before the chunks are loaded, and before the null check, so the names are there even
    // if the load is then refused.
    set_up_variable_names();
    if (data == nullptr) return false;

    // A container that does not check out is refused rather than run on empty tables.
    FormContainer form;
    if (!form.Open(data, size)) {
        DebugConsole.Output("Error on load: %s\n", form.Error().c_str());
        return false;
    }
    bool result = true;
    for (const FormChunk& chunk : form.Chunks()) {
        const std::string tag = gamedata::TagText(chunk.tag);
        VerboseConsole.Output("Process Chunk: %s   %d\n", tag.c_str(), int(chunk.length));
        // Pushed and popped around each chunk, loaded or not; an early exit between the two would
        // leave the names unbalanced.
        MemLog_PushName(tag.c_str());
        // A failed chunk makes the final result false but the loop goes on, so one run reports
        // every broken chunk. Empty chunks are not dispatched and count as loaded.
        if (chunk.length != 0 && !Dispatch(form, chunk)) result = false;
        MemLog_PopName();
    }
    std::string bytecodeError;
    // Runs once after all chunks, also when one of them failed, and gets the whole container
    // instead of a single chunk.
    if (!Code_Finish(form, bytecodeError)) {
        DebugConsole.Output("Error on load: %s\n", bytecodeError.c_str());
        result = false;
    }
    // The compiled code's names get their ids last, after every chunk and Code_Finish have run,
    // whatever the result so far.
    resolve_descriptor_names();
    if (GameHeader().script_object_mode) JS_CreateResourceObject();
    return result;
}

// Stores pointers into the given bytes and copies nothing, so the caller must keep them alive
// while the debug data is in use. Data that cannot be opened leaves the earlier pointers
// untouched.
void DebugFile_Load(const uint8_t* data, size_t size) {
    FormContainer form;
    if (!form.Open(data, size)) return;
    for (const FormChunk& chunk : form.Chunks()) {
        VerboseConsole.Output("Process Chunk: %s   %d\n", gamedata::TagText(chunk.tag).c_str(),
                              int(chunk.length));
        // Each chunk used here starts with a 4-byte word that the stored pointers skip. A shorter
        // chunk has no such word, and the unsigned length - 4 below would wrap to a huge number.
        if (chunk.length < 4) continue;
        if (chunk.tag == MakeTag("DBGI")) g_runner.game_loader.debug_side.dbgi = chunk.data + 4;
        if (chunk.tag == MakeTag("SCPT")) g_runner.game_loader.debug_side.scpt = chunk.data + 4;
        // A 20-byte chunk has room for its count and four words, so a stored count of 10 is cut to
        // 4.
        if (chunk.tag == MakeTag("INST")) {
            // The count is kept only as far as the chunk holds its words.
            g_runner.game_loader.debug_side.inst_count =
                std::min<uint32_t>(read_le32(chunk.data), (chunk.length - 4) / 4);
            g_runner.game_loader.debug_side.inst = chunk.data + 4;
        }
    }
}

void Options_ReadIni(const IniFile* ini) {
    if (ini == nullptr) return;
    Options_ReadIniWindows(ini);
    // Changes a setting only when its key is present; otherwise the orientation keeps the value it
    // had, which is allowed by default.
    const auto orientation = [ini](const char* key, bool& value) {
        if (const IniFile::Key* entry = ini->FindKey("DEFAULT", key)) value = ini_switch(entry->value);
    };
    orientation("OrientLandscape", g_runner.game_loader.orientation.landscape);
    orientation("OrientPortrait", g_runner.game_loader.orientation.portrait);
    orientation("OrientLandscapeFlipped", g_runner.game_loader.orientation.landscape_flipped);
    orientation("OrientPortraitFlipped", g_runner.game_loader.orientation.portrait_flipped);
    CommandLineOptions& options = CommandLine_Options();
    // This key can only switch debugging on. "Debug=0" or no key at all leaves the options alone,
    // so a mode that was already on stays on; "Trace" below works the same way.
    if (const IniFile::Key* debug = ini->FindKey("DEFAULT", "Debug");
        debug != nullptr && DecimalText_ToInt(debug->value) != 0) {
        options.debug_mode = true;
        options.debug_flags = 2;
        options.physics_debug_asserts = true;
    }
    if (const IniFile::Key* trace = ini->FindKey("DEFAULT", "Trace");
        trace != nullptr && DecimalText_ToInt(trace->value) != 0)
        options.trace_mode = true;
}

namespace {

// Starts the sound back end and the audio system, then prepares the legacy and the new sounds.
bool sound_prepare_step() {
    // The back end has to be running before either kind of sound is prepared. If the legacy sounds
    // fail, the new ones are not prepared and the whole step fails.
    sound_system_start();
    if (!Sound_Prepare()) return false;
    audio_prepare_all();
    return true;
}

// The files the game's data lists (its extension files) that lie flattened beside the executable
// move into their folders before the extensions are bound.
bool unflatten_listed_files() {
    std::vector<std::string> listed;
    // Packages that come back null are passed over; the file names of the others are gathered into
    // one list.
    for (int32_t i = 0; i < Extension_PackageCount(); ++i)
        if (const CExtensionPackage* package = Extension_Package(i))
            for (const CExtensionFile& file : package->files) listed.push_back(file.file_name);
    const std::string executable = ExecutablePath_Get();
    const size_t separator = executable.rfind('/');
    // The folder is passed with its closing slash: "/opt/game/run" gives "/opt/game/". Without a
    // slash in the path nothing is moved, and the step still succeeds.
    if (separator != std::string::npos)
        unflatten_bundle_folder(executable.substr(0, separator + 1).c_str(), listed);
    return true;
}

}  // namespace

// Runs the steps strictly in the order of the table and stops at the first that fails, so a later
// step can count on the earlier ones. Steps already done are not undone.
bool prepare_game_steps() {
    struct Step {
        const char* log;
        bool (*run)();
        const char* failure;
    };
    // Each row holds the log text, the function and the message shown on failure; null means the
    // failure is returned without a message box.
    static const Step steps[] = {
        {"Unflatten \n", unflatten_listed_files, nullptr},
        {"Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages."},
        {"Code_Constant_Prepare() \n", Code_Constant_Prepare, "Failed to define the constants."},
        {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
        {"TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."},
        {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
        {"Room_Prepare() \n", Room_Prepare, nullptr},
        {"Sound_Prepare() \n", sound_prepare_step, "Failed to prepare the sounds."},
        {"InitGraphics() \n", [] { return true; }, nullptr},
    };
    for (const Step& step : steps) {
        VerboseConsole.Output("%s", step.log);
        if (!step.run()) {
            if (step.failure != nullptr) ShowMessageBox(step.failure);
            return false;
        }
    }
    VerboseConsole.Output("Finished PrepareGame() \n");
    return true;
}

void GameData_Unload() {
    GameLoaderState& loader = g_runner.game_loader;
    // A later load of the same data reads the texture numbers, not this load's ids.
    Texture_RestorePageEntries();
    // Withdraws the compiled routines that RunnerLoadGame registered, so that none stay registered
    // once the game is gone.
    Code_SetCompiledFunctions(nullptr, 0);
    Path_FreeAll();
    TimeLine_FreeAll();
    // The data is forgotten and not freed: it came with the descriptor and was never allocated
    // here, unlike the descriptor's copy and the debug buffer below.
    loader.data = nullptr;
    loader.size = 0;
    MemFree(loader.descriptor);
    loader.descriptor = nullptr;
    MemFree(loader.debug_file);
    loader.debug_file = nullptr;
    // Its pointers lead into the buffer just freed, so they must be cleared along with it.
    loader.debug_side = DebugSideFile{};
    delete loader.options_ini;
    // Set back to null so that a second unload, or the delete in the next RunnerLoadGame, does not
    // free it twice.
    loader.options_ini = nullptr;
}

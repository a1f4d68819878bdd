/*
 * Implements script built-ins that reach the platform: opening addresses, system and display
 * queries, virtual keys, pointer devices, the GUI layer, digests, Base64 and switching to another
 * game. register_platform_functions binds script names to these routines through constant tables,
 * so a routine can be reached by a script once that has run. A routine reads its input from the
 * argument array, asks an engine service, and writes its answer, if it has one, into the result
 * value. Most keep no state of their own; the virtual key table, the game change request and the
 * callback lock live elsewhere and are changed from here. The tick and shutdown functions at the
 * end serve the engine rather than scripts.
 */
#include "engine/function/function_platform.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/game_change.h"
#include "engine/base/memory_manager.h"
#include "engine/base/mutex.h"
#include "engine/buffer/base64.h"
#include "engine/buffer/md5.h"
#include "engine/buffer/sha1.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/code/result_values.h"
#include "engine/data/game_header.h"
#include "engine/function/achievement_queue.h"
#include "engine/function/function_state.h"
#include "engine/function/missing_services.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/gui_space.h"
#include "engine/graphics/window_views.h"
#include "engine/io/clock.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/load_save.h"
#include "engine/io/virtual_keys.h"
#include "engine/room/room_draw.h"
#include "engine/script_object/js_intrinsics.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "engine/support/platform_services.h"
#include "engine/support/runner_paths.h"
#include "platform/window/game_window.h"

namespace {

// Compares without regard to case, so "FILE:/a" matches too. A text shorter than the six scheme
// characters is not read past its end: its closing zero differs from the scheme character at that
// place and ends the loop.
bool starts_with_file_scheme(const char* address) {
    static const char kScheme[] = "file:/";
    for (size_t i = 0; i < sizeof kScheme - 1; ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
    return true;
}

// 0 or 1 as url_open answers.
int url_open_address(const char* address) {
    // The first colon decides the route: an address with a protocol goes to the system as it is,
    // anything else is looked up as a file name.
    const char* colon = std::strchr(address, ':');
    if (colon == nullptr || colon - address == 1) {
        std::string path;
        // The save area is asked first, so a saved file hides a bundled one of the same name.
        if (SaveFile_Exists(address))
            path = SavePath_Map(address);
        else if (BundleFile_Exists(address))
            path = BundlePath_Map(address);
        // Reached with an empty path when neither area has the file, which includes an empty
        // address.
        if (path.empty()) {
            ShowRuntimeError(
                "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved "
                "or "
                "included file.",
                false);
            return 0;
        }
        // The mapped path is absolute: "file:" and the path give the "file:/" form.
        return OpenURL(("file:" + path).c_str());
    }
    // File addresses written by the script are refused here. The "file:" address built above for a
    // known file does not pass this test, because that branch returns by itself.
    if (starts_with_file_scheme(address)) {
        ShowRuntimeError("file URI protocol not support.", false);
        return 0;
    }
    return OpenURL(address);
}

void f_url_open(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Set before the checks, so that every early return below answers 0.
    value_set_real(&result, 0.0);
    if (argc < 1) {
        ShowRuntimeError("Illegal argument count", false);
        return;
    }
    if (args[0].kind_of() != VALUE_STRING) {
        ShowRuntimeError("Illegal argument type", false);
        return;
    }
    const char* address = value_get_text(&args[0]);
    // url_open_address searches the text for a colon and needs a real pointer, so a null text
    // becomes an empty one and ends in the missing protocol error.
    value_set_real(&result, url_open_address(address != nullptr ? address : ""));
}

// url_open takes exactly one argument; the longer forms ignore the rest.
void f_url_open_one(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    // The count is checked here because f_url_open accepts one argument or more and would let
    // extra ones through.
    if (argc != 1) {
        value_set_real(&result, 0.0);
        ShowRuntimeError("Illegal argument count", false);
        return;
    }
    f_url_open(result, self, other, argc, args);
}

// The answer is fixed and the argument is not looked at.
void f_url_get_domain(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, "localhost");
}

void f_os_get_language(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, os_get_language_direct().c_str());
}

void f_os_get_config(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, GameHeader().config_name.c_str());
}

template <bool kX>
void device_mouse_room(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // One template serves both axes; the table entries pick x or y through the template argument,
    // so a change here reaches both.
    const int device = arg_int32(args, 0);
    value_set_real(&result, kX ? mouse_room_x(device) : mouse_room_y(device));
}

// Below 0.5 the argument-checking variants of the grid accessors run, from 0.5 on the fast ones.
void f_pvl_release_mode(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    ds_set_grid_check_mode(arg_real(args, 0) < 0.5);
}

void f_os_get_region(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, os_get_region_direct().c_str());
}

// A network interface other than loopback is up and running.
void f_os_is_network_connected(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // The flag is set and not cleared again, so it does not matter that getifaddrs lists an
    // interface once for each of its addresses. The answer tells about the state of the local
    // interfaces and not whether a remote host can be reached.
    bool connected = false;
    ifaddrs* list = nullptr;
    // The list belongs to this function after a successful call and must go back through
    // freeifaddrs; on failure there is nothing to free and the answer stays 0.
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            const unsigned flags = entry->ifa_flags;
            // ifa_addr may be null for an interface without an address, and such an entry does not
            // count as a connection.
            if (entry->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK))
                connected = true;
        }
        freeifaddrs(list);
    }
    value_set_real(&result, connected ? 1.0 : 0.0);
}

// One entry set per adapter of the display table. This platform has no driver version or device
// identifier to give: those read 0 and the zero identifier.
void f_os_get_info(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // Held until the function returns, so the map is allocated and filled under one lock, as the
    // _locked calls below expect.
    DsLock lock;
    const int32_t handle = ds_map_alloc_slot();
    // Ends at the first null adapter even if the count is higher, so the key numbers run from 0
    // without gaps.
    for (int i = 0; i < display_adapter_count() && display_adapter(i) != nullptr; ++i) {
        const AdapterRecord& adapter = *display_adapter(i);
        // The longest key is the driver_version_high one: 14 characters before the number, up to
        // 10 digits and 20 characters after it make 44, plus the closing zero. A longer key name
        // has to stay within the 64 bytes or snprintf cuts it.
        char key[64];
        std::snprintf(key, sizeof key, "video_adapter_%d_name", i);
        ds_map_add_string_locked(handle, key, adapter.description);
        std::snprintf(key, sizeof key, "video_adapter_%d_device_name", i);
        ds_map_add_string_locked(handle, key, adapter.device_name);
        std::snprintf(key, sizeof key, "video_adapter_%d_driver_version_high", i);
        ds_map_add_real_locked(handle, key, 0.0);
        std::snprintf(key, sizeof key, "video_adapter_%d_driver_version_low", i);
        ds_map_add_real_locked(handle, key, 0.0);
        std::snprintf(key, sizeof key, "video_adapter_%d_device_identifier", i);
        ds_map_add_string_locked(handle, key, "{00000000-0000-0000-0000-000000000000}");
    }
    // The script receives the map's handle and the map is not destroyed here, so freeing it is
    // left to the script.
    value_set_real(&result, handle);
}

// The answer_ routines give fixed answers for table entries with nothing to ask on this platform.
// They ignore their arguments, so one routine can stand behind names with different argument
// counts.
void answer_zero(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, 0.0);
}
void answer_one(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, 1.0);
}
void answer_minus_one(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, -1.0);
}
void answer_empty_text(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, "");
}

void f_os_powersave_enable(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // The value is read and dropped, so the call changes no power setting, but arg_bool still
    // handles the argument as it does for other built-ins. The result is left unwritten.
    arg_bool(args, 0);
}

template <bool Horizontal>
void display_dpi(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, display_dpi_direct(Horizontal));
}

void f_get_timer(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // A double holds whole numbers exactly up to 2^53, so a count of microseconds stays exact for
    // about 285 years.
    value_set_real(&result, double(time_microseconds()));
}

void f_os_is_paused(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, os_is_paused_direct() ? 1.0 : 0.0);
}

void f_window_has_focus(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, window_has_focus_direct() ? 1.0 : 0.0);
}

// Virtual keys: handle = slot + 1.
void f_virtual_key_add(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The table pointer is fetched after the allocation, not kept from before it, so this stays
    // right even if allocating moves the table.
    const int slot = IO_VirtualKeyAlloc();
    if (slot < 0 || IO_VirtualKeys() == nullptr) {
        value_set_real(&result, -1.0);
        return;
    }
    VirtualKey& key = IO_VirtualKeys()[slot];
    // Clears the whole record first, so nothing of an earlier key in the same slot is left behind.
    key = VirtualKey{};
    key.x = arg_int32(args, 0);
    key.y = arg_int32(args, 1);
    key.width = arg_int32(args, 2);
    key.height = arg_int32(args, 3);
    // The far edges are stored beside the size and must be kept in step with it: x 10 and width 50
    // give right 60.
    key.right = key.x + key.width;
    key.bottom = key.y + key.height;
    key.key = arg_int32(args, 4);
    key.index = uint16_t(slot);
    // A plain assignment, so a new key starts without the shown flag until virtual_key_show sets
    // it.
    key.flags = kVirtualKeyInUse;
    // Slot 0 becomes handle 1. With that, 0 and the failure answer -1 both lie below the range
    // virtual_key_for accepts.
    value_set_real(&result, slot + 1);
}

// Turns the script's handle in argument 0 into a table entry: with 8 keys, handles 1 to 8 give
// entries 0 to 7. Outside that range it reports the error and returns null, so callers have to
// test the pointer before use.
VirtualKey* virtual_key_for(ScriptValue* args) {
    const int32_t handle = arg_int32(args, 0);
    if (handle < 1 || handle > IO_VirtualKeyCount() || IO_VirtualKeys() == nullptr) {
        ShowRuntimeError("Illegal virtual key handle", false);
        return nullptr;
    }
    return &IO_VirtualKeys()[handle - 1];
}

void f_virtual_key_delete(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // IO_VirtualKeyDelete is given the slot and not the handle, hence the minus 1. The check
    // before it keeps an index outside the table from being passed on.
    if (virtual_key_for(args) != nullptr) IO_VirtualKeyDelete(arg_int32(args, 0) - 1);
}
void f_virtual_key_show(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    if (VirtualKey* key = virtual_key_for(args)) key->flags |= kVirtualKeyShown;
}
void f_virtual_key_hide(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // The ~ works on a promoted int and sets the upper bits as well; the cast brings the mask back
    // to the 16 bits of the flags. Bits other than the shown one keep their value, so the key
    // stays in use while hidden.
    if (VirtualKey* key = virtual_key_for(args)) key->flags &= uint16_t(~kVirtualKeyShown);
}

// Pointer devices 0..9.
void f_device_mouse_check_button(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Scripts pass the device first and the button second, while the input call wants the button
    // first, so the two indexes are swapped on purpose. The pressed and released forms below do
    // the same.
    value_set_real(&result, IO_MouseButtonDown(arg_int32(args, 1), arg_int32(args, 0)) ? 1.0 : 0.0);
}
void f_device_mouse_check_button_pressed(ScriptValue& result, CInstance*, CInstance*, int,
                                         ScriptValue* args) {
    value_set_real(&result, IO_MouseButtonPressed(arg_int32(args, 1), arg_int32(args, 0)) ? 1.0 : 0.0);
}
void f_device_mouse_check_button_released(ScriptValue& result, CInstance*, CInstance*, int,
                                          ScriptValue* args) {
    value_set_real(&result, IO_MouseButtonReleased(arg_int32(args, 1), arg_int32(args, 0)) ? 1.0 : 0.0);
}
template <bool X>
void device_mouse_raw(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t device = arg_int32(args, 0);
    double position = 0.0;
    // A device number outside the table is not passed on; the position then stays 0.
    if (device >= 0 && device < kMouseDeviceCount) position = X ? IO_MouseRawX(device) : IO_MouseRawY(device);
    value_set_real(&result, position);
}

// The device's window position in GUI space, through the inverse of the GUI transform (row vectors).
template <bool X>
void device_mouse_to_gui(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t device = arg_int32(args, 0);
    if (device < 0 || device >= kMouseDeviceCount) return;
    float m[16], inverse[16], sx, sy, ox, oy;
    // Only the inverse is used here; the forward matrix, scales and offsets are filled because the
    // call hands them out together.
    build_gui_transform(m, inverse, &sx, &sy, &ox, &oy);
    const float x = float(IO_MouseRawX(device)), y = float(IO_MouseRawY(device));
    const float* g = inverse;
    // The point is the row (x, y, 0, 1), so x comes from elements 0, 4 and 12 and y from 1, 5 and
    // 13; the z terms drop out. With an inverse scale of 0.5 and an offset of -10, a window x of
    // 100 gives 100 * 0.5 - 10 = 40.
    const float v = X ? g[0] * x + g[4] * y + g[12] : g[1] * x + g[5] * y + g[13];
    // Rounds down rather than towards zero, so -0.5 becomes -1 and a point just outside the left
    // or top edge does not read as 0.
    value_set_real(&result, std::floor(double(v)));
}

// The GUI layer and the application surface.
void f_display_set_gui_size(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    gui_set_size(float(arg_int32(args, 0)), float(arg_int32(args, 1)));
    value_set_real(&result, 0);
}

void f_display_set_gui_maximise(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    float values[4] = {};
    // Arguments past the fourth are dropped. The count goes along with the values, so
    // gui_set_maximise can tell a value that was left out from a zero that was given.
    const int count = argc < 4 ? argc : 4;
    for (int i = 0; i < count; ++i) values[i] = arg_float(args, i);
    gui_set_maximise(values, count);
    value_set_real(&result, 0);
}

template <bool Width>
void display_get_gui_size(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, Width ? gui_width() : gui_height());
}

void f_application_surface_draw_enable(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // Exactly 0.5 counts as off here, and in application_surface_enable below.
    application_surface_draw_enable(arg_real(args, 0) > 0.5);
}

void f_application_surface_enable(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    application_surface_enable(arg_real(args, 0) > 0.5);
}

void f_application_surface_is_enabled(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, application_surface_is_enabled() ? 1 : 0);
}

void f_application_get_position(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    application_get_position_direct(&x1, &y1, &x2, &y2);
    // Scripts index this array by position, so the order left, top, right, bottom must not change.
    const double position[4] = {double(x1), double(y1), double(x2), double(y2)};
    result_set_real_array(result, position, 4);
}

// Digests and Base64.
void f_base64_encode(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = arg_string(args, 0);
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // The result is handed on as plain text without a length, so the buffer size has to leave room
    // for the closing zero as well as the encoded characters.
    std::vector<char> output(base64_encoded_size(length));
    base64_encode_bytes(reinterpret_cast<const uint8_t*>(text != nullptr ? text : ""), length, output.data());
    value_set_text(&result, output.data());
}

void f_base64_decode(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = arg_string(args, 0);
    if (text == nullptr) text = "";
    // Four Base64 characters hold three bytes, so the input length plus 2 is more than enough: 8
    // characters decode to 6 bytes in a buffer of 10. The buffer starts zeroed, so zeros follow
    // the data and end the text. A zero byte within the decoded data ends it earlier.
    std::vector<uint8_t> output(std::strlen(text) + 2, 0);
    base64_decode_bytes(text, output.size(), output.data(), true);
    value_set_text(&result, reinterpret_cast<const char*>(output.data()));
}

// Each character's code in 16 bits, little-endian (codes above 0xFFFF keep their low 16 bits).
std::vector<uint8_t> utf16_units(const char* text) {
    std::vector<uint8_t> bytes;
    const auto* c = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*c != 0) {
        uint32_t code = *c;
        int extra = 0;
        // The lead byte tells how many bytes follow, tested from the longest form down because
        // each test is just a lower bound. Bytes below 0xC0, a stray continuation byte included,
        // are taken as a code by themselves.
        if (code >= 0xF0) {
            code &= 0x07;
            extra = 3;
        } else if (code >= 0xE0) {
            code &= 0x0F;
            extra = 2;
        } else if (code >= 0xC0) {
            code &= 0x1F;
            extra = 1;
        }
        ++c;
        // Each following byte adds six bits. For C3 A9 the lead leaves 3, and 3 * 64 + 0x29 gives
        // 0xE9, stored as E9 00. A byte that is not a continuation stops the loop, the closing
        // zero among them, so a sequence cut short does not run past the end of the text.
        for (int i = 0; i < extra && (*c & 0xC0) == 0x80; ++i, ++c) code = (code << 6) | (*c & 0x3F);
        bytes.push_back(uint8_t(code));
        bytes.push_back(uint8_t(code >> 8));
    }
    return bytes;
}

// The calls must keep this order: the digest text can be taken only after md5_final has closed the
// sum. The buffer holds 32 hex digits and the closing zero.
std::string md5_text(const uint8_t* bytes, size_t length) {
    MD5Context context;
    md5_init(&context);
    md5_update(&context, bytes, length);
    md5_final(&context);
    char text[33];
    md5_digest_text(context, text);
    return text;
}

std::string sha1_text(const uint8_t* bytes, size_t length) {
    SHA1Context context;
    sha1_reset(&context);
    sha1_input(&context, bytes, length);
    sha1_result(&context);
    // A SHA-1 digest is 20 bytes, so 40 hex digits and the closing zero.
    char text[41];
    sha1_digest_text(context, text);
    return text;
}

template <bool Sha1, bool Unicode>
void digest_string(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Without Unicode the bytes are hashed as the string stores them, with Unicode as 16-bit
    // units, so the same text gives different digests in the two forms: "A" is hashed as 41 or as
    // 41 00. The closing zero is not part of the sum. A null text is hashed as zero bytes.
    const char* text = arg_string(args, 0);
    std::vector<uint8_t> bytes;
    if (Unicode)
        bytes = utf16_units(text);
    else if (text != nullptr)
        bytes.assign(text, text + std::strlen(text));
    const std::string digest =
        Sha1 ? sha1_text(bytes.data(), bytes.size()) : md5_text(bytes.data(), bytes.size());
    value_set_text(&result, digest.c_str());
}

// A file of the save area, else of the bundle; nothing when it exists in neither.
template <bool Sha1>
void digest_file(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    size_t size = 0;
    void* bytes = nullptr;
    if (name != nullptr && SaveFile_Exists(name))
        bytes = SaveFile_Load(name, &size);
    else if (name != nullptr && BundleFile_Exists(name))
        bytes = BundleFile_Load(name, &size);
    // Also taken when a file exists but loading it fails, so an empty answer means there was no
    // data to hash.
    if (bytes == nullptr) {
        value_set_text(&result, "");
        return;
    }
    const auto* data = static_cast<const uint8_t*>(bytes);
    // The length comes from the loader and not from a search for a zero, so binary files are
    // hashed whole. The digest has to be finished before the buffer, which this function owns, is
    // released below.
    const std::string digest = Sha1 ? sha1_text(data, size) : md5_text(data, size);
    MemFree(bytes);
    value_set_text(&result, digest.c_str());
}

void f_launch_args(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, CommandLine_Options().launch_text.c_str());
}

// The game path is taken from the save area when it is there, else from the bundle when it is
// there, else from the save area; the second path always from the save area. The next main-loop
// pass ends the run and the engine starts again on the new game.
void f_vqg_player_run(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // The table gives this built-in four arguments; the first two are used and the others ignored.
    const char* game = arg_string(args, 0);
    const char* second = arg_string(args, 1);
    GameChangeRequest& request = GameChange_Request();
    // Spelled as the one case that leads to the bundle, so a name found in neither place falls to
    // the save area path and the request is still made.
    if (game != nullptr && !SaveFile_Exists(game) && BundleFile_Exists(game))
        request.path = BundlePath_Map(game);
    else
        request.path = SavePath_Map(game);
    request.save_prefix = SavePath_Map(second);
    // The exit path from the command line wins over the path of the running game; if neither is
    // there, the text is empty.
    const std::string& first = CommandLine_Options().exit_path;
    request.exit_text =
        !first.empty() ? first : std::string(GameFilePath_Get() != nullptr ? GameFilePath_Get() : "");
    // Set after the other fields, so the request is complete by the time it is marked as pending.
    request.pending = true;
}

void f_vqg_player_restarted(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // The answer is the reverse of is_first_run: 0 in the first run, 1 after the engine has
    // started again.
    value_set_real(&result, is_first_run() ? 0.0 : 1.0);
}

}  // namespace

void platform_services_tick() {
    AchievementQueue_Tick();
    pause_notice_advance();
}

void platform_services_shutdown() {
    AchievementCache_Write();
}

void register_platform_functions(const BuiltinContext& builtins) {
    // Runs before register_achievement_functions below, so the services are set up by the time
    // their built-ins can be called.
    achievement_services_init();
    // Created just once: a repeated registration keeps the mutex that is there, so code already
    // holding or waiting on it is not left with a different one.
    if (g_function.callback_lock == nullptr) g_function.callback_lock = new CMutex("comspvlcallbacks");
    // Names that share a routine are aliases, so a change to the routine reaches both. The third
    // column is the argument count and has to agree with the indexes the routine reads:
    // virtual_key_add reads 0 to 4 and is listed with 5. Being static, the table outlives this
    // call.
    static constexpr BuiltinEntry kVirtualKeys[] = {
        {"virtual_key_add", f_virtual_key_add, 5, 0},
        {"Quoxa_AddVirtualKey", f_virtual_key_add, 5, 0},
        {"virtual_key_delete", f_virtual_key_delete, 1, 0},
        {"Quoxa_DeleteVirtualKey", f_virtual_key_delete, 1, 0},
        {"virtual_key_show", f_virtual_key_show, 1, 0},
        {"Quoxa_ShowVirtualKey", f_virtual_key_show, 1, 0},
        {"virtual_key_hide", f_virtual_key_hide, 1, 0},
        {"Quoxa_HideVirtualKey", f_virtual_key_hide, 1, 0},
    };
    add_builtins(builtins, kVirtualKeys);
    register_achievement_functions(builtins);
    JS_RegisterIntrinsics(builtins.add);
    // The url_open forms differ in their routine: the one-argument form goes through the strict
    // count check, the longer ones go straight to f_url_open. For the templates, the argument in
    // angle brackets picks the axis, the digest or the text form, so swapping true and false
    // changes the meaning without a compile error.
    static constexpr BuiltinEntry kServices[] = {
        {"url_open", f_url_open_one, 1, 0},
        {"Quoxa_OpenURL", f_url_open_one, 1, 0},
        {"url_open_ext", f_url_open, 2, 0},
        {"Quoxa_OpenURL_ext", f_url_open, 2, 0},
        {"url_open_full", f_url_open, 3, 0},
        {"Quoxa_OpenURL_full", f_url_open, 3, 0},
        {"url_get_domain", f_url_get_domain, 1, 0},
        {"os_get_language", f_os_get_language, 0, 0},
        {"os_get_region", f_os_get_region, 0, 0},
        {"os_get_info", f_os_get_info, 0, 0},
        {"os_get_config", f_os_get_config, 0, 0},
        {"Quoxa_GetConfig", f_os_get_config, 0, 0},
        {"os_is_network_connected", f_os_is_network_connected, 0, 0},
        {"os_request_permission", answer_zero, 1, 0},
        {"os_check_permission", answer_zero, 1, 0},
        {"display_set_gui_size", f_display_set_gui_size, 2, 0},
        {"display_set_gui_maximise", f_display_set_gui_maximise, 2, 0},
        {"display_get_gui_width", display_get_gui_size<true>, 0, 0},
        {"display_get_gui_height", display_get_gui_size<false>, 0, 0},
        {"display_get_dpi_x", display_dpi<true>, 0, 0},
        {"display_get_dpi_y", display_dpi<false>, 0, 0},
        {"get_timer", f_get_timer, 0, 0},
        {"Quoxa_GetTimer", f_get_timer, 0, 0},
        {"code_is_compiled", answer_one, 0, 0},
        {"Quoxa_GetPlatform", answer_zero, 0, 0},
        {"Quoxa_GetDevice", answer_minus_one, 0, 0},
        {"Quoxa_GetCPUDetails", answer_zero, 0, 0},
        {"device_mouse_check_button", f_device_mouse_check_button, 2, 0},
        {"Quoxa_MouseCheckButton", f_device_mouse_check_button, 2, 0},
        {"device_mouse_check_button_pressed", f_device_mouse_check_button_pressed, 2, 0},
        {"Quoxa_MouseCheckButtonPressed", f_device_mouse_check_button_pressed, 2, 0},
        {"device_mouse_check_button_released", f_device_mouse_check_button_released, 2, 0},
        {"Quoxa_MouseCheckButtonReleased", f_device_mouse_check_button_released, 2, 0},
        {"device_mouse_raw_x", device_mouse_raw<true>, 1, 0},
        {"device_mouse_raw_y", device_mouse_raw<false>, 1, 0},
        {"Quoxa_MouseXRaw", device_mouse_raw<true>, 1, 0},
        {"Quoxa_MouseYRaw", device_mouse_raw<false>, 1, 0},
        {"device_mouse_x", device_mouse_room<true>, 1, 0},
        {"device_mouse_y", device_mouse_room<false>, 1, 0},
        {"Quoxa_MouseX", device_mouse_room<true>, 1, 0},
        {"Quoxa_MouseY", device_mouse_room<false>, 1, 0},
        {"device_mouse_x_to_gui", device_mouse_to_gui<true>, 1, 0},
        {"device_mouse_y_to_gui", device_mouse_to_gui<false>, 1, 0},
        {"device_get_tilt_x", answer_zero, 0, 0},
        {"device_get_tilt_y", answer_zero, 0, 0},
        {"device_get_tilt_z", answer_zero, 0, 0},
        {"Quoxa_GetTiltX", answer_zero, 0, 0},
        {"Quoxa_GetTiltY", answer_zero, 0, 0},
        {"Quoxa_GetTiltZ", answer_zero, 0, 0},
        {"device_is_keypad_open", answer_zero, 0, 0},
        {"Quoxa_IsKeypadOpen", answer_zero, 0, 0},
        {"os_is_paused", f_os_is_paused, 0, 0},
        {"Quoxa_OSPauseEvent", f_os_is_paused, 0, 0},
        {"window_has_focus", f_window_has_focus, 0, 0},
        {"base64_encode", f_base64_encode, 1, 0},
        {"base64_decode", f_base64_decode, 1, 0},
        {"md5_string_utf8", digest_string<false, false>, 1, 0},
        {"sha1_string_utf8", digest_string<true, false>, 1, 0},
        {"md5_string_unicode", digest_string<false, true>, 1, 0},
        {"sha1_string_unicode", digest_string<true, true>, 1, 0},
        {"md5_file", digest_file<false>, 1, 0},
        {"sha1_file", digest_file<true>, 1, 0},
        {"os_powersave_enable", f_os_powersave_enable, 1, 0},
        {"os_lock_orientation", answer_zero, 1, 0},
        {"pvl_release_mode", f_pvl_release_mode, 1, 1},
        {"application_surface_draw_enable", f_application_surface_draw_enable, 1, 1},
        {"application_surface_enable", f_application_surface_enable, 1, 1},
        {"application_surface_is_enabled", f_application_surface_is_enabled, 0, 1},
        {"application_get_position", f_application_get_position, 0, 0},
        {"vqg_player_run", f_vqg_player_run, 4, 0},
        {"vqg_player_restarted", f_vqg_player_restarted, 0, 0},
        {"vqg_player_launch_args", f_launch_args, 0, 0},
        {"extension_stubfunc_real", answer_zero, 0, 0},
        {"extension_stubfunc_string", answer_empty_text, 0, 0},
    };
    add_builtins(builtins, kServices);
    register_missing_service_functions(builtins);
}

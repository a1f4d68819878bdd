// Cloud files (Steam remote storage) and the two-stage workshop publish: share the cloud files,
// then publish them. Share and publish answers are only logged.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/result_values.h"
#include "engine/io/file_builtins.h"
#include "engine/io/load_save.h"
#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_layers.h"
#include "engine/steam/steam_state.h"

namespace {

// The largest cloud file read whole into a text.
constexpr int32_t kMaxCloudFileSize = 64 * 1024 * 1024;

// Fetched anew at each use, like the interface below, so no pointer is held across a stop.
const SteamClientFunctions& steam_remotestorage_api() {
    return steam_client();
}

void* storage() {
    return steam_interface(kSteamRemoteStorage);
}

void set_bool(ScriptValue& result, bool value) {
    value_set_real(&result, value ? 1.0 : 0.0);
}

}  // namespace

// The answer of the publish itself, once its shares are in.
class PublishAnswer final : public SteamHandler {
public:
    PublishAnswer() : SteamHandler(kSteamFilePublished, sizeof(SteamFilePublished)) {}

private:
    void on_result(const void* result, bool io_failure) override;
};

// Unlike share_answer this handler does not delete itself: g_steam.publish.answer owns it, and it
// serves the next publish too.
void PublishAnswer::on_result(const void* result, bool io_failure) {
    const auto& answer = *static_cast<const SteamFilePublished*>(result);
    if (io_failure || answer.result != 1)
        DebugConsole.Output("Error publishing to workshop - error code %d\n", answer.result);
    else
        DebugConsole.Output("workshop publish success\n");
    // Cleared on success and failure alike; otherwise publish_workshop_file would refuse every
    // later call.
    g_steam.publish.in_progress = false;
}

namespace {

// The answer of one share: a plain share only logs it; a share of a publish publishes once the last
// share of the publish is in and none failed.
class share_answer final : public SteamHandler {
public:
    explicit share_answer(bool for_publish)
        : SteamHandler(kSteamFileShared, sizeof(SteamFileShared)), for_publish_(for_publish) {}

private:
    void on_result(const void* result, bool io_failure) override {
        const int32_t code = static_cast<const SteamFileShared*>(result)->result;
        if (!for_publish_) {
            if (io_failure)
                DebugConsole.Output("File share failed : IO Failure\n");
            else if (code != 1)
                DebugConsole.Output("File share failed with error: %d\n", code);
            else
                DebugConsole.Output("File share success\n");
            delete this;
            // Leaves before the publish counters: a plain share may be answered in the middle of a
            // publish and must not count as one of its shares.
            return;
        }
        if (io_failure) {
            DebugConsole.Output("File share failed: IO Failure\n");
            // Only noted here, as the other share may still be open; the decision falls when the
            // last one is in.
            g_steam.publish.share_failed = true;
        } else if (code != 1) {
            DebugConsole.Output("File share failed with error: %d\n", code);
            g_steam.publish.share_failed = true;
        } else {
            DebugConsole.Output("File share success\n");
        }
        // Failed shares count down too, so the publish always comes to an end. With a preview the
        // count goes from 2 to 1 on the first answer and to 0 on the second, and only then is the
        // publish decided.
        if (--g_steam.publish.pending_shares <= 0) {
            g_steam.publish.pending_shares = 0;
            void* remote = storage();
            if (g_steam.publish.share_failed || remote == nullptr || g_steam.publish.answer == nullptr) {
                // No publish call follows, so PublishAnswer will never run and the mark must be
                // cleared here.
                g_steam.publish.in_progress = false;
            } else {
                // The mark stays set on this path; PublishAnswer clears it when the client has
                // answered.
                g_steam.publish.answer->set_call(steam_remotestorage_api().storage_publish_workshop_file(
                    remote, g_steam.publish.file.c_str(), g_steam.publish.preview.c_str(),
                    steam_running_app_id(), g_steam.publish.title.c_str(),
                    g_steam.publish.description.c_str(), 0, 0));
            }
        }
        delete this;
    }

    bool for_publish_;
};

// Needs a storage interface that is not null, so callers check have_storage first. Returns false
// only when the write itself fails.
bool cloud_write(const char* name, const void* bytes, int32_t count) {
    void* remote = storage();
    // The result is not looked at, so a name the cloud does not know yet is written all the same.
    steam_remotestorage_api().storage_file_forget(remote, name);
    if (steam_remotestorage_api().storage_file_write(remote, name, bytes, count) == 0) return false;
    // All bits set means every platform. It is set after the write, and a failed write never gets
    // this far.
    steam_remotestorage_api().storage_set_sync_platforms(remote, name, 0xFFFFFFFFu);
    return true;
}

// On failure it has already stored the answer, a false that scripts see as 0, so the caller only
// has to return. Built-ins that answer with a number give 0 in the same way.
bool have_storage(ScriptValue& result) {
    if (storage() != nullptr) return true;
    set_bool(result, false);
    return false;
}

}  // namespace

void steam_remotestorage_start() {
    g_steam.publish.in_progress = false;
    // Made before the old one is deleted, so the stored pointer is replaced in one go and a
    // repeated start leaks nothing.
    PublishAnswer* fresh = new PublishAnswer();
    delete g_steam.publish.answer;
    g_steam.publish.answer = fresh;
}

void steam_remotestorage_stop() {
    delete g_steam.publish.answer;
    // Resets the whole state, including the pointer just deleted and the kept texts.
    g_steam.publish = PublishState{};
}

namespace steam_cloud {

void enabled_for_app(ScriptValue& result, int, ScriptValue*) {
    if (have_storage(result))
        set_bool(result, steam_remotestorage_api().storage_cloud_enabled_for_app(storage()) != 0);
}

void enabled_for_account(ScriptValue& result, int, ScriptValue*) {
    if (have_storage(result))
        set_bool(result, steam_remotestorage_api().storage_cloud_enabled_for_account(storage()) != 0);
}

void file_persisted(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    if (have_storage(result))
        set_bool(result, steam_remotestorage_api().storage_file_persisted(storage(), name) != 0);
}

void quota_total(ScriptValue& result, int, ScriptValue*) {
    if (!have_storage(result)) return;
    // Start at 0, so a quota call that fills in nothing gives 0 instead of a stray value.
    int32_t total = 0;
    int32_t available = 0;
    steam_remotestorage_api().storage_quota(storage(), &total, &available);
    value_set_real(&result, total);
}

void quota_free(ScriptValue& result, int, ScriptValue*) {
    if (!have_storage(result)) return;
    int32_t total = 0;
    int32_t available = 0;
    steam_remotestorage_api().storage_quota(storage(), &total, &available);
    value_set_real(&result, available);
}

// The text's first `size` bytes; never more than the text holds.
void file_write(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    const char* text = arg_string(args, 1);
    const int32_t size = arg_int32(args, 2);
    if (!have_storage(result)) return;
    // A size of zero or less writes an empty file. For the text hello, size 3 writes hel and size
    // 50 writes all 5 bytes.
    const std::string bytes = steam_client_text(text, size > 0 ? size_t(size) : 0);
    set_bool(result, cloud_write(name, bytes.data(), int32_t(bytes.size())));
}

void file_write_file(ScriptValue& result, int, ScriptValue* args) {
    const char* cloud_name = arg_string(args, 0);
    const char* local_name = arg_string(args, 1);
    if (!have_storage(result)) return;
    // Used to test that the file can be found and to name it in the log; the loading below goes by
    // the local name.
    const std::string path = file_resolve_read(local_name);
    if (path.empty()) {
        DebugConsole.Output("Failed to find local file %s\n", local_name);
        set_bool(result, false);
        return;
    }
    size_t size = 0;
    // A file in the save area wins over one of the same name in the bundle.
    void* bytes =
        SaveFile_Exists(local_name) ? SaveFile_Load(local_name, &size) : BundleFile_Load(local_name, &size);
    // The limit of 67108864 bytes also keeps the size within int32_t for the cast below.
    if (bytes == nullptr || size > size_t(kMaxCloudFileSize)) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        MemFree(bytes);
        set_bool(result, false);
        return;
    }
    set_bool(result, cloud_write(cloud_name, bytes, int32_t(size)));
    MemFree(bytes);
}

void file_read(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    void* remote = storage();
    // Set first, so each early return below answers with an empty text. That is why have_storage,
    // which would store a number, is not used here.
    value_set_text(&result, "");
    if (remote == nullptr) return;
    if (steam_remotestorage_api().storage_file_exists(remote, name) == 0) {
        DebugConsole.Output("File read failed: file does not exist\n");
        return;
    }
    const int32_t size = steam_remotestorage_api().storage_file_size(remote, name);
    // An empty file gives the empty text without a read, and an oversized one gives it without a
    // log line.
    if (size <= 0 || size > kMaxCloudFileSize) return;
    // One byte more than the file, so the text has its end mark even if the file has none.
    std::vector<char> bytes(size_t(size) + 1, '\0');
    // A short read counts as a failure; a part of the file is never handed out.
    if (steam_remotestorage_api().storage_file_read(remote, name, bytes.data(), size) != size) return;
    bytes[size_t(size)] = '\0';
    value_set_text(&result, bytes.data());
}

void file_delete(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    if (have_storage(result))
        set_bool(result, steam_remotestorage_api().storage_file_delete(storage(), name) != 0);
}

void file_exists(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    if (have_storage(result))
        set_bool(result, steam_remotestorage_api().storage_file_exists(storage(), name) != 0);
}

void file_size(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    if (have_storage(result))
        value_set_real(&result, steam_remotestorage_api().storage_file_size(storage(), name));
}

void file_share(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    if (!have_storage(result)) return;
    if (!steam_logged_on()) {
        DebugConsole.Output("File share failed: must be logged on\n");
        set_bool(result, false);
        return;
    }
    // Only a file already in the cloud storage can be shared, so scripts have to call file_write
    // or file_write_file first.
    if (steam_remotestorage_api().storage_file_exists(storage(), name) == 0) {
        DebugConsole.Output("File share failed: \"%s\" does not exist, must write first\n", name);
        set_bool(result, false);
        return;
    }
    DebugConsole.Output("Uploading %s to cloud...\n", name);
    // Passing false keeps this answer away from the publish state. The handler deletes itself once
    // answered.
    auto* answer = new share_answer(false);
    answer->set_call(steam_remotestorage_api().storage_file_share(storage(), name));
    set_bool(result, true);
}

void publish_workshop_file(ScriptValue& result, int, ScriptValue* args) {
    const char* file = arg_string(args, 0);
    const char* preview = arg_string(args, 1);
    const char* title = arg_string(args, 2);
    const char* description = arg_string(args, 3);
    if (!have_storage(result)) return;
    void* remote = storage();
    // There is one publish state and one publish handler, so a second publish would overwrite the
    // texts and the count of the first.
    if (g_steam.publish.in_progress) {
        DebugConsole.Output("Workshop publish already in progress...\n");
        set_bool(result, false);
        return;
    }
    // The preview is optional: an empty name means one share instead of two.
    const bool with_preview = preview != nullptr && preview[0] != '\0';
    // Both files are checked before any state changes, so a refusal leaves nothing to undo. A
    // preview that was not given is passed as null and skipped.
    for (const char* name : {file, with_preview ? preview : nullptr}) {
        if (name != nullptr && steam_remotestorage_api().storage_file_exists(remote, name) == 0) {
            DebugConsole.Output("Write file \"%s\" to remote storage first\n", name);
            set_bool(result, false);
            return;
        }
    }
    if (!steam_logged_on()) {
        DebugConsole.Output("Workshop publish error - user must be logged on\n");
        set_bool(result, false);
        return;
    }
    DebugConsole.Output("workshop publish - uploading to cloud...\n");
    // Count and flags are set before the first share is sent, because its answer handler relies on
    // them.
    g_steam.publish.pending_shares = with_preview ? 2 : 1;
    g_steam.publish.in_progress = true;
    g_steam.publish.share_failed = false;
    // Kept as copies because the publish call is made from a later answer, long after this
    // built-in has returned its arguments.
    g_steam.publish.file = file != nullptr ? file : "";
    g_steam.publish.preview = preview != nullptr ? preview : "";
    g_steam.publish.title = title != nullptr ? title : "";
    g_steam.publish.description = description != nullptr ? description : "";
    auto* share = new share_answer(true);
    share->set_call(steam_remotestorage_api().storage_file_share(remote, file));
    if (with_preview) {
        auto* preview_share = new share_answer(true);
        preview_share->set_call(steam_remotestorage_api().storage_file_share(remote, preview));
    }
    // Says only that the shares were sent; how they and the publish end is told by the log.
    set_bool(result, true);
}

}  // namespace steam_cloud

/*
 * Looks up image files and downloads images from web addresses. A download carries a
 * heap-allocated WebImage through the HTTP request: the completion reads it to fill the resource
 * and build the event's map, and the cleanup frees it.
 */
#include "engine/graphics/resource_files.h"

#include "engine/code/consoles.h"
#include "engine/graphics/image_decode.h"
#include "engine/io/async_request.h"
#include "engine/io/load_save.h"
#include "engine/networking/http_builtins.h"
#include "engine/networking/http_client.h"
#include "engine/support/ds_tables.h"
#include "engine/support/platform_services.h"

namespace {

struct WebImage {
    WebImageRequest request;
    WebImageFiller fill;
};

constexpr int32_t kImageLoadedEvent = 60;

// Returns the event even for a failed download, so scripts hear of every finished request through
// the map.
int32_t web_image_completion(HTTP_REQ_CONTEXT* r, void* user, int32_t* async_load) {
    const auto& w = *static_cast<const WebImage*>(user);
    const int32_t received = r->data_received.load();
    // Status is 0 when bytes arrived and -1 otherwise, independent of the HTTP status.
    const DsPair pairs[] = {
        {"filename", 0, r->url.c_str()},
        {"id", double(w.request.index), nullptr},
        {"http_status", double(r->http_status), nullptr},
        {"status", received > 0 ? 0.0 : -1.0, nullptr},
    };
    *async_load = ds_map_from_pairs(pairs, 4);
    if (r->http_status != 200 || received <= 0) return kImageLoadedEvent;
    const size_t size = size_t(received);
    // Data of unknown format is passed as null, leaving the filler to settle the resource.
    if (w.fill(w.request, image_format_of(r->data, size) != ImageFormat::Unknown ? r->data : nullptr, size) ==
        WebImageFill::Failed)
        DebugConsole.Output("Failed to decode data in Sprite_Add %s\n", r->url.c_str());
    return kImageLoadedEvent;
}

void web_image_cleanup(HTTP_REQ_CONTEXT* r) {
    delete static_cast<WebImage*>(r->user_data);
    r->user_data = nullptr;
}

}  // namespace

bool resource_name_is_web_address(const char* name) {
    return http_url_allowed(name);
}

bool resource_file_found(const char* name) {
    return name != nullptr && (SaveFile_Exists(name) || BundleFile_Exists(name));
}

void resource_request_web_image(const char* url, const WebImageRequest& request, WebImageFiller fill) {
    http_set_used_by_scripts();
    auto* user = new WebImage{request, fill};
    // A null return means no request took ownership, so the WebImage is freed here.
    if (Http_StartGet(url, web_image_completion, web_image_cleanup, user) == nullptr) delete user;
}

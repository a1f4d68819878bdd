#pragma once
// Where the add and replace workers of the image resources find their files, and the download of
// an image from a web address.

#include <cstddef>
#include <cstdint>

// True for a name beginning with "http://" or "https://".
bool resource_name_is_web_address(const char* name);
// True when the file exists in the save area or, failing that, in the bundle.
bool resource_file_found(const char* name);

// What a download needs to fill its resource when the data arrives.
struct WebImageRequest {
    int32_t index;
    int32_t frames;
    bool precise, transparent, smooth, preload;
    int32_t xorigin, yorigin;
};

enum class WebImageFill { NoSlot, Decoded, Failed };
// Decodes the data into the resource the request names; null data is data no decoder knows.
using WebImageFiller = WebImageFill (*)(const WebImageRequest& request, const uint8_t* data, size_t size);

// Starts the download. When it ends the image-loaded event comes with the address, the index and
// the statuses; a 200 answer with data goes through the filler, and data it cannot decode is
// reported on the debug console.
void resource_request_web_image(const char* url, const WebImageRequest& request, WebImageFiller fill);

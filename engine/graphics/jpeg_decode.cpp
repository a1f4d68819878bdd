#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/base/memory_manager.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/image_limits.h"

namespace {
constexpr const char* kSource = "Files/Graphics_API/JPEG_Main";
// Libjpeg's own working memory (progressive coefficient buffers and the like).
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;
// Progressive files with endless scans would keep the decoder busy for ever.
constexpr int kMaxScans = 500;

// Errors end the decode through a jump back into jpeg_read_from_memory, never the process.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    bool ran_out;    // the data ended and a made-up end-of-image marker was supplied
    bool truncated;  // the library warned about missing data after the end
    // Blocks of the decode, kept here (reachable by the library) so a jump leaves them freeable.
    JSAMPLE* row;
    uint32_t* result;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void jpeg_mem_init_source(j_decompress_ptr) {}
void jpeg_mem_term_source(j_decompress_ptr) {}

// No further data exists: give an end-of-image marker so the library stops without reading on.
boolean jpeg_mem_fill_input_buffer(j_decompress_ptr cinfo) {
    reinterpret_cast<ErrorManager*>(cinfo->err)->ran_out = true;
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void jpeg_mem_skip_input_data(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    // A skip past the end lands on the made-up end marker instead of looping over it.
    if (size_t(count) > src->bytes_in_buffer) return void(jpeg_mem_fill_input_buffer(cinfo));
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

[[noreturn]] void error_exit(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    image_decode_set_error(text);
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are silent; one that arrives after the data ran out means the image was cut short.
void emit_message(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && errors->ran_out) errors->truncated = true;
}

void limit_scans(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans) {
        image_decode_set_error("JPEG has too many scans");
        std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
    }
}

uint32_t convert_pixel(const JSAMPLE* p, int components) {
    switch (components) {
        case 1:
            return 0xFF000000u + p[0] * 0x010101u;
        case 3:
            return 0xFF000000u + uint32_t(p[0]) * 65536 + p[1] * 256 + p[2];
        default:
            return uint32_t(p[3]) * 16777216 + uint32_t(p[0]) * 65536 + p[1] * 256 + p[2];
    }
}

__attribute__((noinline)) bool decode(jpeg_decompress_struct* cinfo, ErrorManager* errors,
                                      const uint8_t* data, size_t length, int* width, int* height) {
    if (setjmp(errors->jump) != 0) return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxLibraryMemory;
    auto* src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    src->next_input_byte = data;
    src->bytes_in_buffer = length;
    src->init_source = jpeg_mem_init_source;
    src->fill_input_buffer = jpeg_mem_fill_input_buffer;
    src->skip_input_data = jpeg_mem_skip_input_data;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = jpeg_mem_term_source;
    cinfo->src = src;

    int answer = JPEG_HEADER_TABLES_ONLY;
    while (answer == JPEG_HEADER_TABLES_ONLY) answer = jpeg_read_header(cinfo, FALSE);
    if (answer == JPEG_SUSPENDED) {
        image_decode_set_error("JPEG header is incomplete");
        return false;
    }
    if (!image_limits::size_acceptable(cinfo->image_width, cinfo->image_height)) {
        image_decode_set_error("JPEG image size is empty or too large");
        return false;
    }
    jpeg_progress_mgr progress{limit_scans, 0, 0, 0, 0};
    cinfo->progress = &progress;
    jpeg_start_decompress(cinfo);
    const int components = cinfo->output_components;
    if (components != 1 && components != 3 && components != 4) {
        image_decode_set_error("JPEG has an unsupported number of colour components");
        return false;
    }
    *width = int(cinfo->output_width);
    *height = int(cinfo->output_height);
    errors->row = static_cast<JSAMPLE*>(MemAlloc(size_t(*width) * components, kSource, __LINE__, false));
    errors->result =
        static_cast<uint32_t*>(MemAlloc(size_t(*width) * size_t(*height) * 4, kSource, __LINE__, true));
    JSAMPLE* const row = errors->row;
    if (row == nullptr || errors->result == nullptr) {
        image_decode_set_error("out of memory");
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        uint32_t* out = errors->result + size_t(cinfo->output_scanline) * *width;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) break;
        for (int x = 0; x < *width; ++x) out[x] = convert_pixel(row + x * components, components);
    }
    if (errors->truncated) {
        image_decode_set_error("JPEG data ends before the image does");
        return false;
    }
    jpeg_finish_decompress(cinfo);
    cinfo->progress = nullptr;
    return true;
}
}  // namespace

uint32_t* jpeg_read_from_memory(const uint8_t* data, size_t length, int* width, int* height) {
    image_decode_set_error("");
    if (data == nullptr || length == 0 || width == nullptr || height == nullptr) {
        image_decode_set_error("no JPEG data");
        return nullptr;
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = error_exit;
    errors.base.emit_message = emit_message;
    int w = 0, h = 0;
    const bool ok = decode(&cinfo, &errors, data, length, &w, &h);
    cinfo.progress = nullptr;
    jpeg_destroy_decompress(&cinfo);
    MemFree(errors.row);
    if (!ok) {
        MemFree(errors.result);
        return nullptr;
    }
    *width = w;
    *height = h;
    return errors.result;
}

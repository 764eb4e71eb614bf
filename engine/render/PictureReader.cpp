// Pictures from outside the game (the player's gallery) are hostile until proven otherwise: they
// are decoded by libspng and libjpeg-turbo, never by the decoder our own content goes through, and
// every size they declare is held to a phone's budget before anything is allocated for it.
#include <spng.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include "engine/render/Texture.h"

namespace Engine {
namespace {

using Decoded = Result<std::shared_ptr<Texture>>;

// The outside picture budget: 2048 pixels a side, so that a decoded picture is at most 16 MiB
// (2048 * 2048 RGBA8), what a phone can give one skin.
constexpr uint32_t MAX_SIDE = Texture::MAX_PICTURE_SIDE;
// What libjpeg may use beside the picture itself (progressive pictures keep their coefficients).
constexpr long JPEG_WORK_BYTES = 64l << 20;
// A progressive JPEG may hold any number of scans, each a full pass of work; real ones have ~10.
constexpr int MAX_JPEG_SCANS = 100;
// Ancillary chunks spng keeps in memory while decoding (text, profiles and the like).
constexpr size_t PNG_CHUNK_BYTES = 8u << 20, PNG_CHUNK_CACHE_BYTES = 8u << 20;

std::string SizeLine(uint64_t width, uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels; pictures of at most " +
           std::to_string(MAX_SIDE) + " a side are taken";
}

uint32_t BigEndian(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// The bytes of the filtered image data a PNG header declares, interlaced (the seven passes of
// Adam7 each with their own rows) or not.
size_t PngRawBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel, bool interlaced) {
    auto rows = [bitsPerPixel](uint64_t w, uint64_t h) -> size_t {
        if (w == 0 || h == 0) return 0;
        return static_cast<size_t>(h * (1 + (w * bitsPerPixel + 7) / 8));
    };
    if (!interlaced) return rows(width, height);
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    constexpr Pass PASSES[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    size_t total = 0;
    for (const Pass& p : PASSES) {
        const uint64_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const uint64_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        total += rows(w, h);
    }
    return total;
}

// Walks the chunks and holds the image data to what the header's size can need: deflate grows
// incompressible data by well under an eighth, so anything beyond that is not this picture's data
// (a few bytes that would inflate to gigabytes are refused here, before inflating any).
std::optional<std::string> CheckPngChunks(std::span<const uint8_t> bytes) {
    if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0 || BigEndian(bytes.data() + 8) != 13) {
        return "it has no PNG header";
    }
    const uint32_t width = BigEndian(bytes.data() + 16), height = BigEndian(bytes.data() + 20);
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE) return "it is " + SizeLine(width, height);
    const uint32_t depth = bytes[24], colour = bytes[25];
    const uint32_t channels = colour == 0 || colour == 3 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (channels == 0 || depth == 0 || depth > 16) return "its PNG header is damaged";
    const size_t raw = PngRawBytes(width, height, channels * depth, bytes[28] != 0);
    const size_t allowed = raw + raw / 8 + 1024;

    size_t imageData = 0;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t length = BigEndian(bytes.data() + at);
        if (length > bytes.size() - at - 12) return "it is truncated";
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
            imageData += length;
            if (imageData > allowed) {
                return "its image data is longer than a " + std::to_string(width) + " x " + std::to_string(height) +
                       " picture can need";
            }
        }
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) break;
        at += length + 12;
    }
    return std::nullopt;
}

Decoded DecodePng(std::span<const uint8_t> bytes) {
    if (auto refused = CheckPngChunks(bytes)) return Decoded::Failure(*refused);
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx) return Decoded::Failure("out of memory");
    spng_set_image_limits(ctx.get(), MAX_SIDE, MAX_SIDE);
    spng_set_chunk_limits(ctx.get(), PNG_CHUNK_BYTES, PNG_CHUNK_CACHE_BYTES);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    int error = spng_get_ihdr(ctx.get(), &header);
    size_t size = 0;
    if (error == 0) error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (error != 0) return Decoded::Failure(std::string("it is not a readable PNG (") + spng_strerror(error) + ")");
    if (size != size_t{header.width} * header.height * 4u) return Decoded::Failure("its PNG header is damaged");
    std::vector<uint8_t> rgba(size);
    error = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (error != 0) return Decoded::Failure(std::string("it is not a readable PNG (") + spng_strerror(error) + ")");
    return Decoded::Success(
        Texture::FromPixels(static_cast<int>(header.width), static_cast<int>(header.height), std::move(rgba)));
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFails(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning means damaged data that libjpeg would paper over (a truncated file shows grey): such
// a picture is refused, as a damaged PNG is.
void JpegWarns(j_common_ptr info, int level) {
    if (level < 0) JpegFails(info);
}

struct JpegProgress {
    jpeg_progress_mgr manager;
    JpegErrors* errors;
};

void JpegScans(j_common_ptr info) {
    auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MAX_JPEG_SCANS) {
        std::snprintf(progress->errors->message, sizeof progress->errors->message, "it has more than %d scans",
                      MAX_JPEG_SCANS);
        std::longjmp(progress->errors->jump, 1);
    }
}

// Nothing this function changes after setjmp lives in a register: the pixels are held through a
// pointer made before it, and libjpeg's state is reached through its address.
Decoded DecodeJpeg(std::span<const uint8_t> bytes) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    JpegProgress progress{};
    const auto pixels = std::make_unique<std::vector<uint8_t>>();
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFails;
    errors.manager.emit_message = JpegWarns;
    progress.manager.progress_monitor = JpegScans;
    progress.errors = &errors;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return Decoded::Failure(std::string("it is not a readable JPEG (") + errors.message + ")");
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = JPEG_WORK_BYTES;
    info.progress = &progress.manager;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > MAX_SIDE ||
        info.image_height > MAX_SIDE) {
        const uint64_t width = info.image_width, height = info.image_height;
        jpeg_destroy_decompress(&info);
        return Decoded::Failure("it is " + SizeLine(width, height));
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != info.image_width ||
        info.output_height != info.image_height) {
        jpeg_destroy_decompress(&info);
        return Decoded::Failure("its JPEG colours cannot be shown");
    }
    const size_t row = size_t{info.output_width} * 4u;
    pixels->resize(row * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {pixels->data() + row * info.output_scanline};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return Decoded::Success(Texture::FromPixels(width, height, std::move(*pixels)));
}

}  // namespace

Decoded Texture::FromPictureBytes(std::span<const uint8_t> bytes) {
    constexpr uint8_t PNG[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr uint8_t JPEG[] = {0xff, 0xd8, 0xff};
    Decoded decoded = Decoded::Failure("it is neither a PNG nor a JPEG picture");
    if (bytes.size() >= sizeof PNG && std::equal(std::begin(PNG), std::end(PNG), bytes.begin())) {
        decoded = DecodePng(bytes);
    } else if (bytes.size() >= sizeof JPEG && std::equal(std::begin(JPEG), std::end(JPEG), bytes.begin())) {
        decoded = DecodeJpeg(bytes);
    }
    if (decoded.IsOk() && !decoded.Value()) return Decoded::Failure("its size does not match its pixels");
    return decoded;
}

}  // namespace Engine

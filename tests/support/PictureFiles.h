// Picture files made byte by byte, so tests can hand the readers exactly the damage they mean:
// PNG chunks of any content (zlib's deflate and CRC) and JPEGs from libjpeg's own encoder. A test
// that includes this links ZLIB::ZLIB and PkgConfig::JPEG.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace Testing {

using Bytes = std::vector<uint8_t>;

inline void PutBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// One chunk: its length, type, data and the CRC over type and data.
inline void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

inline Bytes PngSignatureAndHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    PngChunk(out, "IHDR", header);
    return out;
}

// `rows` of filtered image data (each row its filter byte first), deflated whole.
inline Bytes Deflate(const Bytes& rows) {
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes out(size);
    compress2(out.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
    out.resize(size);
    return out;
}

// An RGBA8 picture (rows from the top, no filter) as one deflated image-data chunk, after
// `emptyChunksFirst` image-data chunks of no bytes (legal: a decoder must read on).
inline Bytes Rgba8Png(uint32_t width, uint32_t height, const Bytes& rgba, int emptyChunksFirst = 0) {
    Bytes rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
    }
    Bytes out = PngSignatureAndHeader(width, height, 8, 6);
    for (int i = 0; i < emptyChunksFirst; ++i) PngChunk(out, "IDAT", {});
    PngChunk(out, "IDAT", Deflate(rows));
    PngChunk(out, "IEND", {});
    return out;
}

// A zlib stream of `count` zero bytes, about a thousand times smaller, made in a moment however
// large: deflate's own flushed blocks of a mebibyte repeat exactly once the window holds nothing
// but zeros, so one is made and repeated.
inline Bytes DeflatedZeros(uint64_t count) {
    constexpr uInt MEBIBYTE = 1u << 20;
    const Bytes zeros(MEBIBYTE, 0);
    z_stream stream{};
    deflateInit(&stream, 9);
    auto block = [&](uInt bytes, int flush) {
        Bytes out(64u << 10);
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = bytes;
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    const uint64_t whole = count / MEBIBYTE;
    Bytes out;
    if (whole > 0) out = block(MEBIBYTE, Z_SYNC_FLUSH);
    if (whole > 1) {
        const Bytes repeated = block(MEBIBYTE, Z_SYNC_FLUSH);
        for (uint64_t i = 1; i < whole; ++i) out.insert(out.end(), repeated.begin(), repeated.end());
    }
    Bytes end = block(static_cast<uInt>(count % MEBIBYTE), Z_FINISH);
    deflateEnd(&stream);
    // The stream's check sum is of what it was really given; it is made anew for all of it.
    uLong adler = adler32(0, nullptr, 0);
    for (uint64_t i = 0; i < whole; ++i) adler = adler32(adler, zeros.data(), MEBIBYTE);
    adler = adler32(adler, zeros.data(), static_cast<uInt>(count % MEBIBYTE));
    end.resize(end.size() - 4);
    PutBigEndian(end, static_cast<uint32_t>(adler));
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// A baseline (or progressive) JPEG of one colour, from libjpeg's encoder.
inline Bytes Jpeg(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, bool progressive = false) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (uint32_t x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace Testing

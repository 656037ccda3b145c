// SPDX-License-Identifier: MIT
// PNG files of 0x00RRGGBB pixels through libpng: the headless host's screenshots and the tests'
// reference images.
#include "headless.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file = std::unique_ptr<std::FILE, file_closer>;

}   // namespace

namespace headless {

// Expects width * height pixels with no gap between rows. Bad arguments return false silently; a
// failed open or encode also prints a message.
bool write_png(const char* path, const std::uint32_t* pixels, int width, int height)
{
    if (!path || !pixels || width <= 0 || height <= 0) return false;
    file f(std::fopen(path, "wb"));
    if (!f) {
        std::fprintf(stderr, "headless: cannot write %s\n", path);
        return false;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // Widening each factor before multiplying keeps the byte count from overflowing int.
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        // The top byte is dropped: 0x00FF8040 becomes the bytes 255, 128, 64.
        rgb[3 * i] = (pixels[i] >> 16) & 0xFF;
        rgb[3 * i + 1] = (pixels[i] >> 8) & 0xFF;
        rgb[3 * i + 2] = pixels[i] & 0xFF;
    }
    // The row stride of 0 tells libpng that the rows are tightly packed, as rgb is.
    bool ok = png_image_write_to_stdio(&image, f.get(), 0, rgb.data(), 0, nullptr) != 0;
    if (!ok) std::fprintf(stderr, "headless: cannot write %s: %s\n", path, image.message);
    png_image_free(&image);
    return ok;
}

// The outputs are assigned only after decoding succeeds, so a failed read leaves the caller's
// values as they were.
bool read_png(const char* path, std::vector<std::uint32_t>* pixels, int* width, int* height)
{
    if (!path || !pixels || !width || !height) return false;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "headless: cannot read %s: %s\n", path, image.message);
        return false;
    }
    // Replaces the format found in the file, so libpng converts to three bytes a pixel; it must
    // precede PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // With no background given, transparent pixels are blended onto the buffer, which starts
    // zeroed and so black.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "headless: cannot read %s: %s\n", path, image.message);
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    pixels->resize(std::size_t(*width) * std::size_t(*height));
    for (std::size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = (std::uint32_t(rgb[3 * i]) << 16) | (std::uint32_t(rgb[3 * i + 1]) << 8) |
            rgb[3 * i + 2];
    png_image_free(&image);
    return true;
}

}   // namespace headless

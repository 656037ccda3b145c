// SPDX-License-Identifier: MIT
// varidiv-icon-source: turns PNG images into a C++ source of pixel arrays, for icon images that
// the build renders from a scalable drawing. Each array holds size * size pixels 0xAARRGGBB, rows
// top down, the alpha not premultiplied, as a resource table and _NET_WM_ICON take them.
//
//   varidiv-icon-source OUT.cpp NAME PNG SIZE [NAME PNG SIZE ...]
//
// defines `extern const std::uint32_t NAME[SIZE * SIZE]` for each PNG, which must be SIZE x SIZE.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool read_rgba(const char* path, int size, std::vector<std::uint32_t>* pixels)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "varidiv-icon-source: cannot read %s: %s\n", path, image.message);
        return false;
    }
    if (int(image.width) != size || int(image.height) != size) {
        std::fprintf(stderr, "varidiv-icon-source: %s is %u x %u, not %d x %d\n", path, image.width,
                     image.height, size, size);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;   // 8 bits a channel, sRGB, alpha not premultiplied
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "varidiv-icon-source: cannot read %s: %s\n", path, image.message);
        png_image_free(&image);
        return false;
    }
    pixels->assign(std::size_t(size) * std::size_t(size), 0);
    for (std::size_t i = 0; i < pixels->size(); ++i) {
        const unsigned char* p = &rgba[4 * i];
        // A pixel that is wholly transparent is 0, whatever colour the renderer left in it.
        (*pixels)[i] = p[3] == 0 ? 0
                                 : (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) |
                (std::uint32_t(p[1]) << 8) | p[2];
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr,
                     "usage: varidiv-icon-source OUT.cpp NAME PNG SIZE [NAME PNG SIZE ...]\n");
        return 2;
    }
    std::string text = "// SPDX-License-Identifier: MIT\n"
                       "// Made at build time by varidiv-icon-source; not to be edited.\n"
                       "#include <cstdint>\n";
    for (int a = 2; a + 2 < argc; a += 3) {
        const char* name = argv[a];
        const char* png = argv[a + 1];
        const int size = std::atoi(argv[a + 2]);
        std::vector<std::uint32_t> pixels;
        if (size <= 0 || !read_rgba(png, size, &pixels)) return 1;
        text += "\n// " + std::string(png) + "\n";
        text += "extern const std::uint32_t " + std::string(name) + "[" + std::to_string(size) +
            " * " + std::to_string(size) + "] = {";
        char word[32];
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            std::snprintf(word, sizeof word, "%s0x%08X,", i % 8 == 0 ? "\n    " : " ",
                          unsigned(pixels[i]));
            text += word;
        }
        text += "\n};\n";
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "varidiv-icon-source: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Build-time tool: writes the program's icon ICO_MOON as PNG files for the desktop's icon theme,
// at its own 32 x 32 and scaled up to the larger theme sizes.
//
//   varidiv-icon-png DIR     writes DIR/NxN/apps/varidiv.png for every size N below
//
// Exit status 0 when every file was written, 1 otherwise (with a message on standard error).
#include <resource_table.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int SIZES[] = {32, 48, 64, 128, 256};   // pixels; 32 is the icon's own

const ICON_RESOURCE* find_icon(const char* name)
{
    if (!icon_resources) return nullptr;
    for (const ICON_RESOURCE* r = icon_resources; r->name; ++r)
        if (std::strcmp(r->name, name) == 0) return r;
    return nullptr;
}

// Nearest neighbour: each target pixel takes the source pixel under its top-left corner, so
// the icon's checker of single pixels stays a sharp checker of blocks.
std::vector<std::uint32_t> scale(const ICON_RESOURCE& icon, int size)
{
    std::vector<std::uint32_t> out(std::size_t(size) * std::size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out[std::size_t(y * size + x)] =
                icon.pixels[(y * icon.height / size) * icon.width + x * icon.width / size];
    return out;
}

// RGBA, 8 bits a channel, from 0xAARRGGBB.
bool write_png(const std::string& path, const std::vector<std::uint32_t>& pixels, int size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    std::vector<png_byte> row(std::size_t(size) * 4);
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                std::uint32_t p = pixels[std::size_t(y * size + x)];
                row[std::size_t(x) * 4 + 0] = png_byte(p >> 16);
                row[std::size_t(x) * 4 + 1] = png_byte(p >> 8);
                row[std::size_t(x) * 4 + 2] = png_byte(p);
                row[std::size_t(x) * 4 + 3] = png_byte(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 1;
    }
    const ICON_RESOURCE* icon = find_icon("ICO_MOON");
    if (!icon || icon->width <= 0 || icon->height <= 0) {
        std::fputs("varidiv-icon-png: the program has no icon ICO_MOON\n", stderr);
        return 1;
    }
    for (int size : SIZES) {
        std::filesystem::path dir = std::filesystem::path(argv[1]) /
            (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        std::string path = (dir / "varidiv.png").string();
        if (error || !write_png(path, scale(*icon, size), size)) {
            std::fprintf(stderr, "varidiv-icon-png: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

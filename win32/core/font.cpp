// SPDX-License-Identifier: MIT
// The default font: one face found through fontconfig, rasterised by FreeType at a pixel size
// that follows the screen's dpi, anti-aliased (a face of bitmap strikes only, in its strike's own
// pixels), with every glyph cached after its first use. Texts are UTF-8, the layer's ANSI code
// page; a character that the face lacks is drawn from the face that fontconfig finds for it
// (a fallback per character, each face loaded once). Widths are the sums of whole-pixel
// advances, without kerning, as GDI measures them.
#include "quote/input_quote.h"
#include "internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

const char* const DEFAULT_FAMILY = "DejaVu Sans";
// The layer's own text size at 96 dpi: 13 pixels to the em, which gives DejaVu Sans a line of
// 16 pixels (ascent 13, descent 3), the height of ordinary dialog text. Other dpi scale it, and
// the face is hinted and rasterised at the scaled size.
constexpr int PIXEL_SIZE_AT_96_DPI = 13;
// Characters below this are kept in a table, the others in a map.
constexpr char32_t TABLE_GLYPHS = 256;
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;   // where the bytes are not UTF-8
// No usable face has a line taller than four ems, or lower-case letters that average more than
// two ems wide (the widest have lines under three ems and letters near one). A face that claims
// more has broken metrics, a unitsPerEm patched small for one, and would ask for a window and
// glyph bitmaps of gigabytes: it is refused as a file that FreeType cannot read is.
constexpr int MOST_EMS_TO_THE_LINE = 4;
constexpr int MOST_EMS_TO_THE_LETTER = 2;
const char* const AVERAGED_LETTERS = "abcdefghijklmnopqrstuvwxyz ";
constexpr int AVERAGED_LETTER_COUNT = 27;

// For each row of a glyph, the columns from its first covered pixel to just past its last (0, 0
// when none): about a third of a bitmap is the blank on either side of the strokes.
struct span {
    int first, end;
};

// The bitmaps of every glyph loaded so far lie in two blocks, one of coverage and one of spans,
// each glyph's rows after the last one's, so that drawing a text reads few pages.
struct glyph {
    bool loaded = false;
    int advance = 0;         // pixels to the next glyph's origin
    int left = 0, top = 0;   // bitmap's offset from the origin; top is up from the baseline
    int width = 0, rows = 0;
    std::size_t coverage_from = 0;   // width * rows in coverage_block, 0 (none) to 255 (full)
    std::size_t inked_from = 0;      // rows in span_block
};

enum font_state { NOT_LOADED, LOADED, FAILED };

font_state state = NOT_LOADED;
FT_Library library;
FT_Face face;
int pixel_size;   // pixels to the em at the screen's dpi, set when the face loads
int loaded_dpi;   // the dpi that pixel_size is for
font_metrics metrics;
glyph glyphs[TABLE_GLYPHS];
std::unordered_map<char32_t, glyph> other_glyphs;
// The faces found for characters that the default face lacks, by file and index.
struct fallback_face {
    std::string file;
    int index;
    FT_Face face;
};
std::vector<fallback_face> fallback_faces;
std::vector<unsigned char> coverage_block;
std::vector<span> span_block;
long rendered;
long missing;   // characters drawn as the missing glyph
bool release_registered;
long loads;   // of the font, successful or not, since the start

// The file of the best face for the default family, or empty with a message.
std::string find_face_file(int* index)
{
    if (!FcInit()) {
        std::fprintf(stderr, "win32: fontconfig could not be initialised; no text can be drawn\n");
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(DEFAULT_FAMILY));
    std::string file;
    if (pattern) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* path = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    if (file.empty())
        std::fprintf(stderr,
                     "win32: fontconfig found no font for \"%s\" (nor any other); no text can be "
                     "drawn. Install fonts-dejavu-core.\n",
                     DEFAULT_FAMILY);
    return file;
}

// Sets the face to the default size: an outline face is scaled to it; a face of bitmap strikes
// only has its strikes, and takes the one nearest in height.
bool set_size(FT_Face f)
{
    if (FT_IS_SCALABLE(f) || f->num_fixed_sizes <= 0)
        return FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixel_size)) == 0;
    int best = 0;
    for (int i = 1; i < f->num_fixed_sizes; ++i)
        if (std::labs(f->available_sizes[i].y_ppem - pixel_size * 64) <
            std::labs(f->available_sizes[best].y_ppem - pixel_size * 64))
            best = i;
    return FT_Select_Size(f, best) == 0;
}

// The coverage, 0 to 255, of pixel (x, y) of a glyph's bitmap in whichever pixel mode FreeType
// handed it back: outlines render to 8-bit gray, but a bitmap strike keeps its own mode, often
// one bit a pixel. Modes that carry no coverage (the sub-pixel ones, never asked for) read as 0.
unsigned coverage_at(const FT_Bitmap& b, int x, int y)
{
    const unsigned char* row = b.buffer +
        (b.pitch >= 0 ? std::ptrdiff_t(y) * b.pitch
                      : std::ptrdiff_t(int(b.rows) - 1 - y) * -b.pitch);
    switch (b.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
            return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
        case FT_PIXEL_MODE_GRAY2:
            return ((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 255 / 3;
        case FT_PIXEL_MODE_GRAY4:
            return ((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 255 / 15;
        case FT_PIXEL_MODE_GRAY: {
            unsigned levels = b.num_grays > 1 ? b.num_grays : 256;
            unsigned v = std::min<unsigned>(row[x], levels - 1);
            return levels == 256 ? v : v * 255 / (levels - 1);
        }
        case FT_PIXEL_MODE_BGRA:   // a colour glyph: its alpha, drawn in the text colour
            return row[4 * x + 3];
        default:
            return 0;
    }
}

const glyph& glyph_of(char32_t c);

// The load flags of a glyph of face f: an outline face may also carry bitmap strikes, often one
// bit a pixel, and the outline is preferred, so that text is anti-aliased alike at every size.
FT_Int32 load_flags(FT_Face f = face)
{
    FT_Int32 flags = FT_LOAD_TARGET_NORMAL;
    if (FT_IS_SCALABLE(f)) flags |= FT_LOAD_NO_BITMAP;
    return flags;
}

// The face that fontconfig finds for character c, loaded at the default size, or null where no
// face has it.
FT_Face fallback_for(char32_t c)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(DEFAULT_FAMILY));
    if (!pattern) return nullptr;
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    FcCharSet* has = nullptr;
    FcChar8* path = nullptr;
    int index = 0;
    std::string file;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, c) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    if (file.empty()) return nullptr;
    for (const fallback_face& f : fallback_faces)
        if (f.file == file && f.index == index) return f.face;
    FT_Face loaded = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &loaded) != 0 || !set_size(loaded)) {
        if (loaded) FT_Done_Face(loaded);
        loaded = nullptr;   // remembered as having nothing, so that it is not tried again
    }
    fallback_faces.push_back(fallback_face{file, index, loaded});
    return loaded;
}

// The character that begins at text[*at] (of length bytes), *at moved past it. Bytes that are
// not UTF-8 (a stray continuation, a sequence cut short, an overlong or surrogate form) are one
// REPLACEMENT_CHARACTER each, as Windows decodes its UTF-8 code page.
TICK_PATH char32_t next_character(const char* text, int length, int* at)
{
    const unsigned char b = static_cast<unsigned char>(text[*at]);
    ++*at;
    if (b < 0x80) return b;
    int more;
    char32_t c, least;
    if ((b & 0xE0) == 0xC0) {
        more = 1, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3, c = b & 0x07, least = 0x10000;
    } else {
        return REPLACEMENT_CHARACTER;
    }
    int i = *at;
    for (int k = 0; k < more; ++k, ++i) {
        if (i >= length || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return REPLACEMENT_CHARACTER;
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return REPLACEMENT_CHARACTER;
    *at = i;
    return c;
}


// The average advance, in pixels, of AVERAGED_LETTERS, as GDI's tmAveCharWidth, read without
// rendering a glyph. A letter that the face lacks counts as its missing glyph does. An outline
// face's advances are read in its design units and scaled, unhinted: hinting each letter would
// cost a start-up as much as a tenth of everything else the window does before it shows.
int average_letter_width()
{
    const bool design_units = FT_IS_SCALABLE(face) && face->units_per_EM > 0;
    const FT_Int32 flags = design_units ? FT_LOAD_NO_SCALE : load_flags();
    FT_Fixed sum = 0;   // design units, or 16.16 pixels
    for (const char* p = AVERAGED_LETTERS; *p; ++p) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, FT_Get_Char_Index(face, FT_ULong(static_cast<unsigned char>(*p))),
                           flags, &advance) == 0)
            sum += advance;
    }
    if (design_units)
        return int(
            std::lround(double(sum) * pixel_size / face->units_per_EM / AVERAGED_LETTER_COUNT));
    return int(((sum + 0x8000) >> 16) / AVERAGED_LETTER_COUNT);
}

// A font file's path as a message shows it: the user's bytes (a font folder of theirs), quoted,
// so that none of them drives the terminal.
std::string quoted_path(const std::string& file)
{
    std::vector<char> quoted(file.size() * QUOTED_BYTE_MAX + 1);
    return quote_input(file.c_str(), quoted.data(), quoted.size());
}

// Whether the line and the letters' widths are within what a usable face has, at the size in
// pixels to the em that the face is set to; else false, with a message.
bool metrics_usable(const std::string& file)
{
    const int em = std::max(1, int(face->size->metrics.y_ppem));
    const int letter = average_letter_width();
    if (metrics.height >= 1 && metrics.height <= MOST_EMS_TO_THE_LINE * em &&
        letter <= MOST_EMS_TO_THE_LETTER * em)
        return true;
    std::fprintf(stderr,
                 "win32: the font file %s has broken metrics (a line of %d pixels and letters of "
                 "%d at %d pixels to the em; a usable face has at most %d ems and %d); no text "
                 "can be drawn\n",
                 quoted_path(file).c_str(), metrics.height, letter, em, MOST_EMS_TO_THE_LINE,
                 MOST_EMS_TO_THE_LETTER);
    return false;
}

void drop_face()
{
    if (face) FT_Done_Face(face);
    face = nullptr;
    FT_Done_FreeType(library);
    library = nullptr;
}

bool load()
{
    if (!release_registered) {
        std::atexit(font_release);
        release_registered = true;
    }
    int index = 0;
    std::string file = find_face_file(&index);
    if (file.empty()) return false;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "win32: FreeType could not be initialised; no text can be drawn\n");
        library = nullptr;
        return false;
    }
    pixel_size = dpi_scale(PIXEL_SIZE_AT_96_DPI);
    if (FT_New_Face(library, file.c_str(), index, &face) != 0 || !set_size(face)) {
        std::fprintf(stderr, "win32: FreeType cannot use the font file %s; no text can be drawn\n",
                     quoted_path(file).c_str());
        drop_face();
        return false;
    }
    const FT_Size_Metrics& m = face->size->metrics;
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        // The ascent is rounded up so that no capital or accent passes the top of the line; the
        // descent to the nearest pixel, as the descenders of the Latin letters reach no further.
        double units = face->units_per_EM;
        metrics.ascent = int(std::ceil(face->ascender * pixel_size / units - 1e-9));
        metrics.descent = int(std::lround(-face->descender * pixel_size / units));
    } else {
        // A face of bitmap strikes has no design units; its strike gives the line in pixels.
        metrics.ascent = int((m.ascender + 63) >> 6);
        metrics.descent = int((-m.descender + 63) >> 6);
    }
    metrics.height = metrics.ascent + metrics.descent;
    metrics.max_width = int((m.max_advance + 63) >> 6);
    if (!metrics_usable(file)) {
        metrics = font_metrics();
        drop_face();
        return false;
    }
    // The average width of the lower-case letters and the space, as GDI's tmAveCharWidth.
    int sum = 0;
    for (const char* p = AVERAGED_LETTERS; *p; ++p)
        sum += glyph_of(static_cast<unsigned char>(*p)).advance;
    metrics.average_width = sum / AVERAGED_LETTER_COUNT;
    return true;
}

void load_glyph(char32_t c, glyph& g)
{
    g.loaded = true;
    if (c < 32 || c == 127) return;   // control characters take no room
    // The default face where it has the character; else the face found for it, else the
    // default face's mark of a missing glyph.
    FT_Face from = face;
    if (FT_Get_Char_Index(face, c) == 0) {
        FT_Face other = fallback_for(c);
        if (other)
            from = other;
        else
            ++missing;
    }
    if (FT_Load_Char(from, c, FT_LOAD_RENDER | load_flags(from)) != 0) return;
    FT_GlyphSlot slot = from->glyph;
    // A fallback face's metrics were not checked as the default face's were: a glyph larger than
    // any usable face draws is left out.
    const unsigned most = unsigned(MOST_EMS_TO_THE_LINE * pixel_size);
    if (from != face && (slot->bitmap.width > most || slot->bitmap.rows > most)) return;
    ++rendered;
    g.advance = int((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.rows = int(slot->bitmap.rows);
    g.coverage_from = coverage_block.size();
    g.inked_from = span_block.size();
    coverage_block.resize(g.coverage_from + std::size_t(g.width) * std::size_t(g.rows));
    span_block.resize(g.inked_from + std::size_t(g.rows));
    for (int y = 0; y < g.rows; ++y) {
        span inked = {0, 0};
        for (int x = 0; x < g.width; ++x) {
            unsigned char a = static_cast<unsigned char>(coverage_at(slot->bitmap, x, y));
            coverage_block[g.coverage_from + std::size_t(y) * std::size_t(g.width) +
                           std::size_t(x)] = a;
            if (a == 0) continue;
            if (inked.end == 0) inked.first = x;
            inked.end = x + 1;
        }
        span_block[g.inked_from + std::size_t(y)] = inked;
    }
}

inline const glyph& glyph_of(char32_t c)
{
    glyph& g = c < TABLE_GLYPHS ? glyphs[c] : other_glyphs[c];
    if (!g.loaded) load_glyph(c, g);
    return g;
}

std::uint32_t blend(std::uint32_t under, std::uint32_t over, unsigned a)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        unsigned v = (u * (255 - a) + o * a + 127) / 255;
        out |= v << shift;
    }
    return out;
}

// Text is nearly always drawn on a plain background, so the blends of the ink over one
// background colour are remembered by coverage: a glyph's edge then costs a lookup, not three
// divisions. Another ink or background starts the memory afresh: each entry carries the
// generation of the memory in its top byte (no pixel 0x00RRGGBB has those bits), so that starting
// afresh is a new generation, not 256 stores, and an entry of another generation is not yet known.
constexpr std::uint32_t NOT_YET = 0xFF000000;

struct blend_memory {
    std::uint32_t ink = NOT_YET, under = NOT_YET;   // none yet: the first use sets them
    std::uint32_t generation = 1;                   // 1 to 255, in the top byte of an entry
    std::uint32_t value[256] = {};                  // by coverage
};
blend_memory remembered;

void remember(std::uint32_t ink, std::uint32_t under)
{
    remembered.ink = ink;
    remembered.under = under;
    if (++remembered.generation > 255) {
        std::fill(std::begin(remembered.value), std::end(remembered.value), 0);
        remembered.generation = 1;
    }
}

// The ink that ink_over blends from now on.
void use_ink(std::uint32_t ink)
{
    if (ink != remembered.ink) remember(ink, remembered.under);
}

// That ink over the pixel under at coverage a (1 to 254), as blend gives it.
inline std::uint32_t ink_over(std::uint32_t under, unsigned a)
{
    if (under != remembered.under) remember(remembered.ink, under);
    std::uint32_t& v = remembered.value[a];
    if (v >> 24 != remembered.generation)
        v = blend(under, remembered.ink, a) | (remembered.generation << 24);
    return v & 0x00FFFFFF;
}

}   // namespace

TICK_PATH bool font_ready()
{
    // The face is sized for the dpi that the host told when it loaded; a host that tells another
    // one (the headless host, between tests) has it loaded anew at the new size.
    if (state != NOT_LOADED && layer_dpi() != loaded_dpi) font_release();
    if (state == NOT_LOADED) {
        loaded_dpi = layer_dpi();
        state = load() ? LOADED : FAILED;
        ++loads;
    }
    return state == LOADED;
}

long font_generation()
{
    return state == LOADED ? loads : 0;
}

const font_metrics& font_get_metrics()
{
    return metrics;
}

TICK_PATH int font_text_width(const char* text, int length)
{
    if (!font_ready()) return 0;
    int width = 0;
    for (int i = 0; i < length;) width += glyph_of(next_character(text, length, &i)).advance;
    return width;
}

TICK_PATH void font_text_extent(const char* text, int length, int* left, int* right)
{
    *left = 0;
    *right = 0;
    if (!font_ready()) return;
    int x = 0;
    for (int i = 0; i < length;) {
        const glyph& g = glyph_of(next_character(text, length, &i));
        if (g.width > 0 && g.rows > 0) {
            *left = std::min(*left, x + g.left);
            *right = std::max(*right, x + g.left + g.width);
        }
        x += g.advance;
    }
    *right = std::max(*right, x);
}

TICK_PATH void font_draw_text(device_context* dc, int x, int y, const char* text, int length)
{
    if (!font_ready() || length <= 0) return;
    int sx = x + dc->origin_x, sy = y + dc->origin_y;
    if (dc->state.bk_mode == OPAQUE) {
        RECT cell = {x, y, x + font_text_width(text, length), y + metrics.height};
        dc_fill(dc, cell, colour_to_pixel(dc->state.bk_colour));
    }
    std::uint32_t ink = colour_to_pixel(dc->state.text_colour);
    use_ink(ink);
    surface* s = dc->target;
    const RECT clip = dc_clip(dc);
    int baseline = sy + metrics.ascent;
    RECT drawn = {};
    for (int i = 0; i < length;) {
        const glyph& g = glyph_of(next_character(text, length, &i));
        int gx = sx + g.left, gy = baseline - g.top;
        sx += g.advance;
        // Most of a text lies outside the clip of a paint that redraws a few of its characters.
        if (gx >= clip.right || gx + g.width <= clip.left) continue;
        RECT box = rect_intersect(RECT{gx, gy, gx + g.width, gy + g.rows}, clip);
        for (int py = box.top; py < box.bottom; ++py) {
            std::uint32_t* row = s->pixels + std::size_t(py) * std::size_t(s->width);
            const unsigned char* cov = coverage_block.data() + g.coverage_from +
                std::size_t(py - gy) * std::size_t(g.width);
            const span& inked = span_block[g.inked_from + std::size_t(py - gy)];
            int from = std::max(int(box.left), gx + inked.first);
            int to = std::min(int(box.right), gx + inked.end);
            for (int px = from; px < to; ++px) {
                unsigned a = cov[px - gx];
                if (a == 255)
                    row[px] = ink;
                else if (a != 0)
                    row[px] = ink_over(row[px], a);
            }
        }
        drawn = rect_union(drawn, box);
    }
    dc_touch(dc, drawn);
}

void font_release()
{
    for (glyph& g : glyphs) g = glyph();
    other_glyphs = std::unordered_map<char32_t, glyph>();
    for (const fallback_face& f : fallback_faces)
        if (f.face) FT_Done_Face(f.face);
    fallback_faces = std::vector<fallback_face>();
    coverage_block = std::vector<unsigned char>();
    span_block = std::vector<span>();
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
    if (state != NOT_LOADED) FcFini();
    state = NOT_LOADED;
    rendered = 0;
    missing = 0;
}

long font_missing_glyphs()
{
    return missing;
}

long font_glyphs_rendered()
{
    return rendered;
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA tm)
{
    if (!dc_find(dc) || !tm || !font_ready()) return FALSE;
    *tm = TEXTMETRICA{};
    tm->tmHeight = metrics.height;
    tm->tmAscent = metrics.ascent;
    tm->tmDescent = metrics.descent;
    tm->tmAveCharWidth = metrics.average_width;
    tm->tmMaxCharWidth = metrics.max_width;
    tm->tmWeight = 400;   // FW_NORMAL
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmPitchAndFamily = 0x27;   // variable pitch (sic: the "fixed" bit), vector, TrueType, Swiss
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    if (!dc_find(dc) || !size || length < 0 || (length > 0 && !text) || !font_ready()) return FALSE;
    size->cx = font_text_width(text, length);
    size->cy = metrics.height;
    return TRUE;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    device_context* d = dc_find(dc);
    if (!d || length < 0 || (length > 0 && !text) || !font_ready()) return FALSE;
    font_draw_text(d, x, y, text, length);
    return TRUE;
}

// SPDX-License-Identifier: MIT
// The desktop integration as `cmake --install` lays it down in a staging directory: both
// programs and their man pages, a .desktop entry that desktop-file-validate accepts, AppStream
// metadata that appstreamcli accepts, the icon in the hicolor theme at every size and as its
// scalable drawing, the shell completions, the README, the changelog and the licence.
#include <gtest/gtest.h>

#include "x11/child_process.h"
#include "x11/wait_until.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int INSTALL_TIMEOUT_MS = 120000;

// An RGBA PNG file's pixels as 0xAARRGGBB; false when it is not one.
bool read_rgba_png(const fs::path& path, std::vector<std::uint32_t>* pixels, int* width,
                   int* height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_BGRA;   // bytes B, G, R, A: 0xAARRGGBB on this little-endian machine
    pixels->assign(std::size_t(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) return false;
    *width = int(image.width);
    *height = int(image.height);
    return true;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class X11DesktopInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/varidiv-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        stage = pattern;
        child_process install;
        ASSERT_TRUE(install.start({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", "/usr"},
                                  {"DESTDIR=" + stage.string()}));
        ASSERT_TRUE(install.wait_exit(INSTALL_TIMEOUT_MS));
        ASSERT_EQ(install.exit_status(), 0) << install.error_output();
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(stage, ignored);
    }
    static fs::path stage;
    fs::path usr() const { return stage / "usr"; }
};
fs::path X11DesktopInstall::stage;

TEST_F(X11DesktopInstall, BothProgramsGoToBinTheirManPagesCompressedTheDocsBeside)
{
    for (const char* name : {"varidiv", "varidiv-term"}) {
        SCOPED_TRACE(name);
        fs::path program = usr() / "bin" / name;
        ASSERT_TRUE(fs::is_regular_file(program));
        EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
        fs::path page = usr() / "share" / "man" / "man1" / (std::string(name) + ".1.gz");
        ASSERT_TRUE(fs::is_regular_file(page));
        EXPECT_EQ(read_file(page).substr(0, 2), "\x1f\x8b") << "gzip's magic number";
    }
    for (const char* name : {"README.md", "CHANGELOG.md", "LICENSE"}) {
        SCOPED_TRACE(name);
        fs::path doc = usr() / "share" / "doc" / "varidiv" / name;
        ASSERT_TRUE(fs::is_regular_file(doc));
        EXPECT_EQ(read_file(doc), read_file(fs::path(SOURCE_DIR) / name));
    }
}

// What software centres read: valid, launching the desktop entry, its newest release the one
// that the build names.
TEST_F(X11DesktopInstall, TheMetainfoValidatesAndItsNewestReleaseIsThisVersion)
{
    fs::path metainfo = usr() / "share" / "metainfo" / "org.example.varidiv.metainfo.xml";
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    child_process validate;
    ASSERT_TRUE(validate.start({APPSTREAMCLI, "validate", "--no-net", metainfo.string()}, {}));
    ASSERT_TRUE(validate.wait_exit(INSTALL_TIMEOUT_MS));
    EXPECT_EQ(validate.exit_status(), 0) << "appstreamcli validate --no-net " << metainfo;

    std::string text = read_file(metainfo);
    EXPECT_NE(text.find("<id>org.example.varidiv</id>"), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">varidiv.desktop</launchable>"),
              std::string::npos);
    std::size_t first = text.find("<release ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("<release version=\"" VARIDIV_VERSION "\""), first);
    // The catalogs' translations, merged in; the name stays as it is.
    for (const char* lang :
         {"cs", "de", "es", "fr", "it", "ja", "nl", "pl", "pt_BR", "ru", "sv", "uk"}) {
        SCOPED_TRACE(lang);
        EXPECT_NE(text.find(std::string("<summary xml:lang=\"") + lang + "\">"), std::string::npos);
    }
    EXPECT_EQ(text.find("<name xml:lang="), std::string::npos);
}

// The catalogs, where the C library's gettext looks for the text domain varidiv.
TEST_F(X11DesktopInstall, EachLanguagesCatalogIsInstalledUnderShareLocale)
{
    for (const char* lang :
         {"cs", "de", "es", "fr", "it", "ja", "nl", "pl", "pt_BR", "ru", "sv", "uk"}) {
        SCOPED_TRACE(lang);
        EXPECT_TRUE(
            fs::is_regular_file(usr() / "share" / "locale" / lang / "LC_MESSAGES" / "varidiv.mo"));
    }
}

TEST_F(X11DesktopInstall, TheCompletionsOfVaridivTermAreWhereEachShellLooks)
{
    fs::path share = usr() / "share";
    struct place {
        fs::path file;
        const char* source;
    };
    // zsh's directory follows the prefix configured: the vendor one for /usr, else the site one.
    fs::path zsh = share / "zsh" / "vendor-completions" / "_varidiv-term";
    if (!fs::exists(zsh)) zsh = share / "zsh" / "site-functions" / "_varidiv-term";
    for (const place& p : {
             place{share / "bash-completion" / "completions" / "varidiv-term", "varidiv-term.bash"},
             place{zsh, "_varidiv-term"},
             place{share / "fish" / "vendor_completions.d" / "varidiv-term.fish",
                   "varidiv-term.fish"},
         }) {
        SCOPED_TRACE(p.file);
        ASSERT_TRUE(fs::is_regular_file(p.file));
        EXPECT_EQ(read_file(p.file),
                  read_file(fs::path(SOURCE_DIR) / "data" / "completions" / p.source));
    }
}

TEST_F(X11DesktopInstall, TheDesktopEntryValidatesAndStartsVaridivWithItsIcon)
{
    fs::path entry = usr() / "share" / "applications" / "varidiv.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    child_process validate;
    ASSERT_TRUE(validate.start({DESKTOP_FILE_VALIDATE, entry.string()}, {}));
    ASSERT_TRUE(validate.wait_exit(INSTALL_TIMEOUT_MS));
    EXPECT_EQ(validate.exit_status(), 0) << validate.error_output();
    EXPECT_EQ(validate.error_output().find("error"), std::string::npos) << validate.error_output();

    std::string text = read_file(entry);
    for (const char* line :
         {"\nName=Varidiv\n", "\nExec=varidiv\n", "\nIcon=varidiv\n", "\nType=Application\n",
          "\nStartupWMClass=Varidiv\n", "\nActions=tray;\n", "\n[Desktop Action tray]\n",
          "\nName=Start in the panel\nExec=varidiv --tray\n",
          // the catalogs' translations, merged in
          "\nGenericName[de]=Mondphase\n", "\nName[de]=Im Panel starten\n",
          "\nName[ru]=Запустить в панели\n",
          "\nComment[ru]=", "\nKeywords[ja]=", "\nGenericName[pt_BR]="}) {
        SCOPED_TRACE(line);
        EXPECT_NE(text.find(line), std::string::npos);
    }
}

// Each size is rendered from the scalable drawing, not enlarged from pixel art: an anti-aliased
// rim has many levels of alpha where an enlargement would have only transparent and opaque.
TEST_F(X11DesktopInstall, TheIconIsInTheHicolorThemeAtEverySizeDrawnSmooth)
{
    fs::path hicolor = usr() / "share" / "icons" / "hicolor";
    fs::path svg = hicolor / "scalable" / "apps" / "varidiv.svg";
    ASSERT_TRUE(fs::is_regular_file(svg));
    EXPECT_EQ(read_file(svg), read_file(fs::path(SOURCE_DIR) / "data" / "varidiv.svg"));

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        fs::path file = hicolor / dir / "apps" / "varidiv.png";
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(read_rgba_png(file, &pixels, &width, &height)) << file;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        std::set<std::uint32_t> alphas;
        for (std::uint32_t p : pixels) alphas.insert(p >> 24);
        EXPECT_GT(alphas.size(), 2u) << "alpha levels";
        // Transparent corners, an opaque middle.
        EXPECT_EQ(pixels.front() >> 24, 0u);
        EXPECT_EQ(pixels[std::size_t(size / 2 * size + size / 2)] >> 24, 255u);
    }
}

}   // namespace

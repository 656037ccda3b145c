// SPDX-License-Identifier: MIT
// The locale, the text domain's binding and the panel's texts translated once.
#include "panel/panel_language.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "panel/phase_name.h"
#include "panel/translation.h"

// Both come from the build: the catalogs' folder relative to the folder of the installed
// programs ("../share/locale"), and the same folder in full as configured.
#ifndef VARIDIV_LOCALEDIR
#error "VARIDIV_LOCALEDIR must be defined by the build"
#endif
#ifndef VARIDIV_LOCALEDIR_FROM_BIN
#error "VARIDIV_LOCALEDIR_FROM_BIN must be defined by the build"
#endif

namespace {

constexpr int PATH_SIZE = 4096;

const char* const ENGLISH_MONTHS[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};
// TRANSLATORS: the lit percentage, "57% visible", in the window's right column; "%%" is the
// percent sign. Keep it short (the column is about 100 pixels wide).
const char* const PERCENT_FORM = N_("%d%% visible");
// TRANSLATORS: the moon's age in whole days, hours and minutes, "14d, 18h, 0m"; "%1$d" and so
// on may reorder the numbers. Keep it short (the column is about 100 pixels wide).
const char* const AGE_FORM = N_("%dd, %dh, %dm");

const char* labels[PANEL_SLOT_COUNT];
const char* percent = PERCENT_FORM;
const char* age = AGE_FORM;
char months[12][MONTH_ABBREVIATION_SIZE];
bool months_set;

// Copies text into out (size bytes), cut at the end of the last whole UTF-8 character that fits.
void copy_whole_characters(char* out, int size, const char* text)
{
    int n = 0;
    while (text[n] != '\0' && n < size - 1) {
        ++n;
    }
    if (text[n] != '\0') {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n;   // text[n] continues a character: cut before that character's first byte
        }
    }
    std::memcpy(out, text, static_cast<std::size_t>(n));
    out[n] = '\0';
}

// The catalogs beside the running binary, as the install lays them out (and the build tree
// too); else the configured folder.
void bind_catalogs()
{
    char path[PATH_SIZE];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const char* folder = VARIDIV_LOCALEDIR;
    if (length > 0) {
        path[length] = '\0';
        char* slash = std::strrchr(path, '/');
        const std::size_t rest = sizeof path - static_cast<std::size_t>(slash + 1 - path);
        if (slash != nullptr && std::strlen(VARIDIV_LOCALEDIR_FROM_BIN) < rest) {
            std::strcpy(slash + 1, VARIDIV_LOCALEDIR_FROM_BIN);
            struct stat info;
            if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
                folder = path;
            }
        }
    }
    bindtextdomain(TEXT_DOMAIN, folder);
    bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
    textdomain(TEXT_DOMAIN);
}

}   // namespace

void choose_panel_language()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    // The C locales speak the program's own English: a LANGUAGE list, which gettext would
    // otherwise follow under C.UTF-8, is set aside there, as it is under C.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
        std::strcmp(messages, "POSIX") == 0 || std::strncmp(messages, "C.", 2) == 0) {
        unsetenv("LANGUAGE");
    }
    bind_catalogs();
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        labels[slot] = gettext(row_labels[slot]);
    }
    percent = gettext(PERCENT_FORM);
    age = gettext(AGE_FORM);
    // Without the spaces that some locales pad their abbreviations with (" 9月" in Japanese).
    for (int month = 0; month < 12; ++month) {
        const char* name = nl_langinfo(static_cast<nl_item>(ABMON_1 + month));
        while (*name == ' ') {
            ++name;
        }
        copy_whole_characters(months[month], MONTH_ABBREVIATION_SIZE, name);
        for (int end = static_cast<int>(std::strlen(months[month]));
             end > 0 && months[month][end - 1] == ' ';) {
            months[month][--end] = '\0';
        }
    }
    months_set = true;
    translate_phase_titles();
}

const char* panel_label(int slot)
{
    return labels[slot] != nullptr ? labels[slot] : row_labels[slot];
}

const char* percent_form()
{
    return percent;
}

const char* age_form()
{
    return age;
}

[[gnu::hot]] const char* month_abbreviation(int month)
{
    return months_set ? months[month] : ENGLISH_MONTHS[month];
}

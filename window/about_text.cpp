// SPDX-License-Identifier: MIT
#include "window/about_text.h"

#include <cstring>

#include "panel/translation.h"

// Both come from the build: the project's version, and the address of the product's page (by
// default the installed README as a file:// address).
#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION must be defined by the build"
#endif
#ifndef VARIDIV_HOMEPAGE
#error "VARIDIV_HOMEPAGE must be defined by the build"
#endif

namespace {

// Room for the six lines in any catalog's words and the longest address that a build names.
constexpr int ABOUT_TEXT_SIZE = 2048;
char text[ABOUT_TEXT_SIZE];
int length;

void add(const char* part, std::size_t count)
{
    const std::size_t room = sizeof text - 1 - static_cast<std::size_t>(length);
    if (count > room) {
        count = room;
    }
    std::memcpy(text + length, part, count);
    length += static_cast<int>(count);
    text[length] = '\0';
}

void add(const char* part)
{
    add(part, std::strlen(part));
}

}   // namespace

const char* about_caption()
{
    return gettext("About");
}

const char* about_text()
{
    if (length > 0) {
        return text;
    }
    add("Varidiv " VARIDIV_VERSION "\n");
    add(gettext("by the Varidiv authors"));
    add("\n\n");
    // TRANSLATORS: "rezirad.uve" is a name and stays as it is.
    add(gettext("If more information than this is needed, find the rezirad.uve file or"));
    add("\n");
    // The address where the form has "%s"; a form without one keeps its words alone.
    // TRANSLATORS: "%s" is the product's address.
    const char* form = gettext("goto %s.");
    const char* at = std::strstr(form, "%s");
    if (at != nullptr) {
        add(form, static_cast<std::size_t>(at - form));
        add(VARIDIV_HOMEPAGE);
        add(at + 2);
    } else {
        add(form);
    }
    add("\n");
    add(gettext("Enjoy"));
    return text;
}

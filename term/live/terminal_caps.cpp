// SPDX-License-Identifier: MIT
#include "term/live/terminal_caps.h"

#include <langinfo.h>

#include <cstring>

bool terminal_can_address(const char* term)
{
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

bool colour_allowed(const char* term, const char* no_color, bool is_tty)
{
    // NO_COLOR counts when it is present and not empty, whatever its value.
    const bool colour_refused = no_color != nullptr && no_color[0] != '\0';
    return is_tty && terminal_can_address(term) && !colour_refused;
}

bool locale_is_utf8()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
        (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

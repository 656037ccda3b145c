// SPDX-License-Identifier: MIT
#include "window/zone_warning.h"

#include <cstdio>
#include <cstdlib>

#include "panel/translation.h"
#include "quote/input_quote.h"
#include "panel/zone_check.h"

namespace {

// Room for the quoted form of a TZ far longer than any zone's name; longer ones are cut.
constexpr int QUOTED_ZONE_SIZE = 256;

}   // namespace

void warn_of_unknown_zone()
{
    const char* tz = std::getenv("TZ");
    if (!zone_is_known(tz)) {
        char shown[QUOTED_ZONE_SIZE];
        std::fputs("varidiv: ", stderr);
        std::fprintf(stderr, gettext("TZ='%s': unknown time zone, showing UTC"),
                     quote_input(tz, shown, sizeof shown));
        std::fputc('\n', stderr);
    }
}

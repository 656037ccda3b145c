// SPDX-License-Identifier: MIT
#include "window/about_text.h"

// Both come from the build: the project's version, and the address of the product's page (by
// default the installed README as a file:// address).
#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION must be defined by the build"
#endif
#ifndef VARIDIV_HOMEPAGE
#error "VARIDIV_HOMEPAGE must be defined by the build"
#endif

const char about_caption[] = "About";

const char about_text[] = "Varidiv " VARIDIV_VERSION "\n"
                          "by the Varidiv authors\n"
                          "\n"
                          "If more information than this is needed, find the rezirad.uve file or\n"
                          "goto " VARIDIV_HOMEPAGE ".\n"
                          "Enjoy";

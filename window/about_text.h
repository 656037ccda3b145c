// SPDX-License-Identifier: MIT
// The About box's caption and its six lines of text.
#pragma once

extern const char about_caption[];
// "Varidiv <version>", "by the Varidiv authors", an empty line, a pointer to more information,
// the product's address, "Enjoy": joined by single line feeds, none after the last.
extern const char about_text[];

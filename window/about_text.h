// SPDX-License-Identifier: MIT
// The About box's caption and its six lines of text, in the user's language.
#pragma once

// "About", translated.
const char* about_caption();
// "Varidiv <version>", "by the Varidiv authors", an empty line, a pointer to more information,
// "goto <the product's address>.", "Enjoy": joined by single line feeds, none after the last;
// the words translated, the name, version and address as they are. Written once, at the first
// call, into storage of its own.
const char* about_text();

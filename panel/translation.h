// SPDX-License-Identifier: MIT
// Texts in the user's language: the C library's gettext in the program's text domain. N_ marks
// a text for the catalog where it is only stored (a table); it is translated where it is shown.
#pragma once

#include <libintl.h>

#define N_(text) text

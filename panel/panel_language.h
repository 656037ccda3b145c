// SPDX-License-Identifier: MIT
// The panel in the user's language: the locale from the environment (LANG, LC_ALL, LC_*), the
// catalogs of the text domain "varidiv", and the panel's texts translated once from them. Until
// choose_panel_language is called, and in the C and English locales, every text is the program's
// own English one.
#pragma once

#include "panel/panel.h"

// The text domain of the program's catalogs (varidiv.mo).
constexpr const char* TEXT_DOMAIN = "varidiv";

// Sets the locale from the environment, numbers excepted (LC_NUMERIC stays "C", so that every
// number printed has a point), binds the text domain to the catalogs installed with the program
// (the folder beside the running binary's, as the install lays them out, else the configured
// one) and translates the panel's texts. In the C locales a LANGUAGE list is set aside (removed
// from the environment), so that they show the program's own texts. Call it once, before the
// first refresh.
void choose_panel_language();

// The row label of slot, translated: "Local time".
const char* panel_label(int slot);
// The forms of SLOT_PERCENT and SLOT_AGE, translated, with printf's "%d" (or "%1$d", "%2$d"...)
// where the numbers go and "%%" for a percent sign: "%d%% visible", "%dd, %dh, %dm".
const char* percent_form();
const char* age_form();
// The locale's abbreviation of month (0 = January) without padding spaces, cut to
// MONTH_ABBREVIATION_SIZE - 1 bytes at a character's end: "Jan" in C and English, "Mär" in
// German.
constexpr int MONTH_ABBREVIATION_SIZE = 17;
const char* month_abbreviation(int month);

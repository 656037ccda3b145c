// SPDX-License-Identifier: MIT
#include "term/output/template_format.h"

#include <cstdio>
#include <cstring>

#include "panel/translation.h"
#include "quote/input_quote.h"
#include "term/output/duration_text.h"
#include "term/output/record_keys.h"

namespace {

enum field_source {
    FROM_SLOT,      // the record's text of slot index
    FROM_PERCENT,   // the lit percentage alone
    FROM_UNTIL,     // the time left until coming phase index
    FROM_PHASE,     // the phase's name, glyph or class, by phase_text index
};

// What a FROM_PHASE field shows.
enum phase_text { PHASE_TEXT_NAME, PHASE_TEXT_GLYPH, PHASE_TEXT_CLASS };

struct field_entry {
    const char* name;
    const char* alias;     // the field's older name, read the same; null where none
    const char* meaning;   // for --help, marked for the catalog
    field_source source;
    int index;
};

const field_entry FIELDS[] = {
    // TRANSLATORS: the fields' texts in varidiv-term --help start at column 26: keep each line
    // within 55 columns. The examples are as the panel shows them in the language.
    {SLOT_KEYS[SLOT_LOCAL_TIME], "local", N_("local time with seconds (Local time)"), FROM_SLOT,
     SLOT_LOCAL_TIME},
    {SLOT_KEYS[SLOT_UNIVERSAL_TIME], "universal", N_("universal time (Universal time)"), FROM_SLOT,
     SLOT_UNIVERSAL_TIME},
    {SLOT_KEYS[SLOT_LAST_NEW_MOON], nullptr, N_("the last new moon, local time"), FROM_SLOT,
     SLOT_LAST_NEW_MOON},
    {SLOT_KEYS[SLOT_FIRST_QUARTER], nullptr, N_("this lunation's first quarter, local time"),
     FROM_SLOT, SLOT_FIRST_QUARTER},
    {SLOT_KEYS[SLOT_FULL_MOON], nullptr, N_("this lunation's full moon, local time"), FROM_SLOT,
     SLOT_FULL_MOON},
    {SLOT_KEYS[SLOT_LAST_QUARTER], nullptr, N_("this lunation's last quarter, local time"),
     FROM_SLOT, SLOT_LAST_QUARTER},
    {SLOT_KEYS[SLOT_NEXT_NEW_MOON], nullptr, N_("the next new moon, local time"), FROM_SLOT,
     SLOT_NEXT_NEW_MOON},
    {SLOT_KEYS[SLOT_PERCENT], nullptr, N_("the lit part as shown in the panel, e.g. 57% visible"),
     FROM_SLOT, SLOT_PERCENT},
    {PERCENT_KEY, "percent", N_("the lit percentage alone, e.g. 57"), FROM_PERCENT, 0},
    {SLOT_KEYS[SLOT_AGE], "age", N_("the moon's age, e.g. 14d, 18h, 0m"), FROM_SLOT, SLOT_AGE},
    {"phase_name", nullptr, N_("the phase's name, e.g. Waxing gibbous"), FROM_PHASE,
     PHASE_TEXT_NAME},
    {"phase_glyph", nullptr,
     N_("the phase's moon glyph, U+1F311 to U+1F318, mirrored\nwith --south"), FROM_PHASE,
     PHASE_TEXT_GLYPH},
    {"phase_class", nullptr, N_("the phase's name in kebab case, e.g. waxing-gibbous"), FROM_PHASE,
     PHASE_TEXT_CLASS},
    {UNTIL_KEYS[COMING_FIRST_QUARTER], nullptr,
     N_("time left until the next first quarter, e.g. 5d 3h"), FROM_UNTIL, COMING_FIRST_QUARTER},
    {UNTIL_KEYS[COMING_FULL_MOON], nullptr, N_("time left until the next full moon"), FROM_UNTIL,
     COMING_FULL_MOON},
    {UNTIL_KEYS[COMING_LAST_QUARTER], nullptr, N_("time left until the next last quarter"),
     FROM_UNTIL, COMING_LAST_QUARTER},
    {UNTIL_KEYS[COMING_NEW_MOON], nullptr, N_("time left until the next new moon"), FROM_UNTIL,
     COMING_NEW_MOON},
};
constexpr int FIELD_COUNT = sizeof FIELDS / sizeof FIELDS[0];

// The most of an unknown name that its message quotes.
constexpr std::size_t NAME_LIMIT = 64;

enum piece_kind { PIECE_TEXT, PIECE_FIELD, PIECE_ERROR, PIECE_END };

struct piece {
    piece_kind kind;
    const char* text;     // PIECE_TEXT: the literal bytes; PIECE_ERROR: the reason
    std::size_t length;   // PIECE_TEXT: their count
    const field_entry* field;
};

bool names(const char* field_name, const char* name, std::size_t length)
{
    return field_name != nullptr && std::strlen(field_name) == length &&
        std::strncmp(field_name, name, length) == 0;
}

const field_entry* find_field(const char* name, std::size_t length)
{
    for (const field_entry& entry : FIELDS) {
        if (names(entry.name, name, length) || names(entry.alias, name, length)) {
            return &entry;
        }
    }
    return nullptr;
}

// The piece that starts at *at, and *at moved past it. A literal runs up to the next brace; "{{"
// and "}}" are one-byte literals.
piece next_piece(const char** at, char* why, std::size_t why_size)
{
    const char* s = *at;
    if (*s == '\0') {
        return {PIECE_END, nullptr, 0, nullptr};
    }
    if ((s[0] == '{' && s[1] == '{') || (s[0] == '}' && s[1] == '}')) {
        *at = s + 2;
        return {PIECE_TEXT, s, 1, nullptr};
    }
    if (*s == '}') {
        std::snprintf(why, why_size,
                      // TRANSLATORS: an error in --format's TEMPLATE; "}}" is what the user
                      // writes, and stays.
                      gettext("a '}' without its '{' (write }} for a literal brace)"));
        return {PIECE_ERROR, why, 0, nullptr};
    }
    if (*s == '{') {
        const char* close = std::strchr(s + 1, '}');
        const char* open = std::strchr(s + 1, '{');
        if (close == nullptr || (open != nullptr && open < close)) {
            std::snprintf(why, why_size,
                          // TRANSLATORS: an error in --format's TEMPLATE; "{{" is what the user
                          // writes, and stays.
                          gettext("a '{' without its '}' (write {{ for a literal brace)"));
            return {PIECE_ERROR, why, 0, nullptr};
        }
        const std::size_t length = static_cast<std::size_t>(close - (s + 1));
        const field_entry* field = find_field(s + 1, length);
        if (field == nullptr) {
            const bool cut = length > NAME_LIMIT;
            char name[NAME_LIMIT + 1];
            std::snprintf(name, sizeof name, "%.*s", static_cast<int>(cut ? NAME_LIMIT : length),
                          s + 1);
            char shown[4 * NAME_LIMIT + 1];
            // TRANSLATORS: an error in --format's TEMPLATE: "{%s%s}" is the field as the user
            // wrote it (its name, then "..." where it was cut) and stays; so does --help.
            std::snprintf(why, why_size, gettext("unknown field {%s%s}; --help lists the fields"),
                          quote_input(name, shown, sizeof shown), cut ? "..." : "");
            return {PIECE_ERROR, why, 0, nullptr};
        }
        *at = close + 1;
        return {PIECE_FIELD, nullptr, 0, field};
    }
    const std::size_t length = std::strcspn(s, "{}");
    *at = s + length;
    return {PIECE_TEXT, s, length, nullptr};
}

}   // namespace

int template_field_count()
{
    return FIELD_COUNT;
}

const char* template_field_name(int k)
{
    return FIELDS[k].name;
}

const char* template_field_meaning(int k)
{
    return FIELDS[k].meaning;
}

const char* template_field_alias(int k)
{
    return FIELDS[k].alias;
}

bool check_template(const char* tmpl, char* why, std::size_t why_size)
{
    const char* at = tmpl;
    for (;;) {
        const piece p = next_piece(&at, why, why_size);
        if (p.kind == PIECE_END) {
            return true;
        }
        if (p.kind == PIECE_ERROR) {
            return false;
        }
    }
}

void write_template(std::FILE* out, const char* tmpl, const panel_record& record)
{
    char why[128];
    const char* at = tmpl;
    for (;;) {
        const piece p = next_piece(&at, why, sizeof why);
        if (p.kind == PIECE_END || p.kind == PIECE_ERROR) {
            return;
        }
        if (p.kind == PIECE_TEXT) {
            std::fwrite(p.text, 1, p.length, out);
            continue;
        }
        const field_entry& f = *p.field;
        switch (f.source) {
            case FROM_SLOT:
                std::fputs(record.text[f.index], out);
                break;
            case FROM_PERCENT:
                std::fprintf(out, "%d", record.lit_percent);
                break;
            case FROM_UNTIL:
                if (record.coming_known[f.index]) {
                    char duration[DURATION_TEXT_SIZE];
                    format_duration(record.seconds_until[f.index], duration);
                    std::fputs(duration, out);
                }
                break;
            case FROM_PHASE:
                std::fputs(f.index == PHASE_TEXT_NAME        ? record.phase_title
                               : f.index == PHASE_TEXT_GLYPH ? record.phase_glyph
                                                             : record.phase_class,
                           out);
                break;
        }
    }
}

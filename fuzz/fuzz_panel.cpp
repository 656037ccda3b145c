// SPDX-License-Identifier: MIT
// Fuzz target: the panel with an arbitrary clock reading and an arbitrary TZ. The input is eight
// bytes of time_t, one byte of flags and the TZ text (up to a NUL or the end). The reading is
// tried as it is, folded into 1970 to 2038 and folded into the years 0 to 9999 (further out the
// lunation search walks thousands of lunations; the reading as it is still goes there).
// For every reading: no undefined behaviour, every text terminated within its slot, the deadline
// after the reading; where the reading has a universal breakdown inside the calendar, every text
// and value consistent with the breakdowns of the C library and with each other.
//
// The local texts are held to the local breakdowns that the C library gave the panel in the same
// call, which the target sees by standing between the two (its own localtime_r, below), and to
// the form of a stamp. With a malformed TZ (found: "JSJ3.;" followed by high bytes, and
// "UTC0:3\x10", at the years 0 and 1) glibc's localtime_r can give another offset for the same
// instant once other instants have been broken down: a later breakdown of the reading need not be
// the one that the panel was given, and the program is not at fault for that.
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <string>

#include "ephemeris/julian.h"
#include "fuzz/fuzz_expect.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "panel/panel.h"
#include "panel/panel_language.h"

namespace {

// The target's own value of the synodic month, kept apart from the ephemeris's on purpose.
constexpr double SYNODIC_MONTH = 29.53058868;   // days
constexpr double UNIX_EPOCH_JD = 2440587.5;     // 1970-01-01 00:00 UT
constexpr std::int64_t FOUR_DIGIT_START =
    -62162035200;   // 0000-03-01 00:00:00 UT, the calendar's start
constexpr std::int64_t FOUR_DIGIT_END = 253402300799;   // 9999-12-31 23:59:59 UT
constexpr std::int64_t SECONDS_2038 = 2147483648;       // 2038-01-19 03:14:08 UT

constexpr std::uint8_t FLAG_UNSET_TZ = 1;   // no TZ at all: the system's zone

// The dates that the panel computes: years beginning on 1 March, 0 to 1469999.
bool inside_calendar(const std::tm& universal)
{
    const long long year = static_cast<long long>(universal.tm_year) + 1900;
    const long long shifted_year = universal.tm_mon < 2 ? year - 1 : year;
    return shifted_year >= 0 && shifted_year <= 1469999;
}

// The panel's patterns, written here from the breakdown for comparison.
std::string stamp_of(const std::tm& t, bool with_seconds)
{
    static const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    const long long year = static_cast<long long>(t.tm_year) + 1900;
    if (with_seconds) {
        std::snprintf(text, sizeof text, "%02d %s %lld %02d:%02d:%02d", t.tm_mday, MONTHS[t.tm_mon],
                      year, t.tm_hour, t.tm_min, t.tm_sec);
    } else {
        std::snprintf(text, sizeof text, "%02d %s %lld %02d:%02d", t.tm_mday, MONTHS[t.tm_mon],
                      year, t.tm_hour, t.tm_min);
    }
    return text;
}

// The local breakdowns that the C library gives while watching is on, in the order given.
struct breakdown {
    std::time_t t;
    bool done;   // false: localtime_r failed
    std::tm local;
};
constexpr int WATCHED_MAX = 32;   // a refresh takes six
breakdown watched[WATCHED_MAX];
int watched_count;
bool watching;

void watch()
{
    watched_count = 0;
    watching = true;
}

void stop_watching()
{
    watching = false;
}

// Whether text is the stamp of one of the breakdowns of t watched, or, where none of t was
// watched or succeeded (a text not written), the text it replaced (unchanged).
bool is_watched_stamp(std::time_t t, bool with_seconds, const char* text, const char* unchanged)
{
    bool any_done = false;
    for (int i = 0; i < watched_count; ++i) {
        if (watched[i].t != t || !watched[i].done) continue;
        any_done = true;
        if (stamp_of(watched[i].local, with_seconds) == text) return true;
    }
    return !any_done && std::strcmp(text, unchanged) == 0;
}

// A stamp's form: "05 Jul 1997 12:30" and, with seconds, ":20", every field in its range (a
// second 60 for a leap second), the year of any length.
bool stamp_well_formed(const char* text, bool with_seconds)
{
    int day = 0, hour = 0, minute = 0, second = 0, used = 0;
    char month[4] = {};
    long long year = 0;
    const int fields = with_seconds
        ? std::sscanf(text, "%2d %3s %lld %2d:%2d:%2d%n", &day, month, &year, &hour, &minute,
                      &second, &used)
        : std::sscanf(text, "%2d %3s %lld %2d:%2d%n", &day, month, &year, &hour, &minute, &used);
    if (fields != (with_seconds ? 6 : 5) || text[used] != '\0') return false;
    bool month_known = false;
    for (int m = 0; m < 12; ++m)
        month_known = month_known || std::strcmp(month_abbreviation(m), month) == 0;
    return month_known && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 && minute >= 0 &&
        minute <= 59 && second >= 0 && second <= 60;
}

void check_slots_terminated(std::time_t now)
{
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        expect(std::memchr(panel_text[slot], '\0', PANEL_TEXT_WIDTH) != nullptr,
               "refresh_panel(%lld): slot %d is not terminated", static_cast<long long>(now), slot);
    }
}

void check_refresh(std::time_t now)
{
    char before[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH];
    std::memcpy(before, panel_text, sizeof before);
    watch();
    refresh_panel(now);
    stop_watching();
    check_slots_terminated(now);
    const long long at = static_cast<long long>(now);

    std::tm universal;
    if (gmtime_r(&now, &universal) == nullptr || !inside_calendar(universal)) {
        // Nothing of the moon can be computed: its texts stay as they were.
        for (int slot = SLOT_LAST_NEW_MOON; slot < PANEL_SLOT_COUNT; ++slot) {
            expect(std::strcmp(before[slot], panel_text[slot]) == 0,
                   "refresh_panel(%lld) beyond the calendar rewrote slot %d: '%s' to '%s'", at,
                   slot, before[slot], panel_text[slot]);
        }
        return;
    }

    expect(stamp_of(universal, false) == panel_text[SLOT_UNIVERSAL_TIME],
           "refresh_panel(%lld): the universal time reads '%s'", at,
           panel_text[SLOT_UNIVERSAL_TIME]);
    expect(is_watched_stamp(now, true, panel_text[SLOT_LOCAL_TIME], before[SLOT_LOCAL_TIME]),
           "refresh_panel(%lld): the local time reads '%s', not a breakdown given in the refresh",
           at, panel_text[SLOT_LOCAL_TIME]);
    expect(panel_text[SLOT_LOCAL_TIME][0] == '\0' ||
               stamp_well_formed(panel_text[SLOT_LOCAL_TIME], true),
           "refresh_panel(%lld): the local time reads '%s'", at, panel_text[SLOT_LOCAL_TIME]);

    expect(phase_fraction >= 0 && phase_fraction <= 1 && illuminated_fraction >= 0 &&
               illuminated_fraction <= 1,
           "refresh_panel(%lld): phase %a, lit %a", at, phase_fraction, illuminated_fraction);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%d%% visible",
                  static_cast<int>(illuminated_fraction * 100));
    expect(std::strcmp(expected, panel_text[SLOT_PERCENT]) == 0,
           "refresh_panel(%lld): the percentage reads '%s', lit %a", at, panel_text[SLOT_PERCENT],
           illuminated_fraction);
    expect(age_whole_days == static_cast<int>(phase_fraction * SYNODIC_MONTH) &&
               age_whole_days >= 0 && age_whole_days <= 29 && age_whole_hours >= 0 &&
               age_whole_hours <= 23 && age_whole_minutes >= 0 && age_whole_minutes <= 59,
           "refresh_panel(%lld): age %dd %dh %dm at phase %a", at, age_whole_days, age_whole_hours,
           age_whole_minutes, phase_fraction);
    std::snprintf(expected, sizeof expected, "%dd, %dh, %dm", age_whole_days, age_whole_hours,
                  age_whole_minutes);
    expect(std::strcmp(expected, panel_text[SLOT_AGE]) == 0,
           "refresh_panel(%lld): the age reads '%s'", at, panel_text[SLOT_AGE]);

    // The lunation brackets the reading; its calendar times lose their seconds' fractions, and the
    // reading's Julian date may itself read one second early.
    const double jd = civil_to_julian(universal);
    expect(lunation_instants[PHASE_LAST_NEW_MOON] <= jd &&
               jd < lunation_instants[PHASE_NEXT_NEW_MOON],
           "refresh_panel(%lld): new moons %a and %a do not bracket JD %a", at,
           lunation_instants[PHASE_LAST_NEW_MOON], lunation_instants[PHASE_NEXT_NEW_MOON], jd);
    expect(phase_times[PHASE_LAST_NEW_MOON] <= now && phase_times[PHASE_NEXT_NEW_MOON] >= now - 1,
           "refresh_panel(%lld): phase times %lld and %lld do not bracket it", at,
           static_cast<long long>(phase_times[PHASE_LAST_NEW_MOON]),
           static_cast<long long>(phase_times[PHASE_NEXT_NEW_MOON]));
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        const double seconds = (lunation_instants[k] - UNIX_EPOCH_JD) * 86400;
        expect(std::fabs(static_cast<double>(phase_times[k]) - seconds) <= 2 &&
                   (k == 0 || phase_times[k] > phase_times[k - 1]),
               "refresh_panel(%lld): phase %d at JD %a reads %lld", at, k, lunation_instants[k],
               static_cast<long long>(phase_times[k]));
        const char* shown = panel_text[phase_slot(k)];
        expect(is_watched_stamp(phase_times[k], false, shown, before[phase_slot(k)]) &&
                   (shown[0] == '\0' || stamp_well_formed(shown, false)),
               "refresh_panel(%lld): slot %d reads '%s', not a breakdown given in the refresh", at,
               phase_slot(k), shown);
    }
}

void check_formatters(std::time_t t)
{
    for (bool with_seconds : {true, false}) {
        watch();
        const char* text = with_seconds ? format_stamp_seconds(t) : format_stamp(t);
        stop_watching();
        expect(std::memchr(text, '\0', PANEL_TEXT_WIDTH) != nullptr,
               "format_stamp(%lld) is not terminated", static_cast<long long>(t));
        // Empty where the breakdown failed.
        expect(is_watched_stamp(t, with_seconds, text, "") &&
                   (text[0] == '\0' || stamp_well_formed(text, with_seconds)),
               "format_stamp%s(%lld) gave '%s', not the breakdown it was given",
               with_seconds ? "_seconds" : "", static_cast<long long>(t), text);
    }
}

// The deadline lies after the reading; where the reading has a local breakdown (the one that the
// C library gave in the same call), at the start of the next local minute, so no more than a
// minute ahead. A leap second (second 60 of a zone that counts them) is the last of its minute:
// its deadline is the reading itself.
void check_deadline(std::time_t now)
{
    watch();
    const std::time_t deadline = next_minute_deadline(now);
    stop_watching();
    const long long at = static_cast<long long>(now);
    const breakdown* given = nullptr;
    for (int i = 0; i < watched_count && !given; ++i)
        if (watched[i].t == now) given = &watched[i];
    expect(given != nullptr, "next_minute_deadline(%lld) did not break the reading down", at);
    const std::tm local = given->local;
    if (!given->done) {
        expect(deadline > now || now == std::numeric_limits<std::time_t>::max(),
               "next_minute_deadline(%lld) gave %lld", at, static_cast<long long>(deadline));
        return;
    }
    expect((deadline > now || (deadline == now && local.tm_sec == 60)) && deadline - now <= 60,
           "next_minute_deadline(%lld) gave %lld", at, static_cast<long long>(deadline));
}

std::int64_t fold(std::int64_t t, std::int64_t start, std::int64_t end)
{
    const std::uint64_t span = static_cast<std::uint64_t>(end - start) + 1;
    return start + static_cast<std::int64_t>(static_cast<std::uint64_t>(t) % span);
}

// TZ may name a zone file: it must be one of the zone folder's, not any file of the system (a
// device or a pipe could block the run).
bool names_zone_file_only(const std::string& zone)
{
    const std::size_t start = zone[0] == ':' ? 1 : 0;
    return zone.compare(start, 1, "/") != 0 && zone.find("..") == std::string::npos;
}

}   // namespace

// The C library's localtime_r, as the panel and the target call it, with each breakdown noted
// while watching is on.
extern "C" std::tm* localtime_r(const std::time_t* t, std::tm* out)
{
    using library_function = std::tm* (*)(const std::time_t*, std::tm*);
    static const library_function library =
        reinterpret_cast<library_function>(dlsym(RTLD_NEXT, "localtime_r"));
    std::tm* result = library(t, out);
    if (watching && watched_count < WATCHED_MAX) {
        watched[watched_count++] = breakdown{*t, result != nullptr, result ? *result : std::tm{}};
    }
    return result;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_input in{data, size, 0};
    const std::time_t raw = static_cast<std::time_t>(take_int64(&in));
    const std::uint8_t flags = take_byte(&in);
    const char* zone_start = reinterpret_cast<const char*>(data + in.used);
    const std::string zone(zone_start, strnlen(zone_start, in.size - in.used));
    if (!names_zone_file_only(zone)) {
        return 0;
    }
    if (flags & FLAG_UNSET_TZ) {
        unsetenv("TZ");
    } else {
        setenv("TZ", zone.c_str(), 1);
    }
    tzset();

    // The C library's mktime remembers something of its last call, so the reading itself comes
    // last, after the others have left their traces.
    for (std::time_t t : {static_cast<std::time_t>(fold(raw, FOUR_DIGIT_START, FOUR_DIGIT_END)),
                          static_cast<std::time_t>(fold(raw, 0, SECONDS_2038 - 1)), raw}) {
        check_refresh(t);
        check_formatters(t);
        check_deadline(t);
    }
    return 0;
}

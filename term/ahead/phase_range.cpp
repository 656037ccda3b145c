// SPDX-License-Identifier: MIT
#include "term/ahead/phase_range.h"

#include <cstdio>

#include "panel/translation.h"
#include "term/output/iso_time.h"

// Builds a twelve-month range, checks a range and hands out its principal phases one at a time. A
// count of 0 makes the range end before `until`; a positive count makes it end after that many
// phases. The check walks the range with a phase walk of its own, so the caller's later walk
// through `start_range_walk` and `next_in_range` starts afresh and repeats the same steps.
phase_range twelve_months_from(std::time_t from)
{
    phase_range range{from, from, 0};
    std::tm local;
    // Keeps the increment below from overflowing int.
    if (localtime_r(&from, &local) != nullptr && local.tm_year < 2147483647 - 1) {
        local.tm_year += 1;
        // Lets mktime work out daylight saving for the later date; the flag carried over from
        // `from` could shift the result by an hour.
        local.tm_isdst = -1;
        const std::time_t later = std::mktime(&local);
        if (later != static_cast<std::time_t>(-1) && later > from) {
            range.until = later;
            return range;
        }
    }
    // No local calendar there: a year of 366 days.
    range.until = from + 366 * 86400;
    return range;
}

void start_range_walk(const phase_range& range, range_walk* walk)
{
    walk->range = range;
    walk->given = 0;
    if (!start_phase_walk(range.from, &walk->walk)) {
        walk->given = -1;   // nothing to walk: check_phase_range refuses such a range
    }
}

bool next_in_range(range_walk* walk, principal_phase* phase)
{
    // Tested before stepping, so a counted range asks for no phase beyond its last.
    if (walk->given < 0 || (walk->range.count > 0 && walk->given >= walk->range.count)) {
        return false;
    }
    principal_phase next;
    if (!next_principal_phase(&walk->walk, &next)) {
        walk->given = -1;
        return false;
    }
    // The phase that ends the range is already taken from the walk, so -1 makes further calls
    // return false too.
    if (walk->range.count == 0 && next.time >= walk->range.until) {
        walk->given = -1;
        return false;
    }
    ++walk->given;
    *phase = next;
    return true;
}

bool check_phase_range(const phase_range& range, int* count, std::time_t* last, char* why,
                       std::size_t why_size)
{
    std::time_t first_instant, end_instant;
    principal_phase_domain(&first_instant, &end_instant);
    char bound[ISO_TIME_SIZE];
    phase_walk walk;
    if (!start_phase_walk(range.from, &walk)) {
        const bool before = range.from < first_instant;
        format_iso_utc(before ? first_instant : end_instant, bound);
        std::snprintf(why, why_size,
                      before
                          // TRANSLATORS: the theory is the one that the moon's phases are
                          // computed by; %s is an instant such as 0000-03-01T00:00:00Z.
                          ? gettext("the range begins before the theory's domain, which begins "
                                    "at %s")
                          // TRANSLATORS: %s is an instant such as +1470000-03-01T00:00:00Z.
                          : gettext("the range begins past the end of the theory's domain, "
                                    "which ends at %s"),
                      bound);
        return false;
    }
    *count = 0;
    *last = range.from;
    principal_phase phase;
    while (range.count == 0 || *count < range.count) {
        // An `until` range ends only on meeting a phase at or after `until`, so one whose `until`
        // lies between the last phase and the domain's end is refused too; hence the message names
        // both instants.
        if (!next_principal_phase(&walk, &phase)) {
            char last_phase[ISO_TIME_SIZE];
            format_iso_utc(end_instant, bound);
            format_iso_utc(walk.lunation[PHASE_LAST_QUARTER], last_phase);
            std::snprintf(why, why_size,
                          // TRANSLATORS: the end of the theory's domain and its last phase,
                          // instants such as +1470000-03-01T00:00:00Z; %1$s and %2$s to
                          // reorder them.
                          gettext("the range runs past the end of the theory's domain, which ends "
                                  "at %s (its last phase falls at %s)"),
                          bound, last_phase);
            return false;
        }
        if (range.count == 0 && phase.time >= range.until) {
            break;
        }
        // Reached only with a further phase in hand: exactly 10000 phases pass, the 10001st is
        // refused.
        if (*count == PHASE_COUNT_MAX) {
            std::snprintf(why, why_size,
                          gettext("the range holds more than %d phases, the most that one output "
                                  "takes; end it sooner"),
                          PHASE_COUNT_MAX);
            return false;
        }
        ++*count;
        *last = phase.time;
    }
    return true;
}

// SPDX-License-Identifier: MIT
// The principal phases one after another: every phase of the panel's lunations once, in order,
// at the panel's own instants, and the walk's ends.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "civil_time.h"
#include "panel/panel.h"
#include "panel/phase_sequence.h"

namespace {

std::vector<principal_phase> walk_phases(std::time_t from, std::time_t until)
{
    std::vector<principal_phase> phases;
    phase_walk walk;
    if (!start_phase_walk(from, &walk)) {
        return phases;
    }
    principal_phase phase;
    while (next_principal_phase(&walk, &phase) && phase.time < until) {
        phases.push_back(phase);
    }
    return phases;
}

// Every day of 1970 to 2039 the panel's lunation: the set of (instant, phase) of all their
// principal phases, gathered apart from the walk.
TEST(PhaseSequence, GivesEveryPhaseOfThePanelsLunationsOnceInOrder)
{
    const std::time_t from = utc(1970, 1, 1), until = utc(2040, 1, 1);
    std::set<std::pair<std::time_t, int>> swept;
    for (std::time_t t = from - 40 * 86400; t < until + 40 * 86400; t += 86400 / 2) {
        panel_values values;
        compute_panel_values(t, &values);
        for (int k = PHASE_LAST_NEW_MOON; k <= PHASE_LAST_QUARTER; ++k) {
            ASSERT_TRUE(values.known.instant[k]);
            if (values.phase_times[k] >= from && values.phase_times[k] < until) {
                swept.insert({values.phase_times[k], k});
            }
        }
    }
    const std::vector<principal_phase> walked = walk_phases(from, until);
    ASSERT_EQ(walked.size(), swept.size());
    auto expected = swept.begin();
    for (std::size_t i = 0; i < walked.size(); ++i, ++expected) {
        SCOPED_TRACE(i);
        EXPECT_EQ(walked[i].time, expected->first);
        EXPECT_EQ(walked[i].phase, expected->second);
        EXPECT_EQ(walked[i].phase, (walked[0].phase + static_cast<int>(i)) & 3) << "out of turn";
        // The four phases of one lunation share its number, and lunations count up by one.
        if (i > 0) {
            const long long step = walked[i].phase == PHASE_LAST_NEW_MOON ? 1 : 0;
            EXPECT_EQ(walked[i].lunation, walked[i - 1].lunation + step);
        }
    }
    // As many as the precise ephemeris has over these years.
    EXPECT_EQ(walked.size(), 3463U);
}

TEST(PhaseSequence, LunationZeroBeginsOnTheSixthOfJanuary2000)
{
    const std::vector<principal_phase> phases = walk_phases(utc(2000, 1, 1), utc(2000, 2, 10));
    ASSERT_GE(phases.size(), 5U);
    for (const principal_phase& p : phases) {
        const std::time_t new_moon_of_lunation_zero = utc(2000, 1, 6, 18, 0, 0);
        const bool in_lunation_zero =
            p.time >= new_moon_of_lunation_zero && p.time < new_moon_of_lunation_zero + 29 * 86400;
        EXPECT_EQ(p.lunation,
                  in_lunation_zero                         ? 0
                      : p.time < new_moon_of_lunation_zero ? -1
                                                           : 1)
            << p.time;
    }
}

// A walk that starts on a phase's very second gives that phase first; a second later, the next.
TEST(PhaseSequence, StartsAtOrAfterItsInstant)
{
    const std::vector<principal_phase> year = walk_phases(utc(2027, 1, 1), utc(2028, 1, 1));
    ASSERT_GT(year.size(), 40U);
    for (std::size_t i = 0; i + 1 < year.size(); ++i) {
        const std::vector<principal_phase> at = walk_phases(year[i].time, utc(2028, 1, 1));
        ASSERT_FALSE(at.empty());
        EXPECT_EQ(at.front().time, year[i].time);
        const std::vector<principal_phase> after = walk_phases(year[i].time + 1, utc(2028, 1, 1));
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.front().time, year[i + 1].time);
        EXPECT_EQ(after.front().phase, year[i + 1].phase);
    }
}

TEST(PhaseSequence, EndsWithThePanelsDomain)
{
    std::time_t first, end;
    principal_phase_domain(&first, &end);
    EXPECT_EQ(first, utc(0, 3, 1));
    EXPECT_EQ(end, utc(1470000, 3, 1));

    phase_walk walk;
    EXPECT_FALSE(start_phase_walk(first - 1, &walk));
    EXPECT_FALSE(start_phase_walk(end, &walk));

    // Near the end the walk gives phases until the following lunation cannot be computed, and
    // then keeps refusing.
    ASSERT_TRUE(start_phase_walk(end - 100 * 86400, &walk));
    principal_phase phase{};
    int given = 0;
    while (next_principal_phase(&walk, &phase)) {
        ASSERT_LT(++given, 20);
    }
    EXPECT_GT(given, 0);
    // The last lunation that can be computed holds an instant before the end; its phases may
    // lie a little after it.
    EXPECT_LT(phase.time, end + 30 * 86400);
    EXPECT_GT(phase.time, end - 30 * 86400);
    const phase_walk stopped = walk;
    EXPECT_FALSE(next_principal_phase(&walk, &phase));
    EXPECT_EQ(walk.next, stopped.next);
}

}   // namespace

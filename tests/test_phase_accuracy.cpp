// SPDX-License-Identifier: MIT
// How near the lunation search's phase instants fall to those of a precise modern ephemeris:
// every principal phase of 1970 to 2039 within four minutes, with the figures printed per kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "reference_phases.h"

namespace {

constexpr double LIMIT_SECONDS = 240;
constexpr std::size_t REFERENCE_ROWS = 3463;

const std::string REFERENCE = std::string(VARIDIV_TEST_DATA) + "/moon_phases_1970_2040.tsv";

std::vector<reference_phase> reference_rows()
{
    std::vector<reference_phase> rows;
    std::string error;
    EXPECT_TRUE(read_reference_phases(REFERENCE, &rows, &error)) << error;
    return rows;
}

TEST(PhaseInstants, FallWithinFourMinutesOfAPreciseEphemerisFrom1970To2039)
{
    const std::vector<reference_phase> rows = reference_rows();
    ASSERT_EQ(rows.size(), REFERENCE_ROWS);

    const phase_accuracy report = measure_phase_accuracy(rows, LIMIT_SECONDS);
    print_phase_accuracy(stdout, report);
    std::fflush(stdout);

    for (const phase_beyond_limit& b : report.beyond) {
        ADD_FAILURE() << phase_kind_names[b.row.kind] << " of " << b.row.utc << ": want within "
                      << LIMIT_SECONDS << " s, got " << b.difference << " s";
    }
    EXPECT_TRUE(report.beyond.empty());
}

// The check itself: a reference row set just beyond four minutes from the search's instant, on
// either side, is reported with its difference; one just within is not. The rows are copies of
// the first reference row of each kind, so that each kind's way of finding its instant is used.
TEST(PhaseInstants, AnInstantMovedBeyondFourMinutesIsReported)
{
    const std::vector<reference_phase> rows = reference_rows();
    ASSERT_FALSE(rows.empty());

    struct shift {
        double seconds;   // reference = search's instant - seconds
        bool reported;
    };
    const shift shifts[] = {{241, true},   {-241, true}, {239, false},
                            {-239, false}, {3600, true}, {-3600, true}};

    for (int kind = 0; kind < PHASE_KINDS; ++kind) {
        const reference_phase* first = nullptr;
        for (const reference_phase& row : rows) {
            if (row.kind == kind) {
                first = &row;
                break;
            }
        }
        ASSERT_NE(first, nullptr) << phase_kind_names[kind];
        const double instant = matching_instant(*first);

        for (const shift& s : shifts) {
            SCOPED_TRACE(std::string(phase_kind_names[kind]) + " of " + first->utc +
                         ", reference moved to " + std::to_string(s.seconds) +
                         " s before the search's instant");
            reference_phase moved = *first;
            moved.julian = instant - s.seconds / 86400;
            const phase_accuracy report = measure_phase_accuracy({moved}, LIMIT_SECONDS);
            ASSERT_EQ(report.beyond.size(), s.reported ? 1u : 0u);
            EXPECT_NEAR(report.kind[kind].max_abs, std::abs(s.seconds), 0.01);
            EXPECT_NEAR(report.kind[kind].mean_signed, s.seconds, 0.01);
        }
    }
}

}   // namespace

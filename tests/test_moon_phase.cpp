// SPDX-License-Identifier: MIT
// The moon's phase at an instant: angle reduction, Kepler's equation, and the phase, lit fraction
// and age that follow from them.
#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/moon_phase.h"

namespace {

// The test's own values of pi and of the synodic month, kept apart from the ephemeris's on
// purpose, so that a change there shows here.
constexpr double PI = 3.141592653589793;
constexpr double SYNODIC_MONTH = 29.53058868;

TEST(NormalizeDegrees, ReducesIntoOneTurnWithItsRoundingEdges)
{
    struct Case {
        double angle, want;
    } cases[] = {
        {0.0, 0.0},
        {359.5, 359.5},
        {360.0, 0.0},
        {725.0, 5.0},
        {-90.0, 270.0},
        {-720.0, 0.0},
        // A hair below 0 rounds to exactly 360: nothing clamps it.
        {-1e-14, 360.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalize_degrees(c.angle), c.want) << "angle " << c.angle;
}

TEST(SolveKepler, SolvesKeplersEquation)
{
    constexpr double E = 0.016718;
    // At 0 and 180 degrees the first residual is already within the tolerance.
    EXPECT_EQ(solve_kepler(0.0, E), 0.0);
    // 0.017453292519943295 is the double nearest pi/180, written out here as the reference.
    EXPECT_EQ(solve_kepler(180.0, E), 180.0 * 0.017453292519943295);
    // At 90 degrees the sun runs about 0.96 degree ahead of its mean place.
    double e90 = solve_kepler(90.0, E);
    EXPECT_NEAR(e90 * 180 / PI, 90.96, 0.01);
    for (double mean : {1.0, 45.0, 90.0, 135.0, 200.0, 300.0, 359.9}) {
        double m = mean * PI / 180;
        double ecc = solve_kepler(mean, E);
        EXPECT_NEAR(ecc - E * std::sin(ecc) - m, 0.0, 1e-12) << "mean anomaly " << mean;
    }
}

// Newton's method need not converge where the orbit is no ellipse: for this pair, found by the
// fuzzer, it never did. The solver gives up after its bound on the passes instead of running for
// ever, and still solves a very eccentric ellipse that takes about two thousand passes.
TEST(SolveKepler, EndsWhereTheEquationHasNoEllipseToSolve)
{
    const double huge = -1.9615414033943245e+23;
    EXPECT_FALSE(std::isnan(solve_kepler(huge, huge)));

    const double mean = 344.509, eccentricity = 0.99;
    const double ecc = solve_kepler(mean, eccentricity);
    EXPECT_NEAR(ecc - eccentricity * std::sin(ecc) - mean * PI / 180, 0.0, 1e-6);
}

struct PhaseCase {
    const char* instant;
    double jd;
    double phase, illuminated, age;   // approximate
    double tolerance;                 // on the phase
};

const PhaseCase PHASES[] = {
    // The epoch, 1980 January 0.0.
    {"1979-12-31 00:00", 2444238.5, 0.42, 0.94, 12.4, 0.01},
    // Just before a new moon: the theory's new moon follows about a quarter of an hour later.
    {"2000-01-06 18:14:24", 2451550.26, 0.9997, 0.0, 29.52, 0.0001},
    // Just after a full moon.
    {"2000-01-21 04:48", 2451564.7, 0.5002, 1.0, 14.77, 0.0005},
};

TEST(MoonPhase, GivesThePhaseLitFractionAndAgeAtKnownInstants)
{
    for (const PhaseCase& c : PHASES) {
        SCOPED_TRACE(c.instant);
        double illuminated, age;
        double phase = moon_phase(c.jd, &illuminated, &age);
        EXPECT_NEAR(phase, c.phase, c.tolerance);
        EXPECT_NEAR(illuminated, c.illuminated, 0.01);
        EXPECT_NEAR(age, c.age, 0.05);
    }
    double illuminated, age;
    EXPECT_LT(moon_phase(2451550.26, &illuminated, &age), 1.0);
    EXPECT_LT(illuminated, 2e-6);
    EXPECT_GT(moon_phase(2451564.7, &illuminated, &age), 0.5);
    EXPECT_GT(illuminated, 1 - 1e-6);
}

// Over a century, before and after the epoch: the age is the phase times the synodic month to
// the last bit, the lit fraction follows the phase, and the phase grows by about 1/29.5 a day.
TEST(MoonPhase, KeepsAgeAndLitFractionConsistentWithThePhase)
{
    double previous = -1;
    for (double jd = 2415020.5; jd < 2451545.0 + 36525; jd += 0.37) {
        double illuminated, age;
        double phase = moon_phase(jd, &illuminated, &age);
        ASSERT_GE(phase, 0.0);
        ASSERT_LE(phase, 1.0);
        ASSERT_EQ(age, phase * SYNODIC_MONTH) << "JD " << jd;
        ASSERT_NEAR(illuminated, (1 - std::cos(2 * PI * phase)) / 2, 1e-9) << "JD " << jd;
        if (previous >= 0) {
            double step = phase - previous;
            if (step < -0.5) step += 1;   // past a new moon
            ASSERT_GT(step, 0.37 / SYNODIC_MONTH * 0.5) << "JD " << jd;
            ASSERT_LT(step, 0.37 / SYNODIC_MONTH * 1.5) << "JD " << jd;
        }
        previous = phase;
    }
}

}   // namespace

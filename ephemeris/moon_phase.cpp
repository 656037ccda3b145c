// SPDX-License-Identifier: MIT
// The moon's phase at an instant: the sun from its mean anomaly through Kepler's equation, the
// moon from its mean longitude and anomaly with six periodic terms, and the phase from the
// difference of the two longitudes. Angles in degrees unless named otherwise; times in days.
#include "ephemeris/moon_phase.h"

#include <cmath>

#include "ephemeris/astronomy.h"

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double ONE_360TH = 0.002777777777777778;   // the double nearest 1/360, a shade above

constexpr double EPOCH = 2444238.5;                         // JD of 1980 January 0.0 UT
constexpr double SUN_MEAN_MOTION = 0.9856473320990837;      // degrees/day, 360/365.2422
constexpr double SUN_ANOMALY_OFFSET = 3.7628629999999816;   // degrees, 282.596403 - 278.833540
constexpr double EARTH_ECCENTRICITY = 0.016718;
constexpr double TRUE_ANOMALY_FACTOR = 1.0340044870138985;   // (1 + e)/(1 - e)
constexpr double SUN_PERIGEE_LONGITUDE = 282.596403;         // degrees
constexpr double MOON_MEAN_LONGITUDE_AT_EPOCH = 64.975464;   // degrees
constexpr double MOON_MEAN_MOTION = 13.1763966;              // degrees/day
constexpr double MOON_PERIGEE_AT_EPOCH = 349.383063;         // degrees
constexpr double MOON_PERIGEE_MOTION = 0.1114041;            // degrees/day
constexpr double EVECTION = 1.2739;                          // degrees
constexpr double ANNUAL_EQUATION = 0.1858;                   // degrees
constexpr double SOLAR_ANOMALY_CORRECTION = 0.37;            // degrees
constexpr double EQUATION_OF_CENTRE = 6.2886;                // degrees
constexpr double DOUBLE_ANOMALY_CORRECTION = 0.214;          // degrees
constexpr double VARIATION = 0.6583;                         // degrees
constexpr double KEPLER_TOLERANCE = 1e-6;                    // radians
// Passes of Newton's method before it gives up: the earth's orbit needs three, an eccentricity
// of 0.99 some 2000 and one of 0.999 some 24000 at worst; for some eccentricities of an orbit
// that is no ellipse it never converges.
constexpr int KEPLER_MAX_PASSES = 50000;

}   // namespace

// x/360 is formed with the rounded reciprocal, so an angle a hair below 0 gives exactly 360.
double normalize_degrees(double angle)
{
    return angle - 360.0 * std::floor(angle * ONE_360TH);
}

// Newton's method: each pass takes sin E and cos E of E before its update, and the loop ends once
// the residual of that pass is within the tolerance. A non-finite anomaly ends it at once.
// For the earth's orbit it ends after at most three passes; the bound on the passes only ends a
// search that cannot converge, as for an orbit that is no ellipse, and gives its last estimate.
double solve_kepler(double mean_anomaly, double eccentricity)
{
    double m = mean_anomaly * RADIANS_PER_DEGREE;
    double e = m;
    double delta;
    int passes = 0;
    do {
        delta = e - eccentricity * std::sin(e) - m;
        e = e - delta / (1 - eccentricity * std::cos(e));
        ++passes;
    } while (std::fabs(delta) > KEPLER_TOLERANCE && passes < KEPLER_MAX_PASSES);
    return e;
}

double moon_phase(double jd, double* illuminated_fraction, double* age_days)
{
    double t = jd - EPOCH;

    // The sun.
    double g = normalize_degrees(normalize_degrees(t * SUN_MEAN_MOTION) - SUN_ANOMALY_OFFSET);
    double ecc_anomaly = solve_kepler(g, EARTH_ECCENTRICITY);   // radians
    double v = std::atan(std::sqrt(TRUE_ANOMALY_FACTOR) * std::tan(ecc_anomaly / 2)) *
        DEGREES_PER_RADIAN * 2;   // -180 .. 180
    double sun_longitude = normalize_degrees(v + SUN_PERIGEE_LONGITUDE);

    // The moon.
    double l0 = normalize_degrees(MOON_MEAN_MOTION * t + MOON_MEAN_LONGITUDE_AT_EPOCH);
    double a0 = normalize_degrees(l0 - MOON_PERIGEE_MOTION * t - MOON_PERIGEE_AT_EPOCH);
    double c1 = EVECTION * sin_degrees(2 * (l0 - sun_longitude) - a0);
    double c2 = ANNUAL_EQUATION * sin_degrees(g);
    double c3 = SOLAR_ANOMALY_CORRECTION * sin_degrees(g);
    double a1 = a0 + c1 - c2 - c3;   // corrected anomaly, not reduced
    double c4 = EQUATION_OF_CENTRE * sin_degrees(a1);
    double c5 = DOUBLE_ANOMALY_CORRECTION * sin_degrees(2 * a1);
    double l1 = l0 + c1 + c4 - c2 + c5;   // c3 enters the anomaly only
    double c6 = VARIATION * sin_degrees(2 * (l1 - sun_longitude));
    double l2 = l1 + c6;

    // The phase: the moon's elongation from the sun, not reduced; it may be negative.
    double age_angle = l2 - sun_longitude;
    *illuminated_fraction = (1 - cos_degrees(age_angle)) / 2;
    double phase = normalize_degrees(age_angle) * ONE_360TH;
    *age_days = phase * SYNODIC_MONTH;
    return phase;
}

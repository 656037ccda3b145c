// SPDX-License-Identifier: MIT
// The moon's phase at an instant, from a low-precision solar and lunar theory.
#pragma once

// angle - 360 * floor(angle * (1/360)), in degrees. Lies in [0, 360) but for rounding at the
// edges: an angle a hair below 0 gives exactly 360. Nothing clamps it.
double normalize_degrees(double angle);

// Eccentric anomaly (radians) for a mean anomaly (degrees) and an eccentricity, by Newton's method
// on Kepler's equation E - e sin E = M, to a residual of 1e-6 radians. Where that does not
// converge (for some eccentricities of 1 or more) it gives its estimate after 50000 passes.
double solve_kepler(double mean_anomaly, double eccentricity);

// Phase fraction of the moon at Julian date jd (UT): 0 new, 0.25 first quarter, 0.5 full,
// 0.75 last quarter, up to 1 (1 itself only through rounding). Writes the lit fraction of the
// disc (0..1) and the moon's age in days (phase fraction * 29.53058868).
double moon_phase(double jd, double* illuminated_fraction, double* age_days);

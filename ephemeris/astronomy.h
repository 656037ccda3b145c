// SPDX-License-Identifier: MIT
// Constants and helpers that the moon's phase and the lunation's phase instants share. Internal
// to the ephemeris.
#pragma once

#include <cmath>

constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;   // the double nearest pi/180
constexpr double SYNODIC_MONTH = 29.53058868;                 // days, new moon to new moon

// Sine and cosine of an angle in degrees, of the angle as given (no reduction into one turn).
inline double sin_degrees(double angle)
{
    return std::sin(angle * RADIANS_PER_DEGREE);
}
inline double cos_degrees(double angle)
{
    return std::cos(angle * RADIANS_PER_DEGREE);
}

// SPDX-License-Identifier: MIT
#include "picture/moon_rows.h"

#include <cmath>

namespace {

constexpr double EIGHTH_PI = 0.39269908169872414;   // radians: the angle step times the centre row
constexpr double HALF_PI = 1.5707963267948966;      // radians: the last angle of the sweep

}   // namespace

bool moon_left_part_lit(double phase_fraction)
{
    return !(phase_fraction < 0.5);
}

void begin_moon_rows(const moon_rect& rect, double phase_fraction, moon_sweep* sweep)
{
    // Halving truncates toward zero.
    const int hw = (rect.right - rect.left + 1) / 2;
    const int hh = (rect.bottom - rect.top + 1) / 2;
    sweep->radius = hw < hh ? hw : hh;
    sweep->centre_x = rect.left + hw;
    sweep->centre_y = rect.top + hh;

    // The right-hand part's share: waxing it is the lit part, waning the dark one.
    sweep->right_share = phase_fraction < 0.5 ? phase_fraction * 2 : (phase_fraction - 0.5) * 2;

    // The divisor is the centre row, not the radius: for a rectangle at the origin the two differ
    // by at most one, and r * step stays within pi/8, so no row offset is skipped. A centre row
    // of 0 makes the step infinite, one above the origin makes it negative: either way the
    // sweep is a single pass at angle 0.
    sweep->step = EIGHTH_PI / sweep->centre_y;
    sweep->theta = 0;
    sweep->previous_dy = -1;
    sweep->finished = false;
    sweep->mirror_pending = false;
    sweep->mirror = moon_row{};
}

bool next_moon_offset(moon_sweep* sweep, moon_offset* offset)
{
    const int r = sweep->radius;
    while (!sweep->finished) {
        const double theta = sweep->theta;
        const int dy = static_cast<int>(r * std::sin(theta));
        const bool new_offset = dy != sweep->previous_dy;
        sweep->previous_dy = dy;
        sweep->theta += sweep->step;
        sweep->finished = !(sweep->step > 0 && sweep->theta <= HALF_PI);
        if (new_offset) {
            const double cos_theta = std::cos(theta);
            *offset = moon_offset{dy, static_cast<int>(r * cos_theta), cos_theta};
            return true;
        }
    }
    return false;
}

int moon_offset_terminator(const moon_sweep& sweep, const moon_offset& offset)
{
    // From the unrounded product, not from dx: near a right share of 1 the right part can reach
    // 2 * dx + 1.
    const int w = static_cast<int>(offset.cos_theta * (sweep.right_share * 2 * sweep.radius));
    return sweep.centre_x + offset.dx - w;
}

bool next_moon_row(moon_sweep* sweep, moon_row* row)
{
    if (sweep->mirror_pending) {
        sweep->mirror_pending = false;
        *row = sweep->mirror;
        return true;
    }
    moon_offset offset;
    if (!next_moon_offset(sweep, &offset)) {
        return false;
    }
    const int cx = sweep->centre_x, cy = sweep->centre_y;
    const int xt = moon_offset_terminator(*sweep, offset);
    // A row covers cx - dx to cx + dx - 1: the right end is left out.
    *row = moon_row{cy + offset.dy, cx - offset.dx, xt, cx + offset.dx};
    sweep->mirror = moon_row{cy - offset.dy, cx - offset.dx, xt, cx + offset.dx};
    sweep->mirror_pending = true;
    return true;
}

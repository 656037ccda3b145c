// SPDX-License-Identifier: MIT
// The moon's values as the panel shows them. Internal to the panel.
#pragma once

// Splits the moon's age (days, 0..29.53058868) into whole days, whole hours of the day's
// fraction (0..23) and whole minutes past that hour (0..59). Every product is truncated.
void split_age(double age_days, int* days, int* hours, int* minutes);

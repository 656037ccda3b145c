// Stand-in while the moon's drawing is not part of the build: no picture.
#include "term/moon_shades.h"

bool draw_moon_shades(double, bool, moon_shades* shades)
{
    for (auto& row : shades->at) {
        for (moon_shade& shade : row) {
            shade = SHADE_SKY;
        }
    }
    return false;
}

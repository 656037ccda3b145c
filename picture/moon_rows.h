// SPDX-License-Identifier: MIT
// The moon picture as rows: a disc of horizontal lines, each row split at the terminator into a
// left and a right part, one lit and one dark, computed for a rectangle and a phase fraction.
// The rows come one at a time from a sweep that the caller keeps, so a rectangle of any size
// needs no buffer.
#pragma once

// A rectangle in pixels: left and top inside, right and bottom just outside.
struct moon_rect {
    int left, top, right, bottom;
};

// One row of the picture on line y. The left part is a line from (left, y) towards
// (terminator, y), drawn first; the right part a line from (terminator, y) towards (right, y),
// drawn over it. Each line leaves out its end point. Near a whole right part the terminator
// lies one pixel left of left: the left part is then the single pixel at left, which the right
// part covers.
struct moon_row {
    int y;
    int left;
    int terminator;
    int right;
};

// The state of a sweep over the disc's rows. Set by begin_moon_rows, advanced by next_moon_row;
// its fields are the sweep's own.
struct moon_sweep {
    int radius;
    int centre_x, centre_y;
    double right_share;   // the share of each row that the right part takes, 0 to 1
    double step;          // radians per step of the sweep
    double theta;         // radians: the angle of the next step
    int previous_dy;
    bool finished;
    bool mirror_pending;   // the row above the centre is still to come
    moon_row mirror;
};

// Starts the sweep for phase_fraction (0 new, 0.25 first quarter, 0.5 full, 0.75 last quarter,
// up to 1) in rect: a disc of radius min((width + 1) / 2, (height + 1) / 2) centred on
// (left + (width + 1) / 2, top + (height + 1) / 2).
void begin_moon_rows(const moon_rect& rect, double phase_fraction, moon_sweep* sweep);

// The next row of the sweep into *row, in drawing order: for each row offset from the centre,
// the row below the centre and then the one above it (the centre row twice). False once every
// row has been given.
bool next_moon_row(moon_sweep* sweep, moon_row* row);

// One row offset from the centre, the same for every phase: its rows centre_y + dy and
// centre_y - dy span centre_x - dx to centre_x + dx (the right end left out), and cos_theta, the
// cosine of the sweep's angle there, places their terminator for a phase
// (moon_offset_terminator).
struct moon_offset {
    int dy;
    int dx;
    double cos_theta;
};

// The next row offset of the sweep into *offset, from the centre outward: the offsets whose rows
// next_moon_row gives. False once every offset has been given. A sweep gives its rows or its
// offsets, not both.
bool next_moon_offset(moon_sweep* sweep, moon_offset* offset);

// The terminator of offset's rows for the phase of sweep (begun for any phase in the rectangle
// whose offset it is): the terminator of the rows that next_moon_row gives for them.
int moon_offset_terminator(const moon_sweep& sweep, const moon_offset& offset);

// Whether the left part of every row is the lit one: waning, from exactly 0.5 on. Waxing, the
// lit part grows from the right edge.
bool moon_left_part_lit(double phase_fraction);

// SPDX-License-Identifier: MIT
// Standard input, output and error made valid before the program opens anything else.
#pragma once

// Each of descriptors 0, 1 and 2 that is closed is opened on /dev/null (input for reading, the
// others for writing), so that no file, timer or message later lands on one of them by being the
// lowest free descriptor: a warning then goes nowhere instead of into whatever took its place.
// Called first in main, before anything opens a file.
void open_missing_standard_streams();

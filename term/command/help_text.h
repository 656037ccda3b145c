// SPDX-License-Identifier: MIT
// The texts of --help and --version.
#pragma once

#include <cstdio>

void write_help(std::FILE* out);
void write_version(std::FILE* out);

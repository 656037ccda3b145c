// SPDX-License-Identifier: MIT
// What the program remembers across its runs: the instant of the last principal phase that it
// gave a notice of, so that a restart later that day does not give it again. One line in
// $XDG_STATE_HOME/varidiv/notices (~/.local/state/varidiv/notices where XDG_STATE_HOME is unset or
// not an absolute path); where neither is to be had, or the file cannot be read or written,
// nothing is remembered across runs (and the notice is given again after a restart that day).
#pragma once

#include <ctime>

constexpr int NOTICE_PATH_SIZE = 4096;

// The file's path into path (size bytes); false where no absolute directory is known or the path
// does not fit.
bool notice_memory_path(char* path, int size);
// The instant last told of, from the file; false (and *instant alone) where there is none or its
// content is not one such line. Reads no link and nothing but a small regular file.
bool read_noticed_phase(std::time_t* instant);
// Stores instant, replacing the file whole (a new file renamed over it, so that a reader never
// sees half of it); its directories are made, private to the user, where missing. False where
// it cannot be stored.
bool write_noticed_phase(std::time_t instant);

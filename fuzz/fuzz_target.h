// SPDX-License-Identifier: MIT
// The two entry points of a fuzz target, as libFuzzer calls them; the replay main of the ordinary
// builds calls them the same way.
#pragma once

#include <cstddef>
#include <cstdint>

// Once, before the first input: argc and argv of the process, which a target may leave alone.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// One input; returns 0. A broken rule aborts (fuzz_expect.h).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// SPDX-License-Identifier: MIT
// Reading what callgrind wrote at a dump: the trigger's name and the instructions counted.
#pragma once

#include <string>

struct callgrind_dump {
    std::string trigger;           // "Client Request: <name>", "Program termination", ...
    long long instructions = -1;   // Ir collected since the dump before; -1 when not found
};

// Reads the header and totals of one callgrind output file. False when it cannot be read or
// holds no instruction count.
bool read_callgrind_dump(const std::string& path, callgrind_dump* dump);

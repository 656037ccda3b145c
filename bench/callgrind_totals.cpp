// SPDX-License-Identifier: MIT
// A callgrind output file opens with "desc:" lines (one of them "desc: Trigger: ...") and an
// "events:" line naming the counters; "summary:" or "totals:" gives their sums in that order.
// Only the first counter is read: the file is written with the default events, Ir first.
#include "callgrind_totals.h"

#include <fstream>
#include <sstream>

bool read_callgrind_dump(const std::string& path, callgrind_dump* dump)
{
    std::ifstream in(path);
    if (!in) return false;
    *dump = callgrind_dump();
    const std::string trigger = "desc: Trigger: ";
    std::string line;
    bool ir_first = false;
    while (std::getline(in, line)) {
        if (line.rfind(trigger, 0) == 0) {
            dump->trigger = line.substr(trigger.size());
        } else if (line.rfind("events:", 0) == 0) {
            std::istringstream names(line.substr(7));
            std::string first;
            names >> first;
            ir_first = first == "Ir";
        } else if (ir_first && (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)) {
            std::istringstream counts(line.substr(line.find(':') + 1));
            long long ir = -1;
            if (counts >> ir) dump->instructions = ir;
        }
    }
    return dump->instructions >= 0;
}

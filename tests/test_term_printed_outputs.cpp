// SPDX-License-Identifier: MIT
// varidiv-term's printed outputs (--json, --waybar, --format, --once) for fixed instants and
// zones, byte for byte as recorded in fixtures/term_printed_outputs.json: instants on a full
// moon's day, just before a new moon, just before a clock change, at both ends of the calendar
// and one past its end; zones of universal time, with summer time, with a half-hour offset and
// in the south. Each case holds the zone, the arguments, and the exit status, standard output
// and standard error that they gave.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "term_process.h"

#ifndef VARIDIV_FIXTURES_DIR
#error "VARIDIV_FIXTURES_DIR names the folder of the fixtures"
#endif

namespace {

struct printed_case {
    std::string zone;
    std::vector<std::string> args;
    int status;
    std::string out, err;
};

std::vector<printed_case> recorded_cases()
{
    std::ifstream file(VARIDIV_FIXTURES_DIR "/term_printed_outputs.json");
    const nlohmann::json cases = nlohmann::json::parse(file);
    std::vector<printed_case> result;
    for (const nlohmann::json& c : cases) {
        result.push_back({c.at("zone").get<std::string>(),
                          c.at("args").get<std::vector<std::string>>(), c.at("status").get<int>(),
                          c.at("out").get<std::string>(), c.at("err").get<std::string>()});
    }
    return result;
}

std::string command_line(const printed_case& c)
{
    std::string line = "TZ=" + c.zone + " varidiv-term";
    for (const std::string& arg : c.args) {
        line += " '" + arg + "'";
    }
    return line;
}

TEST(TermPrintedOutputs, EveryRecordedCasePrintsTheSameBytes)
{
    const std::vector<printed_case> cases = recorded_cases();
    ASSERT_FALSE(cases.empty());
    for (const printed_case& c : cases) {
        SCOPED_TRACE(command_line(c));
        const term_run run = run_term(c.args, {{"TZ", c.zone.c_str()}, {"LC_ALL", "C.UTF-8"}});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

}   // namespace

// SPDX-License-Identifier: MIT
// Standard input, output and error made valid at a program's start: each closed one is opened on
// /dev/null (input for reading, the others for writing), an open one is left as it is, and the
// next file opened takes a number above them. Each case runs in a child process of its own, whose
// descriptors it may close.
#include <gtest/gtest.h>

#include "streams/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct closed_case {
    const char* name;
    bool closed[3];   // which of 0, 1 and 2 are closed before the call
};

const closed_case CASES[] = {
    {"none", {false, false, false}},          {"input", {true, false, false}},
    {"output", {false, true, false}},         {"error", {false, false, true}},
    {"input_and_error", {true, false, true}}, {"all_three", {true, true, true}},
};

class StandardStreams : public ::testing::TestWithParam<closed_case> {};

// In the child: 0 when all holds, else the number of the first check that failed.
int check_in_child(const closed_case& c)
{
    struct stat before[3] = {};
    for (int fd = 0; fd <= 2; ++fd) {
        if (c.closed[fd])
            close(fd);
        else
            fstat(fd, &before[fd]);
    }
    open_missing_standard_streams();
    struct stat null = {};
    if (stat("/dev/null", &null) != 0) return 10;
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat now = {};
        if (fstat(fd, &now) != 0) return 20 + fd;
        const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
        if (c.closed[fd]) {
            if (now.st_rdev != null.st_rdev || !S_ISCHR(now.st_mode)) return 30 + fd;
            if (mode != (fd == 0 ? O_RDONLY : O_WRONLY)) return 40 + fd;
        } else if (now.st_ino != before[fd].st_ino || now.st_dev != before[fd].st_dev) {
            return 50 + fd;
        }
    }
    const int next = open("/dev/null", O_RDONLY);
    return next > 2 ? 0 : 60;
}

TEST_P(StandardStreams, ClosedOnesAreOpenedOnDevNullAndOpenOnesKept)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(check_in_child(GetParam()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Closed, StandardStreams, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<closed_case>& i) {
                             return std::string(i.param.name);
                         });

}   // namespace

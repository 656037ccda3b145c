// SPDX-License-Identifier: MIT
// Runs files through a fuzz target without libFuzzer, for the ordinary builds' tests: every
// argument is a file or a folder of files (names starting with '.' are skipped), taken in name
// order. A broken rule aborts the run; a missing argument or an unreadable file fails it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

bool replay_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    // A copy of its own, so that a read past the input's end shows under AddressSanitizer.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        std::error_code error;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(root, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(root)) {
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
        } else if (std::filesystem::is_regular_file(root, error)) {
            files.push_back(root);
        } else {
            std::fprintf(stderr, "replay: no file or folder %s\n", argv[i]);
            return 1;
        }
        for (const auto& path : files) {
            if (!replay_file(path)) {
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replay: %d inputs, no rule broken\n", replayed);
    return 0;
}

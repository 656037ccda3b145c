// SPDX-License-Identifier: MIT
// What a writer to a FILE* writes, as a string, for the term tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

template <typename Writer> std::string capture(Writer write)
{
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    write(out);
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return text;
}

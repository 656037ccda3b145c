// SPDX-License-Identifier: MIT
// Reading a fuzzer's input as a stream of typed values. Past the end every value reads as zero,
// so that any input, even an empty one, is a valid sequence of values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct fuzz_input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t used;
};

inline bool input_left(const fuzz_input& in)
{
    return in.used < in.size;
}

// The next n bytes into out; bytes past the end are zero.
inline void take_bytes(fuzz_input* in, void* out, std::size_t n)
{
    std::memset(out, 0, n);
    const std::size_t left = in->size - in->used;
    const std::size_t count = n < left ? n : left;
    std::memcpy(out, in->data + in->used, count);
    in->used += count;
}

inline std::uint8_t take_byte(fuzz_input* in)
{
    std::uint8_t b;
    take_bytes(in, &b, 1);
    return b;
}

// Any bit pattern, so infinities, NaNs, subnormals and negative zero all come up.
inline double take_double(fuzz_input* in)
{
    double x;
    take_bytes(in, &x, sizeof x);
    return x;
}

inline std::int64_t take_int64(fuzz_input* in)
{
    std::int64_t x;
    take_bytes(in, &x, sizeof x);
    return x;
}

// A whole number in [low, high] from the next eight bytes.
inline std::int64_t take_in_range(fuzz_input* in, std::int64_t low, std::int64_t high)
{
    const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
    const std::uint64_t raw = static_cast<std::uint64_t>(take_int64(in));
    return low + static_cast<std::int64_t>(span == 0 ? raw : raw % span);
}

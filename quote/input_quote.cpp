// SPDX-License-Identifier: MIT
#include "quote/input_quote.h"

#include <cstdio>
#include <cstring>

namespace {

// The length of the valid UTF-8 sequence at s (1 to 4), or 0 where s does not start one:
// no overlong forms, no surrogates, nothing above U+10FFFF.
int utf8_length(const unsigned char* s)
{
    const unsigned char c = s[0];
    if (c < 0x80) {
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80, high = 0xbf;   // the range of the second byte
    // Lead bytes 0xc0 and 0xc1 could only start overlong forms, so they end in the last branch, as
    // do stray continuation bytes and 0xf5 upward.
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        // After 0xe0 a second byte below 0xa0 would be overlong; after 0xed one above 0x9f would
        // give a surrogate.
        low = c == 0xe0 ? 0xa0 : 0x80;
        high = c == 0xed ? 0x9f : 0xbf;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        low = c == 0xf0 ? 0x90 : 0x80;
        high = c == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    // A text that ends inside a sequence fails here or in the loop, because its terminator is
    // below 0x80; nothing past it is read.
    if (s[1] < low || s[1] > high) {
        return 0;
    }
    for (int k = 2; k < length; ++k) {
        if (s[k] < 0x80 || s[k] > 0xbf) {
            return 0;
        }
    }
    return length;
}

}   // namespace

const char* quote_input(const char* text, char* out, std::size_t out_size)
{
    if (out_size == 0) {
        return out;
    }
    std::size_t used = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != '\0') {
        char piece[8];
        std::size_t piece_length = 0;
        // Escapes advance by one byte, so a broken sequence is taken up again at its next byte: e2
        // 82 41 becomes \xe2\x82A.
        int consumed = 1;
        const int length = utf8_length(s);
        const bool c1_control = length == 2 && s[0] == 0xc2 && s[1] < 0xa0;
        if (*s == 0x1b) {
            std::memcpy(piece, "\\e", piece_length = 2);
        } else if (*s == '\n') {
            std::memcpy(piece, "\\n", piece_length = 2);
        } else if (*s == '\r') {
            std::memcpy(piece, "\\r", piece_length = 2);
        } else if (*s == '\t') {
            std::memcpy(piece, "\\t", piece_length = 2);
        } else if (*s == '\\') {
            std::memcpy(piece, "\\\\", piece_length = 2);
        } else if (*s < 0x20 || *s == 0x7f || length == 0 || c1_control) {
            // A C1 control is shown as its two bytes, each escaped.
            std::snprintf(piece, sizeof piece, "\\x%02x", *s);
            piece_length = 4;
        } else {
            std::memcpy(piece, s, piece_length = static_cast<std::size_t>(length));
            consumed = length;
        }
        // Equality also stops, which keeps a byte for the terminator: with out_size 5, one \x07
        // fits and nothing after it.
        if (used + piece_length >= out_size) {
            break;
        }
        std::memcpy(out + used, piece, piece_length);
        used += piece_length;
        s += consumed;
    }
    out[used] = '\0';
    return out;
}

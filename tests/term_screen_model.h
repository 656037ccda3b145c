// SPDX-License-Identifier: MIT
// A small model of a terminal, for the term tests: it plays the bytes that varidiv-term writes
// (printable UTF-8, CR, LF, the CSI sequences H, K, J, m and the private modes 25 and 1049, and
// the questions for the background colour, OSC 11, and the device's attributes, CSI c) onto a
// grid with each cell's colours, and counts what a real terminal would do amiss: wrapping,
// scrolling, sequences it does not know.
#pragma once

#include <string>
#include <vector>

struct screen_model {
    int columns, rows;
    std::vector<std::vector<std::string>> cells;   // [row][column], each one UTF-8 character
    int row = 0, column = 0;
    bool wrap_pending = false;   // the last column was written; the next character wraps
    int wraps = 0;               // characters that went on past the right edge
    int scrolls = 0;             // line feeds on the last line
    int unknown = 0;             // sequences outside those above
    bool alternate = false;      // the alternate screen is on
    bool cursor_visible = true;
    int colour_changes = 0;   // SGR sequences other than reset and dim
    std::string last_sgr;
    int background_questions = 0;   // OSC 11 with "?"
    int attribute_questions = 0;    // CSI c

    // A cell's colours as the SGR codes in force when it was written: foreground 30..37, 90..97
    // or 39 (the terminal's own), background 40..47, 100..107 or 49.
    struct colours {
        int foreground = 39, background = 49;
    };
    std::vector<std::vector<colours>> cell_colours;   // [row][column]
    colours pen;

    screen_model(int columns_, int rows_)
        : columns(columns_), rows(rows_),
          cells(static_cast<std::size_t>(rows_),
                std::vector<std::string>(static_cast<std::size_t>(columns_), " ")),
          cell_colours(static_cast<std::size_t>(rows_),
                       std::vector<colours>(static_cast<std::size_t>(columns_)))
    {}

    colours colours_at(int r, int c) const
    {
        return cell_colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }

    // The row's text with trailing spaces removed.
    std::string line(int r) const
    {
        std::string text;
        for (const std::string& c : cells[static_cast<std::size_t>(r)]) {
            text += c;
        }
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string::npos ? "" : text.substr(0, end + 1);
    }

    std::string cell(int r, int c) const
    {
        return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }

    void feed(const std::string& bytes)
    {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = escape(bytes, i);
            } else if (b == '\r') {
                column = 0;
                wrap_pending = false;
                ++i;
            } else if (b == '\n') {
                line_feed();
                ++i;
            } else if (b < 0x20 || b == 0x7f) {
                ++unknown;
                ++i;
            } else {
                std::size_t length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
                put(bytes.substr(i, length));
                i += length;
            }
        }
    }

private:
    void line_feed()
    {
        wrap_pending = false;
        if (row == rows - 1) {
            ++scrolls;
        } else {
            ++row;
        }
    }

    void put(const std::string& character)
    {
        if (wrap_pending) {
            ++wraps;
            column = 0;
            line_feed();
        }
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = character;
        cell_colours[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = pen;
        if (column == columns - 1) {
            wrap_pending = true;
        } else {
            ++column;
        }
    }

    void erase(int r, int from, int to)
    {
        for (int c = from; c < to; ++c) {
            std::string& cell = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            cell.clear();
            cell.push_back(' ');
            cell_colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = colours{};
        }
    }

    // An operating system command, ESC ] ... ended by BEL or ESC \: only the background's
    // question is known.
    std::size_t operating_system_command(const std::string& bytes, std::size_t i)
    {
        std::size_t end = i + 2;
        while (end < bytes.size() && bytes[end] != '\a' && bytes[end] != '\x1b') {
            ++end;
        }
        const std::string body = bytes.substr(i + 2, end - (i + 2));
        if (body == "11;?") {
            ++background_questions;
        } else {
            ++unknown;
        }
        if (end < bytes.size() && bytes[end] == '\x1b') {
            ++end;   // the ESC of ST; its backslash follows
        }
        return end + 1;
    }

    void select_graphic_rendition(const std::vector<int>& params)
    {
        for (int code : params) {
            if (code <= 0) {
                pen = colours{};
            } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) || code == 39) {
                pen.foreground = code;
            } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) || code == 49) {
                pen.background = code;
            }
        }
    }

    std::size_t escape(const std::string& bytes, std::size_t i)
    {
        if (i + 1 < bytes.size() && bytes[i + 1] == ']') {
            return operating_system_command(bytes, i);
        }
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ++unknown;
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool private_mode = j < bytes.size() && bytes[j] == '?';
        if (private_mode) {
            ++j;
        }
        std::vector<int> params;
        int value = -1;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
            if (bytes[j] == ';') {
                params.push_back(value);
                value = -1;
            } else {
                value = (value < 0 ? 0 : value * 10) + (bytes[j] - '0');
            }
            ++j;
        }
        params.push_back(value);
        if (j >= bytes.size()) {
            ++unknown;
            return j;
        }
        const char final_byte = bytes[j];
        const int first = params[0];
        if (private_mode && (final_byte == 'h' || final_byte == 'l')) {
            if (first == 1049) {
                alternate = final_byte == 'h';
            } else if (first == 25) {
                cursor_visible = final_byte == 'h';
            } else {
                ++unknown;
            }
        } else if (final_byte == 'H') {
            row = (first > 0 ? first : 1) - 1;
            column = (params.size() > 1 && params[1] > 0 ? params[1] : 1) - 1;
            wrap_pending = false;
        } else if (final_byte == 'K' && first <= 0) {
            erase(row, column,
                  columns);   // in the wrap-pending state this takes the last character
            wrap_pending = false;
        } else if (final_byte == 'J' && first <= 0) {
            erase(row, column, columns);
            for (int r = row + 1; r < rows; ++r) {
                erase(r, 0, columns);
            }
        } else if (final_byte == 'c' && !private_mode && first <= 0) {
            ++attribute_questions;
        } else if (final_byte == 'm') {
            select_graphic_rendition(params);
            last_sgr = bytes.substr(i, j + 1 - i);
            if (first > 2) {
                ++colour_changes;
            }
        } else {
            ++unknown;
        }
        return j + 1;
    }
};

// SPDX-License-Identifier: MIT
// The process entry of a program written against <windows.h>: WinMain with the show command that
// Windows gives a program started in the ordinary way, and the arguments joined by spaces as its
// command line.
#include <windows.h>

#include "streams/standard_streams.h"

#include <string>

int main(int argc, char** argv)
{
    // Before anything opens a file or a socket: else the first one opened (the X connection, say)
    // would take a closed one's number and be written into as standard error.
    open_missing_standard_streams();
    static char instance_tag;   // the module instance: any address that stays the same
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    return WinMain(reinterpret_cast<HINSTANCE>(&instance_tag), nullptr, command_line.data(),
                   SW_SHOWDEFAULT);
}

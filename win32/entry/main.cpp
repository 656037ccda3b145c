// SPDX-License-Identifier: MIT
// The process entry of a program written against <windows.h>: WinMain with the show command that
// Windows gives a program started in the ordinary way, and the arguments joined by spaces as its
// command line.
#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Standard input, output and error opened on /dev/null where they are closed, before anything
// opens a file or a socket: else the first one opened (the X connection, say) would take the
// number and be written into as standard error.
void open_missing_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number, which is fd itself: those below it are open.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) close(opened);
    }
}

}   // namespace

int main(int argc, char** argv)
{
    open_missing_standard_descriptors();
    static char instance_tag;   // the module instance: any address that stays the same
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    return WinMain(reinterpret_cast<HINSTANCE>(&instance_tag), nullptr, command_line.data(),
                   SW_SHOWDEFAULT);
}

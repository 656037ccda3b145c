// SPDX-License-Identifier: MIT
// The whole layer back to its state at the start of a process, for hosts that run one program
// after another in one process (the tests).
#include "internal.h"

void layer_reset()
{
    close_popup_menu();
    windows_reset();
    painting_reset();
    messages_reset();
    gdi_reset();
    font_release();
}

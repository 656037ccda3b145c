// SPDX-License-Identifier: MIT
// The whole layer back to its state at the start of a process, for hosts that run one program
// after another in one process (the tests).
#include "internal.h"

void layer_reset()
{
    close_popup_menu();
    status_icon_reset();
    popup_menus_reset();
    windows_reset();
    painting_reset();
    messages_reset();
    gdi_reset();
    icons_reset();
    font_release();
}

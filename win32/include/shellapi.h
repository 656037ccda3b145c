// SPDX-License-Identifier: MIT
// The shell's notification area as the program sees it: one icon with its tooltip and its
// notices, and the callback message that brings its clicks to the owner window. Win32's names,
// types and values, and only those that the program uses. Written from the documented meaning of
// each name.
#pragma once

#include <windows.h>

// Shell_NotifyIconA's messages.
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIM_SETVERSION 0x00000004

// Which members of NOTIFYICONDATAA are valid.
#define NIF_MESSAGE 0x00000001   // uCallbackMessage
#define NIF_ICON 0x00000002      // hIcon
#define NIF_TIP 0x00000004       // szTip
#define NIF_INFO 0x00000010      // szInfoTitle, szInfo, dwInfoFlags, hBalloonIcon: a notice
#define NIF_SHOWTIP 0x00000080   // with version 4, the tooltip is shown

// A notice's icon (dwInfoFlags).
#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_USER 0x00000004   // hBalloonIcon
#define NIIF_NOSOUND 0x00000010

#define NOTIFYICON_VERSION_4 4

// The callback's events. With version 4 the callback message's lParam holds the event in its
// low word and the icon's uID in its high word; wParam holds the anchor point on the screen, x
// in its low word and y in its high word.
#define NIN_SELECT (WM_USER + 0)             // a left click on the icon
#define NIN_BALLOONUSERCLICK (WM_USER + 5)   // a click on a notice
// A right click on the icon (or the menu key) comes as WM_CONTEXTMENU.

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;

typedef struct _NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    CHAR szInfo[256];
    union {
        UINT uTimeout;
        UINT uVersion;   // NIM_SETVERSION
    };
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    HICON hBalloonIcon;
} NOTIFYICONDATAA, *PNOTIFYICONDATAA;

// Adds, changes or removes the owner window's icon, or sends a notice from it. The layer keeps
// one icon (of any hWnd and uID); a second NIM_ADD fails, and so does one where the desktop has
// no panel to show it in.
//
// Where Windows keeps one image per icon, the layer keeps one for each size: each NIF_ICON
// replaces the image of its icon's size and keeps the others, so that a panel that asks for
// another size gets one drawn at it. The panel is told of what changed once the program waits.
BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);

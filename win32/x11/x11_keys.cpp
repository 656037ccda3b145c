// SPDX-License-Identifier: MIT
#include "x11_keys.h"

#include <X11/keysym.h>

namespace {

// Turns an X key symbol into a Windows virtual-key code without any state or X call. Runs that are
// consecutive in both numberings are converted by offset; the remaining keys are looked up in a
// table, and a symbol found in neither gives 0.
struct key_pair {
    KeySym keysym;
    int vk;
};

// The keys that have no run of neighbours below, with Windows' virtual-key values.
constexpr key_pair NAMED_KEYS[] = {
    {XK_BackSpace, 0x08},   {XK_Tab, 0x09},      {XK_ISO_Left_Tab, 0x09}, {XK_Return, 0x0D},
    {XK_KP_Enter, 0x0D},    {XK_Shift_L, 0x10},  {XK_Shift_R, 0x10},      {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},   {XK_Alt_L, 0x12},    {XK_Alt_R, 0x12},        {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},      {XK_Pause, 0x13},    {XK_Caps_Lock, 0x14},    {XK_Escape, 0x1B},
    {XK_space, 0x20},       {XK_KP_Space, 0x20}, {XK_Prior, 0x21},        {XK_Next, 0x22},
    {XK_End, 0x23},         {XK_Home, 0x24},     {XK_Left, 0x25},         {XK_Up, 0x26},
    {XK_Right, 0x27},       {XK_Down, 0x28},     {XK_Print, 0x2C},        {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},      {XK_Super_L, 0x5B},  {XK_Super_R, 0x5C},      {XK_Menu, 0x5D},
    {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B},   {XK_KP_Subtract, 0x6D},  {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},   {XK_Num_Lock, 0x90}, {XK_Scroll_Lock, 0x91},  {XK_KP_Left, 0x25},
    {XK_KP_Up, 0x26},       {XK_KP_Right, 0x27}, {XK_KP_Down, 0x28},      {XK_KP_Home, 0x24},
    {XK_KP_End, 0x23},      {XK_KP_Prior, 0x21}, {XK_KP_Next, 0x22},      {XK_KP_Insert, 0x2D},
    {XK_KP_Delete, 0x2E},
};

constexpr int VK_F1_CODE = 0x70;        // F1 to F24 are 0x70 to 0x87
constexpr int VK_NUMPAD0_CODE = 0x60;   // the keypad's digits are 0x60 to 0x69

}   // namespace

// Each range test comes before its subtraction, so the unsigned difference stays within the run:
// XK_c is 2 past XK_a and gives 'C', 0x43.
int virtual_key_from_keysym(KeySym keysym)
{
    // Letters and digits are their upper-case ASCII codes.
    if (keysym >= XK_a && keysym <= XK_z) return int(keysym - XK_a) + 'A';
    if (keysym >= XK_A && keysym <= XK_Z) return int(keysym - XK_A) + 'A';
    if (keysym >= XK_0 && keysym <= XK_9) return int(keysym - XK_0) + '0';
    // XK_F5 is 4 past XK_F1, so it gives 0x74.
    if (keysym >= XK_F1 && keysym <= XK_F24) return int(keysym - XK_F1) + VK_F1_CODE;
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return int(keysym - XK_KP_0) + VK_NUMPAD0_CODE;
    // Several symbols share a code, such as both Shift keys or XK_Left and XK_KP_Left, so the
    // result cannot be turned back into one key symbol.
    for (const key_pair& k : NAMED_KEYS)
        if (k.keysym == keysym) return k.vk;
    // Punctuation such as XK_comma ends here.
    return 0;
}

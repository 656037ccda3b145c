// SPDX-License-Identifier: MIT
// X key symbols turned into Windows virtual-key codes.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "x11_keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Tables of X key symbols go through virtual_key_from_keysym one by one and each result is
// compared with its Windows code, or with 0 for keys that have none.
struct key_case {
    KeySym keysym;
    int vk;
};

TEST(X11Keys, EachKeyTheLayerActsOnHasItsWindowsCode)
{
    // Several symbols share a code: both Shift keys must give 0x10, Return and keypad Enter 0x0D.
    const key_case cases[] = {
        {XK_Return, 0x0D},  {XK_KP_Enter, 0x0D}, {XK_Escape, 0x1B},    {XK_space, 0x20},
        {XK_Left, 0x25},    {XK_Up, 0x26},       {XK_Right, 0x27},     {XK_Down, 0x28},
        {XK_F4, 0x73},      {XK_F10, 0x79},      {XK_Tab, 0x09},       {XK_BackSpace, 0x08},
        {XK_Shift_L, 0x10}, {XK_Shift_R, 0x10},  {XK_Control_L, 0x11}, {XK_Alt_L, 0x12},
        {XK_Alt_R, 0x12},   {XK_Home, 0x24},     {XK_End, 0x23},       {XK_Delete, 0x2E},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.keysym));
        EXPECT_EQ(virtual_key_from_keysym(c.keysym), c.vk);
    }
}

TEST(X11Keys, RunsOfLettersDigitsAndFunctionKeysMapEndToEnd)
{
    // Checking both ends of a run catches a wrong offset or bound: F24 is 0x70 + 23 = 0x87.
    const key_case cases[] = {
        {XK_a, 'A'},    {XK_z, 'Z'},     {XK_A, 'A'},     {XK_Z, 'Z'},
        {XK_0, '0'},    {XK_9, '9'},     {XK_F1, 0x70},   {XK_F12, 0x7B},
        {XK_F24, 0x87}, {XK_KP_0, 0x60}, {XK_KP_9, 0x69},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.keysym));
        EXPECT_EQ(virtual_key_from_keysym(c.keysym), c.vk);
    }
}

TEST(X11Keys, KeysWithoutACodeGive0)
{
    // F25 is one past the last mapped function key, so a range running too far would give 0x88.
    for (KeySym k : {KeySym(NoSymbol), KeySym(XK_eacute), KeySym(XK_F25), KeySym(XK_bracketleft),
                     KeySym(XK_at)}) {
        // Traced as a number, since XKeysymToString returns null for NoSymbol.
        SCOPED_TRACE(k);
        EXPECT_EQ(virtual_key_from_keysym(k), 0);
    }
}

}   // namespace

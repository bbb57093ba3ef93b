// Message numbers of the window-system layer.  The numbers the editor's
// design fixes (WM_QUIT, MM_SELECTITEM, WM_USER and the program's own user
// messages) are used as given; every other number is the layer's own choice,
// below WM_USER and clear of the fixed ones.
#pragma once

#include "platform/types.h"

// Fixed numbers.
inline constexpr ULONG WM_QUIT = 0x002A;
inline constexpr ULONG MM_SELECTITEM = 0x0189;
inline constexpr ULONG WM_USER = 0x1000;

// Window manager core.
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ENABLE = 0x0004;
inline constexpr ULONG WM_SHOW = 0x0005;
inline constexpr ULONG WM_MOVE = 0x0006;
inline constexpr ULONG WM_SIZE = 0x0007;
inline constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
inline constexpr ULONG WM_CALCVALIDRECTS = 0x0009;
inline constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
inline constexpr ULONG WM_ACTIVATE = 0x000D;
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_SETSELECTION = 0x0010;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_SYSCOLORCHANGE = 0x002D;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_VSCROLL = 0x0031;
inline constexpr ULONG WM_HSCROLL = 0x0032;
inline constexpr ULONG WM_INITMENU = 0x0033;
inline constexpr ULONG WM_MENUSELECT = 0x0034;
inline constexpr ULONG WM_MENUEND = 0x0035;
inline constexpr ULONG WM_DRAWITEM = 0x0036;
inline constexpr ULONG WM_MEASUREITEM = 0x0037;
inline constexpr ULONG WM_CONTROLPOINTER = 0x0038;
inline constexpr ULONG WM_INITDLG = 0x003B;
inline constexpr ULONG WM_NEXTMENU = 0x003E;
inline constexpr ULONG WM_FOCUSCHANGE = 0x0043;

// Frame.
inline constexpr ULONG WM_FORMATFRAME = 0x0041;
inline constexpr ULONG WM_UPDATEFRAME = 0x0042;
inline constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0059;

// Mouse.
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
inline constexpr ULONG WM_BUTTON1CLICK = 0x0411;
inline constexpr ULONG WM_BUTTON1MOTIONSTART = 0x0412;
inline constexpr ULONG WM_BUTTON1MOTIONEND = 0x0413;
inline constexpr ULONG WM_BUTTON2CLICK = 0x0414;

// Keyboard and input method.
inline constexpr ULONG WM_CHAR = 0x007A;
inline constexpr ULONG WM_QUERYCONVERTPOS = 0x00B0;

// Scroll bars.
inline constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;
inline constexpr ULONG SBM_SETPOS = 0x01A1;
inline constexpr ULONG SBM_QUERYPOS = 0x01A2;
inline constexpr ULONG SBM_QUERYRANGE = 0x01A3;
inline constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;

// Menus (MM_SELECTITEM is fixed above).
inline constexpr ULONG MM_INSERTITEM = 0x0180;
inline constexpr ULONG MM_DELETEITEM = 0x0181;
inline constexpr ULONG MM_QUERYITEM = 0x0182;
inline constexpr ULONG MM_SETITEM = 0x0183;
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
inline constexpr ULONG MM_STARTMENUMODE = 0x0185;
inline constexpr ULONG MM_ENDMENUMODE = 0x0186;
inline constexpr ULONG MM_REMOVEITEM = 0x0188;
inline constexpr ULONG MM_QUERYSELITEMID = 0x018A;
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
inline constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
inline constexpr ULONG MM_SETITEMHANDLE = 0x018D;
inline constexpr ULONG MM_SETITEMTEXT = 0x018E;
inline constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
inline constexpr ULONG MM_QUERYITEMATTR = 0x0191;
inline constexpr ULONG MM_SETITEMATTR = 0x0192;
inline constexpr ULONG MM_ISITEMVALID = 0x0193;

// Help manager.
inline constexpr ULONG HM_DISPLAY_HELP = 0x0222;
inline constexpr ULONG HM_EXT_HELP = 0x0223;
inline constexpr ULONG HM_KEYS_HELP = 0x0226;
inline constexpr ULONG HM_HELP_INDEX = 0x0227;
inline constexpr ULONG HM_QUERY_KEYS_HELP = 0x022C;

// Drag and drop.
inline constexpr ULONG DM_DROP = 0x032F;
inline constexpr ULONG DM_DRAGOVER = 0x033B;

// Entries answered by the program's own edit window.
inline constexpr ULONG MLM_QUERYSEL = 0x01D4;
inline constexpr ULONG MLM_QUERYUNDO = 0x01D5;
inline constexpr ULONG MLM_QUERYFONT = 0x01D6;
inline constexpr ULONG MLM_SETTEXTCOLOR = 0x01D7;
inline constexpr ULONG MLM_QUERYTEXTCOLOR = 0x01D8;
inline constexpr ULONG MLM_SETBACKCOLOR = 0x01D9;
inline constexpr ULONG MLM_QUERYBACKCOLOR = 0x01DA;
inline constexpr ULONG MLM_SETFIRSTCHAR = 0x01DB;

// Messages the layer sends itself (a window's frame needs a new layout, a
// Qt-side event turned into a queued message).  Clear of everything above.
inline constexpr ULONG WM_LAYER_FIRST = 0x0F00;
inline constexpr ULONG WM_LAYER_RELAYOUT = 0x0F01;
inline constexpr ULONG WM_LAYER_RUN = 0x0F02;  // mp1: a call the layer queued for itself

// Dialog controls: their styles, the messages they take, the notifications
// they send to their owner, and where a command came from.  A control is a
// window of its own, so these messages go through WinSendMsg or
// WinSendDlgItemMsg.  Texts are CP932.
#pragma once

#include "platform/types.h"

// Where a WM_COMMAND or WM_HELP came from (low word of the second parameter).
inline constexpr USHORT CMDSRC_OTHER = 0;
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;

// The id of controls that nobody addresses (labels, pictures).
inline constexpr ULONG DID_NONE = 0xFFFF;

// Static text alignment (combinable: one horizontal, one vertical).
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_WORDBREAK = 0x4000;

// Buttons.  The low four bits give the kind.  BS_DEFAULT marks the push
// button that Enter stands for; a BS_HELP push button sends WM_HELP instead
// of WM_COMMAND.  Check boxes and radio buttons tell their owner
// WM_CONTROL (id, BN_CLICKED) instead.  An automatic radio button checks
// itself when clicked and unchecks the others of its group: the buttons
// from one with WS_GROUP up to the next control with WS_GROUP, in template
// order.  The other kinds leave the checking to the dialog procedure.
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
inline constexpr ULONG BS_RADIOBUTTON = 0x0003;
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
inline constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
inline constexpr ULONG BS_HELP = 0x0100;
inline constexpr ULONG BS_DEFAULT = 0x0400;

// Entry fields.
inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_READONLY = 0x0040;

// Button messages and notifications.  BM_CLICK acts as a click by the
// user, its notification sent before it returns.
inline constexpr ULONG BM_CLICK = 0x0120;
inline constexpr ULONG BM_QUERYCHECK = 0x0124;  // -> 1 checked, 0 not
inline constexpr ULONG BM_SETCHECK = 0x0125;    // mp1 1 check, 0 uncheck -> the state before
inline constexpr USHORT BN_CLICKED = 1;

// Entry field messages and notifications.  Limits count CP932 bytes.
inline constexpr ULONG EM_QUERYCHANGED = 0x0140;
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
inline constexpr ULONG EM_QUERYREADONLY = 0x014A;
inline constexpr ULONG EM_SETREADONLY = 0x014B;
inline constexpr USHORT EN_CHANGE = 0x0004;

// List boxes.  Items are CP932 texts indexed by their position in the list.
// Without a selection style one item at most is selected.
inline constexpr ULONG LS_MULTIPLESEL = 0x0001;  // each click toggles an item
inline constexpr ULONG LS_EXTENDEDSEL = 0x0004;  // click, Shift+click, Ctrl+click
inline constexpr ULONG LS_HORZSCROLL = 0x0010;   // a horizontal bar for long items

// List box messages.  Indexes and the LIT_* values travel as SHORT in the
// low word of the parameter or of the answer.
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;       // -> count
inline constexpr ULONG LM_INSERTITEM = 0x0161;           // mp1 index or LIT_END/LIT_SORT*, mp2 text -> index
inline constexpr ULONG LM_SETTOPINDEX = 0x0162;          // mp1 index
inline constexpr ULONG LM_DELETEITEM = 0x0163;           // mp1 index -> items left
inline constexpr ULONG LM_SELECTITEM = 0x0164;           // mp1 index or LIT_NONE, mp2 TRUE/FALSE
inline constexpr ULONG LM_QUERYSELECTION = 0x0165;       // mp1 LIT_FIRST or previous -> next selected
inline constexpr ULONG LM_SETITEMTEXT = 0x0166;          // mp1 index, mp2 text
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;  // mp1 index -> bytes
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0168;        // mp1 (index, buffer size), mp2 buffer -> bytes
inline constexpr ULONG LM_QUERYTOPINDEX = 0x0169;
inline constexpr ULONG LM_DELETEALL = 0x016E;

inline constexpr SHORT LIT_END = -1;
inline constexpr SHORT LIT_SORTASCENDING = -2;  // by CP932 byte order
inline constexpr SHORT LIT_SORTDESCENDING = -3;
inline constexpr SHORT LIT_FIRST = -1;
inline constexpr SHORT LIT_NONE = -1;
inline constexpr SHORT LIT_MEMERROR = -2;
inline constexpr SHORT LIT_ERROR = -3;

// List box notifications: WM_CONTROL to the owner, mp1 (id, code), mp2 the
// list box.  LN_SELECT also comes, before the call returns, for a selection
// changed by LM_SELECTITEM.
inline constexpr USHORT LN_SELECT = 1;
inline constexpr USHORT LN_SETFOCUS = 2;
inline constexpr USHORT LN_KILLFOCUS = 3;
inline constexpr USHORT LN_SCROLL = 4;
inline constexpr USHORT LN_ENTER = 5;  // double-click, or Enter on the list

// Combination boxes: an entry field with a list.  A simple box's rectangle
// holds the field with its list always shown below it; a drop-down box's
// rectangle is the field with an arrow, and its list drops below it (Alt+Down,
// F4 or the arrow), at most eight rows high.  LM_* act on the list (one item
// at most is selected), EM_SETTEXTLIMIT and EM_QUERYCHANGED on the field, the
// window text is the field's.  Selecting an item, by the user or with
// LM_SELECTITEM, puts the item's text into the field; Up and Down in the
// field select the next or previous item.
inline constexpr ULONG CBS_SIMPLE = 0x0001;
inline constexpr ULONG CBS_DROPDOWN = 0x0002;

// Combination box notifications: WM_CONTROL to the owner, mp1 (id, code),
// mp2 the box.  CBN_LBSELECT also comes, before the call returns, for a
// selection changed by LM_SELECTITEM, and CBN_EFCHANGE for a text set by the
// program.  Enter in the field or on the list, and a double-click on an
// item, are CBN_ENTER, never the dialog's default button.
inline constexpr USHORT CBN_EFCHANGE = 1;  // the field's text changed
inline constexpr USHORT CBN_LBSELECT = 4;  // the list's selection changed
inline constexpr USHORT CBN_ENTER = 7;

// Static pictures: SM_SETHANDLE (mp1 a bitmap, 0 for none) shows a copy of
// the bitmap, so the bitmap may be deleted afterwards; SM_QUERYHANDLE
// answers whether a picture is shown (1) or not (0).
inline constexpr ULONG SM_SETHANDLE = 0x01F0;
inline constexpr ULONG SM_QUERYHANDLE = 0x01F1;

// Multi-line entry fields: WinSetDlgItemText and WinQueryDlgItemText take
// the text with LF between lines (a CR LF set becomes LF).  MLM_SETTEXTLIMIT
// (mp1 bytes) bounds the CP932 bytes: typing past it is refused with an
// alarm, never cut on reading.  MLM_SETFIRSTCHAR (mp1 0) scrolls to the start.
inline constexpr ULONG MLM_SETTEXTLIMIT = 0x01DC;

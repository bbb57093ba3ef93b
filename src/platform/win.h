// The window manager calls of the layer: anchor block and message queue,
// window classes and procedures, window words, sending and posting, the
// message loop, frame windows, titles, positions, system values, pointers,
// resource texts, message boxes and alarms.  All texts are CP932 bytes.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Class styles.
inline constexpr ULONG CS_MOVENOTIFY = 0x00000001;
inline constexpr ULONG CS_SIZEREDRAW = 0x00000004;
inline constexpr ULONG CS_CLIPCHILDREN = 0x20000000;

// Window styles.
inline constexpr ULONG WS_VISIBLE = 0x80000000;
inline constexpr ULONG WS_DISABLED = 0x40000000;
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG WS_GROUP = 0x00010000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;

// Frame creation flags.  The ten the editor asks for OR to 0x800044FB.
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
inline constexpr ULONG FCF_VERTSCROLL = 0x00000040;
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_BORDER = 0x00000200;
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
inline constexpr ULONG FCF_ICON = 0x00004000;
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;
inline constexpr ULONG FCF_DBE_APPSTAT = 0x80000000;

// Frame control ids, clear of the program's own ids.
inline constexpr ULONG FID_SYSMENU = 0x8002;
inline constexpr ULONG FID_TITLEBAR = 0x8003;
inline constexpr ULONG FID_MINMAX = 0x8004;
inline constexpr ULONG FID_MENU = 0x8005;
inline constexpr ULONG FID_VERTSCROLL = 0x8006;
inline constexpr ULONG FID_HORZSCROLL = 0x8007;
inline constexpr ULONG FID_CLIENT = 0x8008;
inline constexpr ULONG FID_DBE_APPSTAT = 0x8010;
inline constexpr ULONG FID_DBE_PECIC = 0x8011;

// Window words.
inline constexpr LONG QWL_USER = 0;

// WinQueryWindow relations.
inline constexpr LONG QW_PARENT = 5;
inline constexpr LONG QW_OWNER = 6;

// WinSetWindowPos flags.
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_MAXIMIZE = 0x0800;
inline constexpr ULONG SWP_MINIMIZE = 0x0400;
inline constexpr ULONG SWP_RESTORE = 0x1000;

// WinPeekMsg options.
inline constexpr ULONG PM_REMOVE = 1;
inline constexpr ULONG PM_NOREMOVE = 0;

// System values.  26, 49 and 50 are fixed; the rest are the layer's.
inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;
inline constexpr LONG SV_CXVSCROLL = 22;
inline constexpr LONG SV_CYHSCROLL = 23;
inline constexpr LONG SV_CXBORDER = 26;
inline constexpr LONG SV_CYBORDER = 27;
inline constexpr LONG SV_CXFULLSCREEN = 32;
inline constexpr LONG SV_CYFULLSCREEN = 33;
inline constexpr LONG SV_CXBYTEALIGN = 49;
inline constexpr LONG SV_CYBYTEALIGN = 50;

// System pointers.
inline constexpr LONG SPTR_ARROW = 1;
inline constexpr LONG SPTR_TEXT = 2;
inline constexpr LONG SPTR_WAIT = 3;

// Message box styles and answers.
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_YESNO = 0x0004;
inline constexpr ULONG MB_YESNOCANCEL = 0x0005;
inline constexpr ULONG MB_QUERY = 0x0010;
inline constexpr ULONG MB_WARNING = 0x0020;
inline constexpr ULONG MB_INFORMATION = 0x0030;
inline constexpr ULONG MB_ERROR = 0x0040;
inline constexpr ULONG MB_MOVEABLE = 0x4000;
inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_CANCEL = 2;
inline constexpr ULONG MBID_YES = 6;
inline constexpr ULONG MBID_NO = 7;
inline constexpr ULONG MBID_ERROR = 0xFFFF;

// Dialog results and the default button ids.
inline constexpr ULONG DID_OK = 1;
inline constexpr ULONG DID_CANCEL = 2;

// Alarms.
inline constexpr ULONG WA_WARNING = 0;
inline constexpr ULONG WA_NOTE = 1;
inline constexpr ULONG WA_ERROR = 2;

// Anchor block and message queue.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG queueSize);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Classes and windows.
BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP proc, ULONG classStyle, ULONG windowWords);
HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                     LONG cy, HWND owner, HWND insertBehind, ULONG id, void* ctlData,
                     void* presParams);
HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* createFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE resources, ULONG resourceId,
                        HWND* client);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);
// The window word slot is pointer-sized, so a procedure pointer fits.
BOOL WinSetWindowULong(HWND hwnd, LONG index, std::uintptr_t value);
std::uintptr_t WinQueryWindowULong(HWND hwnd, LONG index);
HWND WinWindowFromID(HWND parent, ULONG id);
HWND WinQueryWindow(HWND hwnd, LONG relation);
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
LONG WinQueryWindowText(HWND hwnd, LONG bufferLength, PSZ buffer);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
// While updates are off the window and its children keep showing what they
// show and redraw nothing, so a burst of changes costs no drawing; turning
// them on again draws the window as it now is.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable);
// Whether the window takes input: FALSE once WinEnableWindow disabled it or
// a window it lies in.
BOOL WinIsWindowEnabled(HWND hwnd);
// Gives the window the keyboard focus; WM_SETFOCUS follows through the queue.
BOOL WinSetFocus(HWND desktop, HWND hwnd);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);

// Messages.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Safe from any thread; wakes the window thread.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// FALSE once WM_QUIT is taken from the queue.
BOOL WinGetMsg(HAB hab, QMSG* qmsg, HWND hwndFilter, ULONG first, ULONG last);
MRESULT WinDispatchMsg(HAB hab, const QMSG* qmsg);
BOOL WinPeekMsg(HAB hab, QMSG* qmsg, HWND hwndFilter, ULONG first, ULONG last, ULONG options);

// System values and pointers.
LONG WinQuerySysValue(HWND desktop, LONG index);
HPOINTER WinQuerySysPointer(HWND desktop, LONG id, BOOL copy);
BOOL WinSetPointer(HWND desktop, HPOINTER pointer);
ULONG WinQueryWindowProcess(HWND hwnd, PID* pid, TID* tid);

// Resource texts: copied as CP932, cut to the buffer at a character
// boundary and terminated; the answer is the length, 0 when there is none.
LONG WinLoadString(HAB hab, HMODULE module, ULONG id, LONG bufferLength, PSZ buffer);
ULONG WinLoadMessage(HAB hab, HMODULE module, ULONG id, LONG bufferLength, PSZ buffer);

// The text cursor: one flashing bar, drawn over the window's image.
inline constexpr ULONG CURSOR_SOLID = 0x0000;
inline constexpr ULONG CURSOR_FLASH = 0x0004;
BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG flags, const RECTL* clip);
BOOL WinShowCursor(HWND hwnd, BOOL show);
BOOL WinDestroyCursor(HWND hwnd);

// Message boxes and alarms.
ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ title, ULONG windowId, ULONG style);
BOOL WinAlarm(HWND desktop, ULONG style);

// The help manager: help instances bound to application windows, the help
// tables that map windows and their items to help panels, and the help
// messages (HM_*, numbered in messages.h) sent to an instance.  The panels
// come from a help library in the layer's own text format; they show in one
// in-process help window.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Help tables, registered like the other resources: table `id` binds each
// application window (by window id) to a subtable and an extended-help
// panel; a subtable maps the ids of a window's items to panels.
struct HelpSubtableItem {
    USHORT item;
    USHORT panel;
};

struct HelpSubtable {
    USHORT id;
    const HelpSubtableItem* items;
    std::size_t itemCount;
};

struct HelpTableItem {
    USHORT window;
    USHORT subtable;
    USHORT extendedPanel;
};

struct HelpTable {
    USHORT id;
    const HelpTableItem* items;
    std::size_t itemCount;
};

struct HelpTables {
    const HelpTable* tables;
    std::size_t tableCount;
    const HelpSubtable* subtables;
    std::size_t subtableCount;
};

// Replaces the registered help tables; module handle 0 names them.
void PlatformRegisterHelpTables(const HelpTables& tables);

// HELPINIT's panel-id switch.
inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
inline constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

// HM_DISPLAY_HELP's second parameter: what the first one names.
inline constexpr USHORT HM_RESOURCEID = 1;
inline constexpr USHORT HM_PANELNAME = 2;

// Return codes: in HELPINIT's ulReturnCode and as the answer of a refused
// help message.  0 is success.
inline constexpr ULONG HMERR_BAD_RECORD = 0x1001;
inline constexpr ULONG HMERR_LIBRARY_NOT_READ = 0x1002;
inline constexpr ULONG HMERR_NO_HELP_TABLE = 0x1003;
inline constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x1004;
inline constexpr ULONG HMERR_NO_WINDOW = 0x1005;

struct HELPINIT {
    ULONG cb = sizeof(HELPINIT);
    ULONG ulReturnCode = 0;
    PCSZ pszTutorialName = nullptr;  // not offered
    ULONG idHelpTable = 0;           // help table resource of hmodHelpTableModule
    HMODULE hmodHelpTableModule = NULLHANDLE;
    HMODULE hmodAccelActionBarModule = NULLHANDLE;
    ULONG idAccelTable = 0;
    ULONG idActionBar = 0;
    PCSZ pszHelpWindowTitle = nullptr;  // CP932
    ULONG fShowPanelId = CMIC_HIDE_PANEL_ID;
    PCSZ pszHelpLibraryName = nullptr;  // host path in CP932
};

// Reads the library and makes the instance.  NULLHANDLE, with the reason in
// ulReturnCode, when the record is not a HELPINIT or the library cannot be
// read (missing, unreadable or malformed).
HWND WinCreateHelpInstance(HAB hab, HELPINIT* init);
BOOL WinDestroyHelpInstance(HWND helpInstance);
// Binds the instance to a window (and the dialogs it owns); NULLHANDLE as
// the instance unbinds the window.
BOOL WinAssociateHelpInstance(HWND helpInstance, HWND window);
HWND WinQueryHelpInstance(HWND window);

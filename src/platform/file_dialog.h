// The file dialog: open or save-as, with an optional Help button whose
// WM_HELP reaches the caller's procedure.  Names are host paths in CP932,
// held whole (a Linux path reaches 4096 bytes).
#pragma once

#include "platform/types.h"

inline constexpr ULONG FDS_CENTER = 0x00000001;
inline constexpr ULONG FDS_HELPBUTTON = 0x00000004;
inline constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;
inline constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200;

inline constexpr std::size_t kFileDialogNameSize = 4096 + 1;

struct FILEDLG {
    ULONG cbSize = sizeof(FILEDLG);
    ULONG fl = 0;            // FDS_* flags
    ULONG lReturn = 0;       // DID_OK or DID_CANCEL
    PCSZ pszTitle = nullptr;
    PCSZ pszOKButton = nullptr;
    PFNWP pfnDlgProc = nullptr;  // receives WM_HELP; everything else is the default's
    char szFullFile[kFileDialogNameSize] = {};  // initial name in, chosen name out
};

// Sent to the dialog's procedure when a chosen name cannot be taken, with
// the reason in mp1; the dialog stays open for another choice.  The default
// procedure sounds the alarm; a procedure that tells the user itself answers
// non-zero.
inline constexpr ULONG FDM_ERROR = 0x0E00;
inline constexpr USHORT FDERR_NO_CP932_NAME = 1;  // the name has no exact CP932 form

// Runs the dialog modally; the owner's window is disabled meanwhile.  The
// answer is the dialog's window while it ran (non-zero), 0 when it could not
// be shown.  A chosen name without an exact CP932 form is refused (FDM_ERROR)
// and the dialog stays open.
HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* dialog);
// The default procedure for messages the caller's procedure does not take.
MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Files dragged onto a window.  A window that takes drops (WinAcceptDrops)
// receives, through its queue, DM_DRAGOVER when local files are dragged over
// it and DM_DROP when they are dropped, each with mp1 = a DRAGINFO that stays
// valid until the procedure frees it with DrgFreeDraginfo.  The layer answers
// the drag itself: local files are taken as a copy (the answer DOR_DROP with
// DO_MOVE is what a procedure gives, and means "take them"), anything else is
// refused.  Names are CP932; a file whose name has no exact CP932 form
// cannot be dropped (an alarm sounds).
#pragma once

#include "platform/types.h"

using HSTR = ULONG;

struct DRAGITEM {
    HWND hwndItem;             // NULLHANDLE: from outside the program
    ULONG ulItemID;
    HSTR hstrContainerName;    // the directory, ending in "/"
    HSTR hstrSourceName;       // the file name
    HSTR hstrTargetName;       // the file name
};

struct DRAGINFO {
    ULONG cbDraginfo;
    USHORT cbDragitem;
    USHORT usOperation;  // DO_COPY
    HWND hwndSource;     // NULLHANDLE: from outside the program
    SHORT xDrop;         // desktop coordinates
    SHORT yDrop;
    USHORT cditem;
};

using PDRAGINFO = DRAGINFO*;
using PDRAGITEM = DRAGITEM*;

// Answers to DM_DRAGOVER (low 16 of the result; the operation in the high 16).
inline constexpr USHORT DOR_NODROP = 0;
inline constexpr USHORT DOR_DROP = 1;
inline constexpr USHORT DOR_NODROPOP = 2;
inline constexpr USHORT DOR_NEVERDROP = 3;

// Operations.
inline constexpr USHORT DO_COPY = 0x0001;
inline constexpr USHORT DO_MOVE = 0x0002;

// Lets `hwnd` take dropped files (or stops it).
BOOL WinAcceptDrops(HWND hwnd, BOOL accept);

// TRUE while `info` has not been freed.
BOOL DrgAccessDraginfo(PDRAGINFO info);
BOOL DrgFreeDraginfo(PDRAGINFO info);
ULONG DrgQueryDragitemCount(PDRAGINFO info);
// The item `index` (from 0), or null.
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO info, ULONG index);
// Copies the string, cut to `bufferLength` - 1 bytes at a character
// boundary, and terminates it; the answer is its length, 0 when unknown.
ULONG DrgQueryStrName(HSTR hstr, ULONG bufferLength, PSZ buffer);
// TRUE for an item that renders as an object ("DRM_OBJECT", "DRF_OBJECT"):
// a directory or a desktop launcher; plain files are not objects.
BOOL DrgVerifyRMF(PDRAGITEM item, PCSZ mechanism, PCSZ format);

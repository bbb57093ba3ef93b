// Running copies meet through one Unix-domain socket each, R/<pid>.sock in
// the private runtime directory.  This side serves the switch list and the
// messages other copies may send or post here; the asking side reaches the
// other copies' windows through proxy handles.  Private to the layer.
#pragma once

#include <sys/un.h>

#include <string>
#include <vector>

#include "platform/switch_list.h"

namespace layer {

// Binds and watches this copy's socket (WinCreateMsgQueue); the protocol
// stays off when the runtime directory is unsafe or the socket cannot be
// made.  Closing removes the socket file (WinDestroyMsgQueue, and finally at
// exit).
void OpenCopySocket();
void CloseCopySocket();
// The runtime directory while the protocol is on, else empty.
const std::string& CopiesDirectory();

// Answers what other copies asked since the last call.  Runs only from the
// message loop (WinGetMsg, WinPeekMsg), never from a Qt handler.
void ServeCopies();
// Serves whatever is waiting, also with no notice from Qt: used while this
// copy itself waits for another, so two copies asking each other go on.
void ServeCopiesNow();
// The descriptors ServeCopiesNow reads, for waiting on them.
std::vector<int> IncomingDescriptors();

// The address of the socket file at `path`; false when the path is too long.
bool FillSocketAddress(const std::string& path, sockaddr_un* address);
// Whether the peer on a connected socket runs as this user.
bool PeerIsSameUser(int fd);

// Proxies: other copies' windows, 0x40000000 | slot.
bool IsProxyWindow(HWND hwnd);
// Sends across and waits at most 5 s; 0 on timeout or error.  A shared
// object in the answer arrives as a new object of this process.
MRESULT SendToCopy(HWND proxy, ULONG msg, MPARAM mp1, MPARAM mp2);
// TRUE when the message was handed to the other copy's socket.
BOOL PostToCopy(HWND proxy, ULONG msg, MPARAM mp1, MPARAM mp2);
// Every other copy's entries, the oldest copy first, windows as proxies.
std::vector<SWENTRY> OtherCopiesEntries();

}  // namespace layer

// The private directory where this user's running copies keep their
// sockets: $XDG_RUNTIME_DIR/tessera (else /tmp/tessera-<uid>), or the one a
// test or TQE_PLATFORM_RUNTIME_DIR names.
#pragma once

#include <string>

namespace layer {

// The directory, made 0700 when missing, without a trailing separator.
// Empty when it is not a real directory of this user's that nobody else may
// enter: the copies then do not meet.
std::string PrepareRuntimeDirectory();

}  // namespace layer

// The table of keys held down, kept from every key event the application
// receives, since Qt cannot ask the keyboard.  Private to the layer.
#pragma once

#include "platform/input/key_translation.h"

namespace layer {

// A press marks the key down, a release up; auto-repeat releases are no
// releases.
void NoteKeyStroke(const KeyStroke& stroke);

// Releases made while another application has the keyboard never arrive, so
// losing it forgets every held key.
void ForgetHeldKeys();

}  // namespace layer

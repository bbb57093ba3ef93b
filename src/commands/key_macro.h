// The key macro: the key strokes typed between two uses of the record
// command (165), replayed by the run command (164) through the keyboard
// dispatch, so that they do whatever the keys do at playback.  At most the
// last 100 strokes are kept, for the run only.
#pragma once

#include <cstdint>

#include "platform/types.h"

// One recorded key message, its two words as received.
struct KeyEvent {
    std::uint32_t flagsWord;
    std::uint32_t characterWord;
};
inline constexpr std::int32_t kKeyMacroLimit = 100;

void ToggleMacroRecording();  // 165
void RunMacro();              // 164

// Called by the keyboard dispatch for every key-down while recording,
// before the key runs.  Drops the key strokes still queued for the edit
// window: each recorded stroke is processed on its own.
void RecordMacroKey(MPARAM flagsWord, MPARAM characterWord);

bool MacroPlaying();

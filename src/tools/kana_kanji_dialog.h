// The kana-kanji dialog (かな漢字変換設定): whether the input method's
// unconfirmed text is drawn inside the text (inline conversion), switched
// at once through the frame, and the two settings that the kana-kanji
// switch hands to the input method, kept for the run.
#pragma once

#include "platform/types.h"

MRESULT KanaKanjiDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

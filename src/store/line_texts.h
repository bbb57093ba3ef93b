// Releasing the pool texts that lines and undo records let go of.  While an
// undo snapshot shares the texts of the lines, nothing is released at once:
// the texts are held until the snapshot ends, when only those that nobody
// points at any more go back to the pool.
#pragma once

#include <unordered_set>

struct LineEntry;

// Releases the entry's text when the entry owns it, or holds it.
void ReleaseLineText(const LineEntry& entry);
void ReleaseOwnedText(const char* text, bool owned);

// From now on released texts are held.
void HoldTextReleases();
bool TextReleasesHeld();
// Ends the holding: every held text outside `inUse` goes back to the pool.
void ReleaseHeldTexts(const std::unordered_set<const char*>& inUse);

// Command 158: from a bracket under the cursor to its partner, forward from
// ( { [ <, backward from ) } ] >, counting nested pairs of the same kind.
// Both bytes of a double-byte character are passed over, so a bracket byte
// that is a second byte counts for nothing.  The view follows the scan, at
// most one repaint a frame; Esc stops it.  Without a partner the cursor ends
// at the first visible column of the first or last line.
#pragma once

// The other bracket of the pair, or 0 for a byte that is none.
unsigned char BracketPartner(unsigned char byte);

void MatchBracket();

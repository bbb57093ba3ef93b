// Whether the Edit menu's block items can be chosen when the menu opens.
#pragma once

struct EditorFlags;
struct MarkState;

// Delete and copy: only a mark that covers some text, so an area whose
// line and column products happen to agree still counts.
bool BlockItemsEnabled(const EditorFlags& flags, const MarkState& mark);
// Paste: the clipboard holds text, or it could not be opened to find out.
bool PasteItemEnabled();

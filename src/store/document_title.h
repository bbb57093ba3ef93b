// The frame title: display name, separator, file name (or the untitled
// name), and the marker that the text needs saving.
#pragma once

// Rebuilds the title from the current file name, without the marker.
void UpdateTitle();

// Appends " (更新要)" once, on the first change after a load or save.
void MarkTitleModified();

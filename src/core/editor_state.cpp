/*
 * Defines the editor's global record and rebuilds it in place with default values.
 */
#include "core/editor_state.h"

#include <memory>

EditorState g_editor;

void ResetEditorState()
{
    std::destroy_at(&g_editor);
    std::construct_at(&g_editor);
}

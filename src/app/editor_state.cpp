/*
 * Defines the one global EditorState that the other code shares.
 */
#include "app/editor_state.h"

EditorState g_editor;

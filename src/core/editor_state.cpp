#include "core/editor_state.h"

EditorState g_editor;

// The program's menus: the main menu (2400), the block popup (2450) and the
// toolbar's picture row (2200), registered with the layer before they are
// loaded.
#pragma once

#include <span>

#include "platform/menus.h"

inline constexpr ULONG kToolbarMenuId = 2200;
inline constexpr ULONG kMainMenuId = 2400;
inline constexpr ULONG kBlockMenuId = 2450;

std::span<const MenuTemplate> EditorMenuTemplates();

// Registers them (module handle 0 names them).
void RegisterEditorMenus();

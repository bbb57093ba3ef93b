// The program's own resource texts: the string table and the message table,
// written in UTF-8 and handed to the layer before WinInitialize.
#pragma once

#include <span>

#include "platform/resources.h"

std::span<const ResourceText> StringTableTexts();
std::span<const ResourceText> MessageTableTexts();

// Both tables, in the form PlatformRegisterResources takes.
const ResourceTables& EditorResources();

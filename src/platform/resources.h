// The program's resources as the layer serves them: texts are written in
// UTF-8 in the tables and handed out as CP932.  Tables are registered once,
// before WinInitialize; module handle 0 names them.
#pragma once

#include "platform/types.h"

struct ResourceText {
    ULONG id;
    const char* utf8;
};

struct ResourceTables {
    const ResourceText* strings;
    std::size_t stringCount;
    const ResourceText* messages;
    std::size_t messageCount;
};

void PlatformRegisterResources(const ResourceTables& tables);

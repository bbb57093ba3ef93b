/*
 * Bundles pointers and lengths of both text tables, built once on first use.
 */
#include "resources/resource_tables.h"

const ResourceTables& EditorResources()
{
    static const ResourceTables tables{
        StringTableTexts().data(),
        StringTableTexts().size(),
        MessageTableTexts().data(),
        MessageTableTexts().size(),
    };
    return tables;
}

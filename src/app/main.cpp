/*
 * Registers the editor's resources, dialog templates and help tables first, then passes control
 * and TqeMain to the platform layer.
 */
#include "app/startup.h"
#include "platform/platform_main.h"
#include "resources/dialog_templates.h"
#include "resources/help_tables.h"
#include "resources/resource_tables.h"
#include "platform/resources.h"

int main(int argc, char** argv)
{
    PlatformRegisterResources(EditorResources());
    RegisterEditorDialogTemplates();
    RegisterEditorHelpTables();
    return PlatformMain(argc, argv, TqeMain);
}

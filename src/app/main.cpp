#include "app/startup.h"
#include "platform/platform_main.h"
#include "resources/resource_tables.h"
#include "platform/resources.h"

int main(int argc, char** argv)
{
    PlatformRegisterResources(EditorResources());
    return PlatformMain(argc, argv, TqeMain);
}

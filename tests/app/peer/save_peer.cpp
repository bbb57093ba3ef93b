// The real editor in its own process for the kill-during-save test: it
// opens the file named by argv[1], changes the first byte of its first line
// (A becomes B, anything else A), and saves.  It reports on standard output
// "saving" just before the save begins and "saved" once the save returned.
#include <cstdio>

#include "app/startup.h"
#include "core/editor_state.h"
#include "platform/resources.h"
#include "platform/testing/test_hooks.h"
#include "resources/resource_tables.h"
#include "store/file_saving.h"
#include "store/indexer.h"
#include "store/line_buffer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    PlatformRegisterResources(EditorResources());
    testhooks::ScriptMessageBoxes(true);
    char program[] = "/nonexistent/tqe";
    char* args[] = {program, argv[1], nullptr};
    int exitCode = 0;
    if (!StartEditor(2, args, &exitCode)) {
        return 1;
    }
    WaitForIndexer();
    CheckOutLine(0);
    LineBuffer& buffer = *g_editor.text.buffer;
    buffer.data[0] = buffer.data[0] == 'A' ? 'B' : 'A';
    buffer.dirty = 1;
    std::puts("saving");
    std::fflush(stdout);
    const bool saved = SaveFile();
    std::puts(saved ? "saved" : "failed");
    std::fflush(stdout);
    ShutDownEditor();
    return saved ? 0 : 1;
}

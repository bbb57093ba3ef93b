/*
 * Works out the full path of the current file and copies it into a new shared memory block, so
 * that another process can read it.
 */
#include "app/file_path_query.h"

#include <cstring>

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/dos.h"
#include "platform/shared_memory.h"

std::string CurrentFilePath()
{
    const std::string& name = g_editor.paths.currentFileName;
    if (name.find(PATH_SEPARATOR) != std::string::npos) {
        return name;
    }
    std::string path = g_editor.paths.startDirectory;
    // A start directory that already ends in the separator, such as a drive's root, gets no second
    // one.
    if (path.empty() || path.back() != PATH_SEPARATOR) {
        path += PATH_SEPARATOR;
    }
    return path + name;
}

MRESULT AnswerFilePathQuery()
{
    const std::string path = CurrentFilePath();
    // The extra byte is the terminator: a path of 12 bytes takes 13.
    const auto size = static_cast<ULONG>(path.size() + 1);
    void* block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, size,
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE) !=
        NO_ERROR) {
        ShowDebugBox("ShareMemError");
        return 0;
    }
    std::memcpy(block, path.c_str(), size);
    return MRFROMP(block);
}

// The layer's table of file handles.  An HFILE names a record that owns the
// descriptor; a call looks the record up and keeps it alive while it works,
// so a DosClose from another thread never lets the descriptor number be
// reused under a read or write still running.  Handles 0 to 2 are the
// standard descriptors.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

struct FileRecord {
    int fd = -1;
    bool regular = false;     // a regular file: reads go on until the end
    std::string replaced;     // host path a replacement is renamed over
    std::string replacement;  // host path of the replacement while it is written
    bool inPlace = false;     // written over the file itself, cut at commit

    FileRecord(int descriptor, bool isRegular) : fd(descriptor), regular(isRegular) {}
    ~FileRecord();
    FileRecord(const FileRecord&) = delete;
    FileRecord& operator=(const FileRecord&) = delete;
};

// Adds the record and answers its handle (never 0 to 2 for a new record).
HFILE RegisterFile(std::shared_ptr<FileRecord> record);
// The record of a handle, or null.
std::shared_ptr<FileRecord> FindFile(HFILE file);
// Removes the handle from the table and answers its record, or null.  The
// descriptor closes when the last user lets go of the record.
std::shared_ptr<FileRecord> TakeFile(HFILE file);

// The error code for an errno value of a file call; the value is kept as the
// thread's last file error (PlatformLastFileErrorText).
APIRET FileError(int error);
int LastFileErrno();
// The host form of a CP932 name, or false when it has no exact one.
bool HostFileName(PCSZ name, std::string* host);

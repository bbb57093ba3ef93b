/*
 * Answers TRUE for a regular file, also one reached through a link, that the effective user owns
 * and neither group nor others may write.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/cp932.h"
#include "platform/files.h"

BOOL PlatformFileIsPrivate(PCSZ name)
{
    std::string host;
    struct stat info {};
    if (name == nullptr || !cp932::ToUtf8Exact(name, &host) || stat(host.c_str(), &info) != 0) {
        return FALSE;
    }
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0
               ? TRUE
               : FALSE;
}

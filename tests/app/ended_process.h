// The process number of a process that has ended: what a killed editor's
// leftovers carry.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

inline pid_t PidOfAnEndedProcess()
{
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// The layer's entry wrapper: hands the program its arguments as the old
// loader did (argv[0] the executable's full path, every argument CP932) and
// returns the program's result.
#pragma once

int PlatformMain(int argc, char** argv, int (*programMain)(int argc, char** argv));

#include <string>

// The running executable's full path in CP932; empty when it cannot be read.
std::string PlatformExecutablePath();

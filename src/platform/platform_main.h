// The layer's entry wrapper: hands the program its arguments as the old
// loader did (argv[0] the executable's full path, every argument CP932) and
// returns the program's result.  A leading "--" ends the options (the
// program has none) and is not handed on; Qt gets none of the arguments.
#pragma once

int PlatformMain(int argc, char** argv, int (*programMain)(int argc, char** argv));

#include <string>

// The running executable's full path in CP932; empty when it cannot be read.
std::string PlatformExecutablePath();

// False when argument `index` of the program's argv (1 up) had no exact
// CP932 form (such as U+301C, U+00A5, an accented letter, an emoji, or bytes
// that are not UTF-8): the program got an empty text in its place, which
// names no file.
bool PlatformArgumentHasCp932Form(int index);

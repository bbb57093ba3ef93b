// GETBITMAP: turning a picture file into a bitmap arrives with its own work;
// until then it answers failure and the caller keeps its picture.
#include "launcher/tqelib.h"

extern "C" {

__attribute__((visibility("default"))) HBITMAP GETBITMAP(PCSZ /*fileName*/, HPS /*hps*/)
{
    return NULLHANDLE;
}

}  // extern "C"

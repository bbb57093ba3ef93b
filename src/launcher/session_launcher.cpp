// TQELIB's entry points.  Starting sessions and loading toolbar pictures
// arrive with their own work; until then both answer failure, so a caller
// reports the problem instead of waiting on something that never happens.
#include "launcher/tqelib.h"

extern "C" {

__attribute__((visibility("default"))) ULONG STARTSESSION(HAB /*hab*/,
                                                          const ExternalFunction* /*function*/)
{
    return 1;
}

__attribute__((visibility("default"))) HBITMAP GETBITMAP(PCSZ /*fileName*/, HPS /*hps*/)
{
    return NULLHANDLE;
}

}  // extern "C"

#include "view/dialog_position.h"

#include "platform/win.h"
#include "store/memory_pool.h"

void PlaceDialogAsRemembered(HWND dialog, SWP*& place)
{
    if (place == nullptr) {
        place = static_cast<SWP*>(PoolAlloc(sizeof(SWP)));
        if (place != nullptr) {
            *place = SWP{};
        }
        return;
    }
    // A record never written (the dialog ended before it could say where it
    // stood) has no size.
    if (place->cx > 0) {
        WinSetWindowPos(dialog, HWND_TOP, place->x, place->y, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    }
}

void RememberDialogPlace(HWND dialog, SWP* place)
{
    if (place != nullptr) {
        WinQueryWindowPos(dialog, place);
    }
}

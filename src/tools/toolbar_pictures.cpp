/*
 * Turns picture file names into bitmaps on the toolbar menu's items. ShowButtonPictures opens one
 * memory presentation space, resolves and loads each button's picture in it, and closes it at the
 * end. A caller that uses ShowPictureOnButton alone needs a space from CreateBitmapSpace and must
 * release it with DestroyBitmapSpace.
 */
#include "tools/toolbar_pictures.h"

#include <cstring>

#include "core/directories.h"
#include "core/editor_state.h"
#include "launcher/tqelib.h"
#include "platform/gpi.h"
#include "platform/messages.h"
#include "platform/win.h"
#include "tools/toolbar_buttons.h"

namespace {

constexpr char kDefaultPicture[] = "dflt.bmp";

}  // namespace

bool CreateBitmapSpace(BitmapSpace* space)
{
    space->dc = DevOpenDC(g_editor.windows.hab, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
    const SIZEL onePel{1, 1};
    space->ps = space->dc ? GpiCreatePS(g_editor.windows.hab, space->dc, &onePel, PU_PELS | GPIA_ASSOC | GPIT_MICRO)
                          : NULLHANDLE;
    // Reached when either step failed; a device context that did open is closed again here.
    if (space->ps == NULLHANDLE) {
        DestroyBitmapSpace(space);
        return false;
    }
    return true;
}

void DestroyBitmapSpace(BitmapSpace* space)
{
    // The presentation space goes first, as it is associated with the device context closed after
    // it.
    if (space->ps != NULLHANDLE) {
        GpiDestroyPS(space->ps);
    }
    if (space->dc != NULLHANDLE) {
        DevCloseDC(space->dc);
    }
    *space = BitmapSpace{};
}

std::string PictureFilePath(const char* picture)
{
    if (picture == nullptr) {
        return ProgramDirPath(kDefaultPicture);
    }
    // "icons/a.bmp" is used as it is, while "a.bmp" is looked for in the program's directory.
    return std::strchr(picture, '/') ? std::string(picture) : ProgramDirPath(picture);
}

std::string ButtonPictureFile(int index)
{
    return PictureFilePath(g_toolButtons[static_cast<std::size_t>(index)].picture);
}

bool ShowPictureOnButton(const BitmapSpace& space, int index, const std::string& file)
{
    const HBITMAP bitmap = GETBITMAP(file.c_str(), space.ps);
    if (bitmap == NULLHANDLE) {
        return false;
    }
    // The item keeps a copy, so the bitmap goes at once.
    WinSendMsg(g_editor.windows.toolbarMenu, MM_SETITEMHANDLE, MPFROMSHORT(kFirstToolbarItem + index),
               static_cast<MPARAM>(bitmap));
    GpiDeleteBitmap(bitmap);
    return true;
}

void ShowButtonPictures()
{
    BitmapSpace space;
    if (!CreateBitmapSpace(&space)) {
        return;
    }
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        // The result is ignored so that one unreadable picture does not keep the later buttons
        // from getting theirs.
        ShowPictureOnButton(space, i, ButtonPictureFile(i));
    }
    DestroyBitmapSpace(&space);
}

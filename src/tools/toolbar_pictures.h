// The toolbar buttons' pictures: which file each shows, and putting a
// picture on a button's toolbar item.  A picture name without a directory
// is a file beside the program.
#pragma once

#include <string>

#include "platform/types.h"

// The memory presentation space every toolbar picture is made in.
struct BitmapSpace {
    HDC dc = NULLHANDLE;
    HPS ps = NULLHANDLE;
};
// False when it cannot be made.
bool CreateBitmapSpace(BitmapSpace* space);
void DestroyBitmapSpace(BitmapSpace* space);

// The file button `index` shows: its picture, or the default picture.
std::string ButtonPictureFile(int index);

// The host name of a picture file as stored for a button.
std::string PictureFilePath(const char* picture);

// Makes a bitmap of `file` and puts it on button `index`'s toolbar item;
// false, with the item's picture as it was, when no bitmap can be made.
bool ShowPictureOnButton(const BitmapSpace& space, int index, const std::string& file);

// Every button's picture on its item.
void ShowButtonPictures();

// The file image: a file as last read, whole, in one committed memory
// object.  Unedited lines point into it, so it lives until the next load,
// New or shut-down.
#pragma once

#include <cstdint>

#include "core/text_store.h"
#include "platform/types.h"

enum class ImageRead { Done, NoMemory, ReadError, TooLarge };

// Reads up to `size` bytes of an open file from its start into a new image.
// A file that shrank meanwhile gives a shorter image.  A size of 0 is not
// taken at its word: the file is read to its end (files the system makes up
// as they are read report 0).  On failure the image is left empty.
ImageRead ReadFileImage(HFILE file, std::uint32_t size, FileImage* image);
// Gives the object back; the image becomes empty.
void ReleaseFileImage(FileImage* image);

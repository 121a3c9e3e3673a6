// Pictures as StatusNotifierItem hosts take them: 32-bit ARGB pixels, row by row, each in
// network byte order (alpha, red, green, blue).
#pragma once

#include <wx/image.h>

#include <vector>

// The pixels of `image`; a mask counts as fully transparent, and a fully transparent pixel is
// transparent black.
std::vector<unsigned char> ArgbPixels(const wxImage& image);

// The image of one of the program's icons ("A", "iconprocessing"), alpha from its mask.
wxImage ProgramIconImage(const char* name);

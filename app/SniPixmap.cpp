/*
 * Turns a wxImage, or a program icon by way of a bitmap, into the ARGB bytes that tray hosts read.
 */
#include "app/SniPixmap.h"

#include "resources/Icons.h"

#include <wx/bitmap.h>

std::vector<unsigned char> ArgbPixels(const wxImage& source)
{
    // Works on a copy because InitAlpha below changes the image, and the caller's must keep its
    // mask.
    wxImage image = source;
    if (!image.HasAlpha())
        image.InitAlpha();  // turns the mask, if any, into alpha
    const int pixels = image.GetWidth() * image.GetHeight();
    std::vector<unsigned char> argb(size_t(pixels) * 4);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < pixels; ++i) {
        argb[size_t(i) * 4 + 0] = alpha ? alpha[i] : 255;
        // The vector starts zeroed, so skipping leaves 0, 0, 0, 0.
        if (argb[size_t(i) * 4] == 0)
            continue;  // transparent black, whatever colour stood for the mask
        // Pixel 2, for example, reads rgb[6..8] and fills argb[9..11].
        argb[size_t(i) * 4 + 1] = rgb[i * 3 + 0];
        argb[size_t(i) * 4 + 2] = rgb[i * 3 + 1];
        argb[size_t(i) * 4 + 3] = rgb[i * 3 + 2];
    }
    return argb;
}

wxImage ProgramIconImage(const char* name)
{
    wxBitmap bitmap;
    bitmap.CopyFromIcon(LoadProgramIcon(name));
    return bitmap.ConvertToImage();
}

/*
 * Keeps the recent-template list in an ini section as keys File0 to File9, clamps a selection
 * rectangle to a picture's size, and copies a rectangle of a bitmap into a new one.
 * TTemplateSelection needs SetPicture before Select can give a nonempty rectangle, since every
 * edge is clamped to the stored width and height, which start at 0.
 */
#include "core/app/TemplateSelection.h"

#include "core/base/TextCase.h"
#include "core/imaging/Bitmap.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <cstring>

namespace gs {

namespace {

std::string FileKey(int number) { return "File" + std::to_string(number); }

} // namespace

// Collects path first, then each stored non-empty File entry other than path; with ten entries
// stored plus the new one, the eleventh is dropped by the writing loop. Example: File0 "a.png",
// File1 "B.PNG" and path "b.png" give {"b.png", "a.png"}.
void AddRecentTemplate(TCustomIniFile& settings, const std::string& path)
{
    std::vector<std::string> files{path};
    for (int number = 0; number < RecentTemplateSlots; ++number) {
        std::string file = settings.ReadString(RecentTemplatesSection, FileKey(number), {});
        if (!file.empty() && !SameText(file, path))
            files.push_back(std::move(file));
    }
    // Written again from File0 on, so neither gaps nor a second entry for a picture stay behind.
    for (int number = 0; number < RecentTemplateSlots; ++number) {
        if (static_cast<std::size_t>(number) < files.size())
            settings.WriteString(RecentTemplatesSection, FileKey(number), files[static_cast<std::size_t>(number)]);
        else
            settings.DeleteKey(RecentTemplatesSection, FileKey(number));
    }
}

std::vector<std::string> RecentTemplates(const TCustomIniFile& settings)
{
    std::vector<std::string> files;
    // Nine entries are offered, although ten are kept.
    for (int number = 0; number < RecentTemplateSlots - 1; ++number) {
        std::string file = settings.ReadString(RecentTemplatesSection, FileKey(number), {});
        if (!file.empty())
            files.push_back(std::move(file));
    }
    return files;
}

void TTemplateSelection::SetPicture(int width, int height)
{
    FWidth = std::max(0, width);
    FHeight = std::max(0, height);
    FSelection = {};
}

// Example for a 100 x 80 picture: Select(90, -5, 30, 200) gives left 90, top 0, right 100, bottom
// 80. std::clamp needs its low bound at most its high bound, which holds because SetPicture keeps
// the sizes at least 0 and left never exceeds FWidth.
void TTemplateSelection::Select(int x, int y, int width, int height)
{
    const int left = std::clamp(x, 0, FWidth);
    const int top = std::clamp(y, 0, FHeight);
    FSelection = {left, top, left + std::clamp(width, 0, FWidth - left), top + std::clamp(height, 0, FHeight - top)};
}

TBitmap CutTemplateRectangle(const TBitmap& picture, const TRect& rectangle)
{
    const int left = std::clamp(rectangle.Left, 0, picture.Width());
    const int top = std::clamp(rectangle.Top, 0, picture.Height());
    const int right = std::clamp(rectangle.Right, left, picture.Width());
    const int bottom = std::clamp(rectangle.Bottom, top, picture.Height());
    if (right == left || bottom == top)
        return {};
    TBitmap cut(right - left, bottom - top, picture.PixelFormat());
    const int bits = picture.BitsPerPixel();
    // Below 8 bits a pixel is not a whole number of bytes, so pixels are copied one at a time;
    // from 8 bits on each row is one memcpy, e.g. 24 bits and left 10 start 30 bytes into the
    // source row.
    if (bits < 8) {
        cut.SetPalette(picture.Palette());
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                cut.SetPixel(x - left, y - top, picture.Pixel(x, y));
        return cut;
    }
    if (!picture.Palette().empty())
        cut.SetPalette(picture.Palette());
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bits / 8);
    for (int y = top; y < bottom; ++y)
        std::memcpy(cut.ScanLine(y - top), picture.ScanLine(y) + static_cast<std::size_t>(left) * bytesPerPixel,
                    static_cast<std::size_t>(right - left) * bytesPerPixel);
    return cut;
}

} // namespace gs

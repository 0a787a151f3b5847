/*
 * Implements the rules of an icon document's formats panel on top of the document's sections.
 * IconFormatSections picks the sections whose names start with "Icon" and ranks them with
 * TFormatRank and ListedBefore. NearestFormatSection and DeleteIconFormat both start from that
 * ranked list. The row geometry and colour functions turn a format's picture and the panel
 * settings into what a row draws; those settings are read and written under IconSelectorSection.
 * Export and clipboard work on copies of a picture, so the document's own picture is left
 * untouched.
 */
#include "core/app/IconFormatList.h"

#include "core/app/ImageGrid.h"
#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessing.h"
#include "core/imaging/ImageProcessingColorLibrary.h"
#include "core/imaging/ImageProcessingResampling.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace gs {

namespace {

// Captions turn white on backgrounds darker than this lightness (0..255).
constexpr int DarkBackgroundLightness = 121;

// A row's picture starts this far below its top and keeps this far from its
// sides; the caption band takes the row's last pixels.
constexpr int PictureTopMargin = 4;
// FormatPictureRect subtracts both margins and the band from the row's size to get the room for
// the picture.
constexpr int PictureSideMargin = 4;
constexpr int CaptionBandHeight = 20;

// The filter extensions, by 1-based filter index.
constexpr const char* ExportFilterExtensions[] = {".png", ".png", ".bmp", ".tga", ".jpg"};

// ColorToHLS takes the packed BGR form, so TColor goes through a BGR triple first.
std::uint32_t PackedOf(TColor colour)
{
    const TBGRTriple triple = ColorToBGR(colour);
    return BGRToPacked(triple);
}

} // namespace

std::vector<std::string> IconFormatSections(const TSkinFile& document)
{
    TStrings sections;
    document.ReadSections(sections);
    // substr(0, 4) of a shorter name is the whole name, so "Ico" fails the test. "ICON32" passes,
    // because SameText ignores case.
    std::erase_if(sections, [](const std::string& name) { return !SameText(name.substr(0, 4), "Icon"); });
    std::vector<std::pair<TFormatRank, std::string>> ranked;
    for (std::string& section : sections) {
        // A format without a depth is saved as a 24-bit one.
        const TFormatRank rank{document.ReadInteger(section, "PixelFormat", 24),
                               std::min(document.ReadInteger(section, "Width", 0),
                                        document.ReadInteger(section, "Height", 0))};
        ranked.emplace_back(rank, std::move(section));
    }
    // A stable sort, so formats of equal rank keep their order in the document.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return ListedBefore(a.first, b.first); });
    sections.clear();
    for (auto& [rank, section] : ranked)
        sections.push_back(std::move(section));
    return sections;
}

std::string NearestFormatSection(const TSkinFile& document, int side)
{
    struct Candidate {
        int Distance;
        int Width;
        int Depth;
    };
    // Nearer first, then wider, then deeper.
    const auto better = [](const Candidate& a, const Candidate& b) {
        if (a.Distance != b.Distance)
            return a.Distance < b.Distance;
        if (a.Width != b.Width)
            return a.Width > b.Width;
        return a.Depth > b.Depth;
    };
    std::string nearest;
    Candidate best{};
    // Only a strictly better candidate replaces the current best, so on a full tie the first one
    // in list order wins.
    for (const std::string& section : IconFormatSections(document)) {
        const int width = document.ReadInteger(section, "Width", 0);
        // Formats with no positive width are never chosen. If every format lacks one, the result
        // stays empty.
        if (width <= 0)
            continue;
        // With side 24, widths 16 and 32 are both 8 away. The 32 wins because it is wider. Here a
        // missing depth counts as 0.
        const Candidate candidate{std::abs(width - side), width, document.ReadInteger(section, "PixelFormat", 0)};
        // The empty check makes the first usable format the starting best, rather than the zeroed
        // best{}.
        if (nearest.empty() || better(candidate, best)) {
            nearest = section;
            best = candidate;
        }
    }
    return nearest;
}

std::string FormatCaption(const TSkinFile& document, const std::string& section)
{
    return document.ReadString(section, "Name", section);
}

int FormatRowHeight(bool trueSize, int pictureHeight)
{
    if (!trueSize || pictureHeight <= 0)
        return FixedFormatRowHeight;
    // For example, a 48-pixel picture gives 72, and a 240-pixel one is capped at 255.
    return std::min(pictureHeight + 24, MaxFormatRowHeight);
}

TRect FormatPictureRect(const TRect& row, int pictureWidth, int pictureHeight)
{
    // A row {0,0,100,80} gives room 92 x 56. A 32 x 32 picture fits, and is placed at
    // {34,4,66,36}.
    const TPoint room{row.Right - row.Left - 2 * PictureSideMargin,
                      row.Bottom - row.Top - PictureTopMargin - CaptionBandHeight};
    const TPoint shown = ShrinkToFit({pictureWidth, pictureHeight}, room);
    const int left = row.Left + (row.Right - row.Left - shown.X) / 2;
    const int top = row.Top + PictureTopMargin;
    return {left, top, left + shown.X, top + shown.Y};
}

TBitmap FormatRowPicture(const TBitmap& picture, bool trueSize)
{
    TBitmap shown = picture;
    // A true-size picture is only converted to 32 bits. In fixed mode a new 32 x 32 bitmap is
    // filled instead.
    if (trueSize) {
        shown.SetPixelFormat(pf32bit);
        return shown;
    }
    TBitmap scaled;
    ScaleNearest(FixedFormatPictureSize, FixedFormatPictureSize, picture, scaled);
    return scaled;
}

TColor FormatCaptionColour(int backgroundType, TColor background, TColor systemText)
{
    if (backgroundType != flbDesktop && backgroundType != flbCustom)
        return systemText;
    // For example, black has lightness 0, which is below 121, so its caption is white.
    return ColorToHLS(PackedOf(background)).L < DarkBackgroundLightness ? clWhite : clBlack;
}

TFormatListSettings ReadFormatListSettings(const TCustomIniFile& settings, TColor defaultColour)
{
    TFormatListSettings values;
    // A stored value outside 0..3 is pulled to the nearest end: 7 reads as custom, -1 as dialog.
    values.BackgroundType = std::clamp(settings.ReadInteger(IconSelectorSection, "BackgroundType", flbWindow),
                                       static_cast<int>(flbDialog), static_cast<int>(flbCustom));
    values.BackgroundColor = settings.ReadColor(IconSelectorSection, "BackgroundColor", defaultColour);
    return values;
}

void WriteFormatListSettings(TCustomIniFile& settings, const TFormatListSettings& values)
{
    settings.WriteInteger(IconSelectorSection, "BackgroundType", values.BackgroundType);
    settings.WriteColor(IconSelectorSection, "BackgroundColor", values.BackgroundColor);
}

bool DeleteIconFormat(TSkinFile& document, const std::string& section)
{
    // The last format stays: an icon needs one, whatever other sections the
    // document holds.
    if (IconFormatSections(document).size() <= 1 || !document.SectionExists(section))
        return false;
    document.EraseSection(section);
    return true;
}

std::vector<std::string> WorkFolderPictures(const TSkinFile& document)
{
    std::vector<std::string> pictures;
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(document.ImageFolder(), error)) {
        std::error_code kind;
        // Folders, and entries whose type cannot be read, are skipped.
        if (!entry.is_regular_file(kind))
            continue;
        const std::string name = entry.path().filename().string();
        switch (ImageKindOfFileName(name)) {
        case ikBMP:
        case ikTGA:
        case ikJPEG:
        case ikPNG: pictures.push_back(name); break;
        default: break;
        }
    }
    // The sort compares bytes, so "Z.png" comes before "a.png".
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

bool PointFormatAtPicture(TSkinFile& document, const std::string& section, const std::string& fileName)
{
    // Only a file of the work folder itself: the name comes from the user.
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..")
        return false;
    // A missing or unreadable file gives no picture; the function then returns false and the
    // document is not written.
    const std::optional<TBitmap> picture = ReadImageFileIfReadable(JoinPath(document.ImageFolder(), fileName));
    if (!picture || picture->Empty())
        return false;
    // The format keeps its depth, or gets 24 when it has none.
    document.WriteIconFormat(section, fileName, picture->Width(), picture->Height(),
                             document.ReadInteger(section, "PixelFormat", 24));
    return true;
}

bool RemoveFormatAlpha(TSkinFile& document, const std::string& section, const TImageWriteOptions& options)
{
    const TBitmap* picture = document.GetImage(section, "Image");
    if (picture == nullptr || picture->Empty())
        return false;
    // The 24-bit conversion happens on a copy. Only the file on disk is replaced.
    TBitmap opaque = *picture;
    opaque.SetPixelFormat(pf24bit);
    SaveBitmapToFile(opaque, FormatPictureFile(document, section), options, false);
    return true;
}

const std::vector<std::string>& ExportImageFilters()
{
    // The list order matches ExportFilterExtensions: indices 1 (all images) and 2 (PNG) both add
    // ".png".
    static const std::vector<std::string> filters = {
        "Image files (*.bmp, *.tga, *.jpg, *.jpeg, *.jpe, *.jif, *.jfif,*.png)|"
        "*.bmp;*.tga;*.jpg;*.jpeg;*.jpe;*.jif;*.jfif;*.png",
        "PNG (*.png)|*.png",
        "Bitmap (*.bmp)|*.bmp",
        "Targa (*.tga)|*.tga",
        "Jpeg (*.jpg,*.jpeg, *.jpe, *.jif, *.jfif)|*.jpg;*.jpeg;*.jpe;*.jif;*.jfif",
    };
    return filters;
}

std::string ExportImageFileName(const std::string& chosenName, int filterIndex)
{
    // A name that already has a known extension is kept as it is, whatever the filter: "a.bmp"
    // with the PNG filter stays "a.bmp".
    if (ImageKindOfFileName(chosenName) != ikOther)
        return chosenName;
    // An index outside 1..5 is clamped: 0 gives ".png" and 9 gives ".jpg". For example, "icon"
    // with filter 4 becomes "icon.tga".
    const int index = std::clamp(filterIndex, 1, static_cast<int>(std::size(ExportFilterExtensions)));
    return chosenName + ExportFilterExtensions[index - 1];
}

TBitmap PictureForExport(const TBitmap& picture, const std::string& fileName)
{
    TBitmap copy = picture;
    if (ImageKindOfFileName(fileName) == ikBMP) {
        // Converting to 32 bits first gives FlattenTransparent an alpha channel to read. The
        // result is then cut down to 24 bits.
        copy.SetPixelFormat(pf32bit);
        FlattenTransparent(copy, 127, true);
        copy.SetPixelFormat(pf24bit);
    }
    return copy;
}

TBitmap PictureForClipboard(const TBitmap& picture)
{
    TBitmap copy = picture;
    // The copy keeps 32 bits after flattening.
    copy.SetPixelFormat(pf32bit);
    FlattenTransparent(copy, 128, false);
    return copy;
}

std::string FormatPictureFile(const TSkinFile& document, const std::string& section)
{
    return JoinPath(document.ImageFolder(), document.ReadString(section, "Image", {}));
}

} // namespace gs

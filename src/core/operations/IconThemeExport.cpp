/*
 * Turns an icon's picture set into the files of a hicolor icon theme tree and supplies the checks
 * and message text around it. IconThemeSides chooses the sides. IconThemeFiles checks the name and
 * context, encodes one PNG per side under hicolor/NxN/CONTEXT, and adds the SVG text when there is
 * some. SidesOutsideHicolor and SidesText let a caller warn about sides that have no theme folder.
 */
#include "core/operations/IconThemeExport.h"

#include "core/imaging/ImagingErrors.h"
#include "core/imaging/PngUnit.h"

#include <algorithm>

namespace gs {

namespace {

// For example, 16 gives "16x16".
std::string SizeFolder(int side) { return std::to_string(side) + "x" + std::to_string(side); }

void CheckName(const std::string& name, const char* what)
{
    if (const std::string problem = IconThemeNameProblem(name); !problem.empty())
        throw ERangeError(std::string(what) + " '" + name + "' " + problem);
}

} // namespace

const std::vector<int>& HicolorSides()
{
    static const std::vector<int> sides = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512};
    return sides;
}

std::string IconThemeNameProblem(const std::string& name)
{
    if (name.empty())
        return "is empty";
    if (name.front() == '.')
        return "starts with '.'";
    // Bytes are compared as unsigned, so UTF-8 bytes above 0x7F pass and only bytes below 0x20 and
    // 0x7F count as control characters.
    const bool unsafe = std::any_of(name.begin(), name.end(), [](char c) {
        return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    return unsafe ? "holds '/' or a control character" : "";
}

std::string IconThemeIconName(const std::string& name, std::size_t index, std::size_t count)
{
    // For example, "app" as icon 2 of 5 gives "app-2", while a lone icon keeps "app".
    return count == 1 ? name : name + "-" + std::to_string(index);
}

std::vector<int> IconThemeSides(const TIconPictureSizes& pictures, bool drawing)
{
    // An icon's own square formats win as they are, even sides outside the hicolor list.
    const std::vector<int> formats = pictures.SquareSides();
    if (!formats.empty())
        return formats;
    if (pictures.Empty())
        return {};
    if (drawing)
        return HicolorSides();
    // A picture whose larger side is 40 gives 16, 22, 24, 32 and 36. A 10-pixel picture still
    // gives 16, because the first side is taken while the list is empty.
    std::vector<int> sides;
    for (const int side : HicolorSides())
        if (side <= pictures.LargestSide() || sides.empty())
            sides.push_back(side);
    return sides;
}

TExportFiles IconThemeFiles(const TIconPictureSizes& pictures, const std::vector<int>& sides,
                            const TIconThemeRequest& request)
{
    // Both names are checked before any PNG is encoded, so a bad name throws before any work is
    // done.
    CheckName(request.Name, "the icon name");
    CheckName(request.Context, "the context");
    const std::string leaf = "/" + request.Context + "/" + request.Name;
    TExportFiles files;
    for (const int side : sides)
        files.push_back({std::string(FallbackIconTheme) + "/" + SizeFolder(side) + leaf + ".png",
                         EncodePng(pictures.At(side), request.Software, TPngPacking::Small)});
    // The SVG file is added only when a vector source is present and it carries SVG text.
    if (request.Vector && request.Vector->SvgText)
        files.push_back({std::string(FallbackIconTheme) + "/scalable" + leaf + ".svg", *request.Vector->SvgText});
    return files;
}

std::vector<int> SidesOutsideHicolor(const std::vector<int>& sides)
{
    std::vector<int> outside;
    for (const int side : sides)
        if (std::find(HicolorSides().begin(), HicolorSides().end(), side) == HicolorSides().end())
            outside.push_back(side);
    return outside;
}

std::string SidesText(const std::vector<int>& sides)
{
    std::string text;
    for (const int side : sides)
        text += (text.empty() ? "" : ", ") + std::to_string(side);
    return text;
}

} // namespace gs

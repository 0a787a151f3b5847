/*
 * Produces the files of a web icon set from a picture source: a favicon.ico, a touch icon
 * flattened onto an opaque colour, the manifest's PNG icons, an optional icon.svg and the manifest
 * itself. WebIconFiles fixes the order of the files. WebManifest and WebIconLinks write their JSON
 * and HTML from the same file-name and side constants, so the names they give match the files
 * WebIconFiles produces. The same SVG flag has to be passed to all of them so that icon.svg is
 * named only when it is written.
 */
#include "core/operations/WebIconSet.h"

#include "core/icons/BitmapList.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/imaging/PngUnit.h"

#include <memory>

namespace gs {

namespace {

std::string ManifestIconFileName(int side) { return "icon-" + std::to_string(side) + ".png"; }

std::string SizeText(int side) { return std::to_string(side) + "x" + std::to_string(side); }

std::string Favicon(const TIconPictureSizes& pictures)
{
    TBitmapList formats;
    for (const int side : FaviconSides)
        formats.AddBitmap("32", std::make_unique<TBitmap>(pictures.At(side)));
    // Small formats as bitmaps: every browser and system that reads
    // favicons takes those.
    const TIconEncodingRules neverPng = PngFromSetting(0);
    const TByteBlock bytes = formats.BuildIcon(neverPng)->SaveToBytes();
    // The .ico bytes are carried as the file's content in a std::string.
    return std::string(bytes.begin(), bytes.end());
}

std::uint8_t Blend(std::uint8_t over, std::uint8_t under, std::uint8_t alpha)
{
    // Integer blend rounded to the nearest value by adding 127 before dividing. Alpha 255 gives
    // `over` exactly and alpha 0 gives `under`; with over 255, under 0 and alpha 128 the result is
    // (32640 + 127) / 255 = 128.
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

} // namespace

TBitmap OnOpaqueBackground(const TBitmap& picture, TColor background)
{
    TBitmap result = picture;
    // Moving to 32 bits gives every pixel four bytes, so the loop can step by 4 and read alpha at
    // byte 3; the first three bytes are blue, green and red.
    if (result.PixelFormat() != pf32bit)
        result.SetPixelFormat(pf32bit);
    const TBGRTriple under = ColorToBGR(background);
    for (int y = 0; y < result.Height(); ++y) {
        std::uint8_t* pixel = result.ScanLine(y);
        for (int x = 0; x < result.Width(); ++x, pixel += 4) {
            const std::uint8_t alpha = pixel[3];
            pixel[0] = Blend(pixel[0], under.Blue, alpha);
            pixel[1] = Blend(pixel[1], under.Green, alpha);
            pixel[2] = Blend(pixel[2], under.Red, alpha);
        }
    }
    // The blended colours are already opaque, so dropping to 24 bits only removes the alpha byte.
    result.SetPixelFormat(pf24bit);
    return result;
}

TExportFiles WebIconFiles(const TIconPictureSizes& pictures, const TWebIconRequest& request)
{
    // icon.svg is written only when the request has a vector source that also holds SVG text.
    const bool withSvg = request.Vector && request.Vector->SvgText;
    TExportFiles files;
    files.push_back({FaviconFileName, Favicon(pictures)});
    files.push_back({TouchIconFileName,
                     EncodePng(OnOpaqueBackground(pictures.At(TouchIconSide), request.TouchBackground),
                               request.Software, TPngPacking::Small)});
    for (const int side : ManifestIconSides)
        files.push_back(
            {ManifestIconFileName(side), EncodePng(pictures.At(side), request.Software, TPngPacking::Small)});
    if (withSvg)
        files.push_back({WebSvgFileName, *request.Vector->SvgText});
    files.push_back({WebManifestFileName, WebManifest(withSvg)});
    return files;
}

std::string WebManifest(bool withSvg)
{
    std::string icons;
    for (const int side : ManifestIconSides)
        icons += std::string(icons.empty() ? "" : ",\n") + "    {\"src\": \"" + ManifestIconFileName(side) +
                 "\", \"sizes\": \"" + SizeText(side) + "\", \"type\": \"image/png\"}";
    if (withSvg)
        icons += std::string(",\n") + "    {\"src\": \"" + WebSvgFileName +
                 "\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"}";
    // With the SVG, the array holds three entries: icon-192.png, icon-512.png and icon.svg with
    // sizes "any".
    return "{\n  \"icons\": [\n" + icons + "\n  ]\n}\n";
}

std::string WebIconLinks(bool withSvg)
{
    std::string sizes;
    // Gives "16x16 32x32 48x48" for the favicon's sides attribute.
    for (const int side : FaviconSides)
        sizes += (sizes.empty() ? "" : " ") + SizeText(side);
    std::string links = "<link rel=\"icon\" href=\"/" + std::string(FaviconFileName) + "\" sizes=\"" + sizes + "\">\n";
    if (withSvg)
        links += "<link rel=\"icon\" href=\"/" + std::string(WebSvgFileName) + "\" type=\"image/svg+xml\">\n";
    links += "<link rel=\"apple-touch-icon\" href=\"/" + std::string(TouchIconFileName) + "\">\n";
    links += "<link rel=\"manifest\" href=\"/" + std::string(WebManifestFileName) + "\">\n";
    return links;
}

} // namespace gs

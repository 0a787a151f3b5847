#include "cli/CliCommands.h"

#include "cli/CliBatchOptions.h"
#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconDibCodec.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconDibCodec.h"
#include "core/imaging/ImageFormatConversions.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include "cli/CliOutput.h"

namespace gs {

namespace {

// An icon image is at most 256 pixels wide and high, in an .icns file 1024;
// larger pictures would be cut by the encoder, so they are refused instead.
constexpr int LargestIconSide = 256;
constexpr int LargestIcnsSide = 1024;

struct TCreateImage {
    std::string File;
    int BitCount = 32;
};

struct TCreateOptions {
    std::string Output;
    std::vector<TCreateImage> Images;
    TIconEncodingRules Encoding;
    bool Cursor = false;
    std::uint16_t HotspotX = 0;
    std::uint16_t HotspotY = 0;
};

constexpr const char* CreateUsage =
    "usage: create -o OUT.ico IMAGE[:BITS]... [--png-from N|never] | create --cursor [--hotspot X,Y] -o OUT.cur IMAGE[:BITS]...";

// "X,Y" with both within a cursor's 16-bit fields.
void ParseHotspot(const std::string& text, TCreateOptions& options)
{
    const auto comma = text.find(',');
    const auto x = comma == std::string::npos ? std::nullopt : ParseInteger(std::string_view(text).substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : ParseInteger(std::string_view(text).substr(comma + 1));
    if (!x || !y || *x < 0 || *y < 0 || *x > 0xFFFF || *y > 0xFFFF)
        throw ECliError("invalid hot spot '" + text + "': expected X,Y in pixels from the top left");
    options.HotspotX = static_cast<std::uint16_t>(*x);
    options.HotspotY = static_cast<std::uint16_t>(*y);
}

bool IsSupportedBitCount(const std::string& text)
{
    return text == "1" || text == "4" || text == "8" || text == "24" || text == "32";
}

// "IMAGE:BITS" when the part after the last ':' is a number, else the whole
// argument is the image (so that names holding a ':' still work).
TCreateImage ParseImageArgument(const std::string& argument)
{
    const std::size_t colon = argument.rfind(':');
    if (colon == std::string::npos || colon + 1 == argument.size())
        return {argument, 32};
    const std::string bits = argument.substr(colon + 1);
    if (!std::all_of(bits.begin(), bits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {argument, 32};
    if (!IsSupportedBitCount(bits))
        throw ECliError("unsupported bit count '" + bits + "' for " + argument.substr(0, colon) +
                        ": use 1, 4, 8, 24 or 32");
    return {argument.substr(0, colon), std::stoi(bits)};
}

TCreateOptions ParseCreateOptions(const std::vector<std::string>& arguments)
{
    TCreateOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("-o"))
            options.Output = reader.Value("a file name");
        else if (reader.Is("--png-from"))
            options.Encoding = ParsePngFrom(reader.Value("a size or 'never'"));
        else if (reader.Is("--cursor"))
            options.Cursor = true;
        else if (reader.Is("--hotspot"))
            ParseHotspot(reader.Value("X,Y"), options);
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            options.Images.push_back(ParseImageArgument(reader.Argument()));
    }
    if (options.Output.empty() || options.Images.empty())
        throw ECliError(CreateUsage);
    // An icon number ("out.ico,2") names no file that can be written.
    if (!IsWritableIconFileName(options.Output))
        throw ECliError("the output " + options.Output + " must be an .ico, .cur or .icns file");
    const bool cursorName = IconContainerKindOfName(options.Output) == TIconContainerKind::Cur;
    if (options.Cursor && !cursorName)
        throw ECliError("the output " + options.Output + " of a cursor must be a .cur file");
    options.Cursor = cursorName;
    return options;
}

std::unique_ptr<TBitmap> ReadFormatImage(const TCreateImage& image, int largestSide)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(image.File, error))
        throw ECliError("cannot open " + image.File + ": " +
                        (std::filesystem::exists(image.File, error) ? "not a file" : "no such file"));
    auto bitmap = std::make_unique<TBitmap>(ReadImageFile(image.File));
    if (bitmap->Width() > largestSide || bitmap->Height() > largestSide)
        throw ECliError(image.File + " is " + std::to_string(bitmap->Width()) + "x" +
                        std::to_string(bitmap->Height()) + " pixels; an icon format is at most " +
                        std::to_string(largestSide) + "x" + std::to_string(largestSide));
    return bitmap;
}

// A picture file that already is the PNG format the output would store goes
// into it as the file holds it, instead of being encoded again: in an .icns
// file any PNG picture of a 32-bit format, in an icon or cursor an 8-bit RGBA
// one of a size stored as PNG.
void StorePngAsItIs(const TCreateImage& image, const TBitmap& picture, const TIconEncodingRules& rules, bool icns,
                    TFormatStorage& storage)
{
    if (image.BitCount != 32 ||
        (!icns && rules.EncodingFor(picture.Width(), picture.Height(), image.BitCount) != TFormatEncoding::Png))
        return;
    const std::string file = ReadWholeFile(image.File);
    TByteBlock bytes(file.begin(), file.end());
    if (icns ? !IsPngData(bytes) : !IsIntactRgbaPng(bytes))
        return;
    storage.Encoding = TFormatEncoding::Png;
    storage.Stored = IconImageOfPng(std::move(bytes), picture.Width(), picture.Height());
    storage.StoredPixels = std::make_shared<const TBitmap>(picture);
}

} // namespace

int CommandCreate(const std::vector<std::string>& arguments, TCliOutput&, TCliOutput& err)
{
    const TCreateOptions options = ParseCreateOptions(arguments);
    const bool icns = IconContainerKindOfName(options.Output) == TIconContainerKind::Icns;
    TBitmapList formats;
    for (const TCreateImage& image : options.Images) {
        TFormatStorage storage;
        storage.HotspotX = options.HotspotX;
        storage.HotspotY = options.HotspotY;
        std::unique_ptr<TBitmap> picture = ReadFormatImage(image, icns ? LargestIcnsSide : LargestIconSide);
        StorePngAsItIs(image, *picture, options.Encoding, icns, storage);
        formats.AddBitmap(std::to_string(image.BitCount), std::move(picture), storage);
    }
    for (const std::string& leftOut : formats.SaveToFile(options.Output, options.Encoding))
        err << "glyphsmith-cli create: " << options.Output << ": " << leftOut << '\n';
    return 0;
}

} // namespace gs

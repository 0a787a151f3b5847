#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/base/FileServices.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconContainerKinds.h"
#include "core/imaging/ImageFormatConversions.h"

#include <algorithm>
#include <filesystem>
#include "cli/CliOutput.h"

namespace gs {

namespace {

// An icon image is at most 256 pixels wide and high; larger pictures would
// be cut by the encoder, so they are refused instead.
constexpr int LargestIconSide = 256;

struct TCreateImage {
    std::string File;
    int BitCount = 32;
};

struct TCreateOptions {
    std::string Output;
    std::vector<TCreateImage> Images;
};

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
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            options.Images.push_back(ParseImageArgument(reader.Argument()));
    }
    if (options.Output.empty() || options.Images.empty())
        throw ECliError("usage: create -o OUT.ico IMAGE[:BITS]...");
    // An icon number ("out.ico,2") names no file that can be written.
    if (!IsWritableIconFileName(options.Output))
        throw ECliError("the output " + options.Output + " must be an .ico or .cur file");
    return options;
}

std::unique_ptr<TBitmap> ReadFormatImage(const TCreateImage& image)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(image.File, error))
        throw ECliError("cannot open " + image.File + ": " +
                        (std::filesystem::exists(image.File, error) ? "not a file" : "no such file"));
    auto bitmap = std::make_unique<TBitmap>(ReadImageFile(image.File));
    if (bitmap->Width() > LargestIconSide || bitmap->Height() > LargestIconSide)
        throw ECliError(image.File + " is " + std::to_string(bitmap->Width()) + "x" +
                        std::to_string(bitmap->Height()) + " pixels; an icon format is at most 256x256");
    return bitmap;
}

} // namespace

int CommandCreate(const std::vector<std::string>& arguments, TCliOutput&, TCliOutput&)
{
    const TCreateOptions options = ParseCreateOptions(arguments);
    TBitmapList formats;
    for (const TCreateImage& image : options.Images)
        formats.AddBitmap(std::to_string(image.BitCount), ReadFormatImage(image));
    formats.SaveToFile(options.Output);
    return 0;
}

} // namespace gs

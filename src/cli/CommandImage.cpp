/*
 * Implements the "image" command, which reads one picture, optionally resizes it, optionally cuts
 * its colours to 2, 16 or 256, and writes it in the format given by the output name's extension.
 * ParseImageOptions checks each value as it is read. It also rejects an unrecognised output
 * extension before any file is read. ReadInputPicture renders drawings at the requested size and
 * scales bitmaps. CommandImage then applies colour reduction, if any, and saves.
 */
#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/app/ApplicationIdentity.h"
#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageColorReduction.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessingResampling.h"

#include <filesystem>
#include <optional>
#include "cli/CliOutput.h"

namespace gs {

namespace {

// "--filter nearest-fast" picks the plain nearest-pixel scaler instead of a filter.
constexpr int NearestFastFilter = -1;

// Defaults: Lanczos3 filtering, no colour reduction and dither method number 1. An empty Size
// keeps the input's own dimensions.
struct TImageOptions {
    std::string Input;
    std::string Output;
    std::optional<std::pair<int, int>> Size;
    int Filter = rfLanczos3;
    int ReductionKind = rkNone;
    int DitherMethod = 1;
};

std::pair<int, int> ParseSize(const std::string& text)
{
    // The text is split at the first 'x' or 'X'. "48x48" gives 48 and 48. "48" has no separator
    // and is refused. "0x16" fails because each side must be from 1 to 32768.
    const std::size_t x = text.find_first_of("xX");
    const auto width = x == std::string::npos ? std::nullopt : ParseInteger(std::string_view(text).substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : ParseInteger(std::string_view(text).substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > 32768 || *height > 32768)
        throw ECliError("invalid size '" + text + "': expected WIDTHxHEIGHT, e.g. 48x48");
    return {*width, *height};
}

int ParseFilter(const std::string& text)
{
    // "nearest-fast" is tested first and maps to -1, which lies outside the 0-based index range,
    // so it cannot clash with a real filter.
    if (text == "nearest-fast")
        return NearestFastFilter;
    if (const auto* filter = FindResampleFilter(text))
        return filter->Index;
    // A bare number is taken as a filter index from 0 to ResampleFilterCount - 1.
    if (const auto number = ParseInteger(text); number && *number >= 0 && *number < ResampleFilterCount)
        return *number;
    throw ECliError("unknown filter '" + text + "'");
}

int ParseReductionKind(const std::string& text)
{
    // Only these three exact strings are accepted, so "8" or "02" is refused.
    if (text == "2")
        return rkMonochrome;
    if (text == "16")
        return rkSystemPalette;
    if (text == "256")
        return rkOptimizedPalette;
    throw ECliError("unsupported colour count '" + text + "': use 2, 16 or 256");
}

int ParseDitherMethod(const std::string& text)
{
    if (const auto* method = FindDitherMethod(text))
        return method->Number;
    // Dither methods are numbered from 1, unlike filter indices, which start at 0.
    if (const auto number = ParseInteger(text); number && *number >= 1 && *number <= DitherMethodCount)
        return *number;
    throw ECliError("unknown dither method '" + text + "'");
}

TImageOptions ParseImageOptions(const std::vector<std::string>& arguments)
{
    TImageOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        // Options may come in any order and may repeat; the last value wins. Only the first plain
        // argument becomes the input.
        if (reader.Is("-o"))
            options.Output = reader.Value();
        else if (reader.Is("--resize"))
            options.Size = ParseSize(reader.Value());
        else if (reader.Is("--filter"))
            options.Filter = ParseFilter(reader.Value());
        else if (reader.Is("--colors"))
            options.ReductionKind = ParseReductionKind(reader.Value());
        else if (reader.Is("--dither"))
            options.DitherMethod = ParseDitherMethod(reader.Value());
        else if (reader.IsOption())
            reader.RefuseOption();
        else if (options.Input.empty())
            options.Input = reader.Argument();
        else
            throw ECliError("more than one input file given");
    }
    if (options.Input.empty() || options.Output.empty())
        throw ECliError("usage: image IN -o OUT [--resize WxH] [--filter NAME] [--colors 2|16|256] [--dither NAME]");
    // The output name is checked here so that an unusable name fails before the input is read.
    if (ImageKindOfFileName(options.Output) == ikOther)
        throw ECliError("cannot tell the image kind of '" + options.Output + "' from its extension");
    return options;
}

void Resize(TBitmap& bitmap, const TImageOptions& options)
{
    // Precondition: Size is set; ReadInputPicture calls this only then.
    const auto [width, height] = *options.Size;
    TBitmap scaled;
    if (options.Filter == NearestFastFilter)
        ScaleNearest(width, height, bitmap, scaled);
    else
        ResampleBitmap(width, height, options.Filter, scaled, bitmap);
    // The result goes into a separate bitmap and is then moved back, since the source is read
    // while the target is written.
    bitmap = std::move(scaled);
}

// The input's pixels; a drawing asked for at another size is drawn at that
// size rather than scaled.
TBitmap ReadInputPicture(const TImageOptions& options)
{
    TPicture picture = ReadPictureFile(options.Input);
    if (options.Size && picture.Drawing)
        return picture.Drawing->Draw(options.Size->first, options.Size->second);
    if (options.Size)
        Resize(picture.Bitmap, options);
    return std::move(picture.Bitmap);
}

} // namespace

int CommandImage(const std::vector<std::string>& arguments, TCliOutput&, TCliOutput&)
{
    const TImageOptions options = ParseImageOptions(arguments);
    TBitmap bitmap = ReadInputPicture(options);
    if (options.ReductionKind != rkNone) {
        // Colour reduction works on colours only; transparency is dropped.
        bitmap.SetPixelFormat(pf24bit);
        TBitmap reduced;
        // DitherMethod is passed even when --dither was not given, so method 1 applies by default.
        ReduceColours(bitmap, reduced, options.ReductionKind, options.DitherMethod);
        bitmap = std::move(reduced);
    }
    // Without a replacer nothing is asked: the file is written, or an
    // exception says why not.
    SaveBitmapToFile(bitmap, options.Output, CurrentImageWriteOptions(), false);
    return 0;
}

} // namespace gs

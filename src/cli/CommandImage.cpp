#include "cli/CliCommands.h"

#include "core/app/ApplicationIdentity.h"
#include "core/base/Exceptions.h"
#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageColorReduction.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessingResampling.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>

namespace gs {

namespace {

// "--filter nearest-fast" picks the plain nearest-pixel scaler instead of a filter.
constexpr int NearestFastFilter = -1;

struct TImageOptions {
    std::string Input;
    std::string Output;
    std::optional<std::pair<int, int>> Size;
    int Filter = rfLanczos3;
    int ReductionKind = rkNone;
    int DitherMethod = 1;
};

class EUsage : public Exception {
public:
    using Exception::Exception;
};

std::optional<int> ParseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::pair<int, int> ParseSize(const std::string& text)
{
    const std::size_t x = text.find_first_of("xX");
    const auto width = x == std::string::npos ? std::nullopt : ParseNumber(std::string_view(text).substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : ParseNumber(std::string_view(text).substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > 32768 || *height > 32768)
        throw EUsage("invalid size '" + text + "': expected WIDTHxHEIGHT, e.g. 48x48");
    return {*width, *height};
}

int ParseFilter(const std::string& text)
{
    if (text == "nearest-fast")
        return NearestFastFilter;
    if (const auto* filter = FindResampleFilter(text))
        return filter->Index;
    if (const auto number = ParseNumber(text); number && *number >= 0 && *number < ResampleFilterCount)
        return *number;
    throw EUsage("unknown filter '" + text + "'");
}

int ParseReductionKind(const std::string& text)
{
    if (text == "2")
        return rkMonochrome;
    if (text == "16")
        return rkSystemPalette;
    if (text == "256")
        return rkOptimizedPalette;
    throw EUsage("unsupported colour count '" + text + "': use 2, 16 or 256");
}

int ParseDitherMethod(const std::string& text)
{
    if (const auto* method = FindDitherMethod(text))
        return method->Number;
    if (const auto number = ParseNumber(text); number && *number >= 1 && *number <= DitherMethodCount)
        return *number;
    throw EUsage("unknown dither method '" + text + "'");
}

TImageOptions ParseImageOptions(const std::vector<std::string>& arguments)
{
    TImageOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw EUsage("option " + argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "-o")
            options.Output = value();
        else if (argument == "--resize")
            options.Size = ParseSize(value());
        else if (argument == "--filter")
            options.Filter = ParseFilter(value());
        else if (argument == "--colors")
            options.ReductionKind = ParseReductionKind(value());
        else if (argument == "--dither")
            options.DitherMethod = ParseDitherMethod(value());
        else if (argument.starts_with("-"))
            throw EUsage("unknown option '" + argument + "'");
        else if (options.Input.empty())
            options.Input = argument;
        else
            throw EUsage("more than one input file given");
    }
    if (options.Input.empty() || options.Output.empty())
        throw EUsage("usage: image IN -o OUT [--resize WxH] [--filter NAME] [--colors 2|16|256] [--dither NAME]");
    if (ImageKindOfFileName(options.Output) == ikOther)
        throw EUsage("cannot tell the image kind of '" + options.Output + "' from its extension");
    return options;
}

void Resize(TBitmap& bitmap, const TImageOptions& options)
{
    const auto [width, height] = *options.Size;
    TBitmap scaled;
    if (options.Filter == NearestFastFilter)
        ScaleNearest(width, height, bitmap, scaled);
    else
        ResampleBitmap(width, height, options.Filter, scaled, bitmap);
    bitmap = std::move(scaled);
}

} // namespace

int CommandImage(const std::vector<std::string>& arguments, std::ostream&, std::ostream& err)
{
    try {
        const TImageOptions options = ParseImageOptions(arguments);
        TBitmap bitmap = ReadImageFile(options.Input);
        if (options.Size)
            Resize(bitmap, options);
        if (options.ReductionKind != rkNone) {
            // Colour reduction works on colours only; transparency is dropped.
            bitmap.SetPixelFormat(pf24bit);
            TBitmap reduced;
            ReduceColours(bitmap, reduced, options.ReductionKind, options.DitherMethod);
            bitmap = std::move(reduced);
        }
        if (!SaveBitmapToFile(bitmap, options.Output, CurrentImageWriteOptions(), false)) {
            err << "glyphsmith-cli image: cannot write " << options.Output << '\n';
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        err << "glyphsmith-cli image: " << error.what() << '\n';
        return 1;
    }
}

} // namespace gs

/*
 * Performs error-diffusion dithering from a 24-bit bitmap to palette indexes in an 8-bit bitmap,
 * and holds the table of method names. Each public entry point checks the bitmaps and method with
 * CheckBitmaps and picks a mapper: the nearest palette entry through TNearestColorLookup, or black
 * or white by IsLightForMonochrome. It then hands the mapper to Diffuse, which walks the rows in
 * serpentine order and spreads each pixel's error with the kernel that KernelOf gives. The mapper
 * chooses the index, and the palette passed to Diffuse supplies the colour the error is measured
 * against.
 */
#include "core/imaging/ColorDither.h"

#include "core/base/TextCase.h"
#include "core/imaging/ColorPalettes.h"
#include "core/imaging/ImagingErrors.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gs {

namespace {

// Kept in number order, which DitherMethods returns as it is; FindDitherMethod scans it and
// returns the first entry whose command-line name matches.
constexpr TDitherMethod Methods[DitherMethodCount] = {
    {dmNearest, "Nearest", "nearest"},
    {dmFloydSteinberg, "Floyd Steinberg", "floyd-steinberg"},
    {dmStucki, "Stucki", "stucki"},
    {dmSierra, "Sierra", "sierra"},
    {dmJarvisJudiceNinke, "Jarvis, Judice & Ninke", "jarvis-judice-ninke"},
    {dmStevensonArce, "Stevenson & Arche", "stevenson-arche"},
    {dmBurkes, "Burkes", "burkes"},
};

// One share of a pixel's error: Dx columns ahead (in the direction of the
// row), Dy rows down, Weight parts of the kernel's divisor.
struct TKernelTap {
    int Dx, Dy, Weight;
};

// Each kernel's weights add up to its divisor, so the whole error is passed on; for Floyd
// Steinberg, 7 + 3 + 5 + 1 = 16.
struct TDitherKernel {
    std::span<const TKernelTap> Taps;
    int Divisor;
};

constexpr TKernelTap FloydSteinbergTaps[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
constexpr TKernelTap StuckiTaps[] = {
    {1, 0, 8}, {2, 0, 4},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
    {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}};
constexpr TKernelTap SierraTaps[] = {
    {1, 0, 5}, {2, 0, 3},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
    {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}};
constexpr TKernelTap JarvisJudiceNinkeTaps[] = {
    {1, 0, 7}, {2, 0, 5},
    {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
    {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}};
constexpr TKernelTap StevensonArceTaps[] = {
    {2, 0, 32},
    {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
    {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
    {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}};
constexpr TKernelTap BurkesTaps[] = {
    {1, 0, 8}, {2, 0, 4},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};

TDitherKernel KernelOf(int method)
{
    switch (method) {
    case dmFloydSteinberg: return {FloydSteinbergTaps, 16};
    case dmStucki: return {StuckiTaps, 42};
    case dmSierra: return {SierraTaps, 32};
    case dmJarvisJudiceNinke: return {JarvisJudiceNinkeTaps, 48};
    case dmStevensonArce: return {StevensonArceTaps, 200};
    case dmBurkes: return {BurkesTaps, 32};
    // dmNearest gets no taps. Divisor 1 keeps the reciprocal in Diffuse well defined even though
    // no error is ever stored.
    default: return {{}, 1};
    }
}

// Widest reach of any kernel, sideways and downwards.
constexpr int MaxDx = 3;
// Stevenson & Arche reaches three rows down and three columns sideways, so four error lines and
// three padding pixels on each side cover every kernel.
constexpr int MaxRows = 4;

struct TNearestMapper {
    TNearestColorLookup Lookup;
    int operator()(int red, int green, int blue)
    {
        return Lookup.Nearest(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                              static_cast<std::uint8_t>(blue));
    }
};

struct TMonochromeMapper {
    int operator()(int red, int green, int blue) const
    {
        return IsLightForMonochrome(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                    static_cast<std::uint8_t>(blue)) ? 1 : 0;
    }
};

void CheckBitmaps(const TBitmap& source, int method, const TBitmap& target)
{
    if (source.PixelFormat() != pf24bit || target.PixelFormat() != pf8bit ||
        source.Width() != target.Width() || source.Height() != target.Height())
        throw ERangeError("Dithering needs a 24-bit source and an 8-bit target of its size");
    // Methods run from 1 to DitherMethodCount. Numbers such as 0 or 8 are rejected here; otherwise
    // KernelOf would treat them as dmNearest.
    if (method < 1 || method > DitherMethodCount)
        throw ERangeError("Unknown dither method " + std::to_string(method));
}

// The error of every pixel is kept per channel, multiplied by the kernel's
// weights, in a ring of error lines (one per kernel row, padded so that
// shares falling past either edge need no test); a pixel takes its share
// divided by the kernel's divisor, through a 24-bit fixed-point reciprocal.
template <class TMapper>
void Diffuse(const TBitmap& source, const TPalette& palette, int method, TMapper& map, TBitmap& target)
{
    const TDitherKernel kernel = KernelOf(method);
    const int width = source.Width();
    // Three int32 channels per pixel, plus MaxDx padding pixels at each end.
    const std::size_t lineLength = 3 * (static_cast<std::size_t>(width) + 2 * MaxDx);
    std::vector<std::int32_t> errors(MaxRows * lineLength, 0);
    // Rounded 2^24 / divisor: 1048576 for 16, or 83886 for 200.
    const std::int64_t reciprocal = ((std::int64_t{1} << 24) + kernel.Divisor / 2) / kernel.Divisor;
    const bool spreads = !kernel.Taps.empty();

    std::int32_t* lines[MaxRows];
    for (int y = 0; y < source.Height(); ++y) {
        for (int dy = 0; dy < MaxRows; ++dy)
            lines[dy] = errors.data() + static_cast<std::size_t>((y + dy) % MaxRows) * lineLength + 3 * MaxDx;
        const std::uint8_t* in = source.ScanLine(y);
        std::uint8_t* out = target.ScanLine(y);
        // Serpentine order: odd rows run right to left with the kernel mirrored.
        const bool reverse = (y & 1) != 0;
        const int direction = reverse ? -1 : 1;
        for (int step = 0; step < width; ++step) {
            const int x = reverse ? width - 1 - step : step;
            const std::int32_t* own = lines[0] + 3 * x;
            int value[3];
            for (int c = 0; c < 3; ++c) {
                // Rounded accumulated / divisor. With Floyd Steinberg, an accumulated 70 (error 10
                // times weight 7) gives (70 * 1048576 + 2^23) >> 24 = 4, as 70 / 16 = 4.375
                // rounds.
                const auto share = static_cast<std::int32_t>((own[c] * reciprocal + (std::int64_t{1} << 23)) >> 24);
                // The corrected value is clamped, and the error below is measured from the clamped
                // value, so any error pushed past 0..255 is dropped.
                value[c] = std::clamp(in[3 * x + c] + share, 0, 255);
            }
            // Pixels are stored blue, green, red, so value[2] is red; the error below keeps the
            // same byte order.
            const int index = map(value[2], value[1], value[0]);
            out[x] = static_cast<std::uint8_t>(index);
            if (!spreads)
                continue;
            const TRGBQuad& chosen = palette[static_cast<std::size_t>(index)];
            // The error is measured against the colour actually chosen; for monochrome that is
            // black or white from MonochromePalette at the mapper's index.
            const int error[3] = {value[0] - chosen.Blue, value[1] - chosen.Green, value[2] - chosen.Red};
            if (error[0] == 0 && error[1] == 0 && error[2] == 0)
                continue;
            for (const TKernelTap& tap : kernel.Taps) {
                // Dx is mirrored on reversed rows. The padding takes shares that fall up to MaxDx
                // pixels past either edge, and shares meant for rows below the last go into lines
                // that are never read.
                std::int32_t* target3 = lines[tap.Dy] + 3 * (x + direction * tap.Dx);
                target3[0] += error[0] * tap.Weight;
                target3[1] += error[1] * tap.Weight;
                target3[2] += error[2] * tap.Weight;
            }
        }
        // This line comes back as the kernel's last row; it starts clean.
        std::fill(lines[0] - 3 * MaxDx, lines[0] - 3 * MaxDx + lineLength, 0);
    }
}

} // namespace

std::span<const TDitherMethod> DitherMethods()
{
    return Methods;
}

const TDitherMethod* FindDitherMethod(std::string_view commandLineName)
{
    for (const TDitherMethod& method : Methods)
        if (SameText(commandLineName, method.CommandLineName))
            return &method;
    return nullptr;
}

void DitherToPalette(const TBitmap& source, const TPalette& palette, int method, TBitmap& target)
{
    CheckBitmaps(source, method, target);
    if (palette.empty())
        throw ERangeError("Dithering to an empty palette");
    // One lookup, and so one colour cache, serves the whole image.
    TNearestMapper map{TNearestColorLookup(palette)};
    Diffuse(source, palette, method, map, target);
}

void DitherToMonochrome(const TBitmap& source, int method, TBitmap& target)
{
    CheckBitmaps(source, method, target);
    TMonochromeMapper map;
    Diffuse(source, MonochromePalette(), method, map, target);
}

} // namespace gs

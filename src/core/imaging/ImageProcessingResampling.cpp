#include "core/imaging/ImageProcessingResampling.h"

#include "core/base/TextCase.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/imaging/ImagingErrors.h"
#include "core/imaging/MathLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace gs {

namespace {

// ---- Filters ---------------------------------------------------------------
// Every filter works in single precision, each step rounded to float, so that
// the weights come out the same on every machine.

float BoxFilter(float x)
{
    return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
}

float TriangleFilter(float x)
{
    const float t = std::fabs(x);
    return t < 1.0f ? 1.0f - t : 0.0f;
}

float HermiteFilter(float x)
{
    const float t = std::fabs(x);
    if (t >= 1.0f)
        return 0.0f;
    const float cubic = (2.0f * t - 3.0f) * t;
    return cubic * t + 1.0f;
}

float BellFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 0.5f)
        return 0.75f - t * t;
    if (t < 1.5f) {
        const float u = t - 1.5f;
        return 0.5f * (u * u);
    }
    return 0.0f;
}

float SplineFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 1.0f) {
        const float t2 = t * t;
        return 0.5f * (t2 * t) - t2 + 2.0f / 3.0f;
    }
    if (t < 2.0f) {
        const float u = 2.0f - t;
        return (u * u * u) / 6.0f;
    }
    return 0.0f;
}

float Sinc(float x)
{
    if (x == 0.0f)
        return 1.0f;
    const float angle = x * std::numbers::pi_v<float>;
    return MathSin(angle) / angle;
}

float Lanczos3Filter(float x)
{
    if (std::fabs(x) < 3.0f)
        return Sinc(x) * Sinc(x / 3.0f);
    return 0.0f;
}

float MitchellFilter(float x)
{
    const float t = std::fabs(x);
    const float t2 = t * t;
    const float t3 = t2 * t;
    if (t < 1.0f)
        return (7.0f * t3 - 12.0f * t2 + 16.0f / 3.0f) / 6.0f;
    if (t < 2.0f)
        return (-(7.0f / 3.0f) * t3 + 12.0f * t2 - 20.0f * t + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

constexpr TResampleFilter Filters[ResampleFilterCount] = {
    {rfNearestNeighbor, "Nearest Neighbor", "nearest-neighbor", BoxFilter, 0.5f},
    {rfBilinear, "Bilinear", "bilinear", TriangleFilter, 1.0f},
    {rfHermite, "Hermite", "hermite", HermiteFilter, 1.0f},
    {rfBell, "Bell", "bell", BellFilter, 1.5f},
    {rfSpline, "Spline", "spline", SplineFilter, 2.0f},
    {rfLanczos3, "Lanczos3", "lanczos3", Lanczos3Filter, 3.0f},
    {rfMitchell, "Mitchell", "mitchell", MitchellFilter, 2.0f},
};

// Contributor lists beyond this many entries are refused: they only arise
// from absurd supports and would exhaust memory.
constexpr double MaxContributors = double(1 << 26);

// When reducing, a weight is the filter value times the scale times 256, so
// that the weights add up to about 256. Below a scale of 1/16 that would
// leave them fewer than four bits, and below 1/512 every weight would round
// to 0 and the image would come out black and transparent. Stronger
// reductions weigh with this factor instead; the division by the weights'
// sum makes the result independent of it.
constexpr float MinWeightScale = 1.0f / 16.0f;

// ---- Contributors ----------------------------------------------------------

// One source pixel feeding a destination position, its weight scaled by 256.
struct TContributorEntry {
    int Pixel;
    int Weight;
};

// Turns a weighted sum into a channel value: sum div T (T the sum of the
// weights, or 256 when they cancel out), truncated toward zero and clamped to
// 0..255. Divisions are the costliest step of the inner loops, so the common
// case multiplies by a reciprocal instead (exact for 0 < T < 65536 and the
// sums that can reach it, see Divide).
struct TDivisor {
    std::int32_t Value = 256;
    std::uint64_t Reciprocal = 0; // 0: divide the slow way

    explicit TDivisor(std::int32_t weightSum)
        : Value(weightSum != 0 ? weightSum : 256)
    {
        if (Value > 0 && Value < 65536)
            Reciprocal = (std::uint64_t{1} << 40) / static_cast<std::uint64_t>(Value) + 1;
    }

    std::uint8_t Divide(std::int32_t sum) const
    {
        if (Reciprocal != 0) {
            // With 0 < sum < 255 * Value the error of the reciprocal stays
            // below 1 / Value, too small to move the quotient.
            if (sum <= 0)
                return 0;
            if (sum >= 255 * Value)
                return 255;
            return static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum) * Reciprocal) >> 40);
        }
        return static_cast<std::uint8_t>(std::clamp(sum / Value, 0, 255));
    }
};

// The contributors of every destination column (or row), built once per pass.
struct TContributorList {
    std::vector<std::size_t> Start; // entries of position i: Start[i] .. Start[i + 1] - 1
    std::vector<TContributorEntry> Entries;
    std::vector<TDivisor> Divisors;
};

// Reflects an index once at each edge; what still falls outside after that
// (tiny sources, wide filters) is clamped to the nearest edge pixel.
int SourceIndex(int j, int size)
{
    if (j < 0)
        j = -j;
    else if (j >= size)
        j = 2 * size - j - 1;
    return std::clamp(j, 0, size - 1);
}

// Scale factor of one axis: the end pixels of source and destination line up.
float AxisScale(int destinationSize, int sourceSize)
{
    if (sourceSize == 1 || destinationSize == 1)
        return static_cast<float>(destinationSize) / static_cast<float>(sourceSize);
    return static_cast<float>(destinationSize - 1) / static_cast<float>(sourceSize - 1);
}

TContributorList BuildContributors(int destinationSize, int sourceSize, TFilterFunction filter,
                                   float support)
{
    const float scale = AxisScale(destinationSize, sourceSize);
    const bool reducing = scale < 1.0f;
    const float width = reducing ? support / scale : support;
    const float weightScale = std::max(scale, MinWeightScale);
    if (!std::isfinite(width) ||
        static_cast<double>(destinationSize) * (2.0 * static_cast<double>(width) + 3.0) > MaxContributors)
        throw ERangeError("Resampling support too large: " + std::to_string(support));

    TContributorList list;
    list.Start.reserve(static_cast<std::size_t>(destinationSize) + 1);
    list.Divisors.reserve(static_cast<std::size_t>(destinationSize));
    list.Start.push_back(0);
    for (int i = 0; i < destinationSize; ++i) {
        // A single destination pixel has no spacing to map; it samples the
        // middle of the source instead of its first pixel.
        const float center = (destinationSize == 1 && sourceSize > 1)
            ? static_cast<float>(sourceSize - 1) / 2.0f
            : static_cast<float>(i) / scale;
        const int left = static_cast<int>(std::floor(center - width));
        const int right = static_cast<int>(std::ceil(center + width));
        std::int32_t weightSum = 0;
        std::int64_t magnitude = 0;
        for (int j = left; j <= right; ++j) {
            const float distance = center - static_cast<float>(j);
            float value;
            if (reducing) {
                const float scaled = filter(distance * scale) * weightScale;
                value = scaled * 256.0f;
            } else {
                value = filter(distance) * 256.0f;
            }
            // Ties to even, as in the default rounding mode.
            const auto weight = static_cast<int>(RoundHalfToEven(value));
            if (weight == 0)
                continue;
            list.Entries.push_back({SourceIndex(j, sourceSize), weight});
            weightSum += weight;
            magnitude += std::abs(weight);
        }
        // The weighted sums of 8-bit channels must fit in 32 bits.
        if (magnitude * 255 > std::numeric_limits<std::int32_t>::max())
            throw ERangeError("Resampling reduction too strong: " + std::to_string(sourceSize) + " to " +
                              std::to_string(destinationSize));
        list.Start.push_back(list.Entries.size());
        list.Divisors.emplace_back(weightSum);
    }
    return list;
}

// ---- Channel lines ---------------------------------------------------------

// Per-thread line storage, so that threads may resample at the same time: the
// weighted sums of one destination row, sized at the start of a call and
// released at its end.
thread_local std::vector<std::int32_t> ChannelSums;

class TChannelSumsRelease {
public:
    TChannelSumsRelease() = default;
    TChannelSumsRelease(const TChannelSumsRelease&) = delete;
    TChannelSumsRelease& operator=(const TChannelSumsRelease&) = delete;
    ~TChannelSumsRelease() { ChannelSums = {}; }
};

// ---- Passes ----------------------------------------------------------------

// First pass: every source row is filtered horizontally into the work
// bitmap, reading the 24 or 32-bit pixels where they are. A 24-bit source is
// opaque: its alpha sum is 255 times the weights' sum.
template <int BytesPerPixel>
void ResampleRows(const TBitmap& source, const TContributorList& columns, TBitmap& work)
{
    const int width = work.Width();
    for (int y = 0; y < source.Height(); ++y) {
        const std::uint8_t* in = source.ScanLine(y);
        std::uint8_t* out = work.ScanLine(y);
        for (int i = 0; i < width; ++i) {
            std::int32_t blue = 0, green = 0, red = 0, alpha = 0, weights = 0;
            const TContributorEntry* entry = columns.Entries.data() + columns.Start[i];
            const TContributorEntry* end = columns.Entries.data() + columns.Start[i + 1];
            for (; entry != end; ++entry) {
                const std::uint8_t* pixel = in + BytesPerPixel * entry->Pixel;
                blue += entry->Weight * pixel[0];
                green += entry->Weight * pixel[1];
                red += entry->Weight * pixel[2];
                if constexpr (BytesPerPixel == 4)
                    alpha += entry->Weight * pixel[3];
                else
                    weights += entry->Weight;
            }
            if constexpr (BytesPerPixel == 3)
                alpha = 255 * weights;
            const TDivisor& divisor = columns.Divisors[i];
            out[4 * i] = divisor.Divide(blue);
            out[4 * i + 1] = divisor.Divide(green);
            out[4 * i + 2] = divisor.Divide(red);
            out[4 * i + 3] = divisor.Divide(alpha);
        }
    }
}

// Second pass: every destination row is the weighted sum of whole work rows.
// Summing row by row gives the same integers as filtering column by column
// and keeps the inner loop on consecutive bytes.
void ResampleColumns(const TBitmap& work, const TContributorList& rows, TBitmap& destination)
{
    const int count = 4 * work.Width();
    std::int32_t* sums = ChannelSums.data();
    const std::uint8_t* workBits = work.Bits();
    const std::size_t stride = work.BytesPerLine();
    for (int y = 0; y < destination.Height(); ++y) {
        std::fill(sums, sums + count, 0);
        for (std::size_t e = rows.Start[y]; e < rows.Start[y + 1]; ++e) {
            const std::int32_t weight = rows.Entries[e].Weight;
            const std::uint8_t* row = workBits + static_cast<std::size_t>(rows.Entries[e].Pixel) * stride;
            for (int k = 0; k < count; ++k)
                sums[k] += weight * row[k];
        }
        const TDivisor& divisor = rows.Divisors[y];
        std::uint8_t* out = destination.ScanLine(y);
        for (int k = 0; k < count; ++k)
            out[k] = divisor.Divide(sums[k]);
    }
}

// 32-bit bitmaps and pfDevice share one layout.
bool Is32BitLayout(const TBitmap& bitmap)
{
    return bitmap.BitsPerPixel() == 32;
}

} // namespace

std::span<const TResampleFilter> ResampleFilters()
{
    return Filters;
}

const TResampleFilter& ResampleFilter(int index)
{
    if (index < 0 || index >= ResampleFilterCount)
        throw ERangeError("Unknown resampling filter " + std::to_string(index));
    return Filters[index];
}

const TResampleFilter* FindResampleFilter(std::string_view commandLineName)
{
    for (const TResampleFilter& filter : Filters)
        if (SameText(commandLineName, filter.CommandLineName))
            return &filter;
    return nullptr;
}

void ResampleBitmap(int newWidth, int newHeight, int filterIndex, TBitmap& destination,
                    const TBitmap& source, float support)
{
    if (source.Empty())
        return;
    const TResampleFilter& filter = ResampleFilter(filterIndex);
    if (!(support >= 0.0f) || !std::isfinite(support))
        throw ERangeError("Invalid resampling support " + std::to_string(support));
    if (support == 0.0f)
        support = filter.DefaultSupport;

    // 24 and 32-bit rows are read as they are; any other format, and a source
    // that is also the destination, are read from a 32-bit copy.
    TBitmap copy;
    const TBitmap* input = &source;
    if (&source == &destination || (source.PixelFormat() != pf24bit && !Is32BitLayout(source))) {
        copy = source;
        copy.SetPixelFormat(pf32bit);
        input = &copy;
    }

    destination = TBitmap(newWidth, newHeight, pf32bit);
    if (destination.Empty())
        return;

    const TContributorList columns =
        BuildContributors(newWidth, input->Width(), filter.Function, support);
    const TContributorList rows =
        BuildContributors(newHeight, input->Height(), filter.Function, support);
    TBitmap work(newWidth, input->Height(), pf32bit);

    TChannelSumsRelease release;
    ChannelSums.resize(4 * static_cast<std::size_t>(newWidth));
    if (input->PixelFormat() == pf24bit)
        ResampleRows<3>(*input, columns, work);
    else
        ResampleRows<4>(*input, columns, work);
    ResampleColumns(work, rows, destination);
}

void ScaleNearest(int newWidth, int newHeight, const TBitmap& source, TBitmap& destination)
{
    TBitmap copy;
    const TBitmap* input = &source;
    if (&source == &destination || !Is32BitLayout(source)) {
        copy = source;
        copy.SetPixelFormat(pf32bit);
        input = &copy;
    }
    destination = TBitmap(newWidth, newHeight, pf32bit);
    if (input->Empty() || destination.Empty())
        return;

    const std::int64_t width = input->Width();
    const std::int64_t height = input->Height();
    std::vector<int> sourceColumn(static_cast<std::size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x)
        sourceColumn[x] = static_cast<int>(std::min(x * width / newWidth, width - 1));
    for (int y = 0; y < newHeight; ++y) {
        const auto sourceRow = static_cast<int>(std::clamp<std::int64_t>(y * height / newHeight, 0, height - 1));
        const std::uint8_t* from = input->ScanLine(sourceRow);
        std::uint8_t* to = destination.ScanLine(y);
        for (int x = 0; x < newWidth; ++x)
            std::memcpy(to + 4 * x, from + 4 * static_cast<std::size_t>(sourceColumn[x]), 4);
    }
}

} // namespace gs

#pragma once

#include "core/imaging/Bitmap.h"

#include <span>
#include <string_view>

namespace gs {

// A resampling filter: the weight of a source pixel at distance x, evaluated
// in single precision.
using TFilterFunction = float (*)(float x);

enum TResampleFilterIndex : int {
    rfNearestNeighbor = 0,
    rfBilinear = 1,
    rfHermite = 2,
    rfBell = 3,
    rfSpline = 4,
    rfLanczos3 = 5,
    rfMitchell = 6,
};

inline constexpr int ResampleFilterCount = 7;

struct TResampleFilter {
    int Index;
    // The text of the resampling choice lists ("Lanczos3").
    const char* DisplayName;
    // The display name in lower case with blanks as hyphens ("nearest-neighbor").
    const char* CommandLineName;
    TFilterFunction Function;
    // Half-width used when ResampleBitmap is given a support of 0.
    float DefaultSupport;
};

// The seven filters, in index order.
std::span<const TResampleFilter> ResampleFilters();
// The filter with that index; throws ERangeError outside 0..6.
const TResampleFilter& ResampleFilter(int index);
// The filter with that command-line name (case ignored); nullptr when none has it.
const TResampleFilter* FindResampleFilter(std::string_view commandLineName);

// Scales `source` to newWidth x newHeight into `destination` with the filter
// `filterIndex` in two separable passes, alpha treated like a colour channel.
// A support of 0 takes the filter's default. Nothing happens for an empty
// source; otherwise the destination becomes a 32-bit bitmap of the new size
// (source and destination may be the same bitmap). Throws ERangeError for a
// negative size, an unknown filter, a negative or non-finite support, or a
// job too large to hold in memory.
void ResampleBitmap(int newWidth, int newHeight, int filterIndex, TBitmap& destination,
                    const TBitmap& source, float support = 0.0f);

// Scales `source` to newWidth x newHeight into `destination` by picking the
// nearest source pixel (whole 32-bit pixels, no filtering). The destination
// becomes a 32-bit bitmap of the new size; an empty source leaves it zeroed.
// Throws ERangeError for a negative size.
void ScaleNearest(int newWidth, int newHeight, const TBitmap& source, TBitmap& destination);

} // namespace gs

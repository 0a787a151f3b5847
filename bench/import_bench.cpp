// Making the formats of one icon from a picture, as the batch does for every
// image of a folder: the six default formats from a 1024 x 768 photograph,
// by nearest pixels and resampled with dithering, and from a 24-bit picture
// that needs converting first.

#include "BenchSupport.h"

#include "core/imaging/ImageProcessingResampling.h"
#include "core/operations/ImportSubIcon.h"

namespace {

using namespace gs;

TImportChoices DefaultChoices(bool resample)
{
    TImportChoices choices;
    for (const TSubIconItem& item : StandardSubIconItems())
        if (IsDefaultSubIconItem(item))
            choices.Formats.push_back(item);
    choices.ConstrainProportions = true;
    choices.Resample = resample;
    choices.FilterIndex = rfLanczos3;
    choices.Dither = resample;
    choices.DitherIndex = 1;
    return choices;
}

void MakeDefaultFormats(benchmark::State& state, TPixelFormat format, bool resample)
{
    const TBitmap picture = bench::SyntheticPhoto(1024, 768, format);
    const TImportChoices choices = DefaultChoices(resample);
    for (auto _ : state) {
        std::vector<TMadeFormat> formats = MakeFormats(picture, choices);
        benchmark::DoNotOptimize(formats.data());
    }
}

BENCHMARK_CAPTURE(MakeDefaultFormats, nearest_32bit, pf32bit, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDefaultFormats, lanczos3_dithered_32bit, pf32bit, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDefaultFormats, nearest_24bit, pf24bit, false)->Unit(benchmark::kMillisecond);

} // namespace

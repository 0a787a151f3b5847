// ReduceColours with an optimised 256-colour palette and Floyd-Steinberg
// dithering against ImageMagick's quantisation to 256 colours with the same
// dithering, both on one thread, on a 1024 x 1024 synthetic photograph.

#include "BenchSupport.h"

#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageColorReduction.h"

#include <Magick++.h>

#include <cstdlib>

namespace {

using namespace gs;

constexpr int PhotoSize = 1024;

void OursReduce(benchmark::State& state, const TBitmap& source)
{
    TBitmap target;
    for (auto _ : state) {
        ReduceColours(source, target, rkOptimizedPalette, dmFloydSteinberg);
        benchmark::DoNotOptimize(target.Bits());
    }
}

void ReferenceQuantize(benchmark::State& state, const Magick::Image& source)
{
    for (auto _ : state) {
        // Quantising works in place: the private copy is made outside the timing.
        state.PauseTiming();
        Magick::Image work(source);
        work.modifyImage();
        work.quantizeColors(256);
        work.quantizeDither(true);
        work.quantizeDitherMethod(Magick::FloydSteinbergDitherMethod);
        state.ResumeTiming();
        work.quantize();
        benchmark::DoNotOptimize(work.constImage());
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    Magick::InitializeMagick(*argv);
    Magick::ResourceLimits::thread(1);

    const TBitmap photo = bench::SyntheticPhoto(PhotoSize, PhotoSize, pf24bit);
    // Rows of 1024 24-bit pixels need no padding, so the pixels are one BGR block.
    const Magick::Image reference(PhotoSize, PhotoSize, "BGR", Magick::CharPixel, photo.Bits());

    benchmark::RegisterBenchmark("Reduce/octree256/floyd-steinberg/ours", OursReduce, photo)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reduce/octree256/floyd-steinberg/reference", ReferenceQuantize, reference)
        ->Unit(benchmark::kMillisecond);
    return bench::RunWithRatios(argc, argv);
}

// ResampleBitmap against ImageMagick's resize with the same filter, both on
// one thread and on 32-bit pixels with alpha: a photograph reduced from
// 1024 x 1024 to 256 x 256 and an icon enlarged from 48 x 48 to 256 x 256.

#include "BenchSupport.h"

#include "core/imaging/ImageProcessingResampling.h"

#include <Magick++.h>

#include <cstdlib>
#include <string>

namespace {

using namespace gs;

struct TFilterPair {
    int Ours;
    Magick::FilterTypes Reference;
};

struct TSizeCase {
    const char* Name;
    int SourceSize;
    int DestinationSize;
};

Magick::Image ToMagick(const TBitmap& bitmap)
{
    // Rows of a 32-bit bitmap are unpadded, so the pixels are one BGRA block.
    return Magick::Image(static_cast<std::size_t>(bitmap.Width()), static_cast<std::size_t>(bitmap.Height()),
                         "BGRA", Magick::CharPixel, bitmap.Bits());
}

void OursResample(benchmark::State& state, const TBitmap& source, int filter, int size)
{
    TBitmap destination;
    for (auto _ : state) {
        ResampleBitmap(size, size, filter, destination, source);
        benchmark::DoNotOptimize(destination.Bits());
    }
}

void ReferenceResample(benchmark::State& state, const Magick::Image& source, Magick::FilterTypes filter, int size)
{
    Magick::Geometry geometry(static_cast<std::size_t>(size), static_cast<std::size_t>(size));
    geometry.aspect(true);
    for (auto _ : state) {
        // Resizing works in place: the private copy is made outside the timing.
        state.PauseTiming();
        Magick::Image work(source);
        work.modifyImage();
        work.filterType(filter);
        state.ResumeTiming();
        work.resize(geometry);
        benchmark::DoNotOptimize(work.constImage());
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    Magick::InitializeMagick(*argv);
    Magick::ResourceLimits::thread(1);

    const TFilterPair filters[] = {
        {rfLanczos3, Magick::LanczosFilter},
        {rfMitchell, Magick::MitchellFilter},
        {rfBilinear, Magick::TriangleFilter},
    };
    const TSizeCase sizes[] = {
        {"1024to256", 1024, 256},
        {"48to256", 48, 256},
    };
    static TBitmap sources[2];
    static Magick::Image references[2];
    for (int i = 0; i < 2; ++i) {
        sources[i] = bench::SyntheticPhoto(sizes[i].SourceSize, sizes[i].SourceSize, pf32bit);
        references[i] = ToMagick(sources[i]);
    }
    for (const TFilterPair& filter : filters) {
        for (int i = 0; i < 2; ++i) {
            const std::string stem =
                std::string("Resample/") + ResampleFilter(filter.Ours).CommandLineName + "/" + sizes[i].Name;
            const int size = sizes[i].DestinationSize;
            benchmark::RegisterBenchmark((stem + "/ours").c_str(), OursResample, sources[i], filter.Ours, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((stem + "/reference").c_str(), ReferenceResample, references[i],
                                         filter.Reference, size)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return bench::RunWithRatios(argc, argv);
}

// RecolourBitmap on 32-bit photographs of 256 x 256 and 2000 x 2000 pixels,
// with settings that touch most pixels (every hue, shift, brightness,
// saturation and gamma all in use).

#include "BenchSupport.h"

#include "core/imaging/ImageProcessingRecolour.h"

namespace {

using namespace gs;

void RecolourPhoto(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const TBitmap source = bench::SyntheticPhoto(size, size, pf32bit);
    RecolourSettings settings;
    settings.HueShift = 120;
    settings.Mode = rmAllInWindow;
    settings.Brightness = 10;
    settings.Saturation = 20;
    settings.Gamma = 10;
    TBitmap target;
    for (auto _ : state) {
        RecolourBitmap(source, target, settings, DefaultSaturationTolerance);
        benchmark::DoNotOptimize(target.Bits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size) * size);
}

BENCHMARK(RecolourPhoto)->Arg(256)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

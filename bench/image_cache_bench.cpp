// The image cache on a work folder of a large icon: 64 PNG formats plus a
// sub-folder of 200 bitmaps. A lookup of a decoded image must cost a hash
// lookup and one file-status query; a rescan lists files without decoding.

#include "BenchSupport.h"
#include "core/app/ApplicationIdentity.h"
#include "core/document/ImageCache.h"
#include "core/imaging/PngUnit.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace gs;
namespace fs = std::filesystem;

// A folder of images made once for all benchmarks and removed at exit.
class TImageFolder {
public:
    TImageFolder()
    {
        const fs::path& path = FFolder.Path();
        const std::string png = EncodePng(TBitmap(48, 48, pf32bit), AboutLine());
        for (int i = 0; i < 64; ++i)
            Write(path / ("Icon" + std::to_string(i) + ".png"), png);
        fs::create_directories(path / "Sub");
        for (int i = 0; i < 200; ++i)
            Write(path / "Sub" / ("image" + std::to_string(i) + ".png"), png);
    }
    std::string Folder() const { return FFolder.Path().string() + "/"; }

private:
    static void Write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    bench::TTemporaryFolder FFolder;
};

const TImageFolder& Images()
{
    static const TImageFolder folder;
    return folder;
}

void LookupDecodedImage(benchmark::State& state)
{
    TImageCache cache(Images().Folder(), 0x7A, 15);
    for (int i = 0; i < 64; ++i)
        cache.GetBitmap("Icon" + std::to_string(i) + ".png");
    int i = 0;
    const std::string names[] = {"Icon7.png", "icon31.PNG", "Icon63.png", "ICON0.png"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.GetBitmap(names[i++ & 3]));
    }
}
BENCHMARK(LookupDecodedImage);

void RescanWithoutDecoding(benchmark::State& state)
{
    TImageCache cache(Images().Folder(), 0x7A, 15);
    for (auto _ : state) {
        cache.Reset(true);
        benchmark::DoNotOptimize(cache.Count());
    }
    state.counters["files"] = cache.Count();
}
BENCHMARK(RescanWithoutDecoding)->Unit(benchmark::kMicrosecond);

void FirstDecodeOfEveryFormat(benchmark::State& state)
{
    for (auto _ : state) {
        TImageCache cache(Images().Folder(), 0x7A, 15);
        cache.SetScanSubfolders(false);
        for (int i = 0; i < cache.Count(); ++i)
            benchmark::DoNotOptimize(cache.BitmapAt(i));
    }
}
BENCHMARK(FirstDecodeOfEveryFormat)->Unit(benchmark::kMillisecond);

} // namespace

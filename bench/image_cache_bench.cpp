// The image cache on a work folder of a large icon: 64 PNG formats plus a
// sub-folder of 200 bitmaps. A lookup of a decoded image must cost a hash
// lookup and one file-status query; a rescan lists files without decoding.

#include "core/imaging/PngUnit.h"
#include "core/storage/ImageCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using namespace gs;
namespace fs = std::filesystem;

// A folder of images made once for all benchmarks and removed at exit.
class TImageFolder {
public:
    TImageFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "glyphsmith-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        FPath = pattern;
        const std::string png = EncodePng(TBitmap(48, 48, pf32bit));
        for (int i = 0; i < 64; ++i)
            Write(FPath / ("Icon" + std::to_string(i) + ".png"), png);
        fs::create_directories(FPath / "Sub");
        for (int i = 0; i < 200; ++i)
            Write(FPath / "Sub" / ("image" + std::to_string(i) + ".png"), png);
    }
    ~TImageFolder()
    {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    std::string Folder() const { return FPath.string() + "/"; }

private:
    static void Write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path FPath;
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

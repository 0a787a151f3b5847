#pragma once

// Helpers shared by the benchmarks: a temporary folder, a synthetic photograph
// and a console reporter that ends with the time ratio of our implementation to the
// reference one for every pair of benchmarks named ".../ours" and ".../reference".

#include "core/imaging/Bitmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs::bench {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TTemporaryFolder {
public:
    TTemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glyphsmith-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        FPath = pattern;
    }
    ~TTemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

// A deterministic picture with the traits of a photograph: soft colour
// gradients, blurred shapes, fine texture and sensor noise, so that it has
// hundreds of thousands of distinct colours in smooth neighbourhoods.
// pf24bit or pf32bit (opaque).
inline TBitmap SyntheticPhoto(int width, int height, TPixelFormat format)
{
    TBitmap bitmap(width, height, format);
    std::mt19937 random(20240611);
    std::normal_distribution<double> noise(0.0, 4.0);
    const double tau = 2.0 * std::numbers::pi;
    const int bytes = format == pf24bit ? 3 : 4;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        const double fy = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double fx = static_cast<double>(x) / width;
            const double blob = std::exp(-((fx - 0.62) * (fx - 0.62) + (fy - 0.4) * (fy - 0.4)) * 18.0);
            const double texture = 12.0 * std::sin(tau * (fx * 23.0 + fy * 11.0)) * std::sin(tau * fy * 17.0);
            const double red = 120 + 80 * std::sin(tau * (fx * 1.3 + 0.2)) * std::cos(tau * fy * 0.7) + 60 * blob + texture;
            const double green = 105 + 70 * std::cos(tau * (fx * 0.8 - fy * 1.1)) + 40 * blob - texture;
            const double blue = 135 + 75 * std::sin(tau * fy * 1.7 + 1.0) - 50 * blob + 0.5 * texture;
            const double channels[3] = {blue, green, red};
            for (int c = 0; c < 3; ++c)
                row[bytes * x + c] = static_cast<std::uint8_t>(std::clamp(channels[c] + noise(random), 0.0, 255.0));
            if (bytes == 4)
                row[4 * x + 3] = 255;
        }
    }
    return bitmap;
}

// Prints the usual console table, then "ours / reference" per pair. The
// ratio is of CPU time, which a busy machine disturbs less than wall time;
// both sides run on one thread, so the two agree on an idle machine.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                FTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nCPU time ratio ours / reference:\n";
        for (const auto& [name, time] : FTimes) {
            const std::string suffix = "/ours";
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string stem = name.substr(0, name.size() - suffix.size());
            const auto reference = FTimes.find(stem + "/reference");
            if (reference != FTimes.end() && reference->second > 0)
                out << "  " << stem << ": " << time / reference->second << "\n";
        }
    }

private:
    std::map<std::string, double> FTimes;
};

inline int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace gs::bench

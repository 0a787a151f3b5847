// Icon documents end to end: a 10-format icon converted into a work document
// (a PNG file per format) and written back, and a large document opened and
// read through its hashed section and key lookups.

#include "BenchSupport.h"
#include "core/app/ApplicationIdentity.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentPreferences.h"
#include "core/document/IconDocument.h"
#include "core/icons/BitmapList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace gs;
namespace fs = std::filesystem;

constexpr int LargeDocumentSections = 500;

// A picture with soft gradients and an alpha edge, so that PNG files and the
// colour reduction do real work.
std::unique_ptr<TBitmap> Picture(int side, int seed)
{
    auto bitmap = std::make_unique<TBitmap>(side, side, pf32bit);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < side; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(x * 255 / side);
            row[4 * x + 1] = static_cast<std::uint8_t>(y * 255 / side);
            row[4 * x + 2] = static_cast<std::uint8_t>((x + y + seed * 40) & 0xFF);
            const int edge = std::min(std::min(x, y), std::min(side - 1 - x, side - 1 - y));
            row[4 * x + 3] = static_cast<std::uint8_t>(std::min(255, edge * 64));
        }
    }
    return bitmap;
}

// A temporary folder holding the icon, the large document and the work
// documents; definitions come from the source tree's data/English.
class TBenchFolder {
public:
    TBenchFolder()
    {
        FPreferences.CacheDefinitions = false;
        TDefinitionEnvironment environment;
        environment.DefinitionsFolder = std::string(GLYPHSMITH_DATA) + "/English/";
        environment.VersionText = "0.0.0.0";
        environment.Preferences = &FPreferences;
        SetDefinitionEnvironment(environment);
        WriteIcon();
        WriteLargeDocument();
    }
    ~TBenchFolder()
    {
        ClearDefinitions();
        SetDefinitionEnvironment({});
    }

    std::string IconFile() const { return (FFolder.Path() / "ten.ico").string(); }
    std::string LargeDocument() const { return (FFolder.Path() / "large.ici").string(); }
    std::string WorkFolder() const { return (FFolder.Path() / "work").string() + "/"; }

private:
    // 16 to 256 pixels at 32 bits, and 16, 32 and 48 at 8 and 4 bits.
    void WriteIcon() const
    {
        TBitmapList list;
        const int sides[] = {16, 24, 32, 48, 64, 128, 256};
        for (int i = 0; i < 7; ++i)
            list.AddBitmap("32", Picture(sides[i], i));
        list.AddBitmap("8", Picture(48, 7));
        list.AddBitmap("8", Picture(32, 8));
        list.AddBitmap("4", Picture(16, 9));
        list.SaveToFile(IconFile());
    }

    // Sections Icon0 to Icon499 of an icon document, each with its keys.
    void WriteLargeDocument() const
    {
        std::ofstream out(LargeDocument(), std::ios::binary);
        out << "[Source]\nFile=" << IconFile() << "\n\n";
        for (int i = 0; i < LargeDocumentSections; ++i)
            out << "[Icon" << i << "]\nImage=Icon" << i << ".png\nWidth=" << 16 + i % 240 << "\nHeight="
                << 16 + i % 240 << "\nPixelFormat=32\nHashCode=" << 1000 + i << "\nName=Format " << i << "\n\n";
    }

    bench::TTemporaryFolder FFolder;
    TDocumentPreferences FPreferences;
};

const TBenchFolder& Folder()
{
    static const TBenchFolder folder;
    return folder;
}

void IconToDocumentAndBack(benchmark::State& state)
{
    const TBenchFolder& folder = Folder();
    for (auto _ : state) {
        const std::string path =
            IconToDocument(folder.IconFile(), false, folder.WorkFolder(), CurrentImageWriteOptions());
        {
            TSkinFile document(path, DetectDocumentMode);
            DocumentToIcon(document);
        }
        std::error_code ignored;
        fs::remove_all(fs::path(path).parent_path(), ignored);
    }
}
BENCHMARK(IconToDocumentAndBack)->Unit(benchmark::kMillisecond);

void IconToDocumentOnly(benchmark::State& state)
{
    const TBenchFolder& folder = Folder();
    for (auto _ : state) {
        const std::string path =
            IconToDocument(folder.IconFile(), false, folder.WorkFolder(), CurrentImageWriteOptions());
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(fs::path(path).parent_path(), ignored);
        state.ResumeTiming();
    }
}
BENCHMARK(IconToDocumentOnly)->Unit(benchmark::kMillisecond);

void OpenLargeDocument(benchmark::State& state)
{
    const TBenchFolder& folder = Folder();
    for (auto _ : state) {
        TSkinFile document(folder.LargeDocument(), DetectDocumentMode);
        benchmark::DoNotOptimize(document.SectionExists("Icon499"));
    }
    state.counters["sections"] = LargeDocumentSections;
}
BENCHMARK(OpenLargeDocument)->Unit(benchmark::kMillisecond);

// Every key of every section, plus one key each that only the definition
// knows, so that the inherited lookup runs as well.
void ReadLargeDocument(benchmark::State& state)
{
    const TBenchFolder& folder = Folder();
    TSkinFile document(folder.LargeDocument(), DetectDocumentMode);
    const char* keys[] = {"Image", "Width", "Height", "PixelFormat", "HashCode", "Name", "Missing"};
    std::string sections[LargeDocumentSections];
    for (int i = 0; i < LargeDocumentSections; ++i)
        sections[i] = "Icon" + std::to_string(i);
    for (auto _ : state) {
        for (const std::string& section : sections)
            for (const char* key : keys)
                benchmark::DoNotOptimize(document.ReadString(section, key, ""));
    }
    state.counters["lookups"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * LargeDocumentSections * std::size(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadLargeDocument)->Unit(benchmark::kMicrosecond);

} // namespace

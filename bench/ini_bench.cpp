// Side by side with QSettings on a 5 MB INI file of 50,000 keys in 500
// sections: (a) loading the whole file, (b) 100,000 lookups of random
// existing keys. Our INI file is measured with the flags of the settings file
// (plain lists) and of documents (hashed lists); QSettings gets a new object
// for every load, and allKeys() makes it parse every section.
#include "core/ini/AcceleratedIniFile.h"

#include "BenchSupport.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace gs;

// Section499, the last section these counts produce, is what LoadOurs probes after each load.
constexpr int SectionCount = 500;
constexpr int KeysPerSection = 100;
constexpr int LookupCount = 100000;

std::string SectionName(int s) { return "Section" + std::to_string(s); }
std::string KeyName(int k) { return "Key" + std::to_string(k); }

// A value of the kinds settings and documents hold: paths, rectangles,
// colours, numbers and sentences.
std::string Value(int s, int k)
{
    char text[160];
    // The kind cycles with the key number, so each section holds twenty keys of each kind; Key7,
    // for instance, falls in case 2 and gets a colour.
    switch (k % 5) {
    case 0:
        // 16 << (k % 4) gives sizes 16, 32, 64 or 128, and the last number counts keys across the
        // whole file, so section 3, key 5 gives item_00305.
        std::snprintf(text, sizeof text, "/home/ada/Pictures/Icons/theme_%03d/size_%d/item_%05d_with_a_longer_name.png",
                      s, 16 << (k % 4), s * KeysPerSection + k);
        break;
    case 1:
        std::snprintf(text, sizeof text, "%d, %d, %d, %d", k, 240 + s, 8 * k, 96 + k);
        break;
    case 2:
        // Masking to 24 bits keeps six hex digits: section 0, key 1 gives 104729, which is
        // 0x19919, written as "#019919".
        std::snprintf(text, sizeof text, "#%06X", (s * 7919 + k * 104729) & 0xFFFFFF);
        break;
    case 3:
        std::snprintf(text, sizeof text, "%d", s * 1000003 + k);
        break;
    default:
        // Passing sizeof text makes snprintf cut a value short rather than write past the buffer.
        std::snprintf(text, sizeof text,
                      "Recoloured preview of icon set %d, variant %d, with a soft shadow, rounded corners and a "
                      "light border",
                      s, k);
        break;
    }
    return text;
}

// The generated file, in a temporary folder removed at exit.
class TBenchFile {
public:
    TBenchFile()
    {
        FPath = (FFolder.Path() / "large.ini").string();
        // Binary mode keeps the "\r\n" endings exactly as written on every platform.
        std::ofstream out(FPath, std::ios::binary);
        for (int s = 0; s < SectionCount; ++s) {
            out << "[" << SectionName(s) << "]\r\n";
            for (int k = 0; k < KeysPerSection; ++k)
                out << KeyName(k) << "=" << Value(s, k) << "\r\n";
            out << "\r\n";
        }
        out.close();
        // The size is taken after close so that buffered bytes have reached the file; it feeds the
        // bytes-per-second figures.
        FSize = static_cast<std::int64_t>(std::filesystem::file_size(FPath));
    }
    const std::string& Path() const { return FPath; }
    std::int64_t Size() const { return FSize; }

private:
    bench::TTemporaryFolder FFolder;
    std::string FPath;
    std::int64_t FSize = 0;
};

const TBenchFile& BenchFile()
{
    // Built on the first call, which each benchmark makes before its timed loop, and destroyed at
    // exit together with its folder.
    static const TBenchFile file;
    return file;
}

struct TLookup {
    std::string Section;
    std::string Key;
    QString Path; // "section/key" for QSettings
};

// The same random existing keys for both sides.
const std::vector<TLookup>& Lookups()
{
    // The fixed seed gives the same list on every run; keys are drawn with replacement, so some
    // lookups repeat.
    static const std::vector<TLookup> lookups = [] {
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> section(0, SectionCount - 1);
        std::uniform_int_distribution<int> key(0, KeysPerSection - 1);
        std::vector<TLookup> list;
        list.reserve(LookupCount);
        for (int i = 0; i < LookupCount; ++i) {
            // A braced initialiser evaluates left to right, so the section is always drawn before
            // the key.
            TLookup lookup{SectionName(section(random)), KeyName(key(random)), {}};
            // The QString path is made here so that its conversion is not part of the timed
            // lookups.
            lookup.Path = QString::fromStdString(lookup.Section + "/" + lookup.Key);
            list.push_back(std::move(lookup));
        }
        return list;
    }();
    return lookups;
}

void LoadOurs(benchmark::State& state, TIniOptions options)
{
    const TBenchFile& file = BenchFile();
    for (auto _ : state) {
        TAcceleratedIniFile ini(file.Path(), options);
        // Using the probe's result keeps the construction and parse from being optimised away.
        benchmark::DoNotOptimize(ini.SectionExists("Section499"));
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}

void LoadReference(benchmark::State& state)
{
    const TBenchFile& file = BenchFile();
    const QString path = QString::fromStdString(file.Path());
    for (auto _ : state) {
        QSettings settings(path, QSettings::IniFormat);
        benchmark::DoNotOptimize(settings.allKeys().size());
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}

void BM_LoadSettingsOurs(benchmark::State& state) { LoadOurs(state, IniOptions::Settings); }
void BM_LoadDocumentOurs(benchmark::State& state) { LoadOurs(state, IniOptions::Document); }

void BM_LookupOurs(benchmark::State& state)
{
    // Only the document flags are looked up, and the file is loaded before timing starts.
    const TAcceleratedIniFile ini(BenchFile().Path(), IniOptions::Document);
    const auto& lookups = Lookups();
    for (auto _ : state) {
        // Summing the lengths makes every lookup's result count.
        std::size_t total = 0;
        for (const TLookup& lookup : lookups)
            total += ini.ReadString(lookup.Section, lookup.Key, {}).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * LookupCount);
}

void BM_LookupReference(benchmark::State& state)
{
    QSettings settings(QString::fromStdString(BenchFile().Path()), QSettings::IniFormat);
    // Parsing everything before the loop leaves only the value lookups inside the timed part.
    settings.allKeys();
    const auto& lookups = Lookups();
    for (auto _ : state) {
        qsizetype total = 0;
        for (const TLookup& lookup : lookups)
            total += settings.value(lookup.Path).toString().size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * LookupCount);
}

} // namespace

// The names end in /ours and /reference so that TRatioReporter pairs them by their common stem;
// LoadReference is registered twice so that each of our load variants has its own partner.
BENCHMARK(BM_LoadSettingsOurs)->Name("IniLoad/settings/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadReference)->Name("IniLoad/settings/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocumentOurs)->Name("IniLoad/document/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadReference)->Name("IniLoad/document/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupOurs)->Name("IniLookup100k/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupReference)->Name("IniLookup100k/reference")->Unit(benchmark::kMillisecond);

// RunWithRatios prints the usual table and then the ours / reference CPU time ratios.
int main(int argc, char** argv) { return gs::bench::RunWithRatios(argc, argv); }

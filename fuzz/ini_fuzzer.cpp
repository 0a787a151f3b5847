// Feeds arbitrary bytes through the INI reader with every flag set the
// program uses, checks that saving and reading again changes nothing, and
// checks that the write-through editor changes the text the way the reader
// then sees it.
#include "core/ini/AcceleratedIniFile.h"
#include "core/ini/IniText.h"
#include "core/ini/IniWriteThrough.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

using namespace gs;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::unique_ptr<TAcceleratedIniFile> Read(const std::string& bytes, TIniOptions options, bool overwrite)
{
    options.LoadNow = true;
    auto ini = std::make_unique<TAcceleratedIniFile>(std::string(), options);
    std::istringstream in(bytes);
    ini->LoadFromStream(in, overwrite);
    return ini;
}

// Every typed read of every key, so that the value converters see the input too.
void ReadEverything(const TAcceleratedIniFile& ini)
{
    TStrings sections;
    ini.ReadSections(sections);
    for (const std::string& section : sections) {
        TStrings keys;
        ini.ReadSection(section, keys);
        for (const std::string& key : keys) {
            ini.ReadString(section, key, {});
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
            ini.ReadFloat(section, key, 0);
            ini.ReadDateTime(section, key, 0);
            ini.ReadTime(section, key, 0);
            ini.ReadPoint(section, key, {});
            ini.ReadRect(section, key, {});
            ini.ReadColor(section, key, 0);
        }
    }
}

void CheckRoundTrip(const std::string& bytes)
{
    const TIniOptions flagSets[] = {IniOptions::Settings, IniOptions::Document, IniOptions::Language,
                                    IniOptions::DefinitionSource, IniOptions::DefinitionCache};
    for (const TIniOptions& options : flagSets) {
        for (const bool overwrite : {false, true}) {
            auto ini = Read(bytes, options, overwrite);
            // A second read of the same bytes merges into, or collides with, the first.
            std::istringstream again(bytes);
            ini->LoadFromStream(again, overwrite);
            ReadEverything(*ini);
            const std::string text = ini->GetText({});
            Check(Read(text, options, overwrite)->GetText({}) == text);
        }
    }
}

void CheckEditor(const std::string& bytes)
{
    const IniText::TDecoded decoded = IniText::Decode(bytes);
    const auto reread = [&](const TIniTextEditor& editor) {
        return Read(IniText::Encode(editor.Text(), decoded.Encoding), IniOptions::Document, false);
    };
    TIniTextEditor editor{std::string(decoded.Text())};
    editor.SetValue("Fuzz", "Key", "value = 1");
    Check(reread(editor)->ReadString("fuzz", "key", "") == "value = 1");
    editor.DeleteKey("FUZZ", "KEY");
    Check(!reread(editor)->KeyExists("Fuzz", "Key"));
    editor.EraseSection("fuzz");
    Check(!reread(editor)->SectionExists("Fuzz"));
}

void CheckEditorLines(const std::string& bytes)
{
    TStrings lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const TIniOptions& options : {IniOptions::Settings, IniOptions::Document}) {
        auto ini = Read({}, options, false);
        ini->LoadFromStrings(lines);
        ReadEverything(*ini);
        ini->GetText("header\\nline");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(bytes);
    CheckEditor(bytes);
    CheckEditorLines(bytes);
    return 0;
}

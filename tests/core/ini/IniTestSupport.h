#pragma once

#include "core/ini/AcceleratedIniFile.h"
#include "support/DebugLogRecording.h"

#include <memory>
#include <sstream>
#include <string>

namespace gs::test {

// INI tests watch the debug log.
using IniTestBase = DebugLogTest;

// An INI file with the given flags and no file, filled from bytes.
inline std::unique_ptr<TAcceleratedIniFile> ParseIni(const std::string& bytes, TIniOptions options = IniOptions::Document,
                                                     bool overwrite = false)
{
    options.LoadNow = true; // nothing to load, and no "Appending" message
    auto ini = std::make_unique<TAcceleratedIniFile>(std::string(), options);
    std::istringstream in(bytes);
    ini->LoadFromStream(in, overwrite);
    return ini;
}

// The content in one line, as saved but without the empty lines: "[A] k=v [B] x=1".
inline std::string Dump(const TAcceleratedIniFile& ini)
{
    TStrings lines;
    ini.GetStrings(lines);
    std::string text;
    for (const std::string& line : lines) {
        if (!line.empty())
            text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

} // namespace gs::test

#pragma once

#include "core/base/DebugLog.h"
#include "core/ini/AcceleratedIniFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace gs::test {

// Collects what the debug log shows in debug mode.
struct RecordingSink : DebugSink {
    std::vector<std::string> Messages, Important;
    void DebugMessage(const std::string& text) override { Messages.push_back(text); }
    void DebugMessageImportant(const std::string& text) override { Important.push_back(text); }
    void DocumentWriteLog(const std::string&) override {}
};

// Puts the debug log in debug mode with a recording sink for one test.
class IniTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        DebugLog::Reset();
        DebugLog::SetDebugMode(true);
        DebugLog::SetSink(&FSink);
    }
    void TearDown() override { DebugLog::Reset(); }
    RecordingSink FSink;
};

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

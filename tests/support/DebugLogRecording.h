#pragma once

#include "core/base/DebugLog.h"

#include <gtest/gtest.h>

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
class DebugLogTest : public ::testing::Test {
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

} // namespace gs::test

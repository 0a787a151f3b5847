#pragma once

#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentPreferences.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs::test {

// Records what documents ask of the main window and the rest of the program.
struct RecordingDocumentHost : TDocumentHost {
    std::vector<std::string> Calls;
    std::vector<std::string> TextMessages;
    const TSkinFile* Active = nullptr;
    bool SaveAsResult = false;

    void NotifyModification(TSkinFile&) override { Calls.push_back("NotifyModification"); }
    bool IsActiveDocument(const TSkinFile& document) const override { return &document == Active; }
    void SendTextMessage(const std::string& text) override { TextMessages.push_back(text); }
    bool SaveDocumentAs(TSkinFile&) override
    {
        Calls.push_back("SaveDocumentAs");
        return SaveAsResult;
    }
    void SaveBegins(TSkinFile&) override { Calls.push_back("SaveBegins"); }
    void SaveEnded(TSkinFile&, const std::string& caption) override { Calls.push_back("SaveEnded " + caption); }
    void RefreshSectionEntry(TSkinFile&, const std::string& section) override { Calls.push_back("Refresh " + section); }
    void ReloadPreviews(TSkinFile&) override { Calls.push_back("ReloadPreviews"); }
};

// Documents read their definitions from data/English and report to a
// recording host; both are reset around every test.
class DocumentTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearDefinitions();
        FPreferences.CacheDefinitions = false; // never a cache file in the source tree
        TDefinitionEnvironment environment;
        environment.DefinitionsFolder = DataPath("English").string() + "/";
        environment.VersionText = "0.0.0.0";
        environment.Preferences = &FPreferences;
        SetDefinitionEnvironment(environment);
        SetDocumentHost(&FHost);
    }
    void TearDown() override
    {
        SetDocumentHost(nullptr);
        ClearDefinitions();
        SetDefinitionEnvironment({});
    }

    TempDir FDir;
    TDocumentPreferences FPreferences;
    RecordingDocumentHost FHost;
};

} // namespace gs::test

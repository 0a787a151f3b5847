#pragma once

#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentPreferences.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs::test {

// Records what documents report and ask for, standing in for the main
// window and the list of open documents. Documents report to it once
// connected (Connect).
struct RecordingDocumentHost : TDocumentListener, TDocumentDialogs, TTextCommandSender {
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

    void Connect(TSkinFile& document) { document.Connect({this, this, this}); }
};

// Documents read their definitions from data/English, reset around every
// test; a recording host is at hand for the documents connected to it.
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
    }
    void TearDown() override
    {
        ClearDefinitions();
        SetDefinitionEnvironment({});
    }

    TempDir FDir;
    TDocumentPreferences FPreferences;
    RecordingDocumentHost FHost;
};

} // namespace gs::test

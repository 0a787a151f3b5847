#pragma once

#include "core/app/FolderTable.h"
#include "core/app/SkinManager.h"
#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/AppTestSupport.h"
#include "support/DocumentTestSupport.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gs::test {

// Document windows as the list of open documents sees them: each call is
// recorded by the file name of its document; windows that refuse to close
// are named in Refusing, and a window that closes removes its document as
// the real one does.
struct RecordingWindows : TDocumentWindowFactory {
    TSkinManager* Manager = nullptr;
    std::vector<std::string> Calls;
    std::set<const TSkinFile*> Refusing;
    bool FailFinish = false;
    int Changes = 0;

    static std::string NameOf(const TSkinFile& document) { return ExtractFileName(document.SourceFileName()); }
    void CreateDocumentWindow(TSkinFile& document) override { Calls.push_back("create " + NameOf(document)); }
    void FinishDocumentWindow(TSkinFile& document) override
    {
        Calls.push_back("finish " + NameOf(document));
        if (FailFinish)
            throw Exception("The panels could not be made");
    }
    bool CloseDocumentWindow(TSkinFile& document) override
    {
        Calls.push_back("close " + NameOf(document));
        if (Refusing.count(&document) > 0)
            return false;
        Manager->Remove(document);
        return true;
    }
    void DiscardDocumentWindow(TSkinFile& document) override { Calls.push_back("discard " + NameOf(document)); }
    void BringToFront(TSkinFile& document) override { Calls.push_back("front " + NameOf(document)); }
    void DocumentsChanged() override { ++Changes; }
};

// A list of open documents on a settings file, a temporary folder and a
// templates folder of its own, with a scripted user and recorded windows.
class SkinManagerTestBase : public DocumentTestBase {
protected:
    void SetUp() override
    {
        DocumentTestBase::SetUp();
        std::filesystem::create_directories(FDir.File("temp"));
        std::filesystem::create_directories(FDir.File("templates"));
        std::filesystem::copy_file(DataPath("Template/empty.ico"), FDir.File("templates/empty.ico"));
        FFolders.SetPath(Folder::TEMP, FDir.File("temp") + "/");
        FFolders.SetPath(Folder::TEMPLATES, FDir.File("templates") + "/");
        FSettingsFile = std::make_unique<TAcceleratedIniFile>(FDir.File("gsm.ini"), IniOptions::Settings);
        FManager = std::make_unique<TSkinManager>(*FSettingsFile, FFolders, FPrompt, FWindows, &FHost, &FHost);
        FWindows.Manager = FManager.get();
    }
    void TearDown() override
    {
        FManager.reset();
        DocumentTestBase::TearDown();
    }

    // An icon file in the test's folder with formats 32 x 32 at 32 bits,
    // 16 x 16 at 32 bits and 16 x 16 at 8 bits.
    std::string MakeIcon(const std::string& name)
    {
        const std::string path = FDir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteSolidIcon(path, {{16, 8}, {16, 32}, {32, 32}});
        return path;
    }

    // [OpenedSkins] as written to disk, in key order.
    std::vector<std::string> OpenedSkinsOnDisk() const
    {
        TAcceleratedIniFile written(FDir.File("gsm.ini"), IniOptions::Settings);
        TStrings keys;
        written.ReadSection(OpenedSkinsSection, keys);
        std::vector<std::string> names;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            EXPECT_EQ(keys[index], std::to_string(index));
            names.push_back(written.ReadString(OpenedSkinsSection, keys[index], {}));
        }
        return names;
    }

    // The work folders under the temporary folder, by name.
    std::set<std::string> WorkFolders() const
    {
        std::set<std::string> folders;
        for (const auto& entry : std::filesystem::directory_iterator(FDir.File("temp")))
            folders.insert(entry.path().filename().string());
        return folders;
    }

    TFolderTable FFolders;
    std::unique_ptr<TAcceleratedIniFile> FSettingsFile;
    ScriptedPrompt FPrompt;
    RecordingWindows FWindows;
    std::unique_ptr<TSkinManager> FManager;
};

} // namespace gs::test

#pragma once

#include "core/app/Application.h"
#include "core/app/InstanceChannel.h"
#include "core/app/SkinManager.h"
#include "core/base/DebugLog.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/shell/DocumentWindows.h"
#include "gui/shell/FileCommands.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ProgramAssembly.h"
#include "support/AppTestSupport.h"
#include "support/ShellFakes.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gs::test {

// Runs the event loop until `done` holds or five seconds pass: for what an
// outside program or a watch brings back later.
inline bool WaitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// File dialogs that answer from a script: each answer is the files chosen
// (none for Cancel) and the filter in force. The requests are recorded.
struct ScriptedDialogs : FileDialogs {
    std::vector<FileDialogRequest> Requests;
    std::deque<FileDialogAnswer> Answers;

    FileDialogAnswer Next(const FileDialogRequest& request)
    {
        Requests.push_back(request);
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.Caption;
            return {};
        }
        FileDialogAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    FileDialogAnswer OpenFiles(QWidget*, const FileDialogRequest& request) override { return Next(request); }
    FileDialogAnswer SaveFile(QWidget*, const FileDialogRequest& request) override { return Next(request); }
    FileDialogAnswer ChooseFolder(QWidget*, const FileDialogRequest& request) override { return Next(request); }
};

// Answers the replace confirmation from a script (No when it runs out).
struct ScriptedReplacePrompt : ReplacePrompt {
    std::vector<ReplaceQuestion> Asked;
    std::deque<PromptAnswer> Answers;
    PromptAnswer AskReplace(const ReplaceQuestion& question) override
    {
        Asked.push_back(question);
        if (Answers.empty())
            return PromptAnswer::No;
        const PromptAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

// The editor as the user meets it: an application started on a settings file
// of its own, with the program's data (definitions and the icon template)
// copied into its application folder and a temporary folder of its own, and
// a main window whose questions and dialogs answer from scripts.
class EditorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        FProgram.reset();
        if (FApplication)
            FApplication->Shutdown();
        DebugLog::Reset();
        ResetCurrentApplicationIdentity();
    }

    // Starts the application on `settings` and shows the main window.
    ProgramAssembly& Start(const std::string& settings = {}, const std::vector<std::string>& arguments = {})
    {
        namespace fs = std::filesystem;
        fs::create_directories(FDir.File("app"));
        fs::create_directories(FDir.File("temp"));
        fs::copy(DataPath("English"), FDir.File("app/English"), fs::copy_options::recursive);
        fs::copy(DataPath("Template"), FDir.File("app/Template"), fs::copy_options::recursive);
        WriteFileBytes(FDir.File("gsm.ini"), "[GENERAL]\nCacheDefinitions=0\n" + settings);
        const std::string temp = FDir.File("temp");
        FApplication = std::make_unique<Application>(
            FDir.File("app"), FDir.File("gsm.ini"), FRegistry, FShell, FInstances,
            [temp](const std::string& name) -> std::optional<std::string> {
                if (name == "TEMP")
                    return temp;
                return std::nullopt;
            });
        FApplication->Startup(arguments);
        ProgramSeams seams{&FReplace, &FDialogs};
        seams.WatchMethod = FWatchMethod;
        FProgram = std::make_unique<ProgramAssembly>(*FApplication, FPrompt, seams);
        FWindow = &FProgram->Window();
        FWindow->resize(1000, 800);
        FWindow->show();
        return *FProgram;
    }

    QAction* Action(const char* name) const
    {
        QAction* action = FWindow->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    void Trigger(const char* name) const
    {
        QAction* action = Action(name);
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QApplication::processEvents();
    }
    // A copy of a test file in the test's folder.
    std::string CopyOf(const std::string& relative, const std::string& name)
    {
        std::filesystem::copy_file(TestDataPath(relative), FDir.File(name));
        return FDir.File(name);
    }
    // The settings as the program wrote them to disk: [OpenedSkins] in key order.
    std::vector<std::string> OpenedSkins() const
    {
        TAcceleratedIniFile written(FDir.File("gsm.ini"), IniOptions::Settings);
        std::vector<std::string> keys;
        written.ReadSection("OpenedSkins", keys);
        std::vector<std::string> names;
        for (const std::string& key : keys)
            names.push_back(written.ReadString("OpenedSkins", key, {}));
        return names;
    }
    // The recent files, entry 0 first, up to the first gap.
    std::vector<std::string> RecentFiles() const
    {
        std::vector<std::string> files;
        for (int n = 0;; ++n) {
            const std::string file = FApplication->Settings().ReadString("RecentlyUsed", "File" + std::to_string(n), "");
            if (file.empty())
                return files;
            files.push_back(file);
        }
    }

    TempDir FDir;
    FakeRegistry FRegistry;
    RecordingShell FShell;
    NoInstanceChannel FInstances;
    ScriptedPrompt FPrompt;
    ScriptedDialogs FDialogs;
    ScriptedReplacePrompt FReplace;
    // How the windows of the next Start watch their work folders.
    FolderWatch::Method FWatchMethod = FolderWatch::Method::Notify;
    std::unique_ptr<Application> FApplication;
    std::unique_ptr<ProgramAssembly> FProgram;
    // The frame of FProgram.
    MainWindow* FWindow = nullptr;
};

} // namespace gs::test

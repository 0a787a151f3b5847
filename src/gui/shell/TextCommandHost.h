#pragma once

#include "core/app/TextCommands.h"

#include <QString>

class QWidget;

#include <memory>
#include <string>

namespace gs {

class DocumentWindows;
class FileCommands;
class PreferencesRunner;
class TSkinManager;
class TextCommandServer;

// The program's end of the text commands: the local server other programs
// reach, the dispatcher that reads their commands, and what each command
// does in the windows. Commands that arrive while a modal dialog is
// open wait until it closes, so that no document is closed under a dialog
// that writes into it.
class TextCommandHost final : public TTextCommandWindow {
public:
    // `frame` is placed, raised and closed by the commands; `preferences`
    // is the runner the Tools menu uses; `version` is what "GetVersion" reports.
    TextCommandHost(QWidget& frame, TSkinManager& manager, DocumentWindows& windows, FileCommands& files,
                    PreferencesRunner& preferences, TVersionInfo version);
    ~TextCommandHost() override;

    // Starts accepting commands on the socket; false when another instance
    // listens there or the socket cannot be made.
    bool Listen(const QString& socketPath);
    TTextCommandDispatcher& Dispatcher() { return *FDispatcher; }

    bool HasDocument() const override;
    void SelectSection(const std::string& section) override;
    void SelectKey(const std::string& section, const std::string& key) override;
    void SetKey(const std::string& section, const std::string& key, const std::string& value) override;
    std::string GetKey(const std::string& section, const std::string& key) override;
    void ReloadImages() override;
    void Repaint() override;
    void ShowPreferences() override;
    void OpenFile(const std::string& path) override;
    void CloseDocument() override;
    void SaveDocument() override;
    void AddSection(const std::string& section) override;
    bool SectionExists(const std::string& section) override;
    bool KeyExists(const std::string& section, const std::string& key) override;
    void Shutdown() override;
    void NewDocument() override;
    std::string OpenedDocumentName() override;
    int ShowMessage(int style, const std::string& caption, const std::string& text) override;
    void SetWindowBounds(const TWindowBounds& bounds) override;
    void BringToFront() override;

private:
    QWidget& FFrame;
    TSkinManager& FManager;
    DocumentWindows& FWindows;
    FileCommands& FFiles;
    PreferencesRunner& FPreferences;
    std::unique_ptr<TextCommandServer> FServer;
    std::unique_ptr<TTextCommandDispatcher> FDispatcher;
};

} // namespace gs

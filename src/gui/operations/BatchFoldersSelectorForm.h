#pragma once

#include "core/operations/BatchFoldersSelection.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace gs {

class Application;
class FileDialogs;

// Asks for the source and target folders of a batch command, offering the
// folders used recently; every rule lives in TBatchFoldersSelection. The
// histories are written back when the window is destroyed, however it closed.
class TBatchFoldersSelectorForm : public QDialog {
    Q_OBJECT

public:
    TBatchFoldersSelectorForm(Application& application, FileDialogs& dialogs, QWidget* parent = nullptr);
    ~TBatchFoldersSelectorForm() override;

    // Shows the window modally; true when it was closed with "Next >".
    bool Execute();
    // The folders chosen, each with a trailing path delimiter.
    std::string SourceFolder() const { return FSelection.SourceFolder(); }
    std::string TargetFolder() const { return FSelection.TargetFolder(); }

    QComboBox* SourceCombo() const { return FSourceCombo; }
    QComboBox* TargetCombo() const { return FTargetCombo; }
    QPushButton* NextButton() const { return FNext; }

    void done(int result) override;

private:
    QGroupBox* MakeFolderBox(const char* name, const QString& caption, QComboBox*& combo, const char* comboName,
                             const char* buttonName, const std::vector<std::string>& history,
                             const std::string& text);
    void BrowseForFolder(QComboBox* combo, const QString& caption);
    void TextsChanged();

    Application& FApplication;
    FileDialogs& FDialogs;
    TBatchFoldersSelection FSelection;
    QComboBox* FSourceCombo = nullptr;
    QComboBox* FTargetCombo = nullptr;
    QPushButton* FNext = nullptr;
};

} // namespace gs

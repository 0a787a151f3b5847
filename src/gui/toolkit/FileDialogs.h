#pragma once

#include <string>
#include <vector>

class QWidget;

namespace gs {

// What a file dialog is asked: its caption, the folder and file name it
// starts with, its filters as "description|pattern;pattern|..." and the
// 1-based filter chosen at first.
struct FileDialogRequest {
    std::string Caption;
    std::string Folder;
    std::string FileName;
    std::string Filter;
    int FilterIndex = 1;
    // Added by the dialog to a name typed without an extension; empty: none.
    std::string DefaultSuffix;
};

// What the user chose: the files (empty when cancelled) and the 1-based
// filter in force.
struct FileDialogAnswer {
    std::vector<std::string> Files;
    int FilterIndex = 1;
};

// The file dialogs of the windows. The editor shows Qt's dialogs; tests
// answer from a script, so that no modal dialog ever waits for a user.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Existing files to open, several at once.
    virtual FileDialogAnswer OpenFiles(QWidget* parent, const FileDialogRequest& request) = 0;
    // One file to write. The dialog itself does not ask about replacing an
    // existing file: the caller decides.
    virtual FileDialogAnswer SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // An existing folder (the request's Folder is where the browser starts;
    // its filter is unused). Files holds the folder, or nothing on Cancel.
    virtual FileDialogAnswer ChooseFolder(QWidget* parent, const FileDialogRequest& request) = 0;
};

// Qt's file dialogs, showing each filter's description as it is written.
class QtFileDialogs : public FileDialogs {
public:
    FileDialogAnswer OpenFiles(QWidget* parent, const FileDialogRequest& request) override;
    FileDialogAnswer SaveFile(QWidget* parent, const FileDialogRequest& request) override;
    FileDialogAnswer ChooseFolder(QWidget* parent, const FileDialogRequest& request) override;
};

} // namespace gs

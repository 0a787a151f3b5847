/*
 * Asks for the name an icon is saved under. The dialog texts are built once, from the frame's
 * window texts. Each Ask() runs the save dialog, then the replace question, and only then records
 * the folder. Ask() returns an empty string when the user cancels either step.
 */
#include "gui/shell/SaveAsQuestion.h"

#include "core/app/Application.h"
#include "core/app/MainCommands.h"
#include "core/app/RecentFiles.h"
#include "core/app/SkinManager.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/FileDialogs.h"

#include <QDir>

namespace gs {

SaveAsQuestion::SaveAsQuestion(Application& application, FileDialogs& dialogs, TFileReplacer& replacer,
                               QWidget& dialogParent)
    : FApplication(application), FDialogs(dialogs), FReplacer(replacer), FParent(dialogParent),
      FDialog(LocalFileDialog(WindowTexts(application, MainWindowClass), "SaveDialog", "Save As",
                              SaveIconDialogFilter()))
{
}

std::string SaveAsQuestion::Ask(const TSkinFile& document)
{
    TCustomIniFile& settings = FApplication.Settings();
    const std::string proposal = SaveAsProposal(document);
    std::string folder = ExtractFilePath(TIconSourceName::Parse(proposal).File);
    // When the proposed name has no folder, the folder PrepareOpenDialog picks for "ico" is used
    // instead, with the current directory passed as its default.
    if (folder.empty())
        folder = PrepareOpenDialog(settings, FApplication.Folders(), "ico", QDir::currentPath().toStdString()).Folder;
    const FileDialogAnswer answer =
        FDialogs.SaveFile(&FParent, {FDialog.Caption, folder, ExtractFileName(proposal), FDialog.Filter,
                                     SaveIconDialogFilterIndex(proposal), "ico"});
    if (answer.Files.empty())
        return {};
    const std::string name = IconSaveName(answer.Files.front());
    // Earlier answers are cleared, so an "all" answer from another operation cannot skip this
    // question.
    FReplacer.ResetReplaceAnswers();
    if (!FReplacer.MayReplace(name, false))
        return {};
    // The folder is remembered only after the user has agreed to write there.
    RememberDialogFolder(settings, name, "ico");
    return name;
}

} // namespace gs

/*
 * Shows Qt's file dialogs behind the FileDialogs interface. Open and save share Run, which builds
 * a dialog from a FileDialogRequest and turns the user's choice into a FileDialogAnswer.
 * ChooseFolder builds its own folder-only dialog. Filters arrive as the "description|pattern;..."
 * string, are split by SplitDialogFilter and are rebuilt in Qt's "description (patterns)" form.
 * Filter indexes are 1-based in both the request and the answer, and returned paths use the
 * platform's native separators.
 */
#include "gui/toolkit/FileDialogs.h"

#include "core/app/MainCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace gs {

namespace {

// Qt reads the patterns from the last parentheses of a filter and hides them
// with HideNameFilterDetails, so the user sees the description unchanged.
QStringList NameFilters(const std::string& filter)
{
    // For example, an entry "Icons" with patterns "*.ico" and "*.icl" becomes "Icons (*.ico
    // *.icl)".
    QStringList filters;
    for (const TDialogFilter& entry : SplitDialogFilter(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.Patterns)
            patterns << QString::fromStdString(pattern);
        filters << QString::fromStdString(entry.Description) + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

FileDialogAnswer Run(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString::fromStdString(request.Caption));
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? "OpenDialog" : "SaveDialog");
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    // DontConfirmOverwrite leaves the question of replacing a file to the caller of SaveFile.
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(request.Filter);
    dialog.setNameFilters(filters);
    // An index outside 1..count selects nothing here and leaves the dialog's own choice.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    if (!request.Folder.empty())
        dialog.setDirectory(QString::fromStdString(request.Folder));
    if (!request.FileName.empty())
        dialog.selectFile(QString::fromStdString(request.FileName));
    if (!request.DefaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.DefaultSuffix));
    FileDialogAnswer answer;
    // A cancelled dialog answers with no files and the requested filter index unchanged.
    answer.FilterIndex = request.FilterIndex;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    for (const QString& file : dialog.selectedFiles())
        answer.Files.push_back(QDir::toNativeSeparators(file).toStdString());
    // indexOf gives -1 for a filter not in the list, which makes 0 here. Otherwise the 0-based
    // position plus one is returned, so the third filter gives 3.
    answer.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return answer;
}

} // namespace

FileDialogAnswer QtFileDialogs::OpenFiles(QWidget* parent, const FileDialogRequest& request)
{
    return Run(parent, request, QFileDialog::AcceptOpen);
}

FileDialogAnswer QtFileDialogs::SaveFile(QWidget* parent, const FileDialogRequest& request)
{
    return Run(parent, request, QFileDialog::AcceptSave);
}

FileDialogAnswer QtFileDialogs::ChooseFolder(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, QString::fromStdString(request.Caption));
    dialog.setObjectName("FolderDialog");
    dialog.setFileMode(QFileDialog::Directory);
    // ShowDirsOnly hides files, so only folders can be browsed and chosen.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // An empty start is the user's home, the nearest thing to the desktop root.
    dialog.setDirectory(request.Folder.empty() ? QDir::homePath() : QString::fromStdString(request.Folder));
    FileDialogAnswer answer;
    // Only the first selected entry is returned. A cancel or an empty selection leaves Files
    // empty.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        answer.Files.push_back(QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString());
    return answer;
}

} // namespace gs

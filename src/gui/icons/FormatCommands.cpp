/*
 * Carries out two commands on one format's "Image" picture: exporting it to a file the user picks,
 * and putting it on the clipboard. Export first checks that a picture exists. It then sets the
 * save dialog's start folder from the settings, asks for a file and builds the final name from the
 * chosen filter. The replacer decides on any existing file, the picture is read again and written,
 * and the folder is remembered. The clipboard path needs no dialog and sends the picture together
 * with its file path.
 */
#include "gui/icons/FormatCommands.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/IconFormatList.h"
#include "core/app/MainCommands.h"
#include "core/app/RecentFiles.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/services/DocumentServices.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/QtClipboard.h"

#include <QDir>

namespace gs {

namespace {

// Joins the export filters with "|" only between them: filters A and B give "A|B", and an empty
// list gives an empty string.
std::string JoinedFilters()
{
    std::string joined;
    for (const std::string& filter : ExportImageFilters())
        joined += (joined.empty() ? "" : "|") + filter;
    return joined;
}

} // namespace

bool ExportFormatAsImage(QWidget* parent, TSkinFile& document, const std::string& section,
                         DocumentServices& services)
{
    // Without a picture no dialog is shown at all.
    if (document.GetImage(section, "Image") == nullptr)
        return false;
    TCustomIniFile& settings = services.App.Settings();
    // Until a picture folder is remembered, the dialog starts beside the icon.
    const std::string folder = DocumentFolder(document);
    const TDialogStart start = PrepareOpenDialog(settings, services.App.Folders(), "bmp",
                                                 folder.empty() ? QDir::currentPath().toStdString() : folder);
    const FileDialogTexts dialog =
        LocalFileDialog(WindowTexts(services.App, "TIconSelectorForm"), "SaveDialog", "Save As", JoinedFilters());
    const FileDialogAnswer answer = services.Dialogs.SaveFile(
        parent, {dialog.Caption, start.Folder, document.GetTitle(TitleDisplayName), dialog.Filter, ExportDefaultFilter, {}});
    if (answer.Files.empty())
        return false;
    // Only the first chosen file counts; its name is combined with the index of the filter the
    // user picked.
    const std::string fileName = ExportImageFileName(answer.Files.front(), answer.FilterIndex);
    // Earlier replace answers are cleared, so this export asks about an existing file afresh.
    services.Replacer.ResetReplaceAnswers();
    if (!services.Replacer.MayReplace(fileName, false))
        return false;
    // Read again: the picture may have changed while the dialog was open.
    const TBitmap* picture = document.GetImage(section, "Image");
    if (picture == nullptr)
        return false;
    // A write that throws is told to the user under the application's title; a plain false from
    // the writer returns silently.
    try {
        if (!SaveBitmapToFile(PictureForExport(*picture, fileName), fileName, CurrentImageWriteOptions(), false))
            return false;
    } catch (const std::exception& error) {
        services.Prompt.Tell(error.what(), services.App.Identity().Title(), PromptIcon::Error);
        return false;
    }
    // The folder is remembered only after a successful write, so a failed or refused export leaves
    // the next dialog's start unchanged.
    RememberDialogFolder(settings, fileName, "bmp");
    return true;
}

bool CopyFormatToClipboard(TSkinFile& document, const std::string& section)
{
    const TBitmap* picture = document.GetImage(section, "Image");
    if (picture == nullptr)
        return false;
    // The clipboard gets both the clipboard form of the picture and the path of the format's
    // picture file.
    PutPictureOnClipboard(PictureForClipboard(*picture), FormatPictureFile(document, section));
    return true;
}

} // namespace gs

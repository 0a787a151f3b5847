/*
 * Opens a file or web address through xdg-open and, when that cannot work, tells the user why
 * through the given prompt. ShellOpen checks a local file first: it must exist, and when the
 * desktop reports an empty default application it is handed to TellNoProgramFor instead of being
 * started. TellNoProgramFor either shows the plain association error or, for pictures the image
 * editors can handle, a picture-specific message followed by the image-editors callback.
 */
#include "gui/toolkit/ShellOpen.h"

#include "core/app/ImageEditors.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "platform/DesktopApplications.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace gs {

namespace {

void TellNotAssociated(const std::string& file, UserPrompt& prompt)
{
    // The extension of the file is filled into the localized text as its only placeholder value.
    prompt.Tell(FillInText(LocalText(GeneralText::zqFileTypeNotAssociatedText), {ExtractFileExt(file)}),
                LocalText(GeneralText::zqFileTypeNotAssociatedTitle), PromptIcon::Error);
}

} // namespace

bool ShellOpen(const std::string& target, UserPrompt& prompt, const ImageEditorsOpener& showImageEditors)
{
    const QString text = QString::fromStdString(target);
    // fromUserInput turns a bare path into a file URL and leaves other input as a web address, so
    // only the local case is checked against the disk.
    const QUrl url = QUrl::fromUserInput(text);
    if (url.isLocalFile()) {
        const std::string file = url.toLocalFile().toStdString();
        if (!QFileInfo::exists(url.toLocalFile())) {
            prompt.Tell(LocalText(GeneralText::zqMainLoadParamNotFound),
                        LocalText(GeneralText::zqMainNoFileWarningTitle), PromptIcon::Error);
            return false;
        }
        // xdg-open starts even for a type nothing opens, and then shows
        // nothing: ask the desktop first.
        const std::optional<std::string> application = DefaultApplicationOf(file);
        // An empty answer means the desktop knows the type but has no program for it; no answer at
        // all (the query failed or timed out) falls through and xdg-open is tried anyway.
        if (application && application->empty()) {
            TellNoProgramFor(file, prompt, showImageEditors);
            return false;
        }
    }
    if (QProcess::startDetached("xdg-open", {text}))
        return true;
    TellNotAssociated(target, prompt);
    return false;
}

void TellNoProgramFor(const std::string& file, UserPrompt& prompt, const ImageEditorsOpener& showImageEditors)
{
    if (!IsEditorPictureFile(file)) {
        TellNotAssociated(file, prompt);
        return;
    }
    prompt.Tell(LocalText(GeneralText::zqImageFormatNotAssociatedText),
                LocalText(GeneralText::zqImageFormatNotAssociatedTitle), PromptIcon::Error);
    // The callback is optional; an empty one only skips opening the editors list after the
    // message.
    if (showImageEditors)
        showImageEditors();
}

} // namespace gs

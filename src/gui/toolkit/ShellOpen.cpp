#include "gui/toolkit/ShellOpen.h"

#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace gs {

bool ShellOpen(const std::string& target, UserPrompt& prompt)
{
    const QString text = QString::fromStdString(target);
    const QUrl url = QUrl::fromUserInput(text);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        prompt.Tell(LocalText(GeneralText::zqMainLoadParamNotFound), LocalText(GeneralText::zqMainNoFileWarningTitle),
                    PromptIcon::Error);
        return false;
    }
    if (QProcess::startDetached("xdg-open", {text}))
        return true;
    prompt.Tell(FillInText(LocalText(GeneralText::zqFileTypeNotAssociatedText), {ExtractFileExt(target)}),
                LocalText(GeneralText::zqFileTypeNotAssociatedTitle), PromptIcon::Error);
    return false;
}

} // namespace gs

/*
 * Implements the commands that import a picture into an icon. A picture from a file or the
 * clipboard goes to TPictureImportHost::ImportPicture, which writes the chosen format sections
 * into the document. The new-icon commands open an untitled icon through the skin manager, and
 * ImportIntoNewIcon then erases every format section the import did not write. Failures are told
 * through UserPrompt and returned as a TNewIconOutcome or false.
 */
#include "core/app/PictureImport.h"

#include "core/app/ApplicationIdentity.h"
#include "core/app/FileOpening.h"
#include "core/app/IconFormatList.h"
#include "core/app/SkinManager.h"
#include "core/base/FileServices.h"
#include "core/base/DebugLog.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/operations/ClipboardSource.h"

#include <algorithm>

namespace gs {

namespace {

TSkinFile* OpenNewIcon(TSkinManager& manager) { return manager.Open(UntitledIconName(NextUntitledNumber())); }

// Imports into a new icon, which then holds exactly the formats written.
TNewIconOutcome ImportIntoNewIcon(TSkinFile& document, const TPicture& picture, TPictureImportHost& host)
{
    const std::vector<std::string> written = host.ImportPicture(document, picture);
    if (written.empty())
        return TNewIconOutcome::Cancelled;
    bool dropped = false;
    // A section is erased only when no written name matches it exactly; an empty icon with three
    // formats and an import writing one keeps that one. The window is refreshed only when
    // something was erased.
    for (const std::string& section : IconFormatSections(document))
        if (std::find(written.begin(), written.end(), section) == written.end()) {
            document.EraseSection(section);
            dropped = true;
        }
    if (dropped)
        host.FormatsChanged(document);
    return TNewIconOutcome::Imported;
}

void TellNoPicture(UserPrompt& prompt)
{
    prompt.Tell(LocalText(GeneralText::tgClipboardDoesNotContainBitmap), CurrentApplicationIdentity().Title(),
                PromptIcon::Information);
}

} // namespace

bool LoadPictureOrTell(const std::string& file, TPicture& picture, UserPrompt& prompt)
{
    try {
        // A picture that reads but has an empty bitmap gets the same message as a read error.
        // Other exception types are not caught here, and `picture` stays untouched on failure.
        TPicture read = ReadPictureFile(file);
        if (!read.Bitmap.Empty()) {
            picture = std::move(read);
            return true;
        }
    } catch (const EImageFileError& error) {
        DebugMessage(error.what());
    }
    prompt.Tell(FillInText("The picture %s could not be read.", {file}), CurrentApplicationIdentity().Title(),
                PromptIcon::Error);
    return false;
}

TNewIconOutcome NewIconFromImageFile(const std::string& file, TSkinManager& manager, TPictureImportHost& host,
                                     UserPrompt& prompt)
{
    TPicture picture;
    // The file is loaded before the icon is opened, so an unreadable file leaves no empty document
    // behind.
    if (!LoadPictureOrTell(file, picture, prompt))
        return TNewIconOutcome::NoPicture;
    // Only the document this opening returned is touched: a failed opening
    // leaves whatever else is open (and active) alone.
    TSkinFile* document = OpenNewIcon(manager);
    if (document == nullptr)
        return TNewIconOutcome::NotOpened;
    const TNewIconOutcome outcome = ImportIntoNewIcon(*document, picture, host);
    if (outcome == TNewIconOutcome::Cancelled)
        host.CloseDocument(*document);
    return outcome;
}

TNewIconOutcome NewIconFromClipboard(const ClipboardSource& clipboard, TSkinManager& manager,
                                     TPictureImportHost& host, UserPrompt& prompt)
{
    // Unlike the file command, the icon opens first here, so a clipboard without a picture leaves
    // that empty icon open.
    TSkinFile* document = OpenNewIcon(manager);
    if (document == nullptr)
        return TNewIconOutcome::NotOpened;
    TBitmap picture;
    if (PictureFromClipboard(clipboard, picture) == ClipboardPictureOrigin::None) {
        TellNoPicture(prompt);
        return TNewIconOutcome::NoPicture;
    }
    return ImportIntoNewIcon(*document, picture, host);
}

bool ImportFromClipboard(TSkinFile& document, const ClipboardSource& clipboard, TPictureImportHost& host,
                         UserPrompt& prompt)
{
    TBitmap picture;
    if (PictureFromClipboard(clipboard, picture) == ClipboardPictureOrigin::None) {
        TellNoPicture(prompt);
        return false;
    }
    return !host.ImportPicture(document, picture).empty();
}

} // namespace gs

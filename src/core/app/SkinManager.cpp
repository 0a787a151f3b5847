/*
 * Keeps the list of open icon documents: each name is converted into a work document in its own
 * folder under TEMP, loaded as a TSkinFile owned by an entry of FEntries, and given a window
 * through the window factory. Open runs the recovery question, conversion, reading, list entry,
 * window creation and finishing in that order, and a failure undoes the steps already done and
 * tells the user. Each addition, rename or removal rewrites the OpenedSkins settings section and
 * calls DocumentsChanged. FActive is null or points at a listed document and is cleared whenever
 * that entry leaves. Freeing a document deletes its work folder unless the caller keeps it, as
 * DiscardAll and the destructor do for modified documents so that a later run can offer recovery.
 */
#include "core/app/SkinManager.h"

#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/app/IconFormatList.h"
#include "core/app/RecentFiles.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/icons/IconContainerKinds.h"
#include "core/icons/IconLibraryErrors.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/imaging/ImageFileError.h"
#include "core/imaging/ImagingErrors.h"
#include "core/operations/IconRecolouring.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace gs {

namespace fs = std::filesystem;

namespace {

// The templates new untitled icons and cursors are made from.
constexpr const char* EmptyIconTemplate = "empty.ico";
constexpr const char* EmptyCursorTemplate = "empty.cur";

// Thrown by CheckedIndexOf, so Remove, Rename and WriteUnderNewName report a document that is not
// listed.
std::string NotListedMessage(const TSkinFile& document)
{
    return FillInText("Skin %s not found in Manager. Cannot Switch", {document.FileName()});
}

// The work folder is the folder part of the work document's file name, so deleting it removes
// every file the conversion wrote for that document.
std::string WorkFolderOf(const TSkinFile& document) { return ExtractFilePath(document.FileName()); }

std::string ErrorText(const std::exception& error)
{
    // Some exceptions carry an empty what(), which would show the user a blank message box.
    const std::string text = error.what();
    return text.empty() ? std::string("Unknown error") : text;
}

// "image 2 of 3 left out" of a reader's "image 2 of 3 left out: <why>": the
// why (kinds, offsets, sizes) goes to the debug log only.
std::string WithoutReason(const std::string& problem)
{
    constexpr std::string_view LeftOut = " left out";
    // Example: "image 2 of 3 left out: bad size" finds " left out" at 12 and returns its first 21
    // characters, "image 2 of 3 left out", after logging the whole text; a text without the
    // marker, or ending with it, is returned unchanged and not logged.
    const std::size_t end = problem.find(LeftOut);
    if (end == std::string::npos || end + LeftOut.size() == problem.size())
        return problem;
    DebugMessage(problem);
    return problem.substr(0, end + LeftOut.size());
}

// Formats the reader left out, each in the sentence glyphsmith-cli warns
// with ("FILE: image 2 of 3 left out: ..."); a file damaged all over names
// the first few.
std::string LeftOutFormatsText(const std::string& name, const std::vector<std::string>& leftOut)
{
    // With 13 left-out formats, 10 lines are listed and then "... and 3 more.".
    constexpr std::size_t MaxListed = 10;
    std::string text = "Some formats of this icon cannot be read and were left out:";
    for (std::size_t i = 0; i < std::min(leftOut.size(), MaxListed); ++i)
        text += "\n" + name + ": " + WithoutReason(leftOut[i]);
    if (leftOut.size() > MaxListed)
        text += "\n... and " + std::to_string(leftOut.size() - MaxListed) + " more.";
    return text + "\n\nSaving will not bring them back. Keep a copy of the file if you need them.";
}

// Not among the language file's fixed list of texts, so shown in English.
constexpr std::string_view DamagedFileText =
    "'%s' cannot be opened: the file is damaged or is not an icon, cursor, icon library or program file. "
    "What is wrong in it is written to the debug log.";

// True for the errors of readers that found the file's content wrong, whose
// texts (kinds, offsets, sizes) mean nothing to the user.
bool IsContentError(const std::exception& error)
{
    // Any one of the four reader error types makes the file count as damaged rather than showing
    // the reader's technical text.
    return dynamic_cast<const EIconError*>(&error) != nullptr || dynamic_cast<const EICLReadError*>(&error) != nullptr ||
           dynamic_cast<const EImageFileError*>(&error) != nullptr || dynamic_cast<const ERangeError*>(&error) != nullptr;
}

// Checks run from most to least specific: a missing library icon number, then damaged content,
// then the plain error text.
std::string OpeningFailure(const std::string& name, const std::exception& error)
{
    // Reading a library reports an icon number it does not have as a bad
    // list index; the user learns which numbers there are instead.
    if (dynamic_cast<const std::out_of_range*>(&error) != nullptr)
        if (const std::string missingIcon = MissingLibraryIconText(name); !missingIcon.empty())
            return name + ":\n" + missingIcon;
    if (IsContentError(error)) {
        DebugMessage(name + ": " + ErrorText(error));
        return FillInText(DamagedFileText, {name});
    }
    return name + ":\n" + ErrorText(error);
}

} // namespace

std::string CanonicalDocumentName(const std::string& name)
{
    // Untitled names such as "Undefined1.ico" have no folder and are compared as they are.
    if (ExtractFilePath(name).empty())
        return name;
    const std::string path = TIconSourceName::Parse(name).File;
    // The error_code overloads keep a path that cannot be resolved from throwing; the
    // uncanonicalised path is then used.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    // The text after the file part (a ",N" icon number) is appended again, so "dir/../tools.icl,3"
    // keeps its ",3" after the folder is resolved.
    return (error ? path : canonical.string()) + name.substr(path.size());
}

bool IsIconDocumentName(const std::string& name)
{
    return IconContainerKindOfName(name).has_value();
}

std::string MissingLibraryIconText(const std::string& name)
{
    const TIconSourceName source = TIconSourceName::Parse(name);
    const auto kind = IconContainerKindOfName(name);
    // Only names that carry an icon number and whose container kind holds many icons can name a
    // missing icon.
    if (!source.Index || !kind || !HoldsManyIcons(*kind))
        return {};
    TIconLibrary library;
    try {
        library.LoadFromFile(source.File);
    } catch (const Exception&) {
        return {};
    }
    const std::size_t count = library.Icons().Count();
    if (*source.Index < count)
        return {};
    // The number is taken as written after the comma. Example: "tools.icl,7" in a library of 5
    // icons gives "There is no icon 7 in it: its icons are numbered 0 to 4."
    const std::string number = name.substr(source.File.size() + 1);
    const std::string numbers =
        count == 1 ? "its only icon is number 0" : "its icons are numbered 0 to " + std::to_string(count - 1);
    return FillInText("There is no icon %s in it: %s. Open it without \",%s\" to see all its icons.",
                      {number, numbers, number});
}

std::vector<std::string> UnreadableFormats(TSkinFile& document)
{
    std::vector<std::string> sections;
    for (int number = 0; number <= MaxIconFormatSection; ++number) {
        const std::string section = "Icon" + std::to_string(number);
        // A section counts only when it names an Image and that picture cannot be loaded now;
        // sections without an Image key are skipped.
        if (document.KeyExists(section, "Image") && document.GetImage(section, "Image") == nullptr)
            sections.push_back(section);
    }
    return sections;
}

std::string IconSaveName(const std::string& chosenName)
{
    const std::optional<TIconContainerKind> kind = IconContainerKindOfName(chosenName);
    // A library name is kept only when its kind holds many icons, can be written, and the name
    // carries an icon number; "tools.icl,3" stays as it is, while a name that passes neither this
    // test nor IsWritableIconFileName gets ".ico" appended.
    const bool libraryIcon = kind && HoldsManyIcons(*kind) && IconContainerKindInfo(*kind).CanWrite() &&
                             TIconSourceName::Parse(chosenName).Index;
    return IsWritableIconFileName(chosenName) || libraryIcon ? chosenName : chosenName + ".ico";
}

TSkinManager::TSkinManager(TCustomIniFile& settings, const TFolderTable& folders, UserPrompt& prompt,
                           TDocumentWindowFactory& windows, TDocumentListener* listener, TDocumentDialogs* dialogs)
    : FSettings(settings), FFolders(folders), FPrompt(prompt), FWindows(windows), FListener(listener),
      FDialogs(dialogs)
{
}

TSkinManager::~TSkinManager()
{
    for (TEntry& entry : FEntries) {
        // A modified document's work folder is kept, so opening the file again offers to recover
        // its changes.
        const bool modified = entry.Document->Modified();
        FreeDocument(std::move(entry.Document), modified);
    }
}

void TSkinManager::FreeDocument(std::unique_ptr<TSkinFile> document, bool keepWorkFolder)
{
    // The folder is read before the document is destroyed because the name comes from the
    // document.
    const std::string folder = WorkFolderOf(*document);
    document.reset();
    if (!keepWorkFolder)
        DeleteFolderTree(folder);
}

void TSkinManager::DiscardAll()
{
    // With nothing listed, the settings file is not rewritten.
    if (FEntries.empty())
        return;
    while (!FEntries.empty()) {
        std::unique_ptr<TSkinFile> document = std::move(FEntries.back().Document);
        // The entry is popped before its window is discarded, so DiscardDocumentWindow sees a
        // document that is no longer listed, as its contract requires.
        FEntries.pop_back();
        if (FActive == document.get())
            FActive = nullptr;
        FWindows.DiscardDocumentWindow(*document);
        const bool modified = document->Modified();
        FreeDocument(std::move(document), modified);
    }
    WriteOpenedSkins();
}

void TSkinManager::SetTextMessageSender(std::function<void(const std::string&)> sender)
{
    FSendTextMessage = std::move(sender);
}

void TSkinManager::SendTextMessage(const std::string& text)
{
    if (FSendTextMessage)
        FSendTextMessage(text);
}

TSkinFile* TSkinManager::Open(const std::string& name)
{
    if (TSkinFile* open = Find(name)) {
        FWindows.BringToFront(*open);
        return open;
    }
    const std::string title = CurrentApplicationIdentity().Title();
    // Rejected before recovery or conversion, so nothing is written under TEMP for a name that
    // cannot be opened.
    if (!IsIconDocumentName(name)) {
        FPrompt.Tell(LocalText(GeneralText::zqUnknownFileExtText), title, PromptIcon::Error);
        return nullptr;
    }
    std::string path;
    if (!AskRecovery(name, path))
        return nullptr;
    // A non-empty path is a work document left by an earlier run and chosen for recovery;
    // conversion is then skipped.
    const bool reused = !path.empty();
    std::unique_ptr<TSkinFile> document;
    std::vector<std::string> leftOut;
    try {
        if (!reused)
            path = ConvertForOpening(name, leftOut);
        Stopwatch watch;
        document = std::make_unique<TSkinFile>(path, DetectDocumentMode);
        document->SetSourceFileName(name);
        document->Connect({FListener, FDialogs, this});
        watch.Report("Document " + name + " read");
    } catch (const std::exception& error) {
        document.reset();
        // The folder is deleted only when this call converted it; path is still empty when the
        // conversion itself threw.
        if (!reused && !path.empty())
            DeleteFolderTree(ExtractFilePath(path));
        FPrompt.Tell(OpeningFailure(name, error), title, PromptIcon::Error);
        return nullptr;
    }
    // The document may load without being an icon document, or with no format sections at all;
    // both are refused after it has been read.
    if (document->DocumentType() != IconDocumentType || IconFormatSections(*document).empty()) {
        // A file whose header the icon reader refused has no formats to show.
        const std::string message = document->DocumentType() != IconDocumentType
                                        ? LocalText(GeneralText::zqUnknownFileExtText)
                                        : FillInText(LocalText(GeneralText::tgNoIconsInLibrary), {ExtractFileName(name)});
        document.reset();
        if (!reused)
            DeleteFolderTree(ExtractFilePath(path));
        FPrompt.Tell(message, title, PromptIcon::Error);
        return nullptr;
    }

    // The reference is taken before the unique_ptr moves into the list entry.
    TSkinFile& opened = *document;
    FActive = &opened;
    // The number comes from ++FOpenedCount before the window is made, so a failed window still
    // uses up a number; the first opening gets 1.
    FEntries.push_back({name, std::move(document), ++FOpenedCount});
    try {
        FWindows.CreateDocumentWindow(opened);
        FinishOpening(opened);
    } catch (const std::exception& error) {
        // A recovered work folder holds the user's edits of an earlier run;
        // it stays for the next attempt.
        Withdraw(opened, reused);
        // Withdraw passes reused as keepWorkFolder, so only a freshly converted folder is deleted
        // here.
        FPrompt.Tell(OpeningFailure(name, error), LocalText(GeneralText::zqMainOpenFileFailTitle), PromptIcon::Error);
        return nullptr;
    }
    FWindows.DocumentsChanged();
    // The warning comes after the window is finished, so the user sees the document behind it.
    if (!leftOut.empty())
        FPrompt.Tell(LeftOutFormatsText(name, leftOut), title, PromptIcon::Warning);
    return &opened;
}

std::string TSkinManager::ConvertForOpening(const std::string& name, std::vector<std::string>& leftOut) const
{
    const bool untitled = ExtractFilePath(name).empty();
    const bool cursor = IconContainerKindOfName(name) == TIconContainerKind::Cur;
    const char* emptyTemplate = cursor ? EmptyCursorTemplate : EmptyIconTemplate;
    // Example: "Undefined2.cur" has no folder and a cursor kind, so the source becomes empty.cur
    // in the TEMPLATES folder.
    const std::string source = untitled ? JoinPath(FFolders.Path(Folder::TEMPLATES), emptyTemplate) : name;
    return IconToDocument(source, false, FFolders.Path(Folder::TEMP), CurrentImageWriteOptions(), &leftOut);
}

bool TSkinManager::AskRecovery(const std::string& name, std::string& recovered)
{
    recovered.clear();
    // Untitled icons are made from the template: there is nothing of theirs to recover.
    if (ExtractFilePath(name).empty())
        return true;
    std::vector<std::string> left = FindWorkDocuments(name, FFolders.Path(Folder::TEMP));
    const std::vector<std::string> open = OpenWorkFolders();
    // Work folders of documents open now are not offered for recovery.
    std::erase_if(left, [&open](const std::string& document) {
        return std::find(open.begin(), open.end(), ExtractFilePath(document)) != open.end();
    });
    if (left.empty())
        return true;
    const PromptAnswer answer = FPrompt.Ask(LocalText(GeneralText::zqTegumentRecoveryText),
                                            LocalText(GeneralText::zqTegumentRecoveryTitle),
                                            PromptButtons::YesNoCancel, PromptIcon::Question);
    if (answer == PromptAnswer::Yes) {
        // Only the first leftover work document is reused; any others stay on disk.
        recovered = left.front();
        return true;
    }
    // Cancel, or any other answer than Yes or No, stops the opening.
    if (answer != PromptAnswer::No)
        return false;
    // Starting from the saved file: the stale folders would only ask again.
    for (const std::string& document : left)
        DeleteFolderTree(ExtractFilePath(document));
    return true;
}

std::vector<std::string> TSkinManager::OpenWorkFolders() const
{
    std::vector<std::string> folders;
    for (const TEntry& entry : FEntries)
        folders.push_back(WorkFolderOf(*entry.Document));
    return folders;
}

void TSkinManager::FinishOpening(TSkinFile& document)
{
    // The window is finished before the settings are written and "<SkinOpened>" is sent; a throw
    // here leaves both undone, so Open's rollback need not reverse them.
    FWindows.FinishDocumentWindow(document);
    WriteOpenedSkins();
    SendTextMessage("<SkinOpened><" + document.SourceFileName() + ">");
}

void TSkinManager::Withdraw(TSkinFile& document, bool keepWorkFolder)
{
    // Does nothing for a document that is not listed. Unlike Remove, it sends no "<SkinClosed>"
    // and adds no recent-file entry.
    const int index = IndexOf(&document);
    if (index < 0)
        return;
    std::unique_ptr<TSkinFile> owned = std::move(FEntries[static_cast<std::size_t>(index)].Document);
    FEntries.erase(FEntries.begin() + index);
    if (FActive == &document)
        FActive = nullptr;
    FWindows.DiscardDocumentWindow(document);
    FreeDocument(std::move(owned), keepWorkFolder);
    WriteOpenedSkins();
    FWindows.DocumentsChanged();
}

TSkinFile* TSkinManager::Find(const std::string& name) const
{
    // Both sides are canonicalised on every call, so each listed entry costs a filesystem lookup.
    const std::string wanted = CanonicalDocumentName(name);
    for (const TEntry& entry : FEntries)
        if (CanonicalDocumentName(entry.Name) == wanted)
            return entry.Document.get();
    return nullptr;
}

bool TSkinManager::Contains(const TSkinFile* document) const { return IndexOf(document) >= 0; }

int TSkinManager::IndexOf(const TSkinFile* document) const
{
    // Compares pointers only; a null pointer gives -1 because each listed entry owns a document.
    for (std::size_t index = 0; index < FEntries.size(); ++index)
        if (FEntries[index].Document.get() == document)
            return static_cast<int>(index);
    return -1;
}

int TSkinManager::CheckedIndexOf(const TSkinFile& document) const
{
    const int index = IndexOf(&document);
    if (index < 0)
        throw Exception(NotListedMessage(document));
    return index;
}

void TSkinManager::Remove(TSkinFile& document)
{
    const int index = CheckedIndexOf(document);
    std::unique_ptr<TSkinFile> owned = std::move(FEntries[static_cast<std::size_t>(index)].Document);
    FEntries.erase(FEntries.begin() + index);
    if (FActive == &document)
        FActive = nullptr;
    // The message and the recent-file entry read the document, so they come before FreeDocument
    // destroys it.
    SendTextMessage("<SkinClosed><" + document.SourceFileName() + ">");
    RememberRecentFile(FSettings, {document.GetTitle(TitleDisplayName), document.SourceFileName(),
                                   RecentGlyphOfKind(document.DocumentType())});
    FreeDocument(std::move(owned), false);
    WriteOpenedSkins();
    FWindows.DocumentsChanged();
}

void TSkinManager::Rename(TSkinFile& document, const std::string& newName)
{
    const int index = CheckedIndexOf(document);
    FEntries[static_cast<std::size_t>(index)].Name = newName;
    document.SetSourceFileName(newName);
    // Only the marker in the work folder changes; the folder keeps its place and name.
    WriteWorkFolderSource(WorkFolderOf(document), newName);
    WriteOpenedSkins();
    FWindows.DocumentsChanged();
}

void TSkinManager::SetActive(TSkinFile* document)
{
    // A pointer that is not listed is ignored, so FActive never points outside the list.
    if (document != nullptr && !Contains(document))
        return;
    FActive = document;
    FWindows.DocumentsChanged();
}

std::string TSkinManager::ActiveName() const
{
    const int index = IndexOf(FActive);
    return index < 0 ? std::string() : FEntries[static_cast<std::size_t>(index)].Name;
}

TSkinFile* TSkinManager::Item(int index) const
{
    return index >= 0 && index < Count() ? FEntries[static_cast<std::size_t>(index)].Document.get() : nullptr;
}

const std::string& TSkinManager::Name(int index) const
{
    // A static empty string keeps the returned reference valid for an index outside the list.
    static const std::string none;
    return index >= 0 && index < Count() ? FEntries[static_cast<std::size_t>(index)].Name : none;
}

int TSkinManager::Number(const TSkinFile& document) const
{
    const int index = IndexOf(&document);
    return index < 0 ? 0 : FEntries[static_cast<std::size_t>(index)].Number;
}

bool TSkinManager::ReadableForSaving(TSkinFile& document)
{
    const std::vector<std::string> unreadable = UnreadableFormats(document);
    if (unreadable.empty())
        return true;
    // Only the first unreadable section is reported; its caption falls back to the section name
    // when it has no Name key.
    const std::string& section = unreadable.front();
    const std::string caption = document.ReadString(section, "Name", section);
    const std::string file = JoinPath(document.ImageFolder(), document.ReadString(section, "Image", {}));
    FPrompt.Tell(FillInText("The picture of the format \"%s\" cannot be read:\n%s\n\n"
                            "Nothing was saved. Save again when the picture is complete.",
                            {caption, file}),
                 LocalText(GeneralText::zqMainSaveFileFailTitle), PromptIcon::Error);
    return false;
}

bool TSkinManager::Save(TSkinFile& document)
{
    if (!ReadableForSaving(document))
        return false;
    try {
        document.SaveDocument();
    } catch (const std::exception& error) {
        FPrompt.Tell(ErrorText(error), LocalText(GeneralText::zqMainSaveFileFailTitle), PromptIcon::Error);
        return false;
    }
    FWindows.DocumentsChanged();
    // A SaveDocument that returns without clearing Modified counts as not saved.
    return !document.Modified();
}

bool TSkinManager::WriteUnderNewName(TSkinFile& document, const std::string& chosenName)
{
    if (!ReadableForSaving(document))
        return false;
    // The old name is kept so a failed write can restore it; Rename also rewrites the marker and
    // the settings both times.
    const std::string previous = Name(CheckedIndexOf(document));
    // DocumentToIcon receives only the document, so the new name must be in place before it
    // writes.
    Rename(document, IconSaveName(chosenName));
    std::vector<std::string> leftOut;
    try {
        leftOut = DocumentToIcon(document);
    } catch (const std::exception& error) {
        Rename(document, previous);
        FPrompt.Tell(ErrorText(error), LocalText(GeneralText::zqMainSaveFileFailTitle), PromptIcon::Error);
        return false;
    }
    if (!leftOut.empty())
        FPrompt.Tell(FormatsLeftOutText(Name(CheckedIndexOf(document)), leftOut),
                     CurrentApplicationIdentity().Title(), PromptIcon::Warning);
    return true;
}

bool TSkinManager::SaveAs(TSkinFile& document, const std::string& chosenName)
{
    if (!WriteUnderNewName(document, chosenName))
        return false;
    // Modified is cleared only after a successful write.
    document.ClearModified();
    FWindows.DocumentsChanged();
    return true;
}

bool TSkinManager::SaveAll()
{
    bool saved = true;
    // Count() is read each turn, and Save does not change the list.
    for (int index = 0; index < Count(); ++index) {
        TSkinFile& document = *Item(index);
        if (document.Modified() && !Save(document))
            saved = false;
    }
    return saved;
}

bool TSkinManager::CloseAll()
{
    FClosingAll = true;
    while (!FEntries.empty()) {
        const int before = Count();
        // The loop also stops when a window agreed to close but the list did not shrink, which
        // would otherwise repeat forever on the same first document.
        if (!FWindows.CloseDocumentWindow(*FEntries.front().Document) || Count() >= before)
            break;
    }
    FClosingAll = false;
    return FEntries.empty();
}

bool TSkinManager::AnyModified() const
{
    return std::any_of(FEntries.begin(), FEntries.end(),
                       [](const TEntry& entry) { return entry.Document->Modified(); });
}

bool TSkinManager::QueryClose(TSkinFile& document)
{
    if (!document.Modified())
        return QueryApplyColorization(document);
    const std::string question =
        FillInText(LocalText(GeneralText::zqSaveUnsavedSkinQuestionText), {document.GetTitle(TitleDisplayName)});
    const PromptAnswer answer = FPrompt.Ask(question, LocalText(GeneralText::zqSaveUnsavedSkinQuestionTitle),
                                            PromptButtons::YesNoCancel, PromptIcon::Question);
    // Cancel, or any answer other than Yes or No, keeps the window open.
    if (answer == PromptAnswer::No)
        return true;
    if (answer == PromptAnswer::Yes)
        return Save(document);
    return false;
}

namespace {

constexpr const char* ApplyColoringQuestion = "Do you want to apply the coloring changes now?";

} // namespace

bool TSkinManager::QueryApplyColorization(TSkinFile& document)
{
    if (!document.Colorization().Active())
        return true;
    const PromptAnswer answer = FPrompt.Ask(ApplyColoringQuestion,
                                            CurrentApplicationIdentity().Title(), PromptButtons::YesNoCancel,
                                            PromptIcon::Question);
    if (answer == PromptAnswer::No)
        return true;
    if (answer != PromptAnswer::Yes)
        return false;
    // Saving alone would write the formats without the colours the user is
    // looking at, so Yes writes the colouring into them first.
    try {
        ApplyDocumentColorization(document, CurrentImageWriteOptions());
    } catch (const std::exception& error) {
        // Shown without ErrorText, so an empty what() gives an empty message.
        FPrompt.Tell(error.what(), CurrentApplicationIdentity().Title(), PromptIcon::Error);
        return false;
    }
    return Save(document);
}

void TSkinManager::WriteOpenedSkins()
{
    // Erasing first removes keys left over from a longer list; keys are rewritten from "0" in list
    // order.
    FSettings.EraseSection(OpenedSkinsSection);
    for (std::size_t index = 0; index < FEntries.size(); ++index)
        FSettings.WriteString(OpenedSkinsSection, std::to_string(index), FEntries[index].Name);
    // UpdateFile writes the changes to disk on every list change rather than only at exit.
    FSettings.UpdateFile();
}

} // namespace gs

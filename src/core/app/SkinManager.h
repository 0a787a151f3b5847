#pragma once

#include "core/document/DocumentHosts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;
class TFolderTable;
class TSkinFile;
class UserPrompt;

// The section of the settings file that lists the open documents, keys "0",
// "1", ... in list order.
inline constexpr const char* OpenedSkinsSection = "OpenedSkins";

// What the list of open documents needs from the windows. The document
// windows implement it with Qt; tests record the calls. Every call comes on
// the main thread.
class TDocumentWindowFactory {
public:
    virtual ~TDocumentWindowFactory() = default;
    // Creates the window of a document that was just added to the list and
    // binds it to the document. Throws when the window cannot be made.
    virtual void CreateDocumentWindow(TSkinFile& document) = 0;
    // Finishes the window's set-up once the document is in the list: panels
    // filled, first format selected, window shown. Throws on failure.
    virtual void FinishDocumentWindow(TSkinFile& document) = 0;
    // Asks the document's window whether it may close (its close question)
    // and, when it may, frees it; freeing the window removes the document
    // from the list (TSkinManager::Remove). False when the window stays.
    virtual bool CloseDocumentWindow(TSkinFile& document) = 0;
    // Frees the window of a document that is no longer in the list, without
    // asking anything; nothing when the document has no window.
    virtual void DiscardDocumentWindow(TSkinFile& document) = 0;
    virtual void BringToFront(TSkinFile& document) = 0;
    // The list, the active document or a document's name changed: the
    // command states, tabs and recent-file menus are rebuilt.
    virtual void DocumentsChanged() = 0;
};

// The list of open documents: every icon the user edits, converted into a
// work document under the temporary folder. It opens names into documents
// with their windows, knows the active one, saves and closes them, deletes
// their work folders when they close, and keeps [OpenedSkins] of the settings
// file equal to the list after every opening, renaming and closing. Names
// are compared as canonical paths, exactly: two paths that differ only in
// letter case are two files on Linux. Every document it opens reports to
// the listener and dialogs it was given, and announces its edits through the
// list's text-command sender while it is the active one. Main thread only.
class TSkinManager : private TTextCommandSender {
public:
    // The settings file, folder table, prompt, window factory, listener and
    // dialogs must outlive the list; the last two may be missing. The TEMP
    // folder holds the work folders; new untitled icons start from
    // "empty.ico" in the TEMPLATES folder, new untitled cursors from "empty.cur".
    TSkinManager(TCustomIniFile& settings, const TFolderTable& folders, UserPrompt& prompt,
                 TDocumentWindowFactory& windows, TDocumentListener* listener = nullptr,
                 TDocumentDialogs* dialogs = nullptr);
    // Frees the documents still listed, without asking; their windows must be
    // gone already (see DiscardAll).
    ~TSkinManager() override;
    TSkinManager(const TSkinManager&) = delete;
    TSkinManager& operator=(const TSkinManager&) = delete;

    // Where "<SkinOpened><name>" and "<SkinClosed><name>" go; nothing is sent
    // without a sender.
    void SetTextMessageSender(std::function<void(const std::string&)> sender);

    // Opens a document under `name`: an .ico or .cur path, "library.icl,N" or
    // "program.exe,N", or an untitled name without a folder ("Undefined1.ico",
    // "Undefined2.cur").
    // A name that is open already brings its window to the front. Asks
    // whether to recover a work folder that an earlier run left for the same
    // file. Formats that cannot be read are left out, and once the window
    // shows the user is told which and that saving will not bring them back.
    // Failures are told to the user and give nullptr; a failure after
    // the document joined the list removes it again with its window and its
    // fresh work folder. Opening does not mark the document modified.
    TSkinFile* Open(const std::string& name);

    // The open document with that name (canonical paths, compared exactly), or nullptr.
    TSkinFile* Find(const std::string& name) const;
    bool Contains(const TSkinFile* document) const;
    // Removes the document from the list, enters it into the recent-files
    // list, frees it and deletes its work folder. Throws gs::Exception
    // "Skin <file> not found in Manager. Cannot Switch" when it is not listed.
    void Remove(TSkinFile& document);
    // Gives the document a new name after Save As: the list entry, the
    // source file name and the work folder's marker change; the work folder
    // itself stays where it is. Throws as Remove does.
    void Rename(TSkinFile& document, const std::string& newName);

    // The active document becomes `document` (nullptr: none).
    void SetActive(TSkinFile* document);
    TSkinFile* Active() const { return FActive; }
    // The name of the active document; empty when there is none.
    std::string ActiveName() const;
    // The document at `index`, or nullptr outside the list.
    TSkinFile* Item(int index) const;
    const std::string& Name(int index) const;
    int Count() const { return static_cast<int>(FEntries.size()); }
    // The document's opening number (1, 2, ... in this run, never reused); 0 when not listed.
    int Number(const TSkinFile& document) const;

    // Saves the document: an icon is written back to its file, an untitled
    // icon or one taken from a program goes through the dialogs' Save As. A
    // format whose picture cannot be read stops the save; that and any write
    // failure are told to the user. True when the document is saved.
    bool Save(TSkinFile& document);
    // Writes the document under a new name chosen by the user (".ico" added
    // when the name is neither an .ico or .cur file nor "library.icl,N"):
    // renames it and writes the icon. False, telling the user why, when a
    // format cannot be read or the file cannot be written; the document keeps
    // its old name when nothing was written.
    bool WriteUnderNewName(TSkinFile& document, const std::string& chosenName);
    // The Save As command: WriteUnderNewName, after which the document counts
    // as saved. A cancelled Save As never gets here and keeps it modified.
    bool SaveAs(TSkinFile& document, const std::string& chosenName);
    // Saves every modified document in list order; false when one failed.
    bool SaveAll();
    // Closes the documents' windows, first document first, until one refuses.
    // True when every document closed.
    bool CloseAll();
    bool ClosingAll() const { return FClosingAll; }
    // The end of the program without the close questions (the windows are
    // going away): every document and its window are freed. The work folders
    // of modified documents stay, so that opening those files again offers
    // to recover the changes; the others are deleted.
    void DiscardAll();
    bool AnyModified() const;
    // The close question of a document window: asks "Save Changes to %s
    // first?" when the document is modified; Yes saves it. An unmodified
    // document with live colouring asks "Do you want to apply the coloring
    // changes now?"; Yes writes the colouring into its formats and saves.
    // True when the window may close.
    bool QueryClose(TSkinFile& document);

private:
    bool QueryApplyColorization(TSkinFile& document);

    struct TEntry {
        std::string Name;
        std::unique_ptr<TSkinFile> Document;
        int Number = 0;
    };

    int IndexOf(const TSkinFile* document) const;
    int CheckedIndexOf(const TSkinFile& document) const;
    // The path of a fresh work document for the name; `leftOut` receives
    // the formats that could not be read.
    std::string ConvertForOpening(const std::string& name, std::vector<std::string>& leftOut) const;
    // Asks about work folders an earlier run left for the name; false for
    // Cancel. `recovered` becomes the work document to reuse, or stays empty.
    bool AskRecovery(const std::string& name, std::string& recovered);
    void FinishOpening(TSkinFile& document);
    void Withdraw(TSkinFile& document, bool keepWorkFolder);
    // Frees a document taken out of the list and deletes its work folder unless kept.
    static void FreeDocument(std::unique_ptr<TSkinFile> document, bool keepWorkFolder);
    bool ReadableForSaving(TSkinFile& document);
    void WriteOpenedSkins();
    bool IsActiveDocument(const TSkinFile& document) const override { return FActive == &document; }
    void SendTextMessage(const std::string& text) override;
    std::vector<std::string> OpenWorkFolders() const;

    TCustomIniFile& FSettings;
    const TFolderTable& FFolders;
    UserPrompt& FPrompt;
    TDocumentWindowFactory& FWindows;
    TDocumentListener* FListener;
    TDocumentDialogs* FDialogs;
    std::function<void(const std::string&)> FSendTextMessage;
    std::vector<TEntry> FEntries;
    TSkinFile* FActive = nullptr;
    bool FClosingAll = false;
    int FOpenedCount = 0;
};

// A name of the list as a canonical path: the folder part made absolute with
// links and "." and ".." resolved as far as the file exists, a ",N" icon
// number kept. Names without a folder (new untitled icons) stay as they are.
std::string CanonicalDocumentName(const std::string& name);

// Whether `name` is opened as an icon document: its extension, after cutting
// a ",N" icon number, is that of an icon container (.ico, .cur, .icl, .exe,
// .dll, ...; any case).
bool IsIconDocumentName(const std::string& name);

// For "FILE,N" naming an icon that the library or program does not have:
// why, in words for the user, with the numbers it has. Empty for other
// names, for an icon the file has, and for a file that cannot be read as a
// library (opening it says why).
std::string MissingLibraryIconText(const std::string& name);

// The sections Icon0 to Icon100 whose picture is named but cannot be read
// now (an outside editor still writing it, a deleted file), in order.
std::vector<std::string> UnreadableFormats(TSkinFile& document);

// The name Save As writes: the chosen name when it is an .ico or .cur file
// or icon N of a library ("tools.icl,3"); otherwise the chosen name with
// ".ico" added, since nothing else can be written.
std::string IconSaveName(const std::string& chosenName);

} // namespace gs

#pragma once

#include <string>

namespace gs {

class TSkinFile;

// Told what happens to a document so that the windows showing it can follow:
// the main window marks its tab, the document window refreshes its panels.
// Calls come on the main thread, which owns every document.
class TDocumentListener {
public:
    virtual ~TDocumentListener() = default;
    // The document became modified.
    virtual void NotifyModification(TSkinFile& document) = 0;
    // A save of the document begins.
    virtual void SaveBegins(TSkinFile& document) = 0;
    // A save ended: toolbars refresh and the window takes the caption.
    virtual void SaveEnded(TSkinFile& document, const std::string& caption) = 0;
    // The entry of one section (one format of an icon) changed.
    virtual void RefreshSectionEntry(TSkinFile& document, const std::string& section) = 0;
    // The preview windows must load the document again.
    virtual void ReloadPreviews(TSkinFile& document) = 0;
};

// The dialogs a document asks the program to run for it.
class TDocumentDialogs {
public:
    virtual ~TDocumentDialogs() = default;
    // Runs Save As for the document; false when the user cancelled or
    // nothing was written.
    virtual bool SaveDocumentAs(TSkinFile& document) = 0;
};

// Where the text commands that announce edits go: to the program registered
// for them, and only for the active document, the one that program shows.
class TTextCommandSender {
public:
    virtual ~TTextCommandSender() = default;
    // Whether edits of the document are announced.
    virtual bool IsActiveDocument(const TSkinFile& document) const = 0;
    virtual void SendTextMessage(const std::string& text) = 0;
};

// The hosts one document reports to; each may be missing (a work document
// of batch processing has none). Not owned; they outlive the document or are
// disconnected first.
struct TDocumentConnections {
    TDocumentListener* Listener = nullptr;
    TDocumentDialogs* Dialogs = nullptr;
    TTextCommandSender* TextCommands = nullptr;
};

} // namespace gs

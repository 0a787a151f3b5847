#pragma once

#include "core/document/DocumentTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The views bound to a document and the notifications they receive. A
// document window is assembled from dockable views; each view belongs to one
// document for its whole life, reaches the document's window through it, and
// learns about changes by subscribing to the numbered events that the window
// dispatches. The Qt windows derive from the classes here: the document
// window from TIntegratorCore, every view bound to a document from
// TSkinDependableCore, other dockable views from TIntegrableCore, and the
// document class from TViewDocument.

namespace gs {

class TIntegratorCore;
class TSkinDependableCore;

// The notifications a document window sends to the views of its document.
// The numbers index the window's subscriber lists.
enum TViewEvent : int {
    veFormatPicked = 0,       // a format is being picked in the formats panel
    veSectionChanged = 1,     // the current section changed
    veRefreshAll = 2,         // refresh everything (document loaded, settings changed)
    veImagesChanged = 3,      // image files of the document changed on disk
    veRecolouringChanged = 4, // the recolour parameters changed
    veRedrawPreviews = 5,     // previews must be redrawn
    veDocumentModified = 6,   // the document was modified
};
inline constexpr int ViewEventCount = 7;


// The kinds of views whose availability depends on the document type; every
// view not named here is of kind vkGeneral.
enum class TViewKind {
    vkGeneral,
    vkSectionExplorer,
    vkSectionView,
    vkColoring,
    vkZoom,
    vkScriptEditor,
    vkCodeEditor,
    vkButtonList,
    vkContextHelp,
    vkValidator,
    vkTemplateImage,
};

// Whether a view of `kind` is offered for documents of `documentType`: the
// script editor only for types 2 and 3, the button list for 2, 3, 11 and 12,
// the code editor, validator and context help for every type but icon
// documents, every other view for all types.
bool ViewCanSupport(TViewKind kind, int documentType);

// What views put before their settings keys: "Icon" for icon documents, so
// that those keep a window layout of their own; empty for every other type.
std::string SettingsPrefixFor(int documentType);

// The interface of every view that can be docked into a document window.
class TIntegrable {
public:
    virtual ~TIntegrable() = default;
    // The name the window shows for the view.
    virtual std::string GetName() = 0;
    // The view's class name, which identifies it in saved layouts.
    virtual std::string GetID() const = 0;
    // Whether the view is shown in a window that has no saved layout yet.
    virtual bool DefaultVisibility() const = 0;
    // Handles one event (TViewEvent) of the window's lists the view is on.
    virtual void EventDispatcher(int event) = 0;
    // Subscribes the view to the events it handles; the window calls this
    // for each docked view.
    virtual void SubscribeEventDispatchers() = 0;
    virtual void UnsubscribeEventDispatchers() = 0;
};

// What the shared selection asks of the document's definition.
class TSelectionDefinition {
public:
    virtual ~TSelectionDefinition() = default;
    // The class of the section named `section`; empty when it has none.
    virtual std::string SectionClassOf(const std::string& section) const = 0;
    // True when the definition's button section names `sectionClass`.
    virtual bool IsButtonSectionClass(const std::string& sectionClass) const = 0;
    // The default value of `attribute` in `section` of class `sectionClass`.
    virtual std::string AttributeDefault(const std::string& section, const std::string& sectionClass,
                                         const std::string& attribute) const = 0;
};

// The selection every view of one document shares: the current section with
// its class, the current attribute with its default, a value text and two
// numbers for the views' own use, and the number of the current button
// section. The definition is consulted when the section or attribute changes.
class TSharedSelection {
public:
    // The definition is not owned; nullptr (the default) gives empty classes,
    // no button numbers and empty defaults.
    void SetDefinition(const TSelectionDefinition* definition);

    const std::string& CurrentSection() const { return FSection; }
    // Also sets the section's class, marks the default stale and sets the
    // button number: the decimal number that ends the name when the class is
    // the button section (-1 when the name ends in none), else -1.
    void SetCurrentSection(const std::string& section);
    const std::string& CurrentSectionClass() const { return FSectionClass; }
    // -1 when the current section is not a button section.
    int CurrentButton() const { return FButton; }

    const std::string& CurrentAttribute() const { return FAttribute; }
    // Also marks the default stale.
    void SetCurrentAttribute(const std::string& attribute);
    // The definition's default of the current attribute, recomputed when stale.
    const std::string& CurrentDefault();
    bool DefaultStale() const { return FDefaultStale; }

    const std::string& CurrentValue() const { return FValue; }
    void SetCurrentValue(const std::string& value) { FValue = value; }
    int Integer1() const { return FInteger1; }
    void SetInteger1(int value) { FInteger1 = value; }
    int Integer2() const { return FInteger2; }
    void SetInteger2(int value) { FInteger2 = value; }

private:
    const TSelectionDefinition* FDefinition = nullptr;
    std::string FSection;
    std::string FSectionClass;
    std::string FAttribute;
    std::string FValue;
    std::string FDefault;
    int FInteger1 = 0;
    int FInteger2 = 0;
    int FButton = -1;
    bool FDefaultStale = true;
};

// The part of a document that its window and views rely on: the one window
// it is bound to, the update bracket that silences notifications, and the
// shared selection. The document class derives from it and supplies its type.
class TViewDocument {
public:
    TViewDocument() = default;
    // Tells the bound window and the views that the document is gone, so
    // that none of them keeps a dangling reference.
    virtual ~TViewDocument();
    TViewDocument(const TViewDocument&) = delete;
    TViewDocument& operator=(const TViewDocument&) = delete;

    // The document type (icon documents are IconDocumentType); 0 when unknown.
    virtual int DocumentType() const = 0;

    // Binds the document window. Binding the same window again does nothing;
    // binding another one while a window is bound throws gs::Exception
    // "The skin can only have one integator form assigned to it." and keeps
    // the first. nullptr is ignored.
    void BindWindow(TIntegratorCore* window);
    // Unbinds `window` when it is the bound one; its destructor calls this.
    void UnbindWindow(const TIntegratorCore* window);
    bool IsBound() const { return FWindow != nullptr; }
    // The bound document window, or nullptr.
    TIntegratorCore* BoundWindow() const { return FWindow; }

    // The update bracket: while it is open (the count is above 0) the window
    // dispatches no events for the document. EndUpdate never takes the count
    // below 0.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
    bool IsUpdating() const { return FUpdateCount > 0; }

    TSharedSelection& Selection() { return FSelection; }
    const TSharedSelection& Selection() const { return FSelection; }

private:
    friend class TSkinDependableCore;

    TIntegratorCore* FWindow = nullptr;
    std::vector<TSkinDependableCore*> FViews;
    std::int32_t FUpdateCount = 0;
    TSharedSelection FSelection;
};

// Opens a document's update bracket for one scope, also when it throws.
class TDocumentUpdateScope {
public:
    explicit TDocumentUpdateScope(TViewDocument& document) : FDocument(document) { FDocument.BeginUpdate(); }
    ~TDocumentUpdateScope() { FDocument.EndUpdate(); }
    TDocumentUpdateScope(const TDocumentUpdateScope&) = delete;
    TDocumentUpdateScope& operator=(const TDocumentUpdateScope&) = delete;

private:
    TViewDocument& FDocument;
};

// Defaults of a dockable view. GetID (the class name) and CurrentCaption
// come from the window class that derives from it.
class TIntegrableCore : public TIntegrable {
public:
    // The view's caption as it was at the first call, kept from then on so
    // that saved layouts find the view under one name.
    std::string GetName() override;
    bool DefaultVisibility() const override { return false; }
    void EventDispatcher(int /*event*/) override {}
    void SubscribeEventDispatchers() override {}
    void UnsubscribeEventDispatchers() override {}

protected:
    // The view's caption now.
    virtual std::string CurrentCaption() const = 0;

private:
    std::string FName;
    bool FNameKept = false;
};

// A view bound to one document for its whole life.
class TSkinDependableCore : public TIntegrableCore {
public:
    // `document` may be nullptr for a view made only to read its texts.
    explicit TSkinDependableCore(TViewDocument* document);
    // Leaves every list of the bound window, so that no dispatch reaches a
    // destroyed view.
    ~TSkinDependableCore() override;
    TSkinDependableCore(const TSkinDependableCore&) = delete;
    TSkinDependableCore& operator=(const TSkinDependableCore&) = delete;

    // The document, or nullptr when the view has none or it is gone.
    TViewDocument* Document() const { return FDocument; }
    // The document's bound window, or nullptr.
    TIntegratorCore* GetIntegrator() const { return FDocument ? FDocument->BoundWindow() : nullptr; }
    // The document's shared selection, or nullptr without a document.
    TSharedSelection* Selection() const { return FDocument ? &FDocument->Selection() : nullptr; }
    // SettingsPrefixFor the document's type; empty without a document.
    std::string SettingsPrefix() const;

    // Subscribes this view to `event` of the bound window (see
    // TIntegratorCore::Subscribe); false without a window.
    bool Subscribe(int event);
    // Unsubscribes this view from `event`; false without a window.
    bool Unsubscribe(int event);

private:
    friend class TViewDocument;

    TViewDocument* FDocument;
};

// The event side of a document window, itself a view of its document: one
// subscriber list per event, without duplicates, and dispatching in
// subscription order.
class TIntegratorCore : public TSkinDependableCore {
public:
    // Binds the window to `document` (which refuses a second window by
    // throwing, see TViewDocument::BindWindow). A window made only to read
    // its texts passes bindToDocument false and leaves the document alone.
    explicit TIntegratorCore(TViewDocument* document, bool bindToDocument = true);
    // Unbinds the window from its document.
    ~TIntegratorCore() override;
    TIntegratorCore(const TIntegratorCore&) = delete;
    TIntegratorCore& operator=(const TIntegratorCore&) = delete;

    // Adds `listener` to the list of `event` unless it is there already.
    // Returns true when it was added; false also for nullptr or an event
    // outside 0 .. ViewEventCount - 1.
    bool Subscribe(TIntegrable* listener, int event);
    // Removes `listener` from the list of `event`; false when it was not there.
    bool Unsubscribe(TIntegrable* listener, int event);
    // Removes `listener` from every list.
    void UnsubscribeAll(const TIntegrable* listener);
    bool IsSubscribed(const TIntegrable* listener, int event) const;
    // The list of `event` in subscription order; empty for an unknown event.
    const std::vector<TIntegrable*>& Subscribers(int event) const;

    // Calls EventDispatcher(event) of every subscriber of `event` in
    // subscription order. Nothing happens while the document is in its update
    // bracket, or for an unknown event. A view that unsubscribes (or is
    // destroyed) during the dispatch is not called afterwards; one that
    // subscribes is called from the next dispatch on. A handler must not
    // destroy the window itself synchronously.
    void Dispatch(int event);

private:
    bool FBound = false;
    std::array<std::vector<TIntegrable*>, ViewEventCount> FSubscribers;
};

} // namespace gs

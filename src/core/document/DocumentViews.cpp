/*
 * Ties views to a document and to the one window bound to it, and lets that window send numbered
 * events to the views that subscribed to them. Each view adds itself to its document's view list
 * when built and takes itself out, with its subscriptions, when destroyed; a document destroyed
 * first clears every view's document pointer instead. Events are dropped while the document is
 * updating. The file also says which view kinds suit which document types, and keeps a selection
 * whose attribute default is computed only when asked for.
 */
#include "core/document/DocumentViews.h"

#include "core/base/Exceptions.h"

#include <algorithm>
#include <limits>

namespace gs {

namespace {

// The decimal number that ends `name` ("Button12" gives 12); -1 when the name
// ends in no digit or the number does not fit an int.
int TrailingNumber(const std::string& name)
{
    std::size_t start = name.size();
    // Walks back over the trailing digits; for "Button12" start goes from 8 to 6, and the loop
    // below gives 1, then 12. Leading zeros are dropped: "Btn007" gives 7.
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    if (start == name.size())
        return -1;
    long long number = 0;
    for (std::size_t i = start; i < name.size(); ++i) {
        number = number * 10 + (name[i] - '0');
        // Checked after each digit, so the value is never far past the int limit and the long long
        // cannot overflow.
        if (number > std::numeric_limits<int>::max())
            return -1;
    }
    return static_cast<int>(number);
}

const std::vector<TIntegrable*>& NoSubscribers()
{
    // A lasting empty list, so Subscribers can return a reference even for an event out of range.
    static const std::vector<TIntegrable*> none;
    return none;
}

// Events index FSubscribers, so every method that takes an event checks its range first.
bool ValidEvent(int event) { return event >= 0 && event < ViewEventCount; }

} // namespace

bool ViewCanSupport(TViewKind kind, int documentType)
{
    switch (kind) {
    case TViewKind::vkScriptEditor:
        return documentType == 2 || documentType == 3;
    case TViewKind::vkButtonList:
        return documentType == 2 || documentType == 3 || documentType == 11 || documentType == 12;
    case TViewKind::vkCodeEditor:
    case TViewKind::vkValidator:
    case TViewKind::vkContextHelp:
        // Every type except icon documents.
        return documentType != IconDocumentType;
    default:
        return true;
    }
}

std::string SettingsPrefixFor(int documentType)
{
    return documentType == IconDocumentType ? "Icon" : "";
}

// --- TSharedSelection ---

void TSharedSelection::SetDefinition(const TSelectionDefinition* definition)
{
    FDefinition = definition;
    // Each setter only marks the default stale; CurrentDefault recomputes it once, at the next
    // read.
    FDefaultStale = true;
}

void TSharedSelection::SetCurrentSection(const std::string& section)
{
    FSection = section;
    FSectionClass = FDefinition ? FDefinition->SectionClassOf(section) : std::string();
    FDefaultStale = true;
    // Uses FSectionClass as set just above. Without a definition, or for a section that is not of
    // a button class, it is -1; a button section whose name ends in no digits also gives -1.
    FButton = FDefinition && FDefinition->IsButtonSectionClass(FSectionClass) ? TrailingNumber(section) : -1;
}

void TSharedSelection::SetCurrentAttribute(const std::string& attribute)
{
    FAttribute = attribute;
    FDefaultStale = true;
}

const std::string& TSharedSelection::CurrentDefault()
{
    if (FDefaultStale) {
        FDefault = FDefinition ? FDefinition->AttributeDefault(FSection, FSectionClass, FAttribute) : std::string();
        FDefaultStale = false;
    }
    return FDefault;
}

// --- TViewDocument ---

TViewDocument::~TViewDocument()
{
    // The window is one of the views, so it forgets the document here too;
    // only its own subscriptions stay.
    for (TSkinDependableCore* view : FViews) {
        if (FWindow && view != FWindow)
            FWindow->UnsubscribeAll(view);
        // A view destroyed later sees a null document and skips unregistering.
        view->FDocument = nullptr;
    }
}

void TViewDocument::BindWindow(TIntegratorCore* window)
{
    if (!window || window == FWindow)
        return;
    // Binding the same window again, or nullptr, does nothing; only a second, different window
    // throws.
    if (FWindow)
        throw Exception("The skin can only have one integator form assigned to it.");
    FWindow = window;
}

void TViewDocument::UnbindWindow(const TIntegratorCore* window)
{
    // A window that is not the bound one leaves the binding alone.
    if (window && window == FWindow)
        FWindow = nullptr;
}

// --- TIntegratorCore ---

TIntegratorCore::TIntegratorCore(TViewDocument* document, bool bindToDocument) : TSkinDependableCore(document)
{
    if (document && bindToDocument) {
        document->BindWindow(this);
        // A window built with bindToDocument false is still one of the views but never binds, so
        // its destructor does not unbind.
        FBound = true;
    }
}

TIntegratorCore::~TIntegratorCore()
{
    if (Document() && FBound)
        Document()->UnbindWindow(this);
}

bool TIntegratorCore::Subscribe(TIntegrable* listener, int event)
{
    if (!listener || !ValidEvent(event))
        return false;
    auto& list = FSubscribers[static_cast<std::size_t>(event)];
    // A listener is listed once per event at most; a repeated subscription returns false.
    if (std::find(list.begin(), list.end(), listener) != list.end())
        return false;
    list.push_back(listener);
    return true;
}

bool TIntegratorCore::Unsubscribe(TIntegrable* listener, int event)
{
    if (!ValidEvent(event))
        return false;
    auto& list = FSubscribers[static_cast<std::size_t>(event)];
    const auto at = std::find(list.begin(), list.end(), listener);
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

void TIntegratorCore::UnsubscribeAll(const TIntegrable* listener)
{
    // Removes the listener from every event list, however many it is in.
    for (auto& list : FSubscribers)
        std::erase(list, listener);
}

bool TIntegratorCore::IsSubscribed(const TIntegrable* listener, int event) const
{
    if (!ValidEvent(event))
        return false;
    const auto& list = FSubscribers[static_cast<std::size_t>(event)];
    return std::find(list.begin(), list.end(), listener) != list.end();
}

const std::vector<TIntegrable*>& TIntegratorCore::Subscribers(int event) const
{
    return ValidEvent(event) ? FSubscribers[static_cast<std::size_t>(event)] : NoSubscribers();
}

void TIntegratorCore::Dispatch(int event)
{
    // Events that come while the document is updating are not queued; they are lost.
    if (!ValidEvent(event) || (Document() && Document()->IsUpdating()))
        return;
    // Handlers may subscribe, unsubscribe or destroy views; walking a copy
    // keeps the walk valid, and the membership test skips views that left.
    const std::vector<TIntegrable*> listeners = FSubscribers[static_cast<std::size_t>(event)];
    for (TIntegrable* listener : listeners)
        if (IsSubscribed(listener, event))
            listener->EventDispatcher(event);
}

// --- TIntegrableCore ---

std::string TIntegrableCore::GetName()
{
    if (!FNameKept) {
        // The caption is read on the first call only; later changes to it are not seen.
        FName = CurrentCaption();
        FNameKept = true;
    }
    return FName;
}

// --- TSkinDependableCore ---

TSkinDependableCore::TSkinDependableCore(TViewDocument* document) : FDocument(document)
{
    if (FDocument)
        FDocument->FViews.push_back(this);
}

TSkinDependableCore::~TSkinDependableCore()
{
    if (!FDocument)
        return;
    // The bound window may be missing, in which case there are no subscriptions to drop.
    if (TIntegratorCore* window = FDocument->BoundWindow())
        window->UnsubscribeAll(this);
    std::erase(FDocument->FViews, this);
}

std::string TSkinDependableCore::SettingsPrefix() const
{
    return FDocument ? SettingsPrefixFor(FDocument->DocumentType()) : std::string();
}

bool TSkinDependableCore::Subscribe(int event)
{
    TIntegratorCore* window = GetIntegrator();
    // False when there is no window or when the window refuses the subscription.
    return window && window->Subscribe(this, event);
}

bool TSkinDependableCore::Unsubscribe(int event)
{
    TIntegratorCore* window = GetIntegrator();
    return window && window->Unsubscribe(this, event);
}

} // namespace gs

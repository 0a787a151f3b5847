/*
 * Tests the links between a document, its single bound window and the views that listen to it. A
 * TIntegratorCore binds to the document when built and unbinds when destroyed. Views built on
 * TSkinDependableCore find the window through their document and subscribe per event, and Dispatch
 * calls the subscribers in subscription order unless the document is inside a
 * BeginUpdate/EndUpdate bracket. The tests also cover which view kinds each document type offers,
 * the settings prefix of icon views, and the selection shared by all views of one document. That
 * selection's section class, button number and default come from the TSelectionDefinition set on
 * it.
 */
#include "core/document/DocumentViews.h"

#include "core/base/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gs {
namespace {

// A document that adds only the type it reports, the icon document by default.
class TestDocument : public TViewDocument {
public:
    explicit TestDocument(int type = IconDocumentType) : FType(type) {}
    int DocumentType() const override { return FType; }

private:
    int FType;
};

// Every call of EventDispatcher as "<view>:<event>", in call order.
using CallLog = std::vector<std::string>;

// A view that logs each event it receives under its caption and then runs OnEvent if one is set;
// Events lists what SubscribeEventDispatchers subscribes to.
class RecordingView : public TSkinDependableCore {
public:
    RecordingView(TViewDocument* document, std::string name, CallLog& log)
        : TSkinDependableCore(document), FCaption(std::move(name)), FLog(log)
    {
    }
    std::string GetID() const override { return "RecordingView"; }
    void EventDispatcher(int event) override
    {
        FLog.push_back(FCaption + ":" + std::to_string(event));
        if (OnEvent)
            OnEvent(event);
    }
    void SubscribeEventDispatchers() override
    {
        for (int event : Events)
            Subscribe(event);
    }
    void UnsubscribeEventDispatchers() override
    {
        for (int event : Events)
            Unsubscribe(event);
    }

    std::string FCaption;
    std::vector<int> Events;
    std::function<void(int)> OnEvent;

protected:
    // GetName takes its value from this caption, as NameIsTheCaptionOfTheFirstCall checks.
    std::string CurrentCaption() const override { return FCaption; }

private:
    CallLog& FLog;
};

class TestWindow : public TIntegratorCore {
public:
    // With bind false the window is built without binding to the document.
    explicit TestWindow(TViewDocument* document, bool bind = true) : TIntegratorCore(document, bind) {}
    std::string GetID() const override { return "TestWindow"; }

protected:
    std::string CurrentCaption() const override { return "window"; }
};

// FWindow is declared after FDocument, so it is built once the document exists and destroyed
// before it.
class DocumentViewsTest : public ::testing::Test {
protected:
    TestDocument FDocument;
    TestWindow FWindow{&FDocument};
    CallLog FLog;
};

TEST_F(DocumentViewsTest, SubscribingTwiceCallsOnce)
{
    RecordingView view(&FDocument, "v", FLog);
    // A second Subscribe to the same event returns false and adds nothing, so Dispatch reaches the
    // view once; veRefreshAll shows in the log as 2.
    EXPECT_TRUE(view.Subscribe(veRefreshAll));
    EXPECT_FALSE(view.Subscribe(veRefreshAll));
    EXPECT_EQ(FWindow.Subscribers(veRefreshAll).size(), 1u);
    FWindow.Dispatch(veRefreshAll);
    EXPECT_EQ(FLog, (CallLog{"v:2"}));
}

TEST_F(DocumentViewsTest, DispatchFollowsSubscriptionOrderPerEvent)
{
    RecordingView panel(&FDocument, "panel", FLog);
    RecordingView preview(&FDocument, "preview", FLog);
    panel.Events = {1, 2, 3, 4};
    preview.Events = {3, 4, 5, 1, 2};
    // preview subscribes first, so it is called before panel for every event both listen to, even
    // for 1 and 2, which it lists last; event 5 reaches only preview.
    preview.SubscribeEventDispatchers();
    panel.SubscribeEventDispatchers();
    // The window can subscribe itself; its own calls are not logged.
    FWindow.Subscribe(&FWindow, veImagesChanged);

    for (int event = 0; event < ViewEventCount; ++event)
        FWindow.Dispatch(event);
    EXPECT_EQ(FLog, (CallLog{"preview:1", "panel:1", "preview:2", "panel:2", "preview:3", "panel:3",
                             "preview:4", "panel:4", "preview:5"}));
    EXPECT_TRUE(FWindow.IsSubscribed(&FWindow, veImagesChanged));
}

TEST_F(DocumentViewsTest, DispatchIsSuppressedInsideTheUpdateBracket)
{
    RecordingView view(&FDocument, "v", FLog);
    view.Subscribe(veDocumentModified);

    FDocument.BeginUpdate();
    FDocument.BeginUpdate();
    // Two BeginUpdate calls need two EndUpdate calls. Dispatches inside the bracket are dropped,
    // not delivered later, so only the dispatch after the outer EndUpdate is logged, as v:6.
    FWindow.Dispatch(veDocumentModified);
    FDocument.EndUpdate();
    FWindow.Dispatch(veDocumentModified);
    EXPECT_TRUE(FLog.empty()) << "nested brackets stay closed until the outermost ends";
    FDocument.EndUpdate();
    FWindow.Dispatch(veDocumentModified);
    EXPECT_EQ(FLog, (CallLog{"v:6"}));

    {
        // TDocumentUpdateScope keeps the bracket open for its lifetime, so the dispatch inside it
        // adds nothing.
        TDocumentUpdateScope scope(FDocument);
        FWindow.Dispatch(veDocumentModified);
    }
    EXPECT_EQ(FLog.size(), 1u);

    // This EndUpdate has no matching BeginUpdate, and the count stays at 0, so a single
    // BeginUpdate afterwards is enough to be updating.
    FDocument.EndUpdate();
    EXPECT_FALSE(FDocument.IsUpdating());
    FDocument.BeginUpdate();
    EXPECT_TRUE(FDocument.IsUpdating()) << "an extra EndUpdate does not take the count below 0";
    FDocument.EndUpdate();
}

TEST_F(DocumentViewsTest, UnsubscribeAndDestructionRemoveTheView)
{
    RecordingView stays(&FDocument, "stays", FLog);
    stays.Subscribe(veRefreshAll);
    {
        RecordingView leaves(&FDocument, "leaves", FLog);
        leaves.Events = {veRefreshAll, veDocumentModified};
        leaves.SubscribeEventDispatchers();
        // Unsubscribe returns true only while the view is still subscribed to that event.
        EXPECT_TRUE(leaves.Unsubscribe(veDocumentModified));
        EXPECT_FALSE(leaves.Unsubscribe(veDocumentModified));
        EXPECT_TRUE(FWindow.IsSubscribed(&leaves, veRefreshAll));
    }
    // Destroying leaves removed its remaining subscription, so only stays is called.
    FWindow.Dispatch(veRefreshAll);
    FWindow.Dispatch(veDocumentModified);
    EXPECT_EQ(FLog, (CallLog{"stays:2"}));
}

TEST_F(DocumentViewsTest, ChangesOfTheListsDuringDispatchAreSafe)
{
    RecordingView first(&FDocument, "first", FLog);
    auto second = std::make_unique<RecordingView>(&FDocument, "second", FLog);
    RecordingView late(&FDocument, "late", FLog);
    first.Subscribe(veRefreshAll);
    second->Subscribe(veRefreshAll);
    // During the dispatch, first destroys second and subscribes late. second is skipped, and late
    // is called only from the next dispatch on.
    first.OnEvent = [&](int) {
        second.reset();
        late.Subscribe(veRefreshAll);
    };

    FWindow.Dispatch(veRefreshAll);
    EXPECT_EQ(FLog, (CallLog{"first:2"})) << "a destroyed view is skipped, a new one waits";
    first.OnEvent = nullptr;
    FWindow.Dispatch(veRefreshAll);
    EXPECT_EQ(FLog, (CallLog{"first:2", "first:2", "late:2"}));
}

TEST_F(DocumentViewsTest, UnknownEventsAndNullListenersAreIgnored)
{
    RecordingView view(&FDocument, "v", FLog);
    // Events outside 0 to ViewEventCount minus 1 are refused by Subscribe and Unsubscribe, have no
    // subscribers, and dispatch nothing.
    for (int event : {-1, ViewEventCount, 1000}) {
        SCOPED_TRACE(event);
        EXPECT_FALSE(view.Subscribe(event));
        EXPECT_FALSE(FWindow.Unsubscribe(&view, event));
        EXPECT_TRUE(FWindow.Subscribers(event).empty());
        FWindow.Dispatch(event);
    }
    EXPECT_FALSE(FWindow.Subscribe(nullptr, veRefreshAll));
    EXPECT_TRUE(FLog.empty());
}

TEST_F(DocumentViewsTest, DocumentRefusesASecondWindow)
{
    EXPECT_TRUE(FDocument.IsBound());
    EXPECT_EQ(FDocument.BoundWindow(), &FWindow);
    FDocument.BindWindow(&FWindow);
    EXPECT_EQ(FDocument.BoundWindow(), &FWindow) << "binding the same window again does nothing";

    try {
        // Binding a second window to a bound document throws from the window's constructor and
        // leaves the first window bound.
        TestWindow second(&FDocument);
        FAIL() << "a second window was bound";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "The skin can only have one integator form assigned to it.");
    }
    EXPECT_EQ(FDocument.BoundWindow(), &FWindow);

    TestWindow textsOnly(&FDocument, false);
    EXPECT_EQ(FDocument.BoundWindow(), &FWindow) << "a window made for its texts binds nothing";
}

TEST_F(DocumentViewsTest, ClosingTheWindowUnbindsItSoANewOneCanBind)
{
    TestDocument document;
    RecordingView view(&document, "v", FLog);
    {
        TestWindow window(&document);
        EXPECT_EQ(view.GetIntegrator(), &window);
        // Destroying this window unbinds it and drops its lists, so the view then has no
        // integrator and cannot subscribe until a new window binds; the new window starts with
        // empty lists.
        view.Subscribe(veRefreshAll);
    }
    EXPECT_FALSE(document.IsBound());
    EXPECT_EQ(view.GetIntegrator(), nullptr);
    EXPECT_FALSE(view.Subscribe(veRefreshAll)) << "no window to subscribe to";

    TestWindow next(&document);
    EXPECT_EQ(view.GetIntegrator(), &next);
    EXPECT_TRUE(next.Subscribers(veRefreshAll).empty());
}

TEST_F(DocumentViewsTest, DocumentDestroyedFirstLeavesNoDanglingReferences)
{
    auto document = std::make_unique<TestDocument>();
    TestWindow window(document.get());
    RecordingView view(document.get(), "v", FLog);
    view.Subscribe(veRefreshAll);
    window.Subscribe(&window, veRefreshAll);

    // Destroying the document first clears the document, integrator and selection seen by its view
    // and window, and takes the view out of the window's lists, so a later dispatch calls nothing.
    document.reset();
    EXPECT_EQ(view.Document(), nullptr);
    EXPECT_EQ(view.GetIntegrator(), nullptr);
    EXPECT_EQ(view.Selection(), nullptr);
    EXPECT_EQ(view.SettingsPrefix(), "");
    EXPECT_EQ(window.Document(), nullptr);
    EXPECT_FALSE(window.IsSubscribed(&view, veRefreshAll)) << "the document's views leave the window";
    window.Dispatch(veRefreshAll);
    EXPECT_TRUE(FLog.empty());
}

TEST(ViewCanSupportTest, ViewsOfferedByDocumentType)
{
    struct Case {
        const char* Name;
        TViewKind Kind;
        std::vector<int> Supported;
    };
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<int> allButIcons = all;
    // allButIcons holds every type from 0 to 16 except IconDocumentType.
    std::erase(allButIcons, IconDocumentType);
    // Each kind lists the types that offer it, and every type from 0 to 16 is checked against that
    // list.
    const Case cases[] = {
        {"script editor", TViewKind::vkScriptEditor, {2, 3}},
        {"button list", TViewKind::vkButtonList, {2, 3, 11, 12}},
        {"code editor", TViewKind::vkCodeEditor, allButIcons},
        {"validator", TViewKind::vkValidator, allButIcons},
        {"context help", TViewKind::vkContextHelp, allButIcons},
        {"formats panel", TViewKind::vkSectionExplorer, all},
        {"section view", TViewKind::vkSectionView, all},
        {"recolouring", TViewKind::vkColoring, all},
        {"zoom", TViewKind::vkZoom, all},
        {"template panel", TViewKind::vkTemplateImage, all},
        {"any other view", TViewKind::vkGeneral, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int type : all) {
            const bool expected = std::find(c.Supported.begin(), c.Supported.end(), type) != c.Supported.end();
            EXPECT_EQ(ViewCanSupport(c.Kind, type), expected) << "type " << type;
        }
    }
}

TEST_F(DocumentViewsTest, SettingsPrefixMarksIconDocuments)
{
    TestDocument skin(3);
    RecordingView iconView(&FDocument, "i", FLog);
    RecordingView skinView(&skin, "s", FLog);
    RecordingView noDocument(nullptr, "n", FLog);
    // Only views of the icon document get the Icon prefix; a view without a document has no prefix
    // and no integrator, and cannot subscribe.
    EXPECT_EQ(iconView.SettingsPrefix(), "Icon");
    EXPECT_EQ(skinView.SettingsPrefix(), "");
    EXPECT_EQ(noDocument.SettingsPrefix(), "");
    EXPECT_EQ(noDocument.GetIntegrator(), nullptr);
    EXPECT_FALSE(noDocument.Subscribe(veRefreshAll));
}

TEST_F(DocumentViewsTest, NameIsTheCaptionOfTheFirstCall)
{
    RecordingView view(&FDocument, "Formats", FLog);
    EXPECT_EQ(view.GetName(), "Formats");
    view.FCaption = "Formate";
    // GetName keeps the caption from its first call, so a later caption change does not show.
    EXPECT_EQ(view.GetName(), "Formats");
    EXPECT_FALSE(view.DefaultVisibility());
}

// A definition with sections "Button<n>" of class "Button" (the button
// section), "Main" of class "Root", and defaults "<class>.<attribute>".
class TestDefinition : public TSelectionDefinition {
public:
    std::string SectionClassOf(const std::string& section) const override
    {
        if (section.starts_with("Button"))
            return "Button";
        return section == "Main" ? "Root" : "";
    }
    bool IsButtonSectionClass(const std::string& sectionClass) const override { return sectionClass == "Button"; }
    std::string AttributeDefault(const std::string& section, const std::string& sectionClass,
                                 const std::string& attribute) const override
    {
        // Counts the calls so the test can see when the selection recomputes its default.
        ++DefaultLookups;
        return section + "/" + sectionClass + "." + attribute;
    }
    mutable int DefaultLookups = 0;
};

TEST_F(DocumentViewsTest, SharedSelectionFollowsTheDefinition)
{
    TestDefinition definition;
    FDocument.Selection().SetDefinition(&definition);
    RecordingView a(&FDocument, "a", FLog);
    RecordingView b(&FDocument, "b", FLog);

    struct Case {
        const char* Section;
        const char* Class;
        int Button;
    };
    // CurrentButton is the number after Button only for a section of the button class. A bare
    // Button, a number too large for an int, or a section of another class gives -1.
    const Case cases[] = {
        {"Button12", "Button", 12},
        {"Button", "Button", -1},
        {"Button99999999999", "Button", -1},
        {"Main", "Root", -1},
        {"Main7", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Section);
        a.Selection()->SetCurrentSection(c.Section);
        EXPECT_EQ(b.Selection()->CurrentSection(), c.Section) << "views of one document share the selection";
        EXPECT_EQ(b.Selection()->CurrentSectionClass(), c.Class);
        EXPECT_EQ(b.Selection()->CurrentButton(), c.Button);
    }

    TSharedSelection& selection = *a.Selection();
    selection.SetCurrentSection("Button3");
    selection.SetCurrentAttribute("Image");
    // Changing the section or the attribute marks the default stale. CurrentDefault then asks the
    // definition once and returns the stored value until the next change, so the count rises only
    // after the section changes.
    EXPECT_TRUE(selection.DefaultStale());
    EXPECT_EQ(selection.CurrentDefault(), "Button3/Button.Image");
    EXPECT_EQ(selection.CurrentDefault(), "Button3/Button.Image");
    EXPECT_EQ(definition.DefaultLookups, 1) << "the default is computed only when stale";
    selection.SetCurrentSection("Main");
    EXPECT_EQ(selection.CurrentDefault(), "Main/Root.Image");
    EXPECT_EQ(definition.DefaultLookups, 2);

    selection.SetCurrentValue("abc");
    selection.SetInteger1(4);
    selection.SetInteger2(-9);
    // All views of the document share the values set through any one of them.
    EXPECT_EQ(b.Selection()->CurrentValue(), "abc");
    EXPECT_EQ(b.Selection()->Integer1(), 4);
    EXPECT_EQ(b.Selection()->Integer2(), -9);

    FDocument.Selection().SetDefinition(nullptr);
    // With no definition set, the class and the default are empty and the button is -1.
    selection.SetCurrentSection("Button5");
    EXPECT_EQ(selection.CurrentSectionClass(), "");
    EXPECT_EQ(selection.CurrentButton(), -1);
    EXPECT_EQ(selection.CurrentDefault(), "");
}

} // namespace
} // namespace gs

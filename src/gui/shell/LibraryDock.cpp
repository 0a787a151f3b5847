/*
 * Builds the left dock panel on the first ShowIconLibrary and holds the library window in it,
 * under a title bar made of an eliding caption and a fold button. TogglePanel folds the panel to
 * the width of its title and opens it again at its earlier width, or at DefaultPanelWidth if that
 * is larger; FPanelWidth carries the width between folds. The library's caption signal keeps the
 * caption label and the panel's window title in step. The F6 shortcut on the frame moves focus
 * between the library list and the active document.
 */
#include "gui/shell/LibraryDock.h"

#include "core/app/Application.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "gui/toolkit/ElidedLabel.h"
#include "gui/toolkit/WindowTranslation.h"
#include "gui/operations/IconLibraryList.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/shell/WindowRegistry.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

namespace gs {

namespace {

// The width the panel opens with when it has none of its own yet.
constexpr int DefaultPanelWidth = 260;

} // namespace

LibraryDock::LibraryDock(QMainWindow& frame, Services services) : FFrame(frame), FServices(std::move(services)) {}

void LibraryDock::CreatePanel()
{
    // The frame owns the panel through Qt parenting. With no features the panel can be neither
    // closed, moved nor floated, and only the left area accepts it.
    FPanel = new QDockWidget(&FFrame);
    FPanel->setObjectName("LeftDockPanel");
    FPanel->setAccessibleName("Icon library panel");
    FPanel->setFeatures(QDockWidget::NoDockWidgetFeatures);
    FPanel->setAllowedAreas(Qt::LeftDockWidgetArea);

    // The panel's title: the library's caption and the button that folds the panel away.
    auto* title = new QWidget(FPanel);
    title->setObjectName("LeftPanelTitle");
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 2, 2, 2);
    auto* caption = new ElidedLabel(title);
    caption->setObjectName("LibraryCaption");
    KeepTexts(caption);
    titleLayout->addWidget(caption, 1);
    FResize = new QToolButton(title);
    FResize->setObjectName("LeftResizeButton");
    FResize->setAutoRaise(true);
    FResize->setFocusPolicy(Qt::StrongFocus);
    titleLayout->addWidget(FResize);
    FPanel->setTitleBarWidget(title);
    FResize->setArrowType(Qt::LeftArrow);
    FResize->setAccessibleName("Fold the icon library panel away");
    FResize->setToolTip(FResize->accessibleName());
    connect(FResize, &QToolButton::clicked, this, &LibraryDock::TogglePanel);

    // release() leaves ownership with Qt: the panel is passed as the window's parent.
    FLibrary = FServices.Windows
                   .Make<IconLibraryWindow>(FServices.App, FServices.Prompt, FServices.Dialogs, FServices.Replacer,
                                            FServices.OpenIcon, FPanel)
                   .release();
    FPanel->setWidget(FLibrary);
    FFrame.addDockWidget(Qt::LeftDockWidgetArea, FPanel);
    // The panel stays hidden until a library opens; ShowIconLibrary shows it and sizes it.
    FPanel->hide();
    connect(FLibrary, &IconLibraryWindow::CaptionChanged, this, [this, caption](const QString& text) {
        caption->SetFullText(text);
        FPanel->setWindowTitle(text);
    });
    // The current caption is set once here, since the connection only catches later changes.
    caption->SetFullText(FLibrary->Caption());
    FPanel->setWindowTitle(FLibrary->Caption());

    auto* cycle = new QShortcut(QKeySequence(Qt::Key_F6), &FFrame);
    cycle->setObjectName("LibraryFocusShortcut");
    connect(cycle, &QShortcut::activated, this, &LibraryDock::MoveFocus);
}

void LibraryDock::MoveFocus()
{
    // There is nothing to move to while the panel or the library is hidden.
    if (FPanel->isHidden() || FLibrary->isHidden())
        return;
    // Focus outside the library goes into its list. Focus inside goes back to the active
    // sub-window, or to the central widget when there is none or when that widget is not an MDI
    // area.
    if (!FLibrary->isAncestorOf(QApplication::focusWidget())) {
        FLibrary->List()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    auto* area = qobject_cast<QMdiArea*>(FFrame.centralWidget());
    if (area != nullptr && area->activeSubWindow() != nullptr)
        area->activeSubWindow()->setFocus(Qt::ShortcutFocusReason);
    else
        FFrame.centralWidget()->setFocus(Qt::ShortcutFocusReason);
}

bool LibraryDock::ShowIconLibrary(const std::string& path)
{
    // The panel is built only on first use, so FLibrary and FPanel are non-null from here on.
    if (FLibrary == nullptr)
        CreatePanel();
    if (!FLibrary->OpenLibrary(path))
        return false;
    // An empty path starts a new library and may have no entries; a named file with none hides the
    // panel and tells the user.
    if (FLibrary->EntryCount() == 0 && !path.empty()) {
        FPanel->hide();
        FServices.Prompt.Tell(FillInText(LocalText(GeneralText::tgNoIconsInLibrary), {ExtractFileName(path)}),
                              FServices.App.Identity().Title(), PromptIcon::Information);
        return false;
    }
    if (FPanel->isHidden()) {
        FPanel->show();
        // FPanelWidth is still 0 before any fold, so the panel first opens at 260 pixels. After a
        // fold at 300 it opens at 300; after a fold at 200 it opens at 260.
        FFrame.resizeDocks({FPanel}, {std::max(FPanelWidth, DefaultPanelWidth)}, Qt::Horizontal);
    }
    // A folded panel is opened again so that the library can be seen.
    if (FLibrary->isHidden())
        TogglePanel();
    return true;
}

// When no library has been made yet, there is nothing to lose.
bool LibraryDock::MayClose() const { return FLibrary == nullptr || FLibrary->CanCloseLibrary(); }

void LibraryDock::DocumentSaved(const std::string& file)
{
    if (FLibrary != nullptr)
        FLibrary->DocumentSaved(file);
}

void LibraryDock::TogglePanel()
{
    // The width is saved before folding so that opening again can restore it. The folded width is
    // the title bar's minimum size hint, which leaves only the caption and the button.
    if (!FLibrary->isHidden()) {
        FPanelWidth = FPanel->width();
        FLibrary->hide();
        FFrame.resizeDocks({FPanel}, {FPanel->titleBarWidget()->minimumSizeHint().width()}, Qt::Horizontal);
        FResize->setArrowType(Qt::RightArrow);
        FResize->setAccessibleName("Open the icon library panel");
    } else {
        FLibrary->show();
        FFrame.resizeDocks({FPanel}, {std::max(FPanelWidth, DefaultPanelWidth)}, Qt::Horizontal);
        FResize->setArrowType(Qt::LeftArrow);
        FResize->setAccessibleName("Fold the icon library panel away");
    }
    // The tooltip follows the accessible name in both states.
    FResize->setToolTip(FResize->accessibleName());
}

} // namespace gs

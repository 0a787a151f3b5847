/*
 * Shows an icon library in a panel docked on the left of the frame, and folds that panel down to
 * its title bar or opens it again. The first ShowIconLibrary call builds the panel, its title (a
 * caption and a fold button) and the library window, and later calls reuse them. Caption changes
 * from the library are copied to both the title label and the panel's window title. Files picked
 * in the library open through OpenFile. FLibraryPanelWidth holds the width the panel had when last
 * folded, and an opened panel is never narrower than the default.
 */
#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace gs {

namespace {

// The width the panel opens with when it has none of its own yet.
constexpr int DefaultLibraryPanelWidth = 260;

} // namespace

bool MainWindow::ShowIconLibrary(const std::string& path)
{
    // A null FLibrary is the only sign that the panel has not been built yet.
    if (FLibrary == nullptr) {
        FLibraryPanel = new QDockWidget(this);
        FLibraryPanel->setObjectName("LeftDockPanel");
        FLibraryPanel->setAccessibleName("Icon library panel");
        // With no features, the user cannot close, move or float the panel.
        FLibraryPanel->setFeatures(QDockWidget::NoDockWidgetFeatures);
        FLibraryPanel->setAllowedAreas(Qt::LeftDockWidgetArea);

        // The panel's title: the library's caption and the button that folds the panel away.
        auto* title = new QWidget(FLibraryPanel);
        title->setObjectName("LeftPanelTitle");
        auto* titleLayout = new QHBoxLayout(title);
        titleLayout->setContentsMargins(4, 2, 2, 2);
        auto* caption = new QLabel(title);
        caption->setObjectName("LibraryCaption");
        KeepTexts(caption);
        // The Ignored horizontal policy lets a long caption be cut off instead of widening the
        // panel.
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        titleLayout->addWidget(caption, 1);
        FLibraryResize = new QToolButton(title);
        FLibraryResize->setObjectName("LeftResizeButton");
        FLibraryResize->setAutoRaise(true);
        FLibraryResize->setFocusPolicy(Qt::StrongFocus);
        titleLayout->addWidget(FLibraryResize);
        FLibraryPanel->setTitleBarWidget(title);
        FLibraryResize->setArrowType(Qt::LeftArrow);
        FLibraryResize->setAccessibleName("Fold the icon library panel away");
        FLibraryResize->setToolTip(FLibraryResize->accessibleName());
        connect(FLibraryResize, &QToolButton::clicked, this, &MainWindow::ToggleLibraryPanel);

        FLibrary = new IconLibraryWindow(
            FApplication, FPrompt, *FDialogs, *FReplacer, [this](const std::string& name) { OpenFile(name, true); },
            FLibraryPanel);
        FLibraryPanel->setWidget(FLibrary);
        addDockWidget(Qt::LeftDockWidgetArea, FLibraryPanel);
        // Stays hidden until a library opens with entries below.
        FLibraryPanel->hide();
        connect(FLibrary, &IconLibraryWindow::CaptionChanged, this, [this, caption](const QString& text) {
            caption->setText(text);
            FLibraryPanel->setWindowTitle(text);
        });
        caption->setText(FLibrary->Caption());
        FLibraryPanel->setWindowTitle(FLibrary->Caption());
    }
    // A failed opening returns false and leaves the panel as it was.
    if (!FLibrary->OpenLibrary(path))
        return false;
    // A named file with no icons hides the panel and tells the user. An empty path with no entries
    // still shows the panel.
    if (FLibrary->EntryCount() == 0 && !path.empty()) {
        FLibraryPanel->hide();
        FPrompt.Tell(FillInText(LocalText(GeneralText::tgNoIconsInLibrary), {ExtractFileName(path)}),
                     FApplication.Identity().Title(), PromptIcon::Information);
        return false;
    }
    if (FLibraryPanel->isHidden()) {
        FLibraryPanel->show();
        // A remembered width of 180 opens at 260; a remembered width of 400 opens at 400.
        resizeDocks({FLibraryPanel}, {std::max(FLibraryPanelWidth, DefaultLibraryPanelWidth)}, Qt::Horizontal);
    }
    // A folded panel is opened again so that the library becomes visible.
    if (FLibrary->isHidden())
        ToggleLibraryPanel();
    return true;
}

void MainWindow::ToggleLibraryPanel()
{
    if (!FLibrary->isHidden()) {
        // The width is kept before folding, so opening again restores it.
        FLibraryPanelWidth = FLibraryPanel->width();
        FLibrary->hide();
        // Folds down to the title bar's minimum width, so only the caption's remains and the
        // button stay visible.
        resizeDocks({FLibraryPanel}, {FLibraryPanel->titleBarWidget()->minimumSizeHint().width()}, Qt::Horizontal);
        FLibraryResize->setArrowType(Qt::RightArrow);
        FLibraryResize->setAccessibleName("Open the icon library panel");
    } else {
        FLibrary->show();
        resizeDocks({FLibraryPanel}, {std::max(FLibraryPanelWidth, DefaultLibraryPanelWidth)}, Qt::Horizontal);
        FLibraryResize->setArrowType(Qt::LeftArrow);
        FLibraryResize->setAccessibleName("Fold the icon library panel away");
    }
    FLibraryResize->setToolTip(FLibraryResize->accessibleName());
}

} // namespace gs

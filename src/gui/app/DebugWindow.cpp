/*
 * Builds the Debug window: a tool bar above a tab widget that holds the messages memo, two glyph
 * lists and the write-log memo. The constructor makes the window the sink of DebugLog through a
 * process-wide main-thread poster, and both the destructor and an accepted close clear that sink
 * again. Messages pass through FLog, a TDebugMessageLog, before they reach the memo, whereas
 * write-log lines go straight to their own memo. The window's placement is restored on a
 * non-spontaneous show and saved on a non-spontaneous hide or on destruction while visible, and
 * only while the settings are open.
 */
#include "gui/app/DebugWindow.h"

#include "core/app/Application.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/toolkit/QtWindowPlacement.h"
#include "platform/QtMainThreadPoster.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHideEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

namespace {

// The poster the log hands worker-thread lines to. It lives as long as the
// process, because a worker may still hold it while the window goes; the
// posted task asks the log for its sink again when it runs, so a line
// queued for a window that has gone meanwhile is dropped.
TMainThreadPoster& LogPoster()
{
    // A function-local static: it is built on the first call, with thread-safe initialisation, and
    // destroyed only at program exit.
    static QtMainThreadPoster poster;
    return poster;
}

// The glyphs the icon pages show: every command glyph, in the order of the list.
constexpr int GlyphCount = static_cast<int>(Glyph::Document) + 1;
constexpr int SmallGlyphPixels = 16;
constexpr int BigGlyphPixels = 20;

// Icon-mode lists whose items rewrap when the list is resized and cannot be dragged.
QListWidget* IconList(const char* name, const QString& accessibleName)
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    return list;
}

// The list is cleared first, so that the tool bar page can be refilled at another icon size. Each
// item is parented to the list, which then owns it, and its caption also serves as its accessible
// text.
void FillIconList(QListWidget& list, int pixels, int captionDigits)
{
    list.clear();
    list.setIconSize(QSize(pixels, pixels));
    for (int index = 0; index < GlyphCount; ++index) {
        auto* item = new QListWidgetItem(GlyphIcon(static_cast<Glyph>(index)),
                                         QString::fromStdString(GlyphCaption(index, captionDigits)), &list);
        item->setData(Qt::AccessibleTextRole, item->text());
    }
}

QString PageCaption(TDebugPage page) { return QString::fromUtf8(DebugPageCaption(page)); }

} // namespace

DebugWindow::DebugWindow(Application& application, std::function<void()> showItemsState, bool createdByMainWindow,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), FApplication(application), FPages(new QTabWidget),
      FMemo(new QPlainTextEdit), FAvailableIcons(IconList("AvailableIconsList", PageCaption(TDebugPage::AvailableIcons))),
      FToolbarIcons(IconList("ToolbarIconsList", PageCaption(TDebugPage::ToolbarIcons))),
      FWriteLogMemo(new QPlainTextEdit)
{
    setObjectName("DebugForm");
    setWindowTitle("Debug");
    setAccessibleName(windowTitle());
    // Closing destroys the window, and the destructor then clears the log's sink.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 380);

    FMemo->setObjectName("Memo");
    FMemo->setAccessibleName(PageCaption(TDebugPage::MessagesLog));
    // Qt drops the oldest blocks once a memo holds more than FLog's limit, so neither memo grows
    // past that limit.
    FMemo->setMaximumBlockCount(static_cast<int>(FLog.Limit()));
    FWriteLogMemo->setObjectName("WriteLogMemo");
    FWriteLogMemo->setAccessibleName(PageCaption(TDebugPage::WriteLog));
    FWriteLogMemo->setMaximumBlockCount(static_cast<int>(FLog.Limit()));
    FPages->setObjectName("PageControl");
    FPages->setAccessibleName("Pages");
    FPages->addTab(FMemo, PageCaption(TDebugPage::MessagesLog));
    FPages->addTab(FAvailableIcons, PageCaption(TDebugPage::AvailableIcons));
    FPages->addTab(FToolbarIcons, PageCaption(TDebugPage::ToolbarIcons));
    FPages->addTab(FWriteLogMemo, PageCaption(TDebugPage::WriteLog));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // CreateToolBar adds the bar through layout(), so it must run after the layout exists and
    // before FPages is added, to sit above the pages.
    CreateToolBar(std::move(showItemsState));
    layout->addWidget(FPages);

    // The initial page is set before currentChanged is connected, so PageShown is called directly
    // to fill it if it is an icon page.
    FPages->setCurrentIndex(static_cast<int>(InitialDebugPage(createdByMainWindow)));
    PageShown(FPages->currentIndex());
    connect(FPages, &QTabWidget::currentChanged, this, &DebugWindow::PageShown);
    // Registered last, once every memo exists, because lines can arrive as soon as the sink is
    // set.
    DebugLog::SetSink(this, &LogPoster());
}

DebugWindow::~DebugWindow()
{
    // The sink is cleared first, so that no posted line reaches a window that is being destroyed.
    DebugLog::SetSink(nullptr);
    if (isVisible())
        SavePlacement();
}

void DebugWindow::CreateToolBar(std::function<void()> showItemsState)
{
    auto* bar = new QToolBar(this);
    NameOverflowButtons(*bar);
    bar->setObjectName("ToolBar");
    bar->setAccessibleName("Debug tools");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(bar);
    // Makes one action with a text-only button. The button takes the focus by Tab but not by
    // click, and its accessible name is trimmed, since the items-state text ends with a space.
    const auto add = [this, bar](const char* name, const QString& text, bool checkable = false) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        action->setCheckable(checkable);
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setAccessibleName(text.trimmed());
            button->setFocusPolicy(Qt::TabFocus);
        }
        return action;
    };
    // Empties the stored log as well as both memos.
    connect(add("ClearButton", "Clear"), &QAction::triggered, this, [this] {
        FLog.Clear();
        FMemo->clear();
        FWriteLogMemo->clear();
    });
    connect(add("LineNumbersButton", "Show Line Numbers", true), &QAction::toggled, this,
            [this](bool on) { FLog.SetShowLineNumbers(on); });
    // The function is moved into the lambda; when it is empty, clicking the button does nothing.
    connect(add("ItemsStateButton", "Show states of all tabs in integrator "), &QAction::triggered, this,
            [showItemsState = std::move(showItemsState)] {
                if (showItemsState)
                    showItemsState();
            });
    connect(add("StayOnTopButton", "Show this form always on top if detached", true), &QAction::toggled, this,
            &DebugWindow::StayOnTop);
    // The two message targets belong to the skin-editing features, which
    // this edition leaves out.
    add("MessengerButton", "Use Messenger to simulate Railstrip", true)->setEnabled(false);
    add("RailstripButton", "Use Railstrip as a message target", true)->setEnabled(false);
    // The write-log memo is used only while its page is current; on every other page, the icon
    // pages included, the messages memo is used. selectedText separates lines with U+2029, so
    // those become "\n". An empty selection leaves the clipboard as it was.
    connect(add("CopyButton", "Copy selected text"), &QAction::triggered, this, [this] {
        const QPlainTextEdit* memo = FPages->currentWidget() == FWriteLogMemo ? FWriteLogMemo : FMemo;
        const QString selected = memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
        if (!selected.isEmpty())
            QApplication::clipboard()->setText(selected);
    });
    // Kept, so that FillToolbarIcons can read whether big icons are chosen.
    FBigToolbarIcons = add("BigIconsButton", "Show big/small  toolbar icons toggle", true);
    // The list is refilled only if its page has already been filled; otherwise the first showing
    // of the page fills it at the chosen size.
    connect(FBigToolbarIcons, &QAction::toggled, this, [this] {
        if (FToolbarIcons->count() > 0)
            FillToolbarIcons();
    });
}

void DebugWindow::DebugMessage(const std::string& text) { AddLine(text, false); }

void DebugWindow::DebugMessageImportant(const std::string& text) { AddLine(text, true); }

void DebugWindow::DocumentWriteLog(const std::string& text)
{
    // These lines bypass FLog: only the memo and its block limit hold them.
    FWriteLogMemo->appendPlainText(QString::fromStdString(text));
}

void DebugWindow::AddLine(const std::string& text, bool important)
{
    // The memo shows the Text and Important of the line as FLog stored it, not the raw arguments.
    const TDebugLine& line = FLog.Add(text, important);
    QTextCursor cursor(FMemo->document());
    cursor.movePosition(QTextCursor::End);
    // A new block is opened only after existing content, so that the memo never starts with an
    // empty line.
    if (!FMemo->document()->isEmpty())
        cursor.insertBlock();
    // A default format for ordinary lines; important ones are shown in bold red.
    QTextCharFormat format;
    if (line.Important) {
        format.setFontWeight(QFont::Bold);
        format.setForeground(Qt::red);
    }
    cursor.insertText(QString::fromStdString(line.Text), format);
    // Scrolls to the bottom after each line, so that the newest line stays in view.
    FMemo->verticalScrollBar()->setValue(FMemo->verticalScrollBar()->maximum());
}

void DebugWindow::PageShown(int index)
{
    // The icon pages are filled when they are first shown.
    if (index == static_cast<int>(TDebugPage::AvailableIcons) && FAvailableIcons->count() == 0)
        FillIconList(*FAvailableIcons, SmallGlyphPixels, 1);
    else if (index == static_cast<int>(TDebugPage::ToolbarIcons) && FToolbarIcons->count() == 0)
        FillToolbarIcons();
}

void DebugWindow::FillToolbarIcons()
{
    FillIconList(*FToolbarIcons, FBigToolbarIcons->isChecked() ? BigGlyphPixels : SmallGlyphPixels, 2);
}

void DebugWindow::StayOnTop(bool on)
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window's flags hides it.
    if (shown)
        show();
}

void DebugWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, which come from the window system, leave the placement alone, and so does
    // a show while the settings are closed.
    if (event->spontaneous() || !FApplication.SettingsOpen())
        return;
    RestoreWindowPlacement(*this, FApplication.Settings(), DebugWindowPlacementName);
}

void DebugWindow::hideEvent(QHideEvent* event)
{
    // Saved before the base handler runs, and only for hides that the program itself caused.
    if (!event->spontaneous())
        SavePlacement();
    QWidget::hideEvent(event);
}

void DebugWindow::closeEvent(QCloseEvent* event)
{
    // The base handler accepts the event; the sink is cleared only when the close goes ahead.
    QWidget::closeEvent(event);
    // The window is deleted later; lines already queued must not reach it meanwhile.
    if (event->isAccepted())
        DebugLog::SetSink(nullptr);
}

void DebugWindow::SavePlacement()
{
    if (FApplication.SettingsOpen())
        SaveWindowPlacement(*this, FApplication.Settings(), DebugWindowPlacementName);
}

} // namespace gs

#pragma once

#include "core/app/DebugWindowModel.h"
#include "core/base/DebugLog.h"

#include <QWidget>

#include <functional>

class QAction;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace gs {

class Application;

// "Debug": the window of the debug log. While it exists it is the log's
// sink: lines logged on any thread reach it on the main thread, in the order
// they were logged there, through the main-thread poster; once it is closed
// (which destroys it) nothing reaches it any more, and nothing else stops.
// Pages "Messages log", "Available icons", "Toolbar icons" and "Write Log";
// its place is kept in [Windows] under "DebugForm".
class DebugWindow : public QWidget, public DebugSink {
    Q_OBJECT

public:
    // `showItemsState` runs the main window's "Show Items State";
    // `createdByMainWindow` opens the "Write Log" page first.
    DebugWindow(Application& application, std::function<void()> showItemsState, bool createdByMainWindow,
                QWidget* parent = nullptr);
    ~DebugWindow() override;

    // The log's lines; called on the main thread.
    void DebugMessage(const std::string& text) override;
    void DebugMessageImportant(const std::string& text) override;
    void DocumentWriteLog(const std::string& text) override;

    const TDebugMessageLog& Log() const { return FLog; }
    QPlainTextEdit* MessagesMemo() const { return FMemo; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolBar(std::function<void()> showItemsState);
    void AddLine(const std::string& text, bool important);
    void PageShown(int index);
    void FillToolbarIcons();
    void StayOnTop(bool on);
    void SavePlacement();

    Application& FApplication;
    TDebugMessageLog FLog;
    QTabWidget* FPages;
    QPlainTextEdit* FMemo;
    QListWidget* FAvailableIcons;
    QListWidget* FToolbarIcons;
    QPlainTextEdit* FWriteLogMemo;
    QAction* FBigToolbarIcons = nullptr;
};

} // namespace gs

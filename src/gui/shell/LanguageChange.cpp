#include "gui/shell/LanguageChange.h"

#include "gui/shell/WindowRegistry.h"

#include <QMetaObject>
#include <QWidget>

namespace gs {

LanguageChange::LanguageChange(const WindowRegistry& windows, QWidget& frame) : FWindows(windows), FFrame(frame) {}

std::vector<WindowMaker> LanguageChange::HarvestedWindows() const { return FWindows.HarvestedWindows(); }

void LanguageChange::RequestRestart()
{
    FRestartRequested = true;
    // Queued: the Preferences window that asks for it is still running.
    QMetaObject::invokeMethod(&FFrame, &QWidget::close, Qt::QueuedConnection);
}

} // namespace gs

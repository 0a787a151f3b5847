/*
 * Routes every event delivery through a guard that logs an escaping std::exception and keeps the
 * event loop running.
 */
#include "gui/shell/GuardedApplication.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"

#include <cstdio>

namespace gs {

void ReportEscapedException(const std::exception& error)
{
    const std::string text = DescribeEscapedException(error);
    DebugMessageImportant(text);
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& error) {
        // The delivery then counts as unhandled; exceptions not derived from std::exception are
        // not caught here.
        ReportEscapedException(error);
        return false;
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

} // namespace gs

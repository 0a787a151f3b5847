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

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& error) {
        ReportEscapedException(error);
        exit(1);
        return false;
    }
}

} // namespace gs

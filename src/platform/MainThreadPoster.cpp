/*
 * Queues each call on the Qt application object's event loop; without an application object the
 * call is dropped.
 */
#include "platform/MainThreadPoster.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace gs {

void QtMainThreadPoster::Post(std::function<void()> call)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

} // namespace gs

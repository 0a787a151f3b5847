#include "platform/QtMainThreadPoster.h"

#include <QCoreApplication>
#include <QThread>

namespace gs {

QtMainThreadPoster::QtMainThreadPoster(QObject* context)
    : FContext(context != nullptr ? context : QCoreApplication::instance())
{
}

void QtMainThreadPoster::Post(std::function<void()> task)
{
    // The call is queued on the application object, which outlives every
    // window; the context is looked at only on the main thread, where it
    // is destroyed.
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    QMetaObject::invokeMethod(
        application,
        [context = FContext, task = std::move(task)] {
            if (!context.isNull())
                task();
        },
        Qt::QueuedConnection);
}

bool QtMainThreadPoster::OnMainThread() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

} // namespace gs

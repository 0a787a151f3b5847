#pragma once

#include "core/base/MainThreadPoster.h"

#include <QObject>
#include <QPointer>

namespace gs {

// Queues tasks on the event loop of the main thread, as queued calls on the
// application object. A task whose context object (a window; by default the
// application object) was destroyed before its turn is dropped, so a window
// that closes with work still queued for it is never called.
class QtMainThreadPoster : public TMainThreadPoster {
public:
    // `context` lives on the main thread; nullptr means the application object.
    explicit QtMainThreadPoster(QObject* context = nullptr);

    void Post(std::function<void()> task) override;
    bool OnMainThread() const override;

private:
    QPointer<QObject> FContext;
};

} // namespace gs

#pragma once

#include <functional>

namespace gs {

// Hands a call from any thread to the main thread, which runs it from its
// event loop in the order posted. Calls still queued when the program ends
// are dropped.
class MainThreadPoster {
public:
    virtual ~MainThreadPoster() = default;
    virtual void Post(std::function<void()> call) = 0;
};

// Posts onto the Qt application object's event queue.
class QtMainThreadPoster : public MainThreadPoster {
public:
    void Post(std::function<void()> call) override;
};

} // namespace gs

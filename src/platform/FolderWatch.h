#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace gs {

class TMainThreadPoster;

// Watches a folder and every folder below it (new ones included) for files
// that are created, written, deleted or renamed in or out, and runs a handler
// on the main thread after each burst of changes. An editor that saves by
// writing a new file and renaming it over the old one is seen by the rename.
// A thread waits on inotify and on an eventfd that Stop uses to wake it, so
// that stopping never waits for a change. Create, stop and destroy on the
// main thread.
class FolderWatch {
public:
    // Told of changes by inotify, or looking at the folder every second.
    enum class Method { Notify, Poll };
    // Starts watching `folder`. Where inotify cannot watch it (the user's
    // limit of watches reached, a file system without it) the folder is
    // looked at every second instead (Polling() true). When not even that can
    // start the object is idle (Watching() false) and the handler never runs.
    FolderWatch(const std::string& folder, TMainThreadPoster& poster, std::function<void()> handler,
                Method method = Method::Notify);
    // Stops the watch.
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool Watching() const { return FThread.joinable(); }
    bool Polling() const { return FPolling; }
    // Ends the thread. From here on the handler never runs, not even for a
    // change that was already handed to the main thread.
    void Stop();

    struct TShared;

private:
    std::shared_ptr<TShared> FShared;
    std::thread FThread;
    bool FPolling = false;
};

} // namespace gs

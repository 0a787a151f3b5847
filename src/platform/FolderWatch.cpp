#include "platform/FolderWatch.h"

#include "core/base/DebugLog.h"
#include "core/base/MainThreadPoster.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace gs {

namespace {

// The watches of the whole program are created one at a time.
std::mutex CreationLock;

constexpr std::uint32_t WatchedEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                        IN_DONT_FOLLOW;
// A burst of changes (an editor writing a file in pieces, then renaming it)
// ends when nothing more arrives for this long; a steady stream is still
// reported after the longest wait.
constexpr int QuietMilliseconds = 15;
constexpr auto LongestBurst = std::chrono::milliseconds(250);
// How often a folder that inotify cannot watch is looked at.
constexpr int PollMilliseconds = 1000;

// The files and folders below a folder with their inodes, sizes and change
// times: two looks that differ saw a change. The inode tells a file renamed
// over another apart even within one tick of the file system's clock.
struct TEntryState {
    ino_t Inode = 0;
    off_t Size = 0;
    std::int64_t Modified = 0;
    std::int64_t Changed = 0;
    bool operator==(const TEntryState&) const = default;
};
using TFolderState = std::map<std::filesystem::path, TEntryState>;

std::int64_t Nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

TFolderState FolderState(const std::filesystem::path& folder)
{
    TFolderState state;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        struct stat status {};
        if (lstat(it->path().c_str(), &status) == 0)
            state[it->path()] = {status.st_ino, status.st_size, Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
    }
    return state;
}

} // namespace

struct FolderWatch::TShared {
    TMainThreadPoster& Poster;
    std::function<void()> Handler;
    // Written and read on the main thread only.
    bool Stopped = false;
    // Set while a call is queued, so that changes meanwhile need no second one.
    std::atomic<bool> Pending{false};
    int Inotify = -1;
    int Wake = -1;
    std::map<int, std::filesystem::path> Folders;

    explicit TShared(TMainThreadPoster& poster, std::function<void()> handler)
        : Poster(poster), Handler(std::move(handler))
    {
    }
    ~TShared()
    {
        if (Inotify >= 0)
            close(Inotify);
        if (Wake >= 0)
            close(Wake);
    }

    // Watches `folder` and the folders below it; symbolic links are not followed.
    void AddTree(const std::filesystem::path& folder)
    {
        AddFolder(folder);
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                AddFolder(it->path());
        }
    }
    bool AddFolder(const std::filesystem::path& folder)
    {
        const int watch = inotify_add_watch(Inotify, folder.c_str(), WatchedEvents);
        if (watch < 0)
            return false;
        Folders[watch] = folder;
        return true;
    }

    // Reads the queued events; new folders are watched too. False when the
    // watch cannot go on (its descriptor failed).
    bool Drain()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t count = read(Inotify, buffer, sizeof buffer);
            if (count <= 0)
                return count == 0 || errno == EAGAIN || errno == EINTR;
            std::size_t offset = 0;
            const auto size = static_cast<std::size_t>(count);
            while (offset + sizeof(inotify_event) <= size) {
                inotify_event event;
                std::memcpy(&event, buffer + offset, sizeof event);
                const std::size_t next = offset + sizeof(inotify_event) + event.len;
                if (next > size)
                    break;
                if ((event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO)) && event.len > 0) {
                    const auto folder = Folders.find(event.wd);
                    const char* name = buffer + offset + sizeof(inotify_event);
                    if (folder != Folders.end())
                        AddTree(folder->second / std::string(name, strnlen(name, event.len)));
                }
                if (event.mask & IN_IGNORED)
                    Folders.erase(event.wd);
                offset = next;
            }
        }
    }
    // Waits for the inotify descriptor or the wake-up; true when a change came
    // before the wake-up.
    bool WaitForChange(int timeout)
    {
        pollfd waits[2] = {{Wake, POLLIN, 0}, {Inotify, POLLIN, 0}};
        for (;;) {
            const int ready = poll(waits, 2, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0 || (waits[0].revents != 0))
                return false;
            return (waits[1].revents & POLLIN) != 0;
        }
    }
    // Waits up to `timeout` milliseconds; true when woken up to stop.
    bool WokenUp(int timeout = 0)
    {
        pollfd wait = {Wake, POLLIN, 0};
        for (;;) {
            const int ready = poll(&wait, 1, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            return ready > 0;
        }
    }
    // Hands the handler to the main thread, once for any number of changes
    // until it has run.
    static void Report(const std::shared_ptr<TShared>& shared)
    {
        if (shared->Pending.exchange(true))
            return;
        // The call holds the shared state, not the watch: it may run after
        // the watch is gone, and then finds Stopped set.
        shared->Poster.Post([shared] {
            shared->Pending = false;
            if (!shared->Stopped && shared->Handler)
                shared->Handler();
        });
    }

    static void Run(const std::shared_ptr<TShared>& shared)
    {
        while (shared->WaitForChange(-1)) {
            if (!shared->Drain())
                return;
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < LongestBurst && shared->WaitForChange(QuietMilliseconds)) {
                if (!shared->Drain())
                    return;
            }
            if (shared->WokenUp())
                return;
            Report(shared);
        }
    }

    // Looks at the folder every second instead, for a folder inotify cannot
    // watch.
    // `last` is the folder as it was when the watch began.
    static void Poll(const std::shared_ptr<TShared>& shared, const std::filesystem::path& folder, TFolderState last)
    {
        while (!shared->WokenUp(PollMilliseconds)) {
            TFolderState now = FolderState(folder);
            if (now == last)
                continue;
            last = std::move(now);
            Report(shared);
        }
    }
};

FolderWatch::FolderWatch(const std::string& folder, TMainThreadPoster& poster, std::function<void()> handler,
                         Method method)
    : FShared(std::make_shared<TShared>(poster, std::move(handler)))
{
    const std::lock_guard lock(CreationLock);
    std::error_code error;
    FShared->Wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FShared->Wake < 0 || !std::filesystem::is_directory(folder, error)) {
        DebugMessage("The folder " + folder + " cannot be watched for changes.");
        return;
    }
    if (method == Method::Notify) {
        FShared->Inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FShared->Inotify >= 0 && FShared->AddFolder(folder)) {
            FShared->AddTree(folder);
            FThread = std::thread(&TShared::Run, FShared);
            return;
        }
        DebugMessage("The folder " + folder + " cannot be watched for changes (" + std::strerror(errno) +
                     "); it is looked at every second instead.");
    }
    FPolling = true;
    FThread = std::thread(&TShared::Poll, FShared, std::filesystem::path(folder), FolderState(folder));
}

FolderWatch::~FolderWatch() { Stop(); }

void FolderWatch::Stop()
{
    FShared->Stopped = true;
    FShared->Handler = nullptr;
    if (!FThread.joinable())
        return;
    const std::uint64_t one = 1;
    if (write(FShared->Wake, &one, sizeof one) < 0)
        DebugMessage("The folder watch could not be woken up to stop.");
    FThread.join();
}

} // namespace gs

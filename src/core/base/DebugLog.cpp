#include "core/base/DebugLog.h"

#include "core/base/MainThreadPoster.h"

#include <functional>
#include <mutex>

namespace gs {

namespace {

// Batch work logs from worker threads too, so the state is guarded; the sink
// is called outside the lock, on the main thread when it has a poster.
struct DebugLogState {
    std::mutex Lock;
    bool DebugMode = false;
    DebugSink* Sink = nullptr;
    TMainThreadPoster* Poster = nullptr;
    std::string LastText;
};

DebugLogState& State()
{
    static DebugLogState state;
    return state;
}

// The sink to tell in debug mode, else null.
DebugSink* CurrentSink()
{
    DebugLogState& state = State();
    const std::lock_guard lock(state.Lock);
    return state.DebugMode ? state.Sink : nullptr;
}

// Keeps `text` (when given) as the last one and hands `tell` to the sink in
// debug mode: at once, or through the poster from another thread, where the
// sink is looked up again when the task runs (it may have gone meanwhile).
void Deliver(const std::string* text, std::function<void(DebugSink&)> tell)
{
    DebugLogState& state = State();
    DebugSink* sink = nullptr;
    TMainThreadPoster* poster = nullptr;
    {
        const std::lock_guard lock(state.Lock);
        if (text)
            state.LastText = *text;
        if (!state.DebugMode || state.Sink == nullptr)
            return;
        sink = state.Sink;
        poster = state.Poster;
    }
    if (poster == nullptr || poster->OnMainThread()) {
        tell(*sink);
        return;
    }
    poster->Post([tell = std::move(tell)] {
        if (DebugSink* now = CurrentSink())
            tell(*now);
    });
}

} // namespace

namespace DebugLog {

void SetDebugMode(bool on)
{
    const std::lock_guard lock(State().Lock);
    State().DebugMode = on;
}

bool DebugMode()
{
    const std::lock_guard lock(State().Lock);
    return State().DebugMode;
}

void SetSink(DebugSink* sink, TMainThreadPoster* poster)
{
    const std::lock_guard lock(State().Lock);
    State().Sink = sink;
    State().Poster = poster;
}

std::string LastDebugText()
{
    const std::lock_guard lock(State().Lock);
    return State().LastText;
}

void Reset()
{
    const std::lock_guard lock(State().Lock);
    State().DebugMode = false;
    State().Sink = nullptr;
    State().Poster = nullptr;
    State().LastText.clear();
}

} // namespace DebugLog

void DebugMessage(const DebugSender*, const std::string& text)
{
    Deliver(&text, [text](DebugSink& sink) { sink.DebugMessage(text); });
}

void DebugMessageImportant(const DebugSender*, const std::string& text)
{
    Deliver(&text, [text](DebugSink& sink) { sink.DebugMessageImportant(text); });
}

void DebugDocumentMessage(const DebugSender* sender, const std::string& text)
{
    if (CurrentSink() == nullptr)
        return;
    // The sender's name is taken here, on the sender's own thread.
    const std::string document = sender ? sender->DebugDocumentFileName() : std::string();
    const std::string line = (document.empty() ? std::string("???") : document) + " : " + text;
    Deliver(nullptr, [line](DebugSink& sink) { sink.DocumentWriteLog(line); });
}

Stopwatch::Stopwatch() : FStarted(std::chrono::steady_clock::now()) {}

void Stopwatch::Start() { FStarted = std::chrono::steady_clock::now(); }

long long Stopwatch::ElapsedMilliseconds() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - FStarted)
        .count();
}

void Stopwatch::Report(const std::string& what) const
{
    if (DebugLog::DebugMode())
        DebugMessage("Bench result: " + std::to_string(ElapsedMilliseconds()) + " (" + what + ")");
}

} // namespace gs

#include "core/base/DebugLog.h"

#include <mutex>

namespace gs {

namespace {

// Batch work logs from worker threads too, so the state is guarded; the sink
// is called outside the lock and must itself pass texts to its own thread.
struct DebugLogState {
    std::mutex Lock;
    bool DebugMode = false;
    DebugSink* Sink = nullptr;
    std::string LastText;
};

DebugLogState& State()
{
    static DebugLogState state;
    return state;
}

// Keeps `text` as the last one; the sink to tell in debug mode, else null.
DebugSink* Record(const std::string* text)
{
    DebugLogState& state = State();
    const std::lock_guard lock(state.Lock);
    if (text)
        state.LastText = *text;
    return state.DebugMode ? state.Sink : nullptr;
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

void SetSink(DebugSink* sink)
{
    const std::lock_guard lock(State().Lock);
    State().Sink = sink;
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
    State().LastText.clear();
}

} // namespace DebugLog

void DebugMessage(const DebugSender*, const std::string& text)
{
    if (DebugSink* sink = Record(&text))
        sink->DebugMessage(text);
}

void DebugMessageImportant(const DebugSender*, const std::string& text)
{
    if (DebugSink* sink = Record(&text))
        sink->DebugMessageImportant(text);
}

void DebugDocumentMessage(const DebugSender* sender, const std::string& text)
{
    DebugSink* sink = Record(nullptr);
    if (!sink)
        return;
    const std::string document = sender ? sender->DebugDocumentFileName() : std::string();
    sink->DocumentWriteLog((document.empty() ? std::string("???") : document) + " : " + text);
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

/*
 * Process-wide debug logging. One shared state holds the debug mode, an optional sink and the last
 * message text. Plain and important messages always record their text, but they reach the sink
 * only when debug mode is on and a sink is set. Document messages are forwarded under the same
 * condition and never touch the last text. Stopwatch measures elapsed steady-clock milliseconds
 * and reports them as a debug message.
 */
#include "core/shell/DebugLog.h"

namespace gs {

namespace {

struct DebugLogState {
    bool DebugMode = false;
    DebugSink* Sink = nullptr;
    std::string LastText;
};

DebugLogState& State()
{
    // A function-local static, built on first use, so no static initialization order comes into
    // play.
    static DebugLogState state;
    return state;
}

} // namespace

namespace DebugLog {

void SetDebugMode(bool on) { State().DebugMode = on; }
bool DebugMode() { return State().DebugMode; }
void SetSink(DebugSink* sink) { State().Sink = sink; }
const std::string& LastDebugText() { return State().LastText; }
// Restores the defaults: debug mode off, no sink and an empty last text.
void Reset() { State() = DebugLogState{}; }

} // namespace DebugLog

void DebugMessage(const DebugSender*, const std::string& text)
{
    auto& state = State();
    // Recorded even when debug mode is off, so LastDebugText always returns the latest message.
    state.LastText = text;
    if (state.DebugMode && state.Sink)
        state.Sink->DebugMessage(text);
}

void DebugMessageImportant(const DebugSender*, const std::string& text)
{
    auto& state = State();
    state.LastText = text;
    if (state.DebugMode && state.Sink)
        state.Sink->DebugMessageImportant(text);
}

void DebugDocumentMessage(const DebugSender* sender, const std::string& text)
{
    auto& state = State();
    if (!state.DebugMode || !state.Sink)
        return;
    const std::string document = sender ? sender->DebugDocumentFileName() : std::string();
    state.Sink->DocumentWriteLog((document.empty() ? std::string("???") : document) + " : " + text);
}

Stopwatch::Stopwatch() : FStarted(std::chrono::steady_clock::now()) {}

void Stopwatch::Start() { FStarted = std::chrono::steady_clock::now(); }

long long Stopwatch::ElapsedMilliseconds() const
{
    // steady_clock does not follow changes to the wall clock, so the elapsed time cannot go
    // backwards.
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

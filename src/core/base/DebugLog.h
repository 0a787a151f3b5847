#pragma once

#include <chrono>
#include <string>

namespace gs {

class TMainThreadPoster;

// Receives debug texts in debug mode; the debug window implements it. Texts
// come on the main thread when the sink was set with a poster, else on the
// thread that logged them, outside any lock of the log.
class DebugSink {
public:
    virtual ~DebugSink() = default;
    virtual void DebugMessage(const std::string& text) = 0;
    virtual void DebugMessageImportant(const std::string& text) = 0;
    // One line of the log of documents being written.
    virtual void DocumentWriteLog(const std::string& text) = 0;
};

// What a debug message may name as its sender. Documents report their file
// name so that the write log can say which document a message is about.
class DebugSender {
public:
    virtual ~DebugSender() = default;
    // File name of the document the sender stands for; empty when it is none.
    virtual std::string DebugDocumentFileName() const { return {}; }
};

// The process-wide debug log, safe to use from any thread. Texts reach the
// sink only in debug mode; the last text is kept in any mode so that a crash
// report can tell what the program was doing.
namespace DebugLog {
void SetDebugMode(bool on);
bool DebugMode();
// The sink is not owned; pass nullptr when it goes away. With a poster,
// texts logged on other threads reach the sink through it; texts still
// queued when the sink is replaced go to the sink of that moment.
void SetSink(DebugSink* sink, TMainThreadPoster* poster = nullptr);
std::string LastDebugText();
void Reset();
} // namespace DebugLog

void DebugMessage(const DebugSender* sender, const std::string& text);
void DebugMessageImportant(const DebugSender* sender, const std::string& text);
inline void DebugMessage(const std::string& text) { DebugMessage(nullptr, text); }
inline void DebugMessageImportant(const std::string& text) { DebugMessageImportant(nullptr, text); }

// Appends "<document file name> : <text>" (or "??? : <text>" when the sender
// is not a document) to the write log; does nothing outside debug mode.
void DebugDocumentMessage(const DebugSender* sender, const std::string& text);

// Measures the time of one piece of work for the debug log.
class Stopwatch {
public:
    Stopwatch();
    void Start();
    // In debug mode, logs "Bench result: <ms> (<what>)".
    void Report(const std::string& what) const;
    long long ElapsedMilliseconds() const;

private:
    std::chrono::steady_clock::time_point FStarted;
};

} // namespace gs

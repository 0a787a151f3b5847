#pragma once

#include <stdexcept>
#include <string>

// How the program reports failure, in every layer:
// - A failure is a gs::Exception (or a subclass) whose message is the text
//   the user sees: what failed and why, naming the file ("cannot open
//   a.ico: No such file or directory"). Loaders and savers throw it; they
//   never return false for a failure, never keep the reason in an
//   ErrorText() for the caller to fetch, and never only write it to the
//   debug log.
// - A bool result means that "no" is a normal answer, not a failure: the
//   file is not of this kind, there is nothing to do, the user declined.
// - Work over many files that goes on past a file that fails (batch work,
//   the images of one icon file that cannot be read) collects one sentence
//   per such file in a Problems() list and throws only when nothing at all
//   could be done.
// - Cancelling is not failing. The batch's stop inside the work on one file
//   throws TBatchCancelled (core/operations), which is deliberately outside
//   this hierarchy and not a std::exception: every handler of failures
//   catches std::exception, and none of them may turn an abandoned file into
//   a problem. Only the batch runner catches it, by name.
namespace gs {

// Base of every exception the program raises on purpose. The class name
// travels with the message, because an exception that escapes to the event
// loop is logged as "<class name> : <message>".
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    virtual const char* ClassName() const noexcept { return "Exception"; }
};

// A file could not be created, written or replaced.
class EFileError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EFileError"; }
};

// A text that had to be a number was not one.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// Text for the debug log of an exception that reached the event loop.
std::string DescribeEscapedException(const std::exception& error);

} // namespace gs

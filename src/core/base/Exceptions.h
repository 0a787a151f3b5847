#pragma once

#include <stdexcept>
#include <string>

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

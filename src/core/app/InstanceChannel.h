#pragma once

#include <string>

namespace gs {

// The way to an instance of the program that is already running: a second
// start hands its command line over and ends.
class InstanceChannel {
public:
    virtual ~InstanceChannel() = default;
    // Sends the text command `command` with `argument` to a running instance;
    // true when one was found and the command delivered, false otherwise.
    virtual bool ForwardToRunningInstance(const std::string& command, const std::string& argument) = 0;
};

// A channel that never finds another instance.
class NoInstanceChannel final : public InstanceChannel {
public:
    bool ForwardToRunningInstance(const std::string&, const std::string&) override { return false; }
};

} // namespace gs
